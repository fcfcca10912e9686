#pragma once
// The main window over a working folder laid out as the demo console's: the cycle reads its
// pictures from "input", writes into "output" and "sky", and the pictures are drawn by the
// camera simulator. Only tests that link the simulator include it.
#include "app/appfixture.h"

#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "camsim/simprofile.h"
#include "model/jpegio.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <string>

class ConsoleWindowFixture : public MainWindowFixture {
protected:
    // A fresh working folder with the folders the demo profile names.
    void StartConsoleWork() {
        StartWork();
        if (QTest::currentTestFailed()) return;
        for (const char* sub : {"input", "output", "sky"})
            QVERIFY(QDir(work_->Path("")).mkpath(sub));
    }
    // The demo console's files, copied from the source tree into the working folder.
    void CopyDemo(std::initializer_list<const char*> names = {"dalmir.ini",
                                                              "DefaultValidMap.txt"}) {
        for (const char* name : names)
            QVERIFY(QFile::copy(DALMIR_SOURCE_DIR "/demo/" + QString(name), work_->Path(name)));
    }
    // The main window shown over a working folder with the demo console's profile and default
    // valid map.
    void StartOnTheDemo() {
        StartConsoleWork();
        if (QTest::currentTestFailed()) return;
        CopyDemo();
        if (QTest::currentTestFailed()) return;
        ShowWindow();
    }
    // A profile of the simulated console written into the working folder: the folders above,
    // what fill puts into the tree (its locations and their outputs), and every character's
    // valid map as its definition text.
    void WriteConsoleProfile(const std::function<void(OSMRootType&)>& fill) {
        OSMRootType root;
        InitOSMRoot(root, true);
        root.InputPath = "input";
        root.OutputPath = "output";
        root.SkyPath = "sky";
        fill(root);
        camsim::DefineValidMapsFromEntries(root);
        QVERIFY(WriteOSMProfile(root, work_->Path("").toStdString()));
        ReleaseOSMRoot(root);
    }
    // Draws the console showing the readings as the camera sees it and drops the picture into
    // "input" under the name the camera gives it at stamp ("yyyymmdd_hhmmss"). Returns the
    // picture's path, or an empty text when it could not be written.
    QString DropConsole(const std::string& stamp, const camsim::demo::Readings& readings = {},
                        const camsim::ConsoleLook& look = {}) {
        const Picture p = camsim::DrawConsole(camsim::demo::Cells(readings), look);
        const QString path =
            work_->Path("input/" + QString::fromStdString(camsim::PictureName(stamp, "EST")));
        return SaveJpegFile(p, path.toStdString()).Ok ? path : QString();
    }
};
