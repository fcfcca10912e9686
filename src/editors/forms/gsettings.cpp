/*
 * Builds and runs the global settings window over GSettings::ORoot, a working copy of the whole
 * tree that OpenGlobalSettings refills from the caller's tree before each modal showing.
 * FormActivate writes the copy into the boxes. Each box's exit check either stores its field at
 * once or only raises Changes, and Save gathers every box back into the copy and passes it to
 * SaveGlobalSettings with the navigator's tree. Back, Reset and Clear work on the same copy. The
 * "#" buttons edit comment members of the copy in place through EditComment.
 */
#include "editors/forms/gsettings.h"

#include "editors/forms/commentform.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/digitsonly.h"
#include "editors/kit/wiring.h"
#include "editors/navigatorcopy.h"
#include "editors/outputfilecheck.h"
#include "model/ocrxfer.h"
#include "model/profilekeywords.h"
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

// Item 0 is Yes and item 1 is No; ShowYesNo depends on this order.
QComboBox* YesNoBox(QWidget* parent, const char* name) {
    auto* c = Named(new QComboBox(parent), name);
    c->addItems({"Yes", "No"});
    return c;
}

// true selects Yes (index 0) and false selects No (index 1).
void ShowYesNo(QComboBox* c, bool value) {
    c->setCurrentIndex(value ? 0 : 1);
}

// A "#" opens the comment block of its setting's line, as the keyword table names it; the
// null-observation text has no line of its own.
using R = OSMRootType;
// The first field of each entry must match the hashName given to addRow in Compose, including the
// irregular spellings btnhashSegWidth and HashUseHist.
const CommentButton<R> CommentButtons[] = {
    {"hashSearchPath", "Global>Search Path", CommentOf<R>("InputPath")},
    {"hashReportURL", "Global>Reporting URL", CommentOf<R>("ReportURL")},
    {"hashWGetPath", "Global>WGet Path", CommentOf<R>("WGetResultPath")},
    {"hashOutputPath", "Global>Output Path", CommentOf<R>("OutputPath")},
    {"hashSkyPath", "Global>Sky Path", CommentOf<R>("SkyPath")},
    {"hashDefThresh", "Global>Default Threshold", CommentOf<R>("DefaultThresh")},
    {"hashGSlant", "Global>Default Slant", CommentOf<R>("GSlant")},
    {"hashSegOffs", "Global>Segment Offset", CommentOf<R>("SegOffs")},
    {"btnhashSegWidth", "Global>Segment Width", CommentOf<R>("SegWidth")},
    {"hashDebugLevel", "Global>Log Debug Level", CommentOf<R>("LogDebugLevel")},
    {"hashSunshine", "Global>Treat Sunshine", CommentOf<R>("TreatSun")},
    {"hashLogAnnounce", "Global>Log Announce", CommentOf<R>("LogAnnounce")},
    {"hashSaveGood", "Global>Save Good", CommentOf<R>("SaveGood")},
    {"hashSaveBad", "Global>Save Bad", CommentOf<R>("SaveBad")},
    {"hashNullObs", "Global>Null Observation", &R::NullObservationComments},
    {"HashUseHist", "UseHistory", CommentOf<R>("UseHistory")},
};

} // namespace

// ChooseFolder is set before any button exists, so Browse always has a chooser. As a public
// std::function it can be replaced after construction.
TGSettingsForm::TGSettingsForm(QWidget* parent)
    : FormBase("GSettingsForm", "Global Properties", parent) {
    // QFileDialog returns an empty string on cancel, which becomes the empty std::string that
    // Browse treats as no choice.
    ChooseFolder = [this](const std::string& start) {
        return QFileDialog::getExistingDirectory(this, QString(), QString::fromStdString(start))
            .toStdString();
    };
    // Compose must run first, because WatchBoxes binds exit checks to the boxes it creates.
    Compose();
    WatchBoxes();
}

void TGSettingsForm::Compose() {
    auto* layout = new QVBoxLayout(this);
    Label1 = NamedLabel(this, "Label1", "Global Properties");
    Label1->setAlignment(Qt::AlignHCenter);
    SetTitleFont(Label1, 4);
    layout->addWidget(Label1);

    auto* grid = new QGridLayout;
    int row = 0;
    // A named line box limited to maxLength characters.
    const auto edit = [this](const char* name, int maxLength) {
        auto* e = Named(new QLineEdit(this), name);
        e->setMaxLength(maxLength);
        return e;
    };
    // A digits-only, narrow line box. 32767, used for the segment offset and width, is QLineEdit's
    // default length, so those two boxes are limited only by their number rules.
    const auto number = [&](const char* name, int maxLength) {
        auto* e = edit(name, maxLength);
        SetDigitsOnly(e);
        e->setMaximumWidth(60);
        return e;
    };
    const auto button = [this](const char* caption, const char* name) {
        return NamedButton(this, name, caption);
    };
    // One row: label, box, an optional Browse button, and the "#" button of its comment.
    const auto addRow = [&](const char* label, QWidget* box, QPushButton* browse,
                            const char* hashName) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        if (browse) grid->addWidget(browse, row, 2);
        grid->addWidget(HashButton(this, hashName), row, 3);
        ++row;
    };

    // A folder row: the box only shows the folder; its Browse button changes it.
    const auto pathRow = [&](const char* label, QLineEdit*& box, const char* boxName, int maxLength,
                             QPushButton*& browse, const char* browseName, const char* hashName) {
        box = edit(boxName, maxLength);
        // Disabled so the folder can only come from Browse, which writes the box and raises
        // Changes.
        box->setEnabled(false);
        browse = button("Browse", browseName);
        addRow(label, box, browse, hashName);
    };

    pathRow("Path to Search for Images:", edSearchPath, "edSearchPath", 255, btnSPB, "btnSPB",
            "hashSearchPath");
    edWebURL = edit("edWebURL", 255);
    addRow("URL for Net-based Reporting:", edWebURL, nullptr, "hashReportURL");
    // FormActivate enables this box and its Browse button only when the copy has a reporting URL,
    // and the URL box's exit check updates the button.
    pathRow("- Path to WGET result file", edWGETPath, "edWGETPath", 255, btnWGP, "btnWGP",
            "hashWGetPath");
    pathRow("Path to Output Files:", edOutputPath, "edOutputPath", 255, BbtnOP, "BbtnOP",
            "hashOutputPath");
    pathRow("Path to sky-conditions file:", edSkyPath, "edSkyPath", 255, BbtnSP, "BbtnSP",
            "hashSkyPath");
    edDefThresh = number("edDefThresh", 3);
    edDefThresh->setAlignment(Qt::AlignRight);
    addRow("Default Threshold (0..100):", edDefThresh, nullptr, "hashDefThresh");
    edGSlant = number("edGSlant", 2);
    addRow("Global Slant (0=none) (max. 20):", edGSlant, nullptr, "hashGSlant");
    edSegOffs = number("edSegOffs", 32767);
    addRow("Global Segment Offset:", edSegOffs, nullptr, "hashSegOffs");
    edSegWidth = number("edSegWidth", 32767);
    addRow("Global Segment Width:", edSegWidth, nullptr, "btnhashSegWidth");
    edDebugLevel = number("edDebugLevel", 1);
    addRow("Log Debug Level (0..5):", edDebugLevel, nullptr, "hashDebugLevel");
    edSunshine = number("edSunshine", 2);
    // The sunshine box shares its grid cell with a "minutes" label, so both sit in a margin-free
    // row inside one plain widget.
    auto* sunshine = new QWidget(this);
    auto* sunRow = new QHBoxLayout(sunshine);
    sunRow->setContentsMargins(0, 0, 0, 0);
    sunRow->addWidget(edSunshine);
    sunRow->addWidget(new QLabel("minutes", sunshine));
    sunRow->addStretch();
    addRow("Sunshine should equal (max. 99):", sunshine, nullptr, "hashSunshine");
    cbLogAnnounce = YesNoBox(this, "cbLogAnnounce");
    addRow("Log Announce:", cbLogAnnounce, nullptr, "hashLogAnnounce");
    cbSaveGood = YesNoBox(this, "cbSaveGood");
    addRow("Save Images when Readings Good:", cbSaveGood, nullptr, "hashSaveGood");
    // The picture copies are saved into the working folder: no setting lies behind these
    // two path rows.
    pathRow("Path to save good images:", edGoodPath, "edGoodPath", 32767, btnGP, "btnGP",
            "hashGoodPath");
    cbSaveBad = YesNoBox(this, "cbSaveBad");
    addRow("Save Images when Readings Bad:", cbSaveBad, nullptr, "hashSaveBad");
    pathRow("Path to save bad images:", edBadPath, "edBadPath", 32767, btnBP, "btnBP",
            "hashBadPath");
    edNullObservation = edit("edNullObservation", 255);
    addRow("Null-Observation Text:", edNullObservation, nullptr, "hashNullObs");
    cbUseHist = YesNoBox(this, "cbUseHist");
    addRow("Use History Module:", cbUseHist, nullptr, "HashUseHist");
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // Starts empty; FormActivate writes the defined-locations text into it.
    Label18 = NamedLabel(this, "Label18", "");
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
    // Clear, Reset and Adjust stay at the left, and Back and Save are pushed right by the stretch.
    for (QPushButton* b : {btnClear, btnReset, btnAGP})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    resize(640, 640);

    BindClick(this, btnSave, &TGSettingsForm::btnSaveClick);
    BindClick(this, btnBack, &TGSettingsForm::Back);
    BindClick(this, btnReset, &TGSettingsForm::btnResetClick);
    BindClick(this, btnClear, &TGSettingsForm::btnClearClick);
    BindClick(this, btnAGP, &TGSettingsForm::btnAGPClick);
    // Each pass binds the Browse button to its own row's box. The init-capture is needed because a
    // C++17 lambda cannot capture a structured binding by name.
    for (auto [b, box] : {std::pair{btnSPB, edSearchPath}, std::pair{btnWGP, edWGETPath},
                          std::pair{BbtnOP, edOutputPath}, std::pair{BbtnSP, edSkyPath}})
        BindClick(this, b, [this, box = box] { Browse(box); });
    // The picture copies' two path rows have "#" buttons but no comment behind them.
    BindCommentButtons(this, CommentButtons, &TGSettingsForm::CommentClick);
}

void TGSettingsForm::WatchBoxes() {
    // A number box's check: its text back or accepted as the rule says; the fields that the
    // rule stores at once are written here, the others at Gather.
    const auto number = [this](QLineEdit* box, const NumberBoxRule& rule, auto field) {
        // rule and field are captured by value, because the handler outlives this setup call.
        BindExit(this, box, [box, rule, field] {
            // LeaveNumberBox gets the rule, the box text and the field's current value. It returns
            // the text to show, an optional value to store now, and whether the window changed.
            const BoxExit exit = LeaveNumberBox(rule, BoxText(box), ORoot.*field);
            if (BoxText(box) != exit.BoxText) SetBoxText(box, exit.BoxText);
            if (exit.StoreNow)
                ORoot.*field =
                    static_cast<std::remove_reference_t<decltype(ORoot.*field)>>(*exit.StoreNow);
            if (exit.SetChanges) Changes = true;
        });
    };
    number(edDefThresh, DefThreshRule, &OSMRootType::DefaultThresh);
    number(edSegOffs, SegOffsRule, &OSMRootType::SegOffs);
    number(edSegWidth, SegWidthRule, &OSMRootType::SegWidth);
    // This box writes OSMRootType::Slant, while its comment button uses the keyword GSlant.
    number(edGSlant, GSlantRule, &OSMRootType::Slant);
    number(edDebugLevel, DebugLevelRule, &OSMRootType::LogDebugLevel);
    number(edSunshine, SunshineRule, &OSMRootType::TreatSun);

    // The WGET path has its own check instead of a number rule. Here it only corrects the text and
    // raises Changes; the path itself reaches the copy at Gather.
    BindExit(this, edWGETPath, [this] {
        const BoxExit exit = LeaveWGetPathBox(BoxText(edWGETPath), ORoot.WGetResultPath);
        if (BoxText(edWGETPath) != exit.BoxText) SetBoxText(edWGETPath, exit.BoxText);
        if (exit.SetChanges) Changes = true;
    });
    // An unchanged URL does nothing. Otherwise the WGET Browse button follows whether the URL is
    // empty, and ReportURL itself waits for GatherBoxes.
    BindExit(this, edWebURL, [this] {
        const std::string url = BoxText(edWebURL);
        if (url == ORoot.ReportURL) return;
        btnWGP->setEnabled(!url.empty());
        Changes = true;
    });
    // Compares against the stored text through str(); the copy's value is replaced only at Gather.
    BindExit(this, edNullObservation, [this] {
        if (BoxText(edNullObservation) != ORoot.NullObservation.str()) Changes = true;
    });
    // A yes/no box raises Changes when its shown word, read by YesNoValue, differs from the stored
    // flag. The flag itself waits for Gather.
    const auto yesNo = [this](QComboBox* box, bool OSMRootType::*field) {
        BindExit(this, box, [box, field] {
            if (YesNoValue(box->currentText().toStdString()) != ORoot.*field) Changes = true;
        });
    };
    yesNo(cbLogAnnounce, &OSMRootType::LogAnnounce);
    yesNo(cbSaveGood, &OSMRootType::SaveGood);
    yesNo(cbSaveBad, &OSMRootType::SaveBad);
    yesNo(cbUseHist, &OSMRootType::UseHistory);
}

void TGSettingsForm::FormActivate() {
    // The guard lives until the function returns, so it covers every box write below.
    const FillingBoxes filling(*this);
    // BoxesOf gives each field's text form; the yes/no flags are shown from the tree directly.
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
    // The label is set before the adjustment below, so a tree with no locations still reports a
    // count of 0, while the copy then carries 1.
    Label18->setText(QString::fromStdString(LocationsDefinedText(ORoot.LocationsCnt)));
    // A tree without locations still hands one (empty) location on.
    if (ORoot.LocationsCnt == 0) ORoot.LocationsCnt = 1;
    // Opening leaves the window unchanged. Reset and Clear raise Changes again after calling this.
    Changes = false;
}

// Collects every box's text, with the yes/no boxes giving their shown word "Yes" or "No", and lets
// Gather parse it all into the copy.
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
    // An unchanged window writes nothing. Save never closes the window, whether or not it writes.
    if (!Changes) return;
    GatherBoxes();
    // The copy goes into the navigator's tree, and Changes is cleared whatever SaveGlobalSettings
    // did.
    SaveGlobalSettings(ORoot, Navigator::ORoot);
    Changes = false;
    // The output folder moves every location's observation files.
    const std::string refused = RefusedOutputFilesText(Navigator::ORoot, ".", AbsSecondsNow());
    if (!refused.empty()) Inform(refused, "Output File");
}

void TGSettingsForm::Back() {
    // Declining keeps the window open and the changes pending.
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    Changes = false;
    InitOSMRoot(ORoot, true); // the copy is released; the next opening fills it again
    CloseForm();
}

void TGSettingsForm::btnResetClick() {
    // Copies values from OSMRoot into the copy and refreshes the boxes. Changes is raised after
    // FormActivate because FormActivate clears it.
    ResetGlobalSettings(OSMRoot, ORoot);
    FormActivate();
    Changes = true;
}

void TGSettingsForm::btnClearClick() {
    if (!AskYesNo("Clear all fields?", "Clear Fields?")) return;
    // If the cleared copy has no locations, the FormActivate call below raises LocationsCnt to 1.
    InitOSMRoot(ORoot, false);
    FormActivate();
    Changes = true;
}

void TGSettingsForm::Browse(QLineEdit* box) {
    // The chooser starts at the box's current folder. An empty answer leaves both the box and
    // Changes as they were.
    const std::string folder = ChooseFolder(BoxText(box));
    if (folder.empty()) return;
    SetBoxText(box, folder);
    Changes = true;
}

void TGSettingsForm::CommentClick(const CommentButton<OSMRootType>& c) {
    // Opening the comment marks the window changed, whether it is then saved or not.
    Changes = true;
    // Edits the comment member of the copy in place. The returned Saved flag is not needed,
    // because Changes is already raised.
    EditComment(c.Caption, ORoot.*c.Field);
}

TGSettingsForm::~TGSettingsForm() {
    // Clears the global pointer only when it points at this window, so deleting another instance
    // leaves the registered one intact.
    if (GSettingsForm == this) GSettingsForm = nullptr;
}

void OpenGlobalSettings(const OSMRootType& tree) {
    // The copy is reset and then refilled from tree, while the window itself is reused across
    // openings.
    InitOSMRoot(ORoot, true);
    XferOSM(tree, ORoot, true);
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    GSettingsForm->ShowModal();
}
