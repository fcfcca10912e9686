/*
 * Builds profile records that read the simulator's demo console. DescribeCharacter fills one
 * character record from a cell, its control box, a threshold and parsed valid map entries, running
 * the same AutoCalcOSM layout that DrawConsole uses. DemoValidMap supplies those entries for each
 * position kind, and FillDemoLocation walks the demo fields to fill a whole location.
 * DefineValidMapsFromEntries turns the parsed entries back into definition text, so it runs after
 * the tree is filled.
 */
#include "camsim/simprofile.h"

#include "model/autocalc.h"

#include <algorithm>

namespace camsim {

bool DescribeCharacter(OSMCharacterType& ch, const CharCell& cell,
                       const std::optional<Box>& control, uint8_t thresh,
                       const std::vector<std::pair<uint8_t, std::string>>& validMap) {
    ch.Thresh = thresh;
    // Entries past MaxValidMaps are dropped; the record's map slots are 1-based.
    ch.ValidCnt = static_cast<uint8_t>(std::min<std::size_t>(validMap.size(), MaxValidMaps));
    for (int i = 1; i <= ch.ValidCnt; ++i) {
        ch.OSMValidMaps[i].Value = validMap[i - 1].first;
        ch.OSMValidMaps[i].Output = validMap[i - 1].second;
    }
    if (control) {
        ch.Control.IsCtrl = true;
        // The control box is in absolute picture coordinates, as Position::Control gives them.
        ch.Control.IsRel = false;
        ch.Control.X1 = static_cast<int16_t>(control->X1);
        ch.Control.Y1 = static_cast<int16_t>(control->Y1);
        ch.Control.X2 = static_cast<int16_t>(control->X2);
        ch.Control.Y2 = static_cast<int16_t>(control->Y2);
    }
    // A point gets no segments and no automatic layout; its valid map alone supplies its output.
    if (cell.Point) {
        ch.SegCnt = 0;
        return true;
    }
    SetAutoDefinition(ch, cell);
    if (!AutoCalcOSM(ch)) return false;
    // Thresholds are set after AutoCalcOSM because the segments, and the SegCnt this loop uses,
    // are as the layout leaves them.
    for (int s = 1; s <= ch.SegCnt; ++s)
        ch.OSMSegments[s].SegThresh = thresh;
    return true;
}

std::vector<std::pair<uint8_t, std::string>> DemoValidMap(demo::Kind kind) {
    std::vector<std::pair<uint8_t, std::string>> digits;
    for (char c = '0'; c <= '9'; ++c)
        digits.emplace_back(PatternOf(c), std::string(1, c));
    switch (kind) {
    case demo::Kind::Sign:
        // A blank sign maps value 0 to an empty output, and the middle bar (2) maps to -.
        return {{0, ""}, {PatternOf('-'), "-"}};
    case demo::Kind::LeadingDigit:
        // A leading digit may also be blank: value 0 with empty output, written later as 0=$.
        digits.emplace_back(0, "");
        return digits;
    case demo::Kind::Digit:
        return digits;
    case demo::Kind::Point:
        return {{0, "."}};
    }
    // Reached only for a value outside the four listed kinds.
    return {};
}

void FillDemoLocation(OSMRootType& root, int L, const std::string& name, uint8_t thresh) {
    OSMLocationType& loc = root.OSMLocations[L];
    loc.Name = name;
    const std::vector<demo::Field>& fields = demo::Fields();
    loc.ValuesCnt = static_cast<uint8_t>(fields.size());
    // Any reading will do: only the geometry of the cells is used here.
    const std::vector<CharCell> cells = demo::Cells(demo::Readings{});
    std::size_t cell = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        OSMValueType& v = loc.OSMValues[static_cast<int>(f) + 1];
        // For example, field Te in a location named Office gets Te-O.
        v.Name = std::string(fields[f].Code) + "-" + name.substr(0, 1);
        v.Measure = true;
        v.CharsCnt = static_cast<uint8_t>(fields[f].Positions.size());
        for (std::size_t c = 0; c < fields[f].Positions.size(); ++c, ++cell) {
            const demo::Position& p = fields[f].Positions[c];
            DescribeCharacter(v.OSMChars[static_cast<int>(c) + 1], cells[cell], p.Control(), thresh,
                              DemoValidMap(p.What));
        }
    }
}

void DefineValidMapsFromEntries(OSMRootType& root) {
    for (int L = 1; L <= root.LocationsCnt; ++L)
        for (int V = 1; V <= root.OSMLocations[L].ValuesCnt; ++V)
            for (int C = 1; C <= root.OSMLocations[L].OSMValues[V].CharsCnt; ++C) {
                OSMCharacterType& ch = root.OSMLocations[L].OSMValues[V].OSMChars[C];
                std::string def;
                for (int i = 1; i <= ch.ValidCnt; ++i) {
                    const OSMValidMapType& e = ch.OSMValidMaps[i];
                    // An empty output is written as $, so a Sign character's entries become
                    // 0=$,2=-.
                    def += (i > 1 ? "," : "") + std::to_string(e.Value) + "=" +
                           (e.Output.empty() ? "$" : e.Output);
                }
                ch.OSMValidMapsDef = def;
            }
}

} // namespace camsim
