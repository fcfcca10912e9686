#pragma once
// Which settings of a value the value settings window lets the user edit: the value's mode, as
// its check boxes and lists show it, decides which of seventeen control groups are enabled. A
// setting that the mode does not use stays disabled, and gathering leaves it as stored.
#include <array>

// The mode as the window's controls show it (not as stored: the rule follows what the user has
// ticked or picked before anything is gathered).
struct ValueMode {
    bool Measure = false;      // M: measured from the picture
    bool CopyFrom = false;     // C: a copy source is picked
    bool Differential = false; // D
    bool MPrecip = false;      // P: hand-entered precipitation
    bool Sky = false;          // S: sky or extra sky
    bool Conversion = false;   // K: a conversion is picked
    bool Formula = false;      // F: a formula is picked
};

// The control groups, numbered 1..17.
enum ValueGroup {
    GroupMeasure = 1,
    GroupPersist,
    GroupLimits,             // MinValid, MaxValid, Ceiling, Floor
    GroupGeometry,           // Slant, Thresh, Seg Offs, Seg Width
    GroupPreCalibration,     // PreAdd..PreDiv
    GroupMultiply,           // Multiply by 10 / by 100
    GroupDifferential,       // the Differential box
    GroupLastValue,          // Last Value and Seed
    GroupCopyFrom,           // the copy-source list
    GroupMPrecip,            // Manual Precipitation Amounts
    GroupSky,                // Sky, Extra Sky
    GroupConversion,         // the conversion list
    GroupPostCalibration,    // PostAdd..PostDiv
    GroupFormula,            // the formula list
    GroupFormulaCalibration, // Add, Sub, Mul, Div
    GroupTrack,
    GroupLastRaw,
};
constexpr int ValueGroupCount = 17;

// Enabled state per group; index 0 is unused.
struct ScreenGroups {
    std::array<bool, ValueGroupCount + 1> On{};
    bool operator[](int group) const { return On[group]; }
    bool& operator[](int group) { return On[group]; }
    friend bool operator==(const ScreenGroups&, const ScreenGroups&) = default;
};

// The group rule: what a measured, copied, computed, sky or precipitation value shows. A control
// that the mode depends on stays enabled while it is set, so the user can always undo it.
ScreenGroups ScreenState(const ValueMode& mode);
