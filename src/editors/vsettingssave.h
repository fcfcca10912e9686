#pragma once
// What the value settings window's Save does to its copy before handing it to the navigator:
// references to renamed values follow the new names, and characters and segments that held a
// value's old default follow its new one.
#include "editors/vsettingsvalues.h"
#include "model/zqodata.h"

#include <string>
#include <vector>

struct ValueRename {
    std::string Old, New;
    friend bool operator==(const ValueRename&, const ValueRename&) = default;
};

// The renames of location Loc: every value of After paired with its own value of Before through
// origins, whose names differ and neither is empty.
std::vector<ValueRename> ValueRenames(const OSMLocationType& Before, const OSMLocationType& After,
                                      const ValueOrigins& origins);

// Whole names only, all renames at once (so two values can swap names): an output definition's
// "%token%" that is an old name, a formula argument (between "(", "," and ")") that is one, a copy
// source that is one. A name that merely contains an old name is left alone.
std::string RenameOutputTokens(const std::string& Definition, const std::vector<ValueRename>& r);
std::string RenameFormulaArguments(const std::string& Formula, const std::vector<ValueRename>& r);
// In every location of Root: its output definition, and its values' copy sources and formulas.
void RenameValueReferences(OSMRootType& Root, const std::vector<ValueRename>& renames);

// Characters of After (the value's new settings) whose slant, threshold, segment offset or width
// was Before's (its old settings) take After's; a threshold carried to a character also reaches
// its segments that held the character's old threshold. Characters with their own keep them.
void CarryValueDefaults(const OSMValueType& Before, OSMValueType& After);

// Save's hand-over of location Loc: renames and carried defaults applied to Window, then the whole
// of Window copied into Navigator.
void HandBackValues(OSMRootType& Window, OSMRootType& Navigator, int Loc,
                    const ValueOrigins& origins);
