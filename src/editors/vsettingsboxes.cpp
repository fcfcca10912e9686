/*
 * Moves one value's settings between the value record and the window's box texts. ShowValue fills
 * the boxes and builds the copy-source and formula lists before ShowInList, so a stored choice the
 * list lacks is appended and can be picked back. GatherValue writes each group's settings back
 * only while that group is enabled. Calibration reaches the twelve constants through the
 * CalibrationFields member-pointer table, indexed by CalibrationBox.
 */
#include "editors/vsettingsboxes.h"

#include "editors/boxfields.h"
#include "editors/vsettingsentries.h"
#include "model/profilekeywords.h"
#include "model/profilenumbers.h"
#include "support/numberformat.h"

#include <limits>

namespace {

void TakeLimit(std::string& box, double& field) {
    // An empty box stores INIL, which LimitText shows as an empty box, so clearing a limit removes
    // it.
    if (box.empty())
        field = INIL;
    else
        TakeReal(box, field);
}

std::string Picked(const std::vector<std::string>& list, int item) {
    // Item 0, the "(None)" entry, and any item outside the list give an empty text.
    if (item < 1 || item >= static_cast<int>(list.size())) return {};
    return list[item];
}

} // namespace

double& Calibration(OSMValueType& V, int box) {
    // box must be a CalibrationBox value below CalibrationBoxCount; it is not range-checked here.
    return V.*CalibrationFields()[box];
}

double Calibration(const OSMValueType& V, int box) {
    return V.*CalibrationFields()[box];
}

ValueBoxes ShowValue(OSMValueType& V, const OSMRootType& Root, const std::string& Suffix) {
    // Writes into V, so the boxes always show a value with at least one character. GatherValue
    // sets CharsCnt back to 0 when Measure is off.
    if (V.CharsCnt == 0) V.CharsCnt = 1;
    ValueBoxes b;
    b.Measure = V.Measure;
    b.Name = V.Name;
    b.MinValid = LimitText(V.MinValid);
    b.MaxValid = LimitText(V.MaxValid);
    b.Ceiling = LimitText(V.Ceiling);
    b.Floor = LimitText(V.Floor);
    b.Mul10 = V.Mul10;
    b.Mul100 = V.Mul100;
    b.CopyFromList = CopyFromEntries(Root);
    b.CopyFrom = ShowInList(b.CopyFromList, V.CopyFrom);
    b.Sky = V.Sky;
    b.ExtraSky = V.ExtraSky;
    b.MPA = V.MPrecip;
    b.Differential = V.Diff_On;
    b.Slant = std::to_string(V.Slant);
    b.Thresh = std::to_string(V.Thresh);
    b.SegOffs = std::to_string(V.SegOffs);
    b.SegWidth = std::to_string(V.SegWidth);
    for (int i = 0; i < CalibrationBoxCount; ++i)
        b.Cal[i] = NumberText(Calibration(V, i));
    b.FormulaList = FormulaEntries(Suffix);
    b.Formula = ShowInList(b.FormulaList, V.Formula);
    b.Conversion = ConversionNo(V.ConversionType);
    b.Track = V.Track;
    b.Persist = std::to_string(V.PersistIterations);
    b.DiffLast = NumberText(V.Diff_Last);
    b.LastRaw = NumberText(V.LastRValue);
    return b;
}

ValueMode ModeOf(const ValueBoxes& b) {
    return {.Measure = b.Measure,
            .CopyFrom = b.CopyFrom > 0,
            .Differential = b.Differential,
            .MPrecip = b.MPA,
            .Sky = b.Sky || b.ExtraSky,
            .Conversion = b.Conversion > 0,
            .Formula = b.Formula > 0};
}

void GatherValue(ValueBoxes& b, const ScreenGroups& on, OSMValueType& V) {
    V.Name = b.Name;
    if (on[GroupGeometry]) {
        TakeWhole(b.Slant, V.Slant);
        TakeWhole(b.Thresh, V.Thresh);
        // Runs after the new Thresh is taken, so each character 1..CharsCnt whose threshold is
        // still 0 inherits it.
        for (int c = 1; c <= V.CharsCnt; ++c)
            if (V.OSMChars[c].Thresh == 0) V.OSMChars[c].Thresh = V.Thresh;
        TakeWhole(b.SegOffs, V.SegOffs);
        TakeWhole(b.SegWidth, V.SegWidth);
    }
    if (on[GroupLimits]) {
        TakeLimit(b.MinValid, V.MinValid);
        TakeLimit(b.MaxValid, V.MaxValid);
        TakeLimit(b.Ceiling, V.Ceiling);
        TakeLimit(b.Floor, V.Floor);
    }
    if (on[GroupMultiply]) {
        V.Mul10 = b.Mul10;
        V.Mul100 = b.Mul100;
    }
    if (on[GroupMeasure]) V.Measure = b.Measure;
    if (on[GroupCopyFrom]) V.CopyFrom = Picked(b.CopyFromList, b.CopyFrom);
    if (on[GroupSky]) {
        V.Sky = b.Sky;
        V.ExtraSky = b.ExtraSky;
    }
    if (on[GroupMPrecip]) V.MPrecip = b.MPA;
    int64_t persist = 0;
    // Persist is taken whatever groups are enabled. A whole number outside 0..255, such as 300,
    // leaves PersistIterations as stored and puts the stored value's text back in the box.
    if (TryStrictWhole(b.Persist, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max(), persist)) {
        if (persist >= 0 && persist <= 255)
            V.PersistIterations = static_cast<int32_t>(persist);
        else
            b.Persist = std::to_string(V.PersistIterations);
    }
    if (on[GroupDifferential]) {
        V.Diff_On = b.Differential;
        double last = 0;
        if (TryStrictReal(b.DiffLast, last)) V.Diff_Last = last;
    }
    // Each group takes four consecutive boxes; for example, PreAdd..PreDiv are boxes 0..3.
    auto takeCalibration = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            TakeReal(b.Cal[i], Calibration(V, i));
    };
    if (on[GroupPreCalibration]) takeCalibration(PreAdd, PreDiv);
    if (on[GroupFormula]) V.Formula = Picked(b.FormulaList, b.Formula);
    if (on[GroupFormulaCalibration]) takeCalibration(Add, Div);
    if (on[GroupConversion]) V.ConversionType = ConversionCode(b.Conversion);
    if (on[GroupPostCalibration]) takeCalibration(PostAdd, PostDiv);
    // Track and the last raw reading are taken in every mode.
    V.Track = b.Track;
    TakeReal(b.LastRaw, V.LastRValue);
    if (!V.Measure) V.CharsCnt = 0;
}
