// A valid map set in "Character Properties", by typing it or by the decimal point tick, and saved
// from the navigator is the one the character reads by: at the rescan when the navigator closes,
// on the next picture, and after a reload of the profile file alike.
#include "app/consolefixture.h"
#include "windowdriver.h"

#include "editors/forms/charsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "model/validmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Humidity = 2; // the demo's relative humidity, " 45": a blank and two digits

// The ten digits with the pattern of a 5 (79) read as a 7.
const char* FiveAsSeven = "125=0,96=1,55=2,103=3,106=4,79=7,95=6,97=7,127=8,111=9";

void Click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Types the text into the valid map box as the user does, and leaves the box.
void TypeMap(TCSForm& f, const QString& text) {
    Enter(f.edValid, text);
}

struct Entry {
    int Pattern;
    std::string Output;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> EntriesOf(const OSMCharacterType& c) {
    std::vector<Entry> out;
    for (int i = 1; i <= c.ValidCnt; ++i)
        out.push_back({c.OSMValidMaps[i].Value, c.OSMValidMaps[i].Output});
    return out;
}

using Edit = std::function<void(TCSForm&)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class CharSettingsRoundTrip : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

    const OSMValueType& LiveHumidity() const { return OSMRoot.OSMLocations[1].OSMValues[Humidity]; }
    void Drop(const std::string& stamp) {
        QVERIFY(!DropConsole(stamp).isEmpty());
        QVERIFY(form_->Cycle().CheckOSMData());
    }
    QString LastHumidityField() const {
        const QStringList lines = QtWorkFolder::Read(work_->Path("output/Airport_20190504.txt"))
                                      .split('\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last().split(',').value(3);
    }

private slots:
    void init() {
        StartOnTheDemo();
        Navigator::Initialized = false;
    }
    void cleanup() {
        delete CSForm;
        CSForm = nullptr;
        delete GSF2;
        GSF2 = nullptr;
        EndWork();
    }

    void aMapSetInTheWindowIsInUseOnceTheNavigatorSaves_data() {
        QTest::addColumn<int>("character");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("definition"); // as stored, and so as the profile holds it

        QTest::newRow("typed, nothing else changed")
            << 3 << Edit([](TCSForm& f) { TypeMap(f, FiveAsSeven); }) << "47" << FiveAsSeven;
        // The blank hundreds, no longer laid out automatically, read as a point: ".45", a whole
        // number of 0.
        QTest::newRow("decimal point ticked") << 1 << Edit([](TCSForm& f) {
            f.cbAutoV->click();
            f.cbDecimal->click();
        }) << "0"
                                              << "'0=.'";
        // Read as the profile reader reads the saved line: the blank at the end is trimmed off
        // the line, so the closing quote goes; the pattern over 255 is dropped.
        QTest::newRow("typed, read leniently")
            << 3 << Edit([](TCSForm& f) { TypeMap(f, "'79=7,300=1' "); }) << "47"
            << "'79=7,300=1'";
    }

    void aMapSetInTheWindowIsInUseOnceTheNavigatorSaves() {
        QFETCH(int, character);
        QFETCH(Edit, edit);
        QFETCH(QString, reading);
        QFETCH(QString, definition);

        Drop("20190504_132500");
        QCOMPARE(LiveHumidity().SValue.str(), std::string("45"));

        ScriptedAsker asker;
        asker.AnswerNo(); // the first Back, right after the edit
        bool edited = false, savedChanges = false;
        std::vector<Entry> windowEntries;
        WhenShown([] { return GSF2; },
                  [&] {
                      Choose(GSF2->cbVal, Humidity - 1);
                      Choose(GSF2->cbChar, character - 1);
                      WhenShown([] { return CSForm; },
                                [&] {
                                    TCSForm& f = *CSForm;
                                    edit(f);
                                    Click(f.btnBack); // asks, and stays on No
                                    savedChanges = f.Changes;
                                    Click(f.btnSave);
                                    windowEntries = EntriesOf(f.OValue.OSMChars[character]);
                                    Click(f.btnBack); // saved: no question
                                    if (f.isVisible()) f.CloseForm();
                                    edited = true;
                                });
                      Click(GSF2->btnCProp);
                      Click(GSF2->btnSave);
                      Click(GSF2->btnBack);
                      if (GSF2->isVisible()) GSF2->close();
                  });
        Click(form_->BtnSettings);
        QVERIFY(edited);
        QCOMPARE(asker.Asked.size(), size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose any unsaved changes?"));
        QVERIFY(savedChanges);

        // The text and its entries agree, in the window and in the live tree.
        const OSMCharacterType& live = LiveHumidity().OSMChars[character];
        QCOMPARE(QString::fromStdString(live.OSMValidMapsDef), definition);
        OSMCharacterType parsed;
        LoadOSMValidMap(parsed, live.OSMValidMapsDef);
        QVERIFY(EntriesOf(live) == EntriesOf(parsed));
        QVERIFY(windowEntries == EntriesOf(parsed));
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini"))
                    .contains("ValidMap " + definition + "\n"));

        // The rescan when the navigator closed, then the next picture.
        QCOMPARE(QString::fromStdString(LiveHumidity().SValue.str()), reading);
        form_->btnHoldClick();
        Drop("20190504_133000");
        QCOMPARE(LastHumidityField(), reading);

        // A restart reads the same from the file.
        const std::vector<Entry> inUse = EntriesOf(live);
        form_->btnReloadClick();
        form_->BtnReproClick();
        QVERIFY(EntriesOf(LiveHumidity().OSMChars[character]) == inUse);
        QCOMPARE(QString::fromStdString(LiveHumidity().SValue.str()), reading);
    }
};

QTEST_MAIN(CharSettingsRoundTrip)
#include "test_charsettingsroundtrip.moc"
