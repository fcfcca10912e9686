#pragma once
// The settings navigator's working copy of the profile and its selection. Every settings window
// reads and writes them: a window fills its own copy from here before it shows, and its Save
// hands its copy back here; only the navigator's Save puts this copy into the live profile.
#include "model/zqodata.h"

#include <cstdint>
#include <string>

namespace Navigator {
extern OSMRootType ORoot; // all 4 locations and their 16 value records allocated while open
extern uint8_t ThisLoc;   // selected location 1..4, 0 = none
extern uint8_t ThisVal;   // selected value 1..16, 0 = none
extern uint8_t ThisChar;  // selected character 1..10, 0 = none
extern bool Initialized;  // the first opening's set-up has run
extern bool Changes;      // the navigator's own change flag
} // namespace Navigator

// Where an adjuster's Save sends its result: only the navigator's tag sends it into the
// navigator's copy, any other into the copy of the window that opened the adjuster.
namespace Source {
inline const std::string Navigator = "GS2";
inline const std::string GlobalSettings = "GS";
inline const std::string ValueSettings = "VS";
inline const std::string CharacterSettings = "CP";
} // namespace Source

// The navigator's refresh routines, which the settings windows call from their Saves after
// setting the selection of their own level. None is installed while no navigator exists (tests
// of one window alone): the calls then do nothing.
class NavigatorRefresh {
public:
    virtual ~NavigatorRefresh() = default;
    virtual void UpdateLocName() = 0;
    virtual void UpdateValName() = 0;
    virtual void UpdateCharName() = 0;
    virtual void UpdateBelowLoc() = 0;
    virtual void UpdateBelowVal(bool IO) = 0;
};

void SetNavigatorRefresh(NavigatorRefresh* navigator);
NavigatorRefresh* TheNavigatorRefresh(); // may be null
