// The keyword table: every row must be reachable by its text and carry what its kind reads and
// writes, or the reader and the writer would pass over it (or reach through a null field).
#include "model/profilekeywords.h"
#include "support/zefstring.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

// Every row must set the pointer its Kind reads or writes. Byte rows must also name their setting.
// Rows written only when they differ from their parent need the parent's field as well.
template <class Row> void ExpectPlainRowsComplete(std::span<const Row> rows) {
    for (const Row& K : rows) {
        SCOPED_TRACE(K.Keyword);
        switch (K.Kind) {
        case KeywordKind::Flag:
            EXPECT_NE(K.Flag, nullptr);
            break;
        case KeywordKind::Text:
            EXPECT_NE(K.Text, nullptr);
            break;
        case KeywordKind::Calibration:
        case KeywordKind::Limit:
            EXPECT_NE(K.Real, nullptr);
            break;
        case KeywordKind::Byte:
            EXPECT_NE(K.Byte, nullptr);
            // What is the text a warning shows when a line of this setting is refused.
            EXPECT_NE(std::string(K.What), "") << "a refused line names its setting";
            if (K.When == WrittenWhen::DiffersFromParent) {
                EXPECT_NE(K.ParentByte, nullptr);
            }
            break;
        case KeywordKind::Slant:
        case KeywordKind::NoSlant:
            EXPECT_NE(K.Slant, nullptr);
            if (K.When == WrittenWhen::DiffersFromParent) {
                EXPECT_NE(K.ParentSlant, nullptr);
            }
            break;
        case KeywordKind::Own:
            EXPECT_NE(K.Id, KeywordId::None) << "an own keyword needs its cases";
            break;
        }
        // Limit rows may lack a comment block, but only the row for LastValid.
        if (K.Kind == KeywordKind::Limit && K.Comments == nullptr) {
            EXPECT_STREQ(K.Keyword, "LastValid") << "only the program's own line has no comment";
        }
    }
}

// seen gathers the upper-cased text of every row across all four levels, so the same keyword in
// two tables, whatever its case, fails.
template <class Row>
void ExpectFoundAtOwnRow(std::span<const Row> rows, KeywordLevel level,
                         std::set<std::string>& seen) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const std::string text = rows[i].Keyword;
        SCOPED_TRACE(text);
        EXPECT_TRUE(seen.insert(Upper(text)).second) << "a keyword stands in two rows";
        // Both the written spelling and its upper-case form must lead to this level and this row
        // index.
        for (const std::string& spelled : {text, Upper(text)}) {
            const KeywordRef found = FindKeyword(spelled);
            EXPECT_EQ(found.Level, level);
            EXPECT_EQ(found.Row, i);
        }
    }
}

TEST(ProfileKeywords, EveryPlainRowCarriesTheFieldsItsKindUses) {
    ExpectPlainRowsComplete(RootKeywords());
    ExpectPlainRowsComplete(LocationKeywords());
    ExpectPlainRowsComplete(ValueKeywords());
    ExpectPlainRowsComplete(CharKeywords());
}

TEST(ProfileKeywords, EveryKeywordIsFoundAtItsOwnRowInAnyLetterCase) {
    std::set<std::string> seen;
    ExpectFoundAtOwnRow(RootKeywords(), KeywordLevel::Root, seen);
    ExpectFoundAtOwnRow(LocationKeywords(), KeywordLevel::Location, seen);
    ExpectFoundAtOwnRow(ValueKeywords(), KeywordLevel::Value, seen);
    ExpectFoundAtOwnRow(CharKeywords(), KeywordLevel::Char, seen);
    // Unknown text and empty text must both come back as not known.
    EXPECT_FALSE(FindKeyword("NoSuchKeyword").Known());
    EXPECT_FALSE(FindKeyword("").Known());
}

TEST(ProfileKeywords, TheCalibrationFieldsStandInTheOrderOfTheValueWindowsBoxes) {
    // Twelve fields in three groups (Pre, plain, Post), each ordered Add, Sub, Mul, Div.
    const auto fields = CalibrationFields();
    const double OSMValueType::*const expected[] = {
        &OSMValueType::CalPreAdd,  &OSMValueType::CalPreSub,  &OSMValueType::CalPreMul,
        &OSMValueType::CalPreDiv,  &OSMValueType::CalAdd,     &OSMValueType::CalSub,
        &OSMValueType::CalMul,     &OSMValueType::CalDiv,     &OSMValueType::CalPostAdd,
        &OSMValueType::CalPostSub, &OSMValueType::CalPostMul, &OSMValueType::CalPostDiv,
    };
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i], expected[i]) << "box " << i;
}

// The windows' "#" buttons take the field they edit from here: a lookup of the wrong level, or
// of a row without a comment block, would hand them another node's field or a null one.
TEST(ProfileKeywords, CommentOfGivesTheCompanionOfItsLevelsKeywordOnly) {
    // Lookup ignores case, as "gslant" shows. A keyword of another level, a row without a comment
    // block, or an unknown keyword throws std::logic_error.
    EXPECT_EQ(CommentOf<OSMRootType>("GSlant"), &OSMRootType::SlantComments);
    EXPECT_EQ(CommentOf<OSMRootType>("gslant"), &OSMRootType::SlantComments);
    EXPECT_EQ(CommentOf<OSMLocationType>("Location"), &OSMLocationType::NameComments);
    EXPECT_EQ(CommentOf<OSMValueType>("VSlant"), &OSMValueType::SlantComments);
    EXPECT_EQ(CommentOf<OSMValueType>("+"), &OSMValueType::FormulaComments);
    EXPECT_EQ(CommentOf<OSMCharacterType>("Weighted"), &OSMCharacterType::WeightedComments);

    EXPECT_THROW(CommentOf<OSMRootType>("VSlant"), std::logic_error) << "a value keyword";
    EXPECT_THROW(CommentOf<OSMCharacterType>("Value"), std::logic_error) << "a value keyword";
    EXPECT_THROW(CommentOf<OSMValueType>("LastValid"), std::logic_error) << "no comment block";
    EXPECT_THROW(CommentOf<OSMLocationType>("NoSuchKeyword"), std::logic_error);
}

} // namespace
