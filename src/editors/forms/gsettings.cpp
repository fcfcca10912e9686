#include "editors/forms/gsettings.h"

#include "editors/forms/commentform.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/digitsonly.h"
#include "editors/kit/exitcheck.h"
#include "editors/navigatorcopy.h"
#include "model/zqmutils.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <type_traits>

TGSettingsForm* GSettingsForm = nullptr;

using GSettings::Changes;
using GSettings::ORoot;

namespace {

QComboBox* YesNoBox(QWidget* parent, const char* name) {
    auto* c = Named(new QComboBox(parent), name);
    c->addItems({"Yes", "No"});
    return c;
}

void ShowYesNo(QComboBox* c, bool value) {
    c->setCurrentIndex(value ? 0 : 1);
}

void SetBold(QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
}

} // namespace

TGSettingsForm::TGSettingsForm(QWidget* parent)
    : FormBase("GSettingsForm", "Global Properties", parent) {
    ChooseFolder = [this](const std::string& start) {
        return QFileDialog::getExistingDirectory(this, QString(), QString::fromStdString(start))
            .toStdString();
    };
    Compose();
    WatchBoxes();
}

void TGSettingsForm::Compose() {
    auto* layout = new QVBoxLayout(this);
    Label1 = Named(new QLabel("Global Properties", this), "Label1");
    Label1->setAlignment(Qt::AlignHCenter);
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() + 4);
    title.setBold(true);
    Label1->setFont(title);
    layout->addWidget(Label1);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto edit = [this](const char* name, int maxLength) {
        auto* e = Named(new QLineEdit(this), name);
        e->setMaxLength(maxLength);
        return e;
    };
    const auto number = [&](const char* name, int maxLength) {
        auto* e = edit(name, maxLength);
        SetDigitsOnly(e);
        e->setMaximumWidth(60);
        return e;
    };
    const auto button = [this](const char* caption, const char* name) {
        return Named(new QPushButton(caption, this), name);
    };
    // One row: label, box, an optional Browse button, and the "#" button of its comment.
    const auto addRow = [&](const char* label, QWidget* box, QPushButton* browse,
                            const char* hashName, const char* caption,
                            std::string OSMRootType::*comment) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        if (browse) grid->addWidget(browse, row, 2);
        auto* hash = button("#", hashName);
        hash->setMaximumWidth(28);
        grid->addWidget(hash, row, 3);
        if (comment)
            connect(hash, &QPushButton::clicked, this, [this, caption, comment] {
                Guarded("EditComment",
                        [this, caption, comment] { EditComment(caption, ORoot.*comment); });
            });
        ++row;
    };

    edSearchPath = edit("edSearchPath", 255);
    edSearchPath->setEnabled(false);
    btnSPB = button("Browse", "btnSPB");
    addRow("Path to Search for Images:", edSearchPath, btnSPB, "hashSearchPath",
           "Global>Search Path", &OSMRootType::InputPathComments);
    edWebURL = edit("edWebURL", 255);
    addRow("URL for Net-based Reporting:", edWebURL, nullptr, "hashReportURL",
           "Global>Reporting URL", &OSMRootType::ReportURLComments);
    edWGETPath = edit("edWGETPath", 255);
    edWGETPath->setEnabled(false);
    btnWGP = button("Browse", "btnWGP");
    addRow("- Path to WGET result file", edWGETPath, btnWGP, "hashWGetPath", "Global>WGet Path",
           &OSMRootType::WGetResultPathComments);
    edOutputPath = edit("edOutputPath", 255);
    edOutputPath->setEnabled(false);
    BbtnOP = button("Browse", "BbtnOP");
    addRow("Path to Output Files:", edOutputPath, BbtnOP, "hashOutputPath", "Global>Output Path",
           &OSMRootType::OutputPathComments);
    edSkyPath = edit("edSkyPath", 255);
    edSkyPath->setEnabled(false);
    BbtnSP = button("Browse", "BbtnSP");
    addRow("Path to sky-conditions file:", edSkyPath, BbtnSP, "hashSkyPath", "Global>Sky Path",
           &OSMRootType::SkyPathComments);
    edDefThresh = number("edDefThresh", 3);
    edDefThresh->setAlignment(Qt::AlignRight);
    addRow("Default Threshold (0..100):", edDefThresh, nullptr, "hashDefThresh",
           "Global>Default Threshold", &OSMRootType::DefaultThreshComments);
    edGSlant = number("edGSlant", 2);
    addRow("Global Slant (0=none) (max. 20):", edGSlant, nullptr, "hashGSlant",
           "Global>Default Slant", &OSMRootType::SlantComments);
    edSegOffs = number("edSegOffs", 32767);
    addRow("Global Segment Offset:", edSegOffs, nullptr, "hashSegOffs", "Global>Segment Offset",
           &OSMRootType::SegOffsComments);
    edSegWidth = number("edSegWidth", 32767);
    addRow("Global Segment Width:", edSegWidth, nullptr, "btnhashSegWidth", "Global>Segment Width",
           &OSMRootType::SegWidthComments);
    edDebugLevel = number("edDebugLevel", 1);
    addRow("Log Debug Level (0..5):", edDebugLevel, nullptr, "hashDebugLevel",
           "Global>Log Debug Level", &OSMRootType::LogDebugLevelComments);
    edSunshine = number("edSunshine", 2);
    auto* sunshine = new QWidget(this);
    auto* sunRow = new QHBoxLayout(sunshine);
    sunRow->setContentsMargins(0, 0, 0, 0);
    sunRow->addWidget(edSunshine);
    sunRow->addWidget(new QLabel("minutes", sunshine));
    sunRow->addStretch();
    addRow("Sunshine should equal (max. 99):", sunshine, nullptr, "hashSunshine",
           "Global>Treat Sunshine", &OSMRootType::TreatSunComments);
    cbLogAnnounce = YesNoBox(this, "cbLogAnnounce");
    addRow("Log Announce:", cbLogAnnounce, nullptr, "hashLogAnnounce", "Global>Log Announce",
           &OSMRootType::LogAnnounceComments);
    cbSaveGood = YesNoBox(this, "cbSaveGood");
    addRow("Save Images when Readings Good:", cbSaveGood, nullptr, "hashSaveGood",
           "Global>Save Good", &OSMRootType::SaveGoodComments);
    // The picture copies are saved into the working folder: no setting lies behind these
    // two path rows.
    edGoodPath = edit("edGoodPath", 32767);
    edGoodPath->setEnabled(false);
    btnGP = button("Browse", "btnGP");
    addRow("Path to save good images:", edGoodPath, btnGP, "hashGoodPath", "", nullptr);
    cbSaveBad = YesNoBox(this, "cbSaveBad");
    addRow("Save Images when Readings Bad:", cbSaveBad, nullptr, "hashSaveBad", "Global>Save Bad",
           &OSMRootType::SaveBadComments);
    edBadPath = edit("edBadPath", 32767);
    edBadPath->setEnabled(false);
    btnBP = button("Browse", "btnBP");
    addRow("Path to save bad images:", edBadPath, btnBP, "hashBadPath", "", nullptr);
    edNullObservation = edit("edNullObservation", 255);
    addRow("Null-Observation Text:", edNullObservation, nullptr, "hashNullObs",
           "Global>Null Observation", &OSMRootType::NullObservationComments);
    cbUseHist = YesNoBox(this, "cbUseHist");
    addRow("Use History Module:", cbUseHist, nullptr, "HashUseHist", "UseHistory",
           &OSMRootType::UseHistoryComments);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    Label18 = Named(new QLabel(this), "Label18");
    SetBold(Label18);
    layout->addWidget(Label18);

    auto* buttons = new QHBoxLayout;
    btnClear = button("Clear", "btnClear");
    SetButtonColour(btnClear, "red", true);
    btnReset = button("RESET", "btnReset");
    SetButtonColour(btnReset, "maroon", true);
    btnAGP = button("Adjust Global Positions", "btnAGP");
    SetButtonColour(btnAGP, "green", true);
    btnBack = button("Back", "btnBack");
    btnSave = button("Save", "btnSave");
    for (QPushButton* b : {btnClear, btnReset, btnAGP})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    resize(640, 640);

    BindClick(this, btnSave, "btnSaveClick", &TGSettingsForm::btnSaveClick);
    BindClick(this, btnBack, "btnBackClick", &TGSettingsForm::Back);
    BindClick(this, btnReset, "btnResetClick", &TGSettingsForm::btnResetClick);
    BindClick(this, btnClear, "btnClearClick", &TGSettingsForm::btnClearClick);
    BindClick(this, btnAGP, "btnAGPClick", &TGSettingsForm::btnAGPClick);
    for (auto [b, box] : {std::pair{btnSPB, edSearchPath}, std::pair{btnWGP, edWGETPath},
                          std::pair{BbtnOP, edOutputPath}, std::pair{BbtnSP, edSkyPath}})
        connect(b, &QPushButton::clicked, this,
                [this, box = box] { Guarded("Browse", [this, box] { Browse(box); }); });
}

void TGSettingsForm::WatchBoxes() {
    const auto watch = [this](QWidget* box, const char* name, std::function<void()> check) {
        WatchExit(
            box, [name, check] { Guarded(name, check); }, &filling_);
    };
    // A number box's check: its text back or accepted as the rule says; the fields that the
    // rule stores at once are written here, the others at Gather.
    const auto number = [&](QLineEdit* box, const char* name, const NumberBoxRule& rule,
                            auto field) {
        watch(box, name, [box, rule, field] {
            const BoxExit exit = LeaveNumberBox(rule, BoxText(box), ORoot.*field);
            if (BoxText(box) != exit.BoxText) SetBoxText(box, exit.BoxText);
            if (exit.StoreNow)
                ORoot.*field =
                    static_cast<std::remove_reference_t<decltype(ORoot.*field)>>(*exit.StoreNow);
            if (exit.SetChanges) Changes = true;
        });
    };
    number(edDefThresh, "edDefThreshExit", DefThreshRule, &OSMRootType::DefaultThresh);
    number(edSegOffs, "edSegOffsExit", SegOffsRule, &OSMRootType::SegOffs);
    number(edSegWidth, "edSegWidthExit", SegWidthRule, &OSMRootType::SegWidth);
    number(edGSlant, "edGSlantExit", GSlantRule, &OSMRootType::Slant);
    number(edDebugLevel, "edDebugLevelExit", DebugLevelRule, &OSMRootType::LogDebugLevel);
    number(edSunshine, "edSunshineExit", SunshineRule, &OSMRootType::TreatSun);

    watch(edWGETPath, "edWGETPathExit", [this] {
        const BoxExit exit = LeaveWGetPathBox(BoxText(edWGETPath), ORoot.WGetResultPath);
        if (BoxText(edWGETPath) != exit.BoxText) SetBoxText(edWGETPath, exit.BoxText);
        if (exit.SetChanges) Changes = true;
    });
    watch(edWebURL, "edWebURLExit", [this] {
        const std::string url = BoxText(edWebURL);
        if (url == ORoot.ReportURL) return;
        btnWGP->setEnabled(!url.empty());
        Changes = true;
    });
    watch(edNullObservation, "edNullObservationExit", [this] {
        if (BoxText(edNullObservation) != ORoot.NullObservation.str()) Changes = true;
    });
    const auto yesNo = [&](QComboBox* box, const char* name, bool OSMRootType::*field) {
        watch(box, name, [box, field] {
            if (YesNoValue(box->currentText().toStdString()) != ORoot.*field) Changes = true;
        });
    };
    yesNo(cbLogAnnounce, "cbLogAnnounceExit", &OSMRootType::LogAnnounce);
    yesNo(cbSaveGood, "cbSaveGoodExit", &OSMRootType::SaveGood);
    yesNo(cbSaveBad, "cbSaveBadExit", &OSMRootType::SaveBad);
    yesNo(cbUseHist, "cbUseHistExit", &OSMRootType::UseHistory);
}

void TGSettingsForm::FormActivate() {
    filling_ = true;
    const GlobalBoxes B = BoxesOf(ORoot);
    SetBoxText(edSearchPath, B.SearchPath);
    SetBoxText(edOutputPath, B.OutputPath);
    SetBoxText(edSkyPath, B.SkyPath);
    SetBoxText(edWebURL, B.WebURL);
    SetBoxText(edWGETPath, B.WGetPath);
    edWGETPath->setEnabled(!ORoot.ReportURL.empty());
    btnWGP->setEnabled(!ORoot.ReportURL.empty());
    SetBoxText(edDefThresh, B.DefThresh);
    SetBoxText(edGSlant, B.GSlant);
    SetBoxText(edSegOffs, B.SegOffs);
    SetBoxText(edSegWidth, B.SegWidth);
    SetBoxText(edDebugLevel, B.DebugLevel);
    SetBoxText(edSunshine, B.Sunshine);
    ShowYesNo(cbLogAnnounce, ORoot.LogAnnounce);
    ShowYesNo(cbSaveGood, ORoot.SaveGood);
    ShowYesNo(cbSaveBad, ORoot.SaveBad);
    ShowYesNo(cbUseHist, ORoot.UseHistory);
    SetBoxText(edNullObservation, B.NullObservation);
    Label18->setText(QString::fromStdString(LocationsDefinedText(ORoot.LocationsCnt)));
    // A tree without locations still hands one (empty) location on.
    if (ORoot.LocationsCnt == 0) ORoot.LocationsCnt = 1;
    Changes = false;
    filling_ = false;
}

void TGSettingsForm::GatherBoxes() {
    GlobalBoxes B;
    B.SearchPath = BoxText(edSearchPath);
    B.WebURL = BoxText(edWebURL);
    B.WGetPath = BoxText(edWGETPath);
    B.OutputPath = BoxText(edOutputPath);
    B.SkyPath = BoxText(edSkyPath);
    B.DefThresh = BoxText(edDefThresh);
    B.GSlant = BoxText(edGSlant);
    B.SegOffs = BoxText(edSegOffs);
    B.SegWidth = BoxText(edSegWidth);
    B.DebugLevel = BoxText(edDebugLevel);
    B.Sunshine = BoxText(edSunshine);
    B.LogAnnounce = cbLogAnnounce->currentText().toStdString();
    B.SaveGood = cbSaveGood->currentText().toStdString();
    B.SaveBad = cbSaveBad->currentText().toStdString();
    B.UseHist = cbUseHist->currentText().toStdString();
    B.NullObservation = BoxText(edNullObservation);
    Gather(B, ORoot);
}

void TGSettingsForm::btnSaveClick() {
    if (!Changes) return;
    GatherBoxes();
    SaveGlobalSettings(ORoot, Navigator::ORoot);
    Changes = false;
}

void TGSettingsForm::Back() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    Changes = false;
    InitOSMRoot(ORoot, true); // the copy is released; the next opening fills it again
    CloseForm();
}

void TGSettingsForm::btnResetClick() {
    ResetGlobalSettings(OSMRoot, ORoot);
    FormActivate();
    Changes = true;
}

void TGSettingsForm::btnClearClick() {
    if (!AskYesNo("Clear all fields?", "Clear Fields?")) return;
    InitOSMRoot(ORoot, false);
    FormActivate();
    Changes = true;
}

void TGSettingsForm::Browse(QLineEdit* box) {
    const std::string folder = ChooseFolder(BoxText(box));
    if (folder.empty()) return;
    SetBoxText(box, folder);
    Changes = true;
}

void TGSettingsForm::EditComment(const std::string& Name, std::string& C) {
    // Opening the comment marks the window changed, whether it is then saved or not.
    Changes = true;
    ::EditComment(Name, C);
}

TGSettingsForm::~TGSettingsForm() {
    if (GSettingsForm == this) GSettingsForm = nullptr;
}
