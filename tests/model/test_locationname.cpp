/*
 * Checks which location names LocationNameFault refuses and what LocationFileName makes of each:
 * slashes and a NUL become underscores, other control characters are refused but kept as they are,
 * and dots, backslashes, accents and the empty name pass unchanged.
 */
#include "model/locationname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct NameCase {
    std::string name;
    bool refused;
    std::string fileName;
};

TEST(LocationName, RefusesWhatWouldLeaveTheFolderOrBreakTheProfileLine) {
    // The s suffix keeps the last name's NUL; a plain literal would end the string at "Ho".
    const NameCase cases[] = {
        {"Home", false, "Home"},
        {"", false, ""},
        {"Lac St. Jean (nord)", false, "Lac St. Jean (nord)"},
        {"..", false, ".."},
        {"Montréal", false, "Montréal"},
        {"a\\b", false, "a\\b"},
        {"Home/Roof", true, "Home_Roof"},
        {"/", true, "_"},
        {"../x", true, ".._x"},
        {"Home\nRoof", true, "Home\nRoof"},
        {"Home\tRoof", true, "Home\tRoof"},
        {"Home\r", true, "Home\r"},
        {"Home\x7f", true, "Home\x7f"},
        {"Ho\0me"s, true, "Ho_me"},
    };
    for (const NameCase& c : cases) {
        const std::string fault = LocationNameFault(c.name);
        EXPECT_EQ(!fault.empty(), c.refused) << '"' << c.name << "\": " << fault;
        EXPECT_EQ(LocationFileName(c.name), c.fileName) << c.name;
        // Checked for every case, refused or not: no file name may hold a slash.
        EXPECT_EQ(LocationFileName(c.name).find('/'), std::string::npos) << c.name;
    }
}

TEST(LocationName, ReasonNamesWhatIsWrong) {
    EXPECT_NE(LocationNameFault("a/b").find("\"/\""), std::string::npos);
    EXPECT_NE(LocationNameFault("a\nb").find("control characters"), std::string::npos);
}

} // namespace
