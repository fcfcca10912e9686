// The segments manager's controls and their places.
#include "editors/forms/segedit2.h"

#include "editors/kit/controls.h"
#include "editors/kit/pictureview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Creates every widget pointer the rest of the form uses, so it must run before WatchBoxes and the
// bindings in the constructor.
void TSEForm::BuildLayout() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);

    Label1 = NamedLabel(this, "Label1", "Segments Editor",
                        "color: blue; font-weight: bold; font-size: 16pt;");
    Label2 = NamedLabel(this, "Label2", "for Char #", nullptr);
    Label3 = NamedLabel(this, "Label3", "Char Thresh:", nullptr);
    Label4 = NamedLabel(this, "Label4", "SegCnt:", nullptr);
    Label12 = NamedLabel(this, "Label12", "Caution: Auto-Save is in effect with this page.",
                         "color: red;");
    auto* title = new QHBoxLayout;
    title->addWidget(Label1);
    title->addWidget(Label2);
    title->addStretch();
    left->addLayout(title);
    auto* counts = new QHBoxLayout;
    counts->addWidget(Label3);
    counts->addWidget(Label4);
    counts->addStretch();
    left->addLayout(counts);
    left->addWidget(Label12);

    // 16 data rows by 7 columns, the sizes ShowSegments fills.
    sgSegs = Named(new QTableWidget(16, 7, this), "sgSegs");
    const char* titles[7] = {"Seg#", "X1", "Y1", "X2", "Y2", "Value", "Thresh"};
    for (int c = 0; c < 7; ++c) {
        auto* head = new QTableWidgetItem(titles[c]);
        head->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        head->setForeground(Qt::black);
        sgSegs->setHorizontalHeaderItem(c, head);
        sgSegs->setColumnWidth(c, 52);
    }
    sgSegs->verticalHeader()->hide();
    sgSegs->verticalHeader()->setDefaultSectionSize(20);
    // The grid is display-only, with no editing, no selection and no focus. Clicks reach
    // sgSegsSelection through cellClicked, and ShowSegments paints the selected row yellow.
    sgSegs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgSegs->setSelectionMode(QAbstractItemView::NoSelection);
    sgSegs->setFocusPolicy(Qt::NoFocus);
    sgSegs->setStyleSheet("QTableWidget { background-color: black; gridline-color: #404040; }");
    // 7 columns of 52 pixels plus 4 give 368 wide; 17 rows of 20 pixels (header and 16 data rows)
    // plus 8 give 348 high.
    sgSegs->setMinimumSize(7 * 52 + 4, 17 * 20 + 8);
    left->addWidget(sgSegs);

    btnNew = NamedButton(this, "btnNew", "New");
    btnIns = NamedButton(this, "btnIns", "Insert");
    btnDel = NamedButton(this, "btnDel", "Delete");
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnNew);
    listButtons->addWidget(btnIns);
    listButtons->addWidget(btnDel);
    left->addLayout(listButtons);

    Label5 = NamedLabel(this, "Label5", "Segment Editor for Segment #",
                        "color: blue; font-weight: bold;");
    left->addWidget(Label5);

    auto box = [this](const char* name) {
        auto* e = Named(new QLineEdit("0", this), name);
        // Three characters cap what can be typed at 999, before BoxExit applies each box's own
        // maximum.
        e->setMaxLength(3);
        e->setFixedWidth(60);
        return e;
    };
    edValue = box("edValue");
    edThresh = box("edThresh");
    edX1 = box("edX1");
    edY1 = box("edY1");
    edX2 = box("edX2");
    edY2 = box("edY2");
    btnHashComment = HashButton(this, "btnHashComment");
    btnHashThresh = HashButton(this, "btnHashThresh");
    btnHashXY1 = HashButton(this, "btnHashXY1");
    btnHashXY2 = HashButton(this, "btnHashXY2");
    auto* boxes = new QGridLayout;
    // The row helper lays out a corner pair; row 0 is built by hand because it also has a second #
    // button in column 5.
    auto row = [&](int r, const char* a, QLineEdit* ea, QPushButton* h, const char* b,
                   QLineEdit* eb) {
        boxes->addWidget(new QLabel(a, this), r, 0);
        boxes->addWidget(ea, r, 1);
        boxes->addWidget(h, r, 2);
        boxes->addWidget(new QLabel(b, this), r, 3);
        boxes->addWidget(eb, r, 4);
    };
    boxes->addWidget(new QLabel("Value:", this), 0, 0);
    boxes->addWidget(edValue, 0, 1);
    boxes->addWidget(btnHashComment, 0, 2);
    boxes->addWidget(new QLabel("Thresh:", this), 0, 3);
    boxes->addWidget(edThresh, 0, 4);
    boxes->addWidget(btnHashThresh, 0, 5);
    row(1, "X1:", edX1, btnHashXY1, "Y1:", edY1);
    row(2, "X2:", edX2, btnHashXY2, "Y2:", edY2);
    // Column 6 takes the spare width, keeping the boxes to the left.
    boxes->setColumnStretch(6, 1);
    left->addLayout(boxes);

    btnClear = NamedButton(this, "btnClear", "Clear");
    SetButtonColour(btnClear, "red", true);
    btnReset = NamedButton(this, "btnReset", "Reset");
    SetButtonColour(btnReset, "maroon", true);
    btnBack = NamedButton(this, "btnBack", "Back");
    // Labelled "Save All" because btnSaveClick copies back the whole character, not only the
    // selected segment.
    btnSave = NamedButton(this, "btnSave", "Save All");
    auto* commands = new QHBoxLayout;
    commands->addWidget(btnClear);
    commands->addWidget(btnReset);
    commands->addStretch();
    commands->addWidget(btnBack);
    commands->addWidget(btnSave);
    left->addLayout(commands);
    left->addStretch();

    Image1 = Named(new PictureView(this), "Image1");
    // The picture keeps a fixed 640 by 480 size, top-aligned beside the controls.
    Image1->setFixedSize(640, 480);
    layout->addWidget(Image1, 0, Qt::AlignTop);
}
