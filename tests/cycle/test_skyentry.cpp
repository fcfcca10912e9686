// The hand entries of the main window read without it: the sky duration's picture count, the
// precipitation entry, the sky label, and the auxiliary settings file that carries the extra
// sky condition from one run to the next.
#include "cycle/auxsettingsfile.h"
#include "cycle/skyentry.h"
#include "support/logger.h"

#include "treebuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cycletest;

namespace {

// Sends the log to a file of the test's folder, to see what was reported.
class LoggedTest : public ::testing::Test {
protected:
    // The logger is reset and pointed at this test's debug.txt, so Log sees only what this test
    // reported.
    void SetUp() override {
        ResetLogger();
        Attach(dir_ / "debug.txt", false);
    }
    // Resetting again keeps later tests from logging into this test's folder.
    void TearDown() override { ResetLogger(); }
    // The tests search this text for ":WARNING: " or ":ERROR: " to tell whether something was
    // reported.
    std::string Log() const { return ReadText(dir_ / "debug.txt"); }

    ScratchFolder dir_;
};

struct DurationCase {
    const char* minutes;
    int count;
    bool warned;
};

class SkyDuration : public LoggedTest, public ::testing::WithParamInterface<DurationCase> {};

// The count is the minutes divided by 5, rounded down: 24 gives 4, 4 gives 0, and 1279 gives 255.
// Surrounding blanks are allowed (" 15 " gives 3). Text that is no whole number gives 0 with no
// warning. Counts beyond 0 to 255, such as 1280 (256) or -1, are capped with a warning.
TEST_P(SkyDuration, GivesTheCountOfFiveMinutePictures) {
    const DurationCase& c = GetParam();
    EXPECT_EQ(SkyCountFromDuration(c.minutes), c.count);
    EXPECT_EQ(Log().find(":WARNING: ") != std::string::npos, c.warned) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkyDuration,
    ::testing::Values(DurationCase{"30", 6, false}, DurationCase{"20", 4, false},
                      DurationCase{"24", 4, false}, DurationCase{"4", 0, false},
                      DurationCase{"0", 0, false}, DurationCase{" 15 ", 3, false},
                      DurationCase{"1279", 255, false},
                      // No number: a count of 0, as the number reader gives for any such text.
                      DurationCase{"", 0, false}, DurationCase{"abc", 0, false},
                      DurationCase{"2.5", 0, false}, DurationCase{"20min", 0, false},
                      // Counts that do not fit the byte are capped, and said so.
                      DurationCase{"1280", 255, true},
                      DurationCase{"99999999999999999999", 255, true}, DurationCase{"-10", 0, true},
                      DurationCase{"-1", 0, true}),
    [](const auto& info) { return CaseName(info.index, info.param.minutes); });

// The value is checked only when the entry is read as an Amount.
struct PrecipCase {
    const char* text;
    PrecipEntryKind kind;
    double value;
};

class PrecipText : public ::testing::TestWithParam<PrecipCase> {};

// Digits with at most one point are accepted, and the point may come first or last. Empty text is
// Empty, and a comma, sign, leading blank, exponent, lone point or second point is refused.
TEST_P(PrecipText, IsTakenOrRefused) {
    const PrecipCase& c = GetParam();
    const PrecipEntry e = ReadPrecipEntry(c.text);
    EXPECT_EQ(e.Kind, c.kind);
    if (c.kind == PrecipEntryKind::Amount) {
        EXPECT_DOUBLE_EQ(e.Value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrecipText,
                         ::testing::Values(PrecipCase{"2.5", PrecipEntryKind::Amount, 2.5},
                                           PrecipCase{"0.25", PrecipEntryKind::Amount, 0.25},
                                           PrecipCase{"12", PrecipEntryKind::Amount, 12.0},
                                           PrecipCase{".5", PrecipEntryKind::Amount, 0.5},
                                           PrecipCase{"3.", PrecipEntryKind::Amount, 3.0},
                                           PrecipCase{"", PrecipEntryKind::Empty, 0.0},
                                           PrecipCase{"2,5", PrecipEntryKind::Refused, 0.0},
                                           PrecipCase{"-1", PrecipEntryKind::Refused, 0.0},
                                           PrecipCase{"1.2.3", PrecipEntryKind::Refused, 0.0},
                                           PrecipCase{".", PrecipEntryKind::Refused, 0.0},
                                           PrecipCase{" 2", PrecipEntryKind::Refused, 0.0},
                                           PrecipCase{"1e3", PrecipEntryKind::Refused, 0.0}),
                         [](const auto& info) { return CaseName(info.index, info.param.text); });

// The length alone decides here: 255 ones pass and 256 are refused. "0." with 300 zeros is refused
// even though its value is 0.
TEST(PrecipText, LongerThan255CharactersIsRefused) {
    EXPECT_EQ(ReadPrecipEntry(std::string(255, '1')).Kind, PrecipEntryKind::Amount);
    EXPECT_EQ(ReadPrecipEntry(std::string(256, '1')).Kind, PrecipEntryKind::Refused);
    EXPECT_EQ(ReadPrecipEntry("0." + std::string(300, '0')).Kind, PrecipEntryKind::Refused);
}

// ", " is the joiner unless a third argument is given. An empty extra condition gives the main one
// alone, but an empty main one still gets the joiner.
TEST(SkyLabel, JoinsTheExtraConditionOnlyWhenThereIsOne) {
    EXPECT_EQ(SkyLabelText("Cloudy", ""), "Cloudy");
    EXPECT_EQ(SkyLabelText("Cloudy", "Fog"), "Cloudy, Fog");
    EXPECT_EQ(SkyLabelText("Cloudy", "Hail", ","), "Cloudy,Hail");
    EXPECT_EQ(SkyLabelText("", "Fog"), ", Fog");
}

// ---------------------------------------------------------------- auxsettings.ini

class AuxFile : public LoggedTest {
protected:
    // The settings file lives in the test's scratch folder.
    std::string Path() const { return dir_ / AuxSettingsFileName; }
};

// The file holds the condition line, then the count line, each ending in a newline. Blanks in the
// condition are written and read back as they are.
TEST_F(AuxFile, RoundTripKeepsTheConditionAndItsCount) {
    std::string why;
    ASSERT_TRUE(WriteAuxSettings(Path(), "Hail", 3, why)) << why;
    EXPECT_EQ(ReadText(Path()), "Hail\n3\n");
    const auto read = ReadAuxSettings(Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Condition, "Hail");
    EXPECT_EQ(read->Count, 3);

    ASSERT_TRUE(WriteAuxSettings(Path(), " Light Rain ", 255, why)) << why;
    EXPECT_EQ(ReadText(Path()), " Light Rain \n255\n");
    EXPECT_EQ(ReadAuxSettings(Path())->Condition, " Light Rain "); // nothing is trimmed
    EXPECT_EQ(ReadAuxSettings(Path())->Count, 255);
}

// Without a condition the file is emptied, whatever the count (9 here). Both the empty file and a
// missing one read as nothing, without a warning.
TEST_F(AuxFile, NoConditionWritesAnEmptyFileThatRestoresNothing) {
    WriteText(Path(), "Fog\n6\n");
    std::string why;
    ASSERT_TRUE(WriteAuxSettings(Path(), "", 9, why)) << why;
    EXPECT_EQ(ReadText(Path()), "");
    EXPECT_FALSE(ReadAuxSettings(Path()));
    EXPECT_FALSE(ReadAuxSettings(dir_ / "no-such-file.ini"));
    EXPECT_EQ(Log().find(":WARNING: "), std::string::npos) << Log();
}

// Lines starting with # and empty lines are passed over before both the condition and the count.
TEST_F(AuxFile, CommentAndEmptyLinesAreSkipped) {
    WriteText(Path(), "# kept by hand\n\nSnow\n\n# the count\n12\n");
    const auto read = ReadAuxSettings(Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Condition, "Snow");
    EXPECT_EQ(read->Count, 12);
}

// Each case keeps Fog as the condition. A missing, worded, decimal or negative count reads as 0,
// and one above 255 reads as 255.
struct BadCountCase {
    const char* name;
    const char* text;
    int count;
};

class AuxFileCount : public AuxFile, public ::testing::WithParamInterface<BadCountCase> {};

TEST_P(AuxFileCount, OutsideTheByteIsCappedAndLogged) {
    const BadCountCase& c = GetParam();
    WriteText(Path(), c.text);
    const auto read = ReadAuxSettings(Path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Condition, "Fog");
    EXPECT_EQ(read->Count, c.count);
    EXPECT_NE(Log().find(":WARNING: "), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuxFileCount,
    ::testing::Values(BadCountCase{"missing", "Fog\n", 0}, BadCountCase{"word", "Fog\nsix\n", 0},
                      BadCountCase{"decimal", "Fog\n2.5\n", 0},
                      BadCountCase{"over", "Fog\n300\n", 255},
                      BadCountCase{"huge", "Fog\n123456789012345678901\n", 255},
                      BadCountCase{"negative", "Fog\n-4\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The write must report why it failed and log an error. It must leave the folder in place, and
// exactly two entries must remain (the log and the folder), so no temporary file is left behind.
TEST_F(AuxFile, AFailedWriteIsReportedAndLeavesNoTemporaryFile) {
    // A folder standing where the file should go makes the rename fail.
    std::filesystem::create_directories(Path() + "/blocked");
    std::string why;
    EXPECT_FALSE(WriteAuxSettings(Path(), "Hail", 3, why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 2)
        << "only the log and the folder in the way";
    EXPECT_NE(Log().find(":ERROR: "), std::string::npos) << Log();
}

} // namespace
