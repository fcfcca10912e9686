#pragma once
// Profile records that read a simulated console, for tests and benchmarks that
// make their pictures with the simulator instead of a profile file.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "model/zqodata.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace camsim {

// Makes `ch` an automatically laid-out character over the cell (its segments
// computed by the automatic layout, every one with threshold `thresh`), with an
// absolute control area when one is given, and with the parsed valid map
// entries. Returns false when the layout refuses the box.
bool DescribeCharacter(OSMCharacterType& ch, const CharCell& cell,
                       const std::optional<Box>& control, uint8_t thresh,
                       const std::vector<std::pair<uint8_t, std::string>>& validMap);

// The parsed valid map of a demo position kind.
std::vector<std::pair<uint8_t, std::string>> DemoValidMap(demo::Kind kind);

// Fills location L of the tree (reset with its children beforehand) with the
// demo console's five measured values, named by their field code, "-" and the
// location name's initial, every segment with threshold `thresh`.
void FillDemoLocation(OSMRootType& root, int L, const std::string& name, uint8_t thresh);

// A profile file keeps each character's valid map as its definition text, not
// as parsed entries: writes that text from the entries of every character of
// the tree, so a tree built here survives being written and read back.
void DefineValidMapsFromEntries(OSMRootType& root);

} // namespace camsim
