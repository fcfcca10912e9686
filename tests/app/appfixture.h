#pragma once
// The main window as the program brings it up, in a working folder of the test's own.
#include "app/unit1.h"
#include "app/unit1state.h"
#include "shared/qtworkfolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

#include <memory>

// The main window of one test as the program brings it up, in the test's own work folder. A
// test class derives from it next to QObject and calls StartWork() from its init() slot and
// EndWork() from its cleanup() slot.
class MainWindowFixture {
protected:
    void StartWork() {
        work_ = std::make_unique<QtWorkFolder>();
        QVERIFY(work_->Valid());
    }
    void EndWork() {
        form_.reset();
        Unit1ModuleEnd();
        work_.reset();
    }
    // Writes "dalmir.ini" with the profile (none at all when it is empty), then opens the window.
    void OpenWindow(const QByteArray& profile = "V2\n") {
        if (!profile.isEmpty()) QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), profile));
        ShowWindow();
    }
    // Opens the window over whatever profile the folder holds.
    void ShowWindow() {
        Unit1ModuleStart();
        form_ = std::make_unique<TMainForm>(nullptr, [] {});
        MainForm = form_.get();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    std::unique_ptr<QtWorkFolder> work_;
    std::unique_ptr<TMainForm> form_;
};
