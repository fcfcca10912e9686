/*
 * Builds the navigator's list and combo texts, picks the entry a level keeps selected, and saves
 * the navigator's copy. Save first retries copies of damaged files, refuses while the profile file
 * is kept from rewrite, and only then moves the copy into the live tree before writing it, so a
 * failed write still leaves the live tree holding the copy.
 */
#include "editors/gsettings2logic.h"

#include "model/ocrxfer.h"
#include "model/profilewrite.h"
#include "support/atomicfile.h"
#include "support/zefstring.h"

#include <filesystem>

// n=3 with "Airport" gives "# 3 Airport"; n=12 gives "#12 Airport".
std::string NavigatorListItem(int n, const std::string& name) {
    return "#" + RJust(std::to_string(n), 2) + " " + name;
}

std::string LocationComboText(int n, const std::string& name) {
    return "#" + std::to_string(n) + " " + name;
}

std::string CharacterItem(int n) {
    return "#" + std::to_string(n);
}

// Selection 5 with count 3 gives 1; selection 2 with count 3 keeps 2; any selection with count 0
// gives 0.
uint8_t KeepSelection(uint8_t selection, int count) {
    if (count <= 0) return 0;
    if (selection >= 1 && selection <= count) return selection;
    return 1;
}

NavigatorSaveResult SaveNavigatorCopy(const OSMRootType& Copy, OSMRootType& Live,
                                      const std::string& Folder) {
    const std::string path = (std::filesystem::path(Folder) / ProfileFileName).string();
    // Runs before the refusal checks, so each Save retries the copies even when it is then
    // refused.
    const std::string keptNow = RetryCopiesOfDamagedFiles(Copy, Folder);
    if (IsKeptForWantOfCopy(path))
        return {NavigatorSave::Refused,
                std::string(ProfileFileName) +
                    " was not read whole, and no copy of it could be made (the disk may be "
                    "full), so it is not replaced: nothing was saved. Make room on the disk, then "
                    "save again."};
    if (IsKeptFromRewrite(path))
        return {NavigatorSave::Refused,
                std::string(ProfileFileName) +
                    " could not be read when the program started, so it is not replaced: "
                    "nothing was saved. Make the file readable and reload it, then edit the "
                    "settings again."};
    XferOSM(Copy, Live, true);
    const std::string kept = keptNow.empty() ? std::string() : keptNow + ".";
    if (!WriteLiveProfile(Live, Folder))
        return {NavigatorSave::NotWritten,
                "The settings are in use, but " + std::string(ProfileFileName) +
                    " could not be written (see debug.txt). Save again once the folder is "
                    "writable." +
                    (kept.empty() ? std::string() : " " + kept)};
    return {NavigatorSave::Saved, kept};
}
