#pragma once
// The value settings window's boxes as plain data: what showing a value puts into them, and what
// gathering takes from them back into the value. The window only moves these texts, ticks and
// list choices between its controls and this record.
#include "editors/vsettingsmode.h"
#include "model/zqodata.h"

#include <array>
#include <string>
#include <vector>

// The twelve calibration constants in the order of their boxes.
enum CalibrationBox {
    PreAdd,
    PreSub,
    PreMul,
    PreDiv, // before the limits, for measured and copied values
    Add,
    Sub,
    Mul,
    Div, // of a formula's result
    PostAdd,
    PostSub,
    PostMul,
    PostDiv, // after the conversion
    CalibrationBoxCount
};
double& Calibration(OSMValueType& V, int box);
double Calibration(const OSMValueType& V, int box);

struct ValueBoxes {
    std::string Name;
    bool Measure = false;
    std::string Persist;
    std::string MinValid, MaxValid, Ceiling, Floor; // empty: no limit
    std::string Slant, Thresh, SegOffs, SegWidth;
    bool Mul10 = false, Mul100 = false;
    bool Differential = false;
    std::string DiffLast;
    std::vector<std::string> CopyFromList; // item 0 is "(None)"
    int CopyFrom = 0;                      // the picked item
    bool Sky = false, ExtraSky = false, MPA = false;
    std::vector<std::string> FormulaList;
    int Formula = 0;
    int Conversion = 0; // item of ConversionEntries()
    std::array<std::string, CalibrationBoxCount> Cal;
    bool Track = false;
    std::string LastRaw;
};

// The boxes for value V of tree Root, whose location initial is Suffix. A shown value always has
// a character: a CharsCnt of 0 becomes 1 in V.
ValueBoxes ShowValue(OSMValueType& V, const OSMRootType& Root, const std::string& Suffix);

// The mode the boxes show.
ValueMode ModeOf(const ValueBoxes& boxes);

// Takes the boxes into V, each setting only while its group is enabled, so what the value's mode
// hides keeps its stored value. A box whose text cannot be taken (it was never checked, or holds a
// number its setting cannot hold) keeps the stored value, and gets its text back in boxes.
void GatherValue(ValueBoxes& boxes, const ScreenGroups& enabled, OSMValueType& V);
