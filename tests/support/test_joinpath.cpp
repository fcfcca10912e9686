/*
 * Checks that JoinPath leaves exactly one slash at the seam between folder and name. The folder's
 * trailing slashes and the name's leading one merge there, and slashes elsewhere stay as typed. An
 * empty name still ends the folder with a slash, and an empty folder leaves the name as it is.
 */
#include "support/joinpath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct JoinCase {
    std::string Folder;
    std::string Name;
    std::string Joined;
};

TEST(JoinPath, PutsOneSlashBetweenAFolderAndANameHoweverEitherIsTyped) {
    const std::vector<JoinCase> Cases = {
        {"./output", "Airport_20261231.txt", "./output/Airport_20261231.txt"},
        {"./output/", "Airport_20261231.txt", "./output/Airport_20261231.txt"},
        {"./output///", "Airport_20261231.txt", "./output/Airport_20261231.txt"},
        {"./output/", "/Airport.txt", "./output/Airport.txt"},
        {"out", "sub/a.txt", "out/sub/a.txt"},
        {"out/", "../a.txt", "out/../a.txt"},
        {"a//b/", "c", "a//b/c"}, // only the seam is mended
        {"/", "a.txt", "/a.txt"},
        {"//", "a.txt", "/a.txt"},
        {"/data/in/", "", "/data/in/"},
        {"/data/in", "", "/data/in/"},
        {"", "a.txt", "a.txt"},
        {"", "", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(JoinPath(C.Folder, C.Name), C.Joined)
            << "[" << C.Folder << "] [" << C.Name << "]";
}

} // namespace
