// The list of saved pictures as a file: what each form of it gives, the one the version before
// wrote among them, and the damage a crash or a careless hand leaves.
#include "store/savedpictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Ticks = std::filesystem::file_time_type::duration;

SavedPictures::Entry At(std::string name, std::uintmax_t size, int64_t ticks) {
    return SavedPictures::Entry{std::move(name),
                                FileStamp{size, std::filesystem::file_time_type(Ticks(ticks))}};
}

struct ListText {
    const char* Name;
    std::string Text;
    // The entries read, or none when the text is refused.
    std::optional<std::vector<SavedPictures::Entry>> Entries;
    bool Appendable = true;
};

void PrintTo(const ListText& t, std::ostream* os) {
    *os << t.Name;
}

class SavedPicturesList : public ::testing::TestWithParam<ListText> {};

TEST_P(SavedPicturesList, IsReadAsItsFormSays) {
    const ListText& t = GetParam();
    SavedPicturesContent read;
    const bool ok = ParseSavedPictures(t.Text, read);
    ASSERT_EQ(ok, t.Entries.has_value());
    if (!ok) return;
    EXPECT_EQ(read.Entries, *t.Entries);
    EXPECT_EQ(read.Appendable, t.Appendable);
    // Written again, it is read as the same entries, and may be appended to.
    SavedPicturesContent again;
    ASSERT_TRUE(ParseSavedPictures(SavedPicturesText(read.Entries), again));
    EXPECT_EQ(again.Entries, read.Entries);
    EXPECT_TRUE(again.Appendable);
}

constexpr int64_t Least = std::numeric_limits<int64_t>::min();
constexpr int64_t Most = std::numeric_limits<int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Texts, SavedPicturesList,
    ::testing::Values(
        ListText{"Current",
                 "dalmir saved pictures 2\n17509 +1556990640 28:zqread20190504_132400EST.jpg\n"
                 "0 -12 8:SHUTDOWN\n",
                 std::vector{At("zqread20190504_132400EST.jpg", 17509, 1556990640),
                             At("SHUTDOWN", 0, -12)}},
        // The version before kept each picture by its full path, as the folder was spelt.
        ListText{
            "PreviousVersionsPaths",
            "dalmir saved pictures 1\n17509 +1556990640 43:/work/run/in/./"
            "zqread20190504_132400EST.jpg\n5 +7 10:in/a b.jpg\n",
            std::vector{At("zqread20190504_132400EST.jpg", 17509, 1556990640), At("a b.jpg", 5, 7)},
            false},
        ListText{"AnyByteInAName", std::string("dalmir saved pictures 2\n3 +1 8:a\nb c:\0d\n", 40),
                 std::vector{At(std::string("a\nb c:\0d", 8), 3, 1)}},
        // An append a crash cut short: the lines before it stand, and the file is written
        // whole before the next is added.
        ListText{"ACutLastLine", "dalmir saved pictures 2\n3 +1 5:a.jpg\n17509 +15569906",
                 std::vector{At("a.jpg", 3, 1)}, false},
        ListText{"ACutLastName", "dalmir saved pictures 2\n3 +1 5:a.jpg\n4 +2 9:b.j",
                 std::vector{At("a.jpg", 3, 1)}, false},
        // The least and the most times the file clock can give.
        ListText{"TheLeastTime", "dalmir saved pictures 2\n1 -9223372036854775808 1:a\n",
                 std::vector{At("a", 1, Least)}},
        ListText{"TheMostTime", "dalmir saved pictures 2\n1 +9223372036854775807 1:a\n",
                 std::vector{At("a", 1, Most)}},
        ListText{"ATimeBeyondTheLeast", "dalmir saved pictures 2\n1 -9223372036854775809 1:a\n",
                 std::nullopt},
        ListText{"ATimeBeyondTheMost", "dalmir saved pictures 2\n1 +9223372036854775808 1:a\n",
                 std::nullopt},
        ListText{"ATimeOfTwentyDigits", "dalmir saved pictures 2\n1 +18446744073709551615 1:a\n",
                 std::nullopt},
        ListText{"ANameLongerThanTheFile", "dalmir saved pictures 2\n1 +1 9:a\n", std::nullopt},
        ListText{"NoSign", "dalmir saved pictures 2\n1 1 1:a\n", std::nullopt},
        ListText{"SomeonesNotes", "someone's notes\n", std::nullopt},
        ListText{"AnEmptyList", "dalmir saved pictures 2\n", std::vector<SavedPictures::Entry>{}}),
    [](const ::testing::TestParamInfo<ListText>& info) { return std::string(info.param.Name); });

} // namespace
