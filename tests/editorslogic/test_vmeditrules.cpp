// The valid map editor's rules: the memo's lines, the pair under the caret, adding pairs, the
// value box and the digit's click areas.
#include "editors/vmeditrules.h"

#include <gtest/gtest.h>

namespace {

struct AddCase {
    const char* Name;
    std::string Memo;
    int Value;
    std::string CharBox;
    AddOutcome Outcome;
    // Text is compared only for Replace and Append, because the other outcomes produce no new
    // memo.
    std::string Text;     // the new memo text, for Replace and Append
    // An empty Existing means no found range is checked.
    std::string Existing; // the pair found, for AlreadyDefined and Replace
};

class PlanAddTable : public testing::TestWithParam<AddCase> {};

TEST_P(PlanAddTable, GivesTheOutcome) {
    const AddCase& c = GetParam();
    const AddPlan plan = PlanAdd(c.Memo, static_cast<uint8_t>(c.Value), c.CharBox);
    EXPECT_EQ(plan.Outcome, c.Outcome);
    if (c.Outcome == AddOutcome::Replace || c.Outcome == AddOutcome::Append) {
        EXPECT_EQ(plan.Text, c.Text);
    }
    if (!c.Existing.empty()) {
        // The found range indexes the memo exactly as given, line breaks included, so it can be
        // applied directly to the memo control's text.
        EXPECT_EQ(c.Memo.substr(plan.Existing.Start, plan.Existing.Length), c.Existing);
    }
}

// Replace and Append return the memo with its line breaks removed but with empty pairs kept, so
// "5=a,\n,36=1\n,7=b" becomes "5=a,,36=9,7=b". Only the first character of the character box is
// used, and an empty box yields NoCharacter.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PlanAddTable,
    testing::Values(
        AddCase{"KnownPair", "0=$,119=0,36=1", 36, "1", AddOutcome::AlreadyDefined, "", "36=1"},
        AddCase{"OtherOutput", "0=$,119=0,36=1", 36, "7", AddOutcome::Replace, "0=$,119=0,36=7",
                "36=1"},
        AddCase{"NewCode", "0=$,119=0,36=1", 6, "1", AddOutcome::Append, "0=$,119=0,36=1,6=1", ""},
        // Whole pairs: 36=1 is not inside 136=1, nor 36=1 inside 36=12.
        AddCase{"NotInsideLongerCode", "0=$,136=1", 36, "1", AddOutcome::Append, "0=$,136=1,36=1",
                ""},
        AddCase{"NotInsideLongerOutput", "36=12", 36, "1", AddOutcome::Replace, "36=1", "36=12"},
        AddCase{"ReplaceKeepsThePlace", "5=a,\n,36=1\n,7=b", 36, "9", AddOutcome::Replace,
                "5=a,,36=9,7=b", "36=1"},
        AddCase{"FoundOnALaterLine", "0=$\n,36=1", 36, "1", AddOutcome::AlreadyDefined, "", "36=1"},
        AddCase{"LineBreaksGoOnAppend", "0=$\n,1=a", 2, "b", AddOutcome::Append, "0=$,1=a,2=b", ""},
        AddCase{"EmptyListGetsNoLeadingComma", "", 96, "1", AddOutcome::Append, "96=1", ""},
        AddCase{"OnlyTheFirstCharacterCounts", "1=a", 2, "bc", AddOutcome::Append, "1=a,2=b", ""},
        AddCase{"EmptyCharacterBoxAddsNothing", "0=$", 6, "", AddOutcome::NoCharacter, "", ""}),
    [](const testing::TestParamInfo<AddCase>& i) { return std::string(i.param.Name); });

// The memo holds exactly MaxPairs pairs with codes 0 and up. A new code is refused as Full, but a
// code already present can still be replaced or reported as already defined.
TEST(PlanAdd, RefusesThe101stPairButStillReplaces) {
    std::string memo = "0=a";
    for (int i = 1; i < MaxPairs; ++i)
        memo += "," + std::to_string(i) + "=a";
    ASSERT_EQ(PairCount(memo), MaxPairs);
    EXPECT_EQ(PlanAdd(memo, 100, "a").Outcome, AddOutcome::Full);
    EXPECT_EQ(PlanAdd(memo, 5, "b").Outcome, AddOutcome::Replace);
    EXPECT_EQ(PlanAdd(memo, 5, "a").Outcome, AddOutcome::AlreadyDefined);
    // Cutting at the last comma drops one pair, so appending is allowed again.
    memo.erase(memo.rfind(','));
    EXPECT_EQ(PlanAdd(memo, 100, "a").Outcome, AddOutcome::Append);
}

// A trailing comma does not start a pair, an empty pair between two commas does count, and line
// breaks add no pairs.
TEST(PairCount, CountsAsTheMapIsRead) {
    EXPECT_EQ(PairCount(""), 0);
    EXPECT_EQ(PairCount("1=a"), 1);
    EXPECT_EQ(PairCount("1=a,"), 1);
    EXPECT_EQ(PairCount("1=a,,2=b"), 3);
    EXPECT_EQ(PairCount("1=a\n,2=b"), 2);
}

// The text is built from 5-character pairs to at least 200 characters. Each line must stay within
// 80 characters and every later line must start with the comma where it was cut, and joining the
// lines gives the text back unchanged, so MemoLines only inserts cuts.
TEST(MemoLines, CutsBeforeCommasAtMost80) {
    std::string s;
    while (s.size() < 200)
        s += (s.empty() ? "" : ",") + std::string("123=4");
    const auto lines = MemoLines(s);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u);
        if (i > 0) {
            EXPECT_EQ(lines[i].front(), ',') << i;
        }
        joined += lines[i];
    }
    EXPECT_EQ(joined, s);
}

TEST(MemoLines, EdgesOfTheWidth) {
    // Empty text still gives one empty line.
    EXPECT_EQ(MemoLines(""), std::vector<std::string>{""});
    const std::string eighty(80, 'x');
    EXPECT_EQ(MemoLines(eighty), std::vector<std::string>{eighty});
    // 90 characters without a comma are cut after the 80th.
    EXPECT_EQ(MemoLines(std::string(90, 'y')),
              (std::vector<std::string>{std::string(80, 'y'), std::string(10, 'y')}));
    // A remainder of exactly 80 characters stays the last line.
    const std::string tail = "," + std::string(79, 'z');
    // 10 + 80 characters exceed the width, so the text is cut before the comma, and the
    // 80-character remainder is not cut again.
    EXPECT_EQ(MemoLines(std::string(10, 'a') + tail),
              (std::vector<std::string>{std::string(10, 'a'), tail}));
    // JoinLines puts a line break between lines, matching the memo's own line layout.
    EXPECT_EQ(JoinLines({"a", ",b"}), "a\n,b");
}

// WithoutQuotes drops a leading quote and a trailing one independently, so a lone quote leaves an
// empty string. DefinitionFromMemo removes line breaks and wraps the pairs in single quotes, which
// undoes WithoutQuotes.
TEST(Definition, QuotesAreStrippedOnlyWherePresent) {
    EXPECT_EQ(WithoutQuotes("'0=$,119=0,36=1'"), "0=$,119=0,36=1");
    EXPECT_EQ(WithoutQuotes("0=."), "0=.");
    EXPECT_EQ(WithoutQuotes("'0=."), "0=.");
    EXPECT_EQ(WithoutQuotes("'"), "");
    EXPECT_EQ(WithoutQuotes(""), "");
    EXPECT_EQ(DefinitionFromMemo("0=$,1=a\n,2=b"), "'0=$,1=a,2=b'");
    EXPECT_EQ(DefinitionFromMemo(WithoutQuotes("'0=$'")), "'0=$'");
}

// In t, the comma before each pair belongs to that pair, so carets 3 and 10 pick the following
// pair. A caret at or past the end (15, 99) gives the last pair, and empty text gives an empty
// range.
TEST(Pairs, FirstAndAtTheCaret) {
    const std::string t = "0=$,119=0\n,36=1";
    EXPECT_EQ(FirstPair(t), (TextRange{0, 3}));
    EXPECT_EQ(FirstPair("8=a"), (TextRange{0, 3}));
    struct {
        std::size_t Caret;
        std::string Pair;
    } cases[] = {{0, "0=$"},   {2, "0=$"},   {3, "119=0"}, {5, "119=0"},
                 {10, "36=1"}, {15, "36=1"}, {99, "36=1"}};
    for (const auto& c : cases) {
        const TextRange r = PairAtCaret(t, c.Caret);
        EXPECT_EQ(t.substr(r.Start, r.Length), c.Pair) << c.Caret;
    }
    EXPECT_EQ(PairAtCaret("", 0), (TextRange{}));
}

// Spaces around the number are tolerated and a trailing line break is ignored. A missing or empty
// character reads as '$', and a non-number or a value above 255 leaves Value empty.
TEST(Pairs, ReadBackIntoTheDiagram) {
    EXPECT_EQ(ReadPair("97=7").Value, 97);
    EXPECT_EQ(ReadPair("97=7").Char, '7');
    EXPECT_EQ(ReadPair(" 255 =x").Value, 255);
    EXPECT_EQ(ReadPair("8=").Char, '$');
    EXPECT_EQ(ReadPair("8").Char, '$');
    EXPECT_EQ(ReadPair("36=1\n").Char, '1');
    EXPECT_FALSE(ReadPair("x=7").Value);
    EXPECT_FALSE(ReadPair("256=7").Value);
}

// Only 0 to 127 and the single value 255 are taken. 128 to 254, signs, letters and an empty box
// are refused.
TEST(ValueBox, TakesSevenBitsOr255) {
    struct {
        const char* Text;
        int Value; // -1: refused
    } cases[] = {{"0", 0},     {"97", 97}, {"127", 127}, {"128", -1}, {"254", -1},
                 {"255", 255}, {"", -1},   {"+5", -1},   {"-1", -1},  {"1a", -1}};
    for (const auto& c : cases) {
        const auto v = ValueBoxEntry(c.Text);
        EXPECT_EQ(v ? int{*v} : -1, c.Value) << c.Text;
    }
}

TEST(Digit, ClickAreasAreTheBars) {
    // Each bar's own corners, and one pixel outside.
    for (const SegmentShape& s : DigitShapes()) {
        EXPECT_EQ(SegmentAt(s.Left + s.Width / 2, s.Top + s.Height / 2), s.Bit) << s.Name;
        EXPECT_EQ(SegmentAt(s.Left + s.Width - 1, s.Top + s.Height / 2), s.Bit) << s.Name;
    }
    // These fixed points check exact pixels of the drawn digit; a result of 0 means the point is
    // on no bar.
    EXPECT_EQ(SegmentAt(222, 100), 8);
    EXPECT_EQ(SegmentAt(204, 100), 0);
    EXPECT_EQ(SegmentAt(280, 130), 0); // the hole of the upper loop
    EXPECT_EQ(SegmentAt(280, 88), 1);
    EXPECT_EQ(SegmentAt(334, 88), 32); // where the top bar meets the upper right one
    // OR-ing every shape's bit gives 127, so the bars cover the seven low bits that ValueBoxEntry
    // accepts below 255.
    int all = 0;
    for (const SegmentShape& s : DigitShapes())
        all |= s.Bit;
    EXPECT_EQ(all, 127);
}

} // namespace
