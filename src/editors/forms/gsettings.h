#pragma once
// The global settings window: the folders, the reporting URL, the default threshold, slant and
// segment geometry, logging, picture copies, sunshine minutes, the history switch and their
// comments, on its own copy of the whole tree (GSettings::ORoot, editors/gsettingslogic.h).
#include "editors/kit/formbase.h"
#include "editors/kit/wiring.h"
#include "model/zqodata.h"

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

class TGSettingsForm : public FormBase {
    Q_OBJECT
public:
    explicit TGSettingsForm(QWidget* parent = nullptr);
    ~TGSettingsForm() override;

    // The folder chooser behind the Browse buttons: the folder picked, empty when cancelled.
    std::function<std::string(const std::string& start)> ChooseFolder;

    QLabel* Label1;
    QLabel* Label18;
    QLineEdit* edSearchPath;
    QPushButton* btnSPB;
    QLineEdit* edWebURL;
    QLineEdit* edWGETPath;
    QPushButton* btnWGP;
    QLineEdit* edOutputPath;
    QPushButton* BbtnOP;
    QLineEdit* edSkyPath;
    QPushButton* BbtnSP;
    QLineEdit* edDefThresh;
    QLineEdit* edGSlant;
    QLineEdit* edSegOffs;
    QLineEdit* edSegWidth;
    QLineEdit* edDebugLevel;
    QLineEdit* edSunshine;
    QComboBox* cbLogAnnounce;
    QComboBox* cbSaveGood;
    QLineEdit* edGoodPath;
    QPushButton* btnGP;
    QComboBox* cbSaveBad;
    QLineEdit* edBadPath;
    QPushButton* btnBP;
    QLineEdit* edNullObservation;
    QComboBox* cbUseHist;
    QPushButton* btnClear;
    QPushButton* btnReset;
    QPushButton* btnAGP;
    QPushButton* btnBack;
    QPushButton* btnSave;

protected:
    void Opening() override { FormActivate(); }
    void Back() override;

private:
    void Compose();
    void FormActivate();
    void GatherBoxes();
    void btnSaveClick();
    void btnResetClick();
    void btnClearClick();
    // Opens the global position adjuster on this window's copy (gsettingsadjust.cpp).
    void btnAGPClick();
    void Browse(QLineEdit* box);
    void CommentClick(const CommentButton<OSMRootType>& c);
    void WatchBoxes();
};

extern TGSettingsForm* GSettingsForm;

// The navigator's global "Properties": the window on a fresh copy of tree (GSettings::ORoot),
// shown modally.
void OpenGlobalSettings(const OSMRootType& tree);
