#pragma once
// The settings navigator: pick a location, one of its values and one of that value's
// characters, see their counts, and open each level's settings window or position adjuster on
// the navigator's working copy (editors/navigatorcopy.h). Only its Save puts that copy into the
// live profile and rewrites the profile file.
#include "editors/kit/formbase.h"
#include "editors/navigatorcopy.h"

class QComboBox;
class QLabel;

class TGSF2 : public FormBase, public NavigatorRefresh {
    Q_OBJECT
public:
    explicit TGSF2(QWidget* parent = nullptr);
    ~TGSF2() override;

    // Set-up for an opening, after the working copy was made: the first opening of a run
    // clears the selection and Changes; every opening shows the copy's levels again, keeping
    // the selection where it is still in range.
    void GInit();

    void UpdateLocName() override;
    void UpdateValName() override;
    void UpdateCharName() override;
    void UpdateBelowLoc() override;
    void UpdateBelowVal(bool IO) override;

    // The navigator's Save: the copy into the live profile and the profile file.
    void DoSave();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btnGProp;
    QPushButton* btnGAdj;
    QLabel* Label3;
    QLabel* lLocCnt;
    QLabel* Label4;
    QComboBox* cbLoc;
    QPushButton* btnLProp;
    QLabel* Label5;
    QLabel* lValCnt;
    QLabel* Label6;
    QComboBox* cbVal;
    QPushButton* btnVProp;
    QPushButton* btnVAdj;
    QLabel* Label7;
    QLabel* lCharCnt;
    QLabel* Label8;
    QComboBox* cbChar;
    QPushButton* btnCProp;
    QPushButton* btnCAdj;
    QLabel* Label9;
    QLabel* lSegCnt;
    QPushButton* btnSProp;
    QPushButton* btnBack;
    QPushButton* btnSave;

protected:
    void Back() override;

private:
    void Compose();
    void ConnectHandlers();

    // The buttons that open the levels' windows (gsettings2open.cpp), one each.
    void btnGPropClick();
    void btnGAdjClick();
    void btnLPropClick();
    void btnVPropClick();
    void btnVAdjClick();
    void btnCPropClick();
    void btnCAdjClick();
    void btnSPropClick();

    void btnSaveClick();
    void cbLocSelectSelect(int index);
    void cbValSelect(int index);
    void cbCharSelect(int index);

    void UpdateLocList();
    void ChangeVal(bool NC);
    void TurnOnVal() { ChangeVal(true); }
    void TurnOffVal();
    void ChangeChar(bool NC);
    void TurnOnChar() { ChangeChar(true); }
    void TurnOffChar();
    void ChangeSeg(bool NC);
    void TurnOnSeg() { ChangeSeg(true); }
    void TurnOffSeg();
};

extern TGSF2* GSF2;
