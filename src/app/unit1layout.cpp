// Composition of the main window: every control at a fixed place in the 1018 by 676 client
// area, with its design-time text. The picture box takes the left side below the sky toggles;
// commands, statistics, status, precipitation entry and readings stand on the right.
#include "app/unit1.h"

#include "app/appresources.h"
#include "app/cachedlabel.h"
#include "app/skytoggles.h"
#include "editors/kit/controls.h"
#include "editors/kit/formbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace {

// With the 350-pixel panel and status line placed here, the column ends at 1010, leaving the same
// 8-pixel margin on the right of the 1018-wide window as the picture box leaves on the left.
constexpr int RightX = 660; // left edge of the right-hand column

// A control at its fixed place in the window.
template <class W> W* At(W* w, const QRect& geometry) {
    // Absolute placement with no layout: every rectangle in this file assumes the fixed client
    // size. Returning the same pointer lets creation, naming and placing chain in one expression.
    w->setGeometry(geometry);
    return w;
}

QLabel* RightAligned(QLabel* l) {
    // Value labels are right-aligned so that numbers of different lengths line up on the label's
    // right edge.
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A picture box: no text, the picture from the top left corner.
QLabel* MakeImage(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = At(Named(new QLabel(parent), name), geometry);
    // QLabel would otherwise centre a pixmap vertically. The scan status box painted into Image3
    // relies on sitting at (0,0) of the box.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLineEdit* MakeRightAlignedEdit(QWidget* parent, const char* name, const char* text,
                                const QRect& geometry) {
    // The design-time text is converted from UTF-8.
    auto* e = At(Named(new QLineEdit(QString::fromUtf8(text), parent), name), geometry);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

} // namespace

void TMainForm::ComposeControls() {
    setObjectName("MainForm");
    setWindowTitle("Dalmir");
    // The fixed size keeps the absolute geometries valid. Maximising is turned off because the
    // window could not grow anyway.
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // This runs before the first pixmap below is read from a ":/" resource path.
    LoadAppResources();
    Image2 = MakeImage(this, "Image2", QRect(8, 8, 75, 51));
    Image2->setPixmap(QPixmap(":/app/image2.png"));
    // The pixmap is stretched to the 75 by 51 box whatever its own size.
    Image2->setScaledContents(true);

    // FormCreate hands this text to VersionedTitle, so "DALMIR v. " with its trailing space is the
    // base of the versioned title.
    LblTitle = At(NamedLabel(this, "LblTitle", "DALMIR v. "), QRect(92, 8, 320, 24));
    {
        QFont f = LblTitle->font();
        f.setBold(true);
        f.setPixelSize(16);
        LblTitle->setFont(f);
        QPalette p = LblTitle->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80)); // navy
        LblTitle->setPalette(p);
    }
    // The status line and the clock change all day among a few texts.
    currtime = At(Named(new CachedLabel("currtime", this), "currtime"), QRect(92, 36, 320, 20));
    SetBold(currtime);

    ComposeSkyEntry();

    // The second row of sky toggles ends at 94+44+34 = 172, so the 640 by 480 canvas starts below
    // it at 188 and ends at 668, 8 pixels above the bottom.
    Image1 = At(Named(new CanvasView(this), "Image1"), QRect(8, 188, 640, 480));

    ComposeCommands();
    ComposeStatistics();

    LblStatus =
        At(Named(new CachedLabel("Status: Idle", this), "LblStatus"), QRect(RightX, 294, 350, 20));
    SetBold(LblStatus);
    Label32 = At(NamedLabel(this, "Label32", "Scan Status:"), QRect(RightX, 326, 100, 20));
    // GetOSMStats makes its pixmap the size of this box and fills (1,1) to (73,43) inside it.
    // Changing the 75 by 45 size means changing that rectangle too.
    Image3 = MakeImage(this, "Image3", QRect(770, 318, 75, 45));

    LMPA = At(NamedLabel(this, "LMPA", "Enter Precipitation: "), QRect(RightX, 374, 136, 22));
    EdMPA = MakeRightAlignedEdit(this, "EdMPA", "0.0", QRect(800, 372, 60, 26));
    ListBox4 = At(Named(new QListWidget(this), "ListBox4"), QRect(868, 368, 56, 44));
    // The order matters: PrecipUnitIsCm tests for row 1 ("cm"), and ResetPrecipUnit selects row 0
    // ("mm").
    ListBox4->addItems({"mm", "cm"});
    ListBox4->setCurrentRow(0);

    ComposeReadings();

    // A window that is no dialog gives its buttons no Enter of their own; said here once, as the
    // settings windows say it, for every button of the window.
    MakeButtonsNotDefault(this);

    Timer1 = Named(new QTimer(this), "Timer1");
    // The timer is only created here. The constructor starts it after ConnectHandlers has bound
    // its timeout.
    Timer1->setInterval(5000);
}

void TMainForm::ComposeSkyEntry() {
    Label3 = At(NamedLabel(this, "Label3", "Duration of selected Sky Observation (minutes):"),
                QRect(8, 66, 330, 22));
    Edit1 = MakeRightAlignedEdit(this, "Edit1", "20", QRect(340, 64, 50, 26));

    // The order must match SkyToggles() and SkyToggle(n): field i holds toggle n = i+1.
    ToggleBox** fields[SkyToggleCount] = {&tbLtRn, &tbRn,      &tbHvyRn, &tbLtSnow,
                                          &tbSnow, &tbHvySnow, &tbFog,   &tbTStorm,
                                          &tbHail, &tbFrzRn,   &tbDriz,  &tbIP};
    for (int n = 1; n <= SkyToggleCount; ++n) {
        const int i = n - 1;
        *fields[i] = At(
            Named(new ToggleBox(QString::fromUtf8(SkyToggle(n).Caption), this), SkyToggle(n).Name),
            QRect(8 + (i % 6) * 106, 94 + (i / 6) * 44, 104, 34));
    }
}

void TMainForm::ComposeCommands() {
    Label16 = At(NamedLabel(this, "Label16", "Action:"), QRect(RightX, 8, 100, 20));
    SetBold(Label16);

    // Columns are 88 apart, so the fourth button starts at RightX+264 = 924 and ends at 1008. Row
    // two leaves the third column empty.
    const int w = 84, h = 28, row1 = 30, row2 = 62;
    BtnSettings = At(NamedButton(this, "BtnSettings", "Settings"), QRect(RightX, row1, w, h));
    // Settings, History and Reprocess start disabled. EnablePictureCommands enables Settings and
    // Reprocess, and SetHistoryButtonShown enables and shows History.
    BtnSettings->setEnabled(false);
    btnHist = At(NamedButton(this, "btnHist", "History"), QRect(RightX + 88, row1, w, h));
    btnHist->setEnabled(false);
    btnHold = At(NamedButton(this, "btnHold", "Hold"), QRect(RightX + 176, row1, w, h));
    btnRelOne = At(NamedButton(this, "btnRelOne", "Release One"), QRect(RightX + 264, row1, w, h));
    btnRelOne->setVisible(false);
    BtnRepro = At(NamedButton(this, "BtnRepro", "Reprocess"), QRect(RightX, row2, w, h));
    BtnRepro->setEnabled(false);
    btnReload = At(NamedButton(this, "btnReload", "Reload"), QRect(RightX + 88, row2, w, h));
    btnExit = At(NamedButton(this, "btnExit", "Exit"), QRect(RightX + 264, row2, w, h));
}

void TMainForm::ComposeStatistics() {
    Panel1 = Named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel ends at 96+192 = 288, just above the status line at 294. The labels below are
    // placed relative to the panel, not the window.
    Panel1->setGeometry(RightX, 96, 350, 192);

    Label2 = At(NamedLabel(Panel1, "Label2", "Statistics for (today)"), QRect(8, 6, 334, 20));
    SetBold(Label2);

    struct Row {
        QLabel** field;
        const char* name;
        const char* captionName;
        const char* caption;
    };
    // Each row fills a window field with its value label. Its caption gets a name of its own, so
    // the field names stay those the rest of the program uses.
    const Row rows[] = {
        {&lImagesScanned, "lImagesScanned", "capImagesScanned", "Images Scanned:"},
        {&Label24, "Label24", "capGoodImages", "- Good:"},
        {&lImagesBad, "lImagesBad", "capImagesBad", "- Bad:"},
        {&Label27, "Label27", "capValuesScanned", "Values Scanned:"},
        {&lGoodValues, "lGoodValues", "capGoodValues", "- Good Values:"},
        {&lEC, "lEC", "capEC", "- Error Correction:"},
        {&lBadValues, "lBadValues", "capBadValues", "- Bad Values:"},
    };
    int y = 30;
    for (const Row& r : rows) {
        At(NamedLabel(Panel1, r.captionName, r.caption), QRect(8, y, 200, 18));
        *r.field = RightAligned(At(NamedLabel(Panel1, r.name, ""), QRect(230, y, 80, 18)));
        // Seven rows of 18 pixels from y = 30 end at 156, just above the "Show statistics for:"
        // line at 160.
        y += 18;
    }
    At(NamedLabel(Panel1, "capRunToday", "Show statistics for:"), QRect(8, 160, 200, 22));
    btnRunToday = At(NamedButton(Panel1, "btnRunToday", "This Run"), QRect(230, 158, 100, 26));
}

void TMainForm::ComposeReadings() {
    Label11 = At(NamedLabel(this, "Label11", "Most Recent Readings:"), QRect(RightX, 416, 170, 20));
    SetBold(Label11);
    cbLoc = At(Named(new QComboBox(this), "cbLoc"), QRect(RightX, 438, 150, 24));
    cbCycle = At(Named(new QCheckBox("Cycle", this), "cbCycle"), QRect(RightX + 160, 438, 80, 24));

    struct Reading {
        QLabel** field;
        const char* name;
        const char* caption;
        const char* unit; // nullptr: no unit label
        int width;
    };
    const Reading readings[] = {
        {&LBPO, "LBPO", "Barometric Pressure:", "mb", 90},
        {&LTO, "LTO", "Temperature:", "C", 90},
        {&RHO, "RHO", "Relative Humidity:", "%", 90},
        {&LDPO, "LDPO", "Dew Point:", "C", 90},
        {&LWSO, "LWSO", "Wind Velocity:", "km/h", 90},
        {&LWBO, "LWBO", "- from Bearing (Compass):", nullptr, 90},
        {&LPrO, "LPrO", "Five-Minute Precipitation:", "mm", 90},
        {&LSSO, "LSSO", "Sunshine (Minutes):", nullptr, 90},
        {&LSky, "LSky", "Obs:", nullptr, 215},
        {&LHxO, "LHxO", "Humidex:", nullptr, 90},
        {&LWCO, "LWCO", "Wind Chill Index:", nullptr, 90},
    };
    // valueRight is 922, so a 90-wide value label starts at 832, just past the end of a 170-wide
    // caption at 830.
    const int valueRight = RightX + 262; // reading labels share their right edge
    int y = 466;
    for (const Reading& r : readings) {
        const QString base = QString::fromUtf8(r.name);
        const QByteArray captionName = ("cap" + base).toUtf8();
        At(NamedLabel(this, captionName.constData(), r.caption),
           QRect(RightX, y, r.width > 90 ? 40 : 170, 19));
        *r.field = RightAligned(
            At(NamedLabel(this, r.name, ""), QRect(valueRight - r.width, y, r.width, 19)));
        if (r.unit) {
            // The precipitation unit label is named on its own: the readings display sets it.
            const QByteArray unitName =
                (*r.field == LPrO) ? QByteArray("Label17") : ("unit" + base).toUtf8();
            QLabel* unit = At(NamedLabel(this, unitName.constData(), r.unit),
                              QRect(valueRight + 6, y, 60, 19));
            if (*r.field == LPrO) Label17 = unit;
        }
        // Eleven rows of 19 pixels from y = 466 end at 675, inside the 676-pixel height.
        y += 19;
    }
}
