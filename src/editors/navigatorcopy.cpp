/*
 * Holds the navigator's shared working copy and selection, and the single refresh object that the
 * settings windows reach through TheNavigatorRefresh.
 */
#include "editors/navigatorcopy.h"

namespace Navigator {
OSMRootType ORoot;
uint8_t ThisLoc = 0;
uint8_t ThisVal = 0;
uint8_t ThisChar = 0;
bool Initialized = false;
bool Changes = false;
} // namespace Navigator

namespace {
NavigatorRefresh* refresh = nullptr;
}

void SetNavigatorRefresh(NavigatorRefresh* navigator) {
    refresh = navigator;
}

NavigatorRefresh* TheNavigatorRefresh() {
    return refresh;
}
