#pragma once
// The locations window: each location's name, output file, output definition and
// error-correction flag with their comments; new, delete, clear and reset of locations, on the
// window's own copy of the tree (Locations::LORoot, editors/locationsmanagerlogic.h).
#include "editors/kit/formbase.h"
#include "editors/kit/wiring.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
struct OSMLocationType;
struct OSMRootType;

class TLocationsForm : public FormBase {
    Q_OBJECT
public:
    explicit TLocationsForm(QWidget* parent = nullptr);
    ~TLocationsForm() override;

    // The first opening's set-up in a run.
    void Init();
    // Shows location Locations::ThisLoc.
    void EditLoc();
    // Gathers the shown location, then shows location LN.
    void EditLoc(int LN);

    QComboBox* cbLocation;
    QLineEdit* edLocName;
    QLineEdit* edOutputFile;
    QLineEdit* edOutputDef;
    QPushButton* btnEdit;
    QCheckBox* cbCGIBIN;
    QCheckBox* cbEC;
    QPushButton* btnHashLocName;
    QPushButton* btnHashOutputFile;
    QPushButton* btnHashOutputDef;
    QPushButton* btnHashEC;
    QPushButton* btnHashCGIBIN;
    QPushButton* btnClear;
    QPushButton* btnReset;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnBack;
    QPushButton* btnSave;
    QTableWidget* sgLocs;

protected:
    void Back() override;

private:
    void Compose();
    void ConnectHandlers();
    void ToteBoard();
    void Gather();
    void Save();
    void edLocNameExit();
    void edOutputFileExit();
    void btnEditClick();
    void btnNewClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnResetClick();
    void cbLocationSelect(int index);
    void CommentClick(const CommentButton<OSMLocationType>& c);
    void ShowLocationText();
};

extern TLocationsForm* LocationsForm;

// The navigator's location "Properties": the window on a fresh copy of tree (Locations::LORoot),
// each location paired with its own place, showing location loc (the first for 0), shown modally.
void OpenLocations(const OSMRootType& tree, uint8_t loc);
