/*
 * Describes every profile keyword as a row of one of four constant tables: root, location, value
 * and character. Each row gives the keyword's text and kind, pointers to the member it reads into
 * and to its comment block, the file formats it belongs to and, for some rows, when it is written
 * and its wording in messages. FindKeyword turns a keyword into a level and row index through a
 * map built once from all four tables. IdOf, FormatsOf and CommentOf then read that row back, so a
 * KeywordRef means something only against these tables. Root, value and character each pair a
 * current slant row with an OlderOnly NoSlant row filling the same field.
 */
#include "model/profilekeywords.h"

#include "support/zefstring.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace {

using enum KeywordKind;
using enum KeywordFormats;
using enum WrittenWhen;
using Id = KeywordId;
using R = OSMRootType;
using L = OSMLocationType;
using V = OSMValueType;
using C = OSMCharacterType;

// The rows of each level stand in the order the writer writes them.

constexpr RootKeyword RootRows[] = {
    {.Keyword = "InputPath",
     .Kind = Text,
     .In = CurrentOnly,
     .Comments = &R::InputPathComments,
     .Text = &R::InputPath},
    {.Keyword = "ReportURL",
     .Kind = Text,
     .In = CurrentOnly,
     .Comments = &R::ReportURLComments,
     .Text = &R::ReportURL},
    {.Keyword = "OutputPath",
     .Kind = Text,
     .In = CurrentOnly,
     .Comments = &R::OutputPathComments,
     .Text = &R::OutputPath},
    {.Keyword = "SkyPath",
     .Kind = Text,
     .In = CurrentOnly,
     .Comments = &R::SkyPathComments,
     .Text = &R::SkyPath},
    {.Keyword = "WGetResultPath",
     .Kind = Text,
     .In = CurrentOnly,
     .Comments = &R::WGetResultPathComments,
     .Text = &R::WGetResultPath},
    {.Keyword = "AdjustMode",
     .Kind = Flag,
     .Comments = &R::AdjustModeComments,
     .Flag = &R::AdjustMode},
    {.Keyword = "DefaultThresh",
     .Kind = Byte,
     .Comments = &R::DefaultThreshComments,
     .Byte = &R::DefaultThresh,
     .When = NotZero,
     .What = "the threshold"},
    {.Keyword = "LogDebugLevel", .Id = Id::LogDebugLevel, .Comments = &R::LogDebugLevelComments},
    {.Keyword = "LogAnnounce", .Id = Id::LogAnnounce, .Comments = &R::LogAnnounceComments},
    {.Keyword = "SaveGood", .Kind = Flag, .Comments = &R::SaveGoodComments, .Flag = &R::SaveGood},
    {.Keyword = "SaveBad", .Kind = Flag, .Comments = &R::SaveBadComments, .Flag = &R::SaveBad},
    {.Keyword = "SaveSource",
     .Kind = Flag,
     .Comments = &R::SaveSourceComments,
     .Flag = &R::SaveSource},
    {.Keyword = "TreatSun",
     .Kind = Byte,
     .Comments = &R::TreatSunComments,
     .Byte = &R::TreatSun,
     .When = NotZero,
     .What = "the sunshine minutes"},
    {.Keyword = "UseHistory",
     .Kind = Flag,
     .Id = Id::UseHistory,
     .In = CurrentOnly,
     .Comments = &R::UseHistoryComments,
     .Flag = &R::UseHistory},
    {.Keyword = "GSlant", .Kind = Slant, .Comments = &R::SlantComments, .Slant = &R::Slant},
    // Written also when 0: a file without the line gives 2 and 3, so a gap or width of 0 (a
    // valid layout) would otherwise turn into the defaults at the next start, for the root and
    // for every value that inherits it.
    {.Keyword = "SegOffs",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &R::SegOffsComments,
     .Byte = &R::SegOffs,
     .What = "the segment offset"},
    {.Keyword = "SegWidth",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &R::SegWidthComments,
     .Byte = &R::SegWidth,
     .What = "the segment width"},
    {.Keyword = "GNoSlant",
     .Kind = NoSlant,
     .In = OlderOnly,
     .Comments = &R::SlantComments,
     .Slant = &R::Slant},
};

// Only ShowEC names a field here; the other three rows carry just an Id and the member that holds
// their comment block.
constexpr LocationKeyword LocationRows[] = {
    {.Keyword = "Location", .Id = Id::Location, .Comments = &L::NameComments},
    {.Keyword = "OutputFile", .Id = Id::OutputFile, .Comments = &L::OutputFileNameComments},
    {.Keyword = "Output", .Id = Id::Output, .Comments = &L::OutputDefinitionComments},
    {.Keyword = "ShowEC", .Kind = Flag, .Comments = &L::ShowECComments, .Flag = &L::ShowEC},
};

// VNoSlant is OlderOnly and stores into the same Slant and SlantComments as VSlant. Sky, ExtraSky,
// MPrecip and Sunshine share Id::Unmeasured, so IdOf cannot tell them apart, while their row
// indexes can. LastValid has no Comments member, so CommentOf<OSMValueType> throws for it. Rows
// marked DiffersFromParent name the field one level up they are compared with: VThresh against the
// root's DefaultThresh, and VSegOffs against the root's SegOffs.
constexpr ValueKeyword ValueRows[] = {
    {.Keyword = "Value", .Id = Id::Value, .Comments = &V::Comments},
    {.Keyword = "Mul10", .Kind = Flag, .Comments = &V::Mul10Comments, .Flag = &V::Mul10},
    {.Keyword = "Mul100", .Kind = Flag, .Comments = &V::Mul100Comments, .Flag = &V::Mul100},
    {.Keyword = "PreAdd",
     .Kind = Calibration,
     .Comments = &V::CalPreAddComments,
     .Real = &V::CalPreAdd},
    {.Keyword = "PreSub",
     .Kind = Calibration,
     .Comments = &V::CalPreSubComments,
     .Real = &V::CalPreSub},
    {.Keyword = "PreMul",
     .Kind = Calibration,
     .Comments = &V::CalPreMulComments,
     .Real = &V::CalPreMul},
    {.Keyword = "PreDiv",
     .Kind = Calibration,
     .Comments = &V::CalPreDivComments,
     .Real = &V::CalPreDiv},
    {.Keyword = "Add", .Kind = Calibration, .Comments = &V::CalAddComments, .Real = &V::CalAdd},
    {.Keyword = "Sub", .Kind = Calibration, .Comments = &V::CalSubComments, .Real = &V::CalSub},
    {.Keyword = "Mul", .Kind = Calibration, .Comments = &V::CalMulComments, .Real = &V::CalMul},
    {.Keyword = "Div", .Kind = Calibration, .Comments = &V::CalDivComments, .Real = &V::CalDiv},
    {.Keyword = "PostAdd",
     .Kind = Calibration,
     .Comments = &V::CalPostAddComments,
     .Real = &V::CalPostAdd},
    {.Keyword = "PostSub",
     .Kind = Calibration,
     .Comments = &V::CalPostSubComments,
     .Real = &V::CalPostSub},
    {.Keyword = "PostMul",
     .Kind = Calibration,
     .Comments = &V::CalPostMulComments,
     .Real = &V::CalPostMul},
    {.Keyword = "PostDiv",
     .Kind = Calibration,
     .Comments = &V::CalPostDivComments,
     .Real = &V::CalPostDiv},
    {.Keyword = "MinValid",
     .Kind = Limit,
     .Comments = &V::MinValidComments,
     .Real = &V::MinValid,
     .What = "the lowest valid reading"},
    {.Keyword = "MaxValid",
     .Kind = Limit,
     .Comments = &V::MaxValidComments,
     .Real = &V::MaxValid,
     .What = "the highest valid reading"},
    // A formula line is "+" and the formula, with no blank between them.
    {.Keyword = "+", .Id = Id::Formula, .Comments = &V::FormulaComments},
    {.Keyword = "Persist", .Id = Id::Persist, .Comments = &V::PersistIterationsComments},
    {.Keyword = "Track", .Kind = Flag, .Comments = &V::TrackComments, .Flag = &V::Track},
    {.Keyword = "Convert", .Id = Id::Convert, .Comments = &V::ConversionTypeComments},
    {.Keyword = "Differential",
     .Kind = Flag,
     .Id = Id::Differential,
     .Comments = &V::Diff_OnComments,
     .Flag = &V::Diff_On},
    {.Keyword = "LastValue", .Id = Id::LastValue, .Comments = &V::Diff_LastComments},
    {.Keyword = "Copy", .Id = Id::Copy, .Comments = &V::CopyFromComments},
    {.Keyword = "Round", .Kind = Flag, .Comments = &V::RoundMeComments, .Flag = &V::RoundMe},
    {.Keyword = "VSlant",
     .Kind = Slant,
     .Comments = &V::SlantComments,
     .Slant = &V::Slant,
     .When = DiffersFromParent,
     .ParentSlant = &R::Slant},
    {.Keyword = "VThresh",
     .Kind = Byte,
     .Comments = &V::ThreshComments,
     .Byte = &V::Thresh,
     .When = DiffersFromParent,
     .ParentByte = &R::DefaultThresh,
     .What = "the threshold"},
    {.Keyword = "Sky",
     .Kind = Flag,
     .Id = Id::Unmeasured,
     .Comments = &V::SkyComments,
     .Flag = &V::Sky},
    {.Keyword = "ExtraSky",
     .Kind = Flag,
     .Id = Id::Unmeasured,
     .Comments = &V::ExtraSkyComments,
     .Flag = &V::ExtraSky},
    {.Keyword = "MPrecip",
     .Kind = Flag,
     .Id = Id::Unmeasured,
     .Comments = &V::MPrecipComments,
     .Flag = &V::MPrecip},
    {.Keyword = "Sunshine",
     .Kind = Flag,
     .Id = Id::Unmeasured,
     .Comments = &V::SunshineComments,
     .Flag = &V::Sunshine},
    {.Keyword = "Measure",
     .Kind = Flag,
     .Id = Id::Measure,
     .Comments = &V::MeasureComments,
     .Flag = &V::Measure},
    // The reading the value last gave, kept by the program: no comment of the user's goes with it.
    {.Keyword = "LastValid",
     .Kind = Limit,
     .Real = &V::LastRValue,
     .What = "the last valid reading"},
    {.Keyword = "VSegOffs",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &V::SegOffsComments,
     .Byte = &V::SegOffs,
     .When = DiffersFromParent,
     .ParentByte = &R::SegOffs,
     .What = "the segment offset"},
    {.Keyword = "VSegWidth",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &V::SegWidthComments,
     .Byte = &V::SegWidth,
     .When = DiffersFromParent,
     .ParentByte = &R::SegWidth,
     .What = "the segment width"},
    {.Keyword = "Ceiling",
     .Kind = Limit,
     .In = CurrentOnly,
     .Comments = &V::CeilingComments,
     .Real = &V::Ceiling,
     .What = "the ceiling"},
    {.Keyword = "Floor",
     .Kind = Limit,
     .In = CurrentOnly,
     .Comments = &V::FloorComments,
     .Real = &V::Floor,
     .What = "the floor"},
    {.Keyword = "VNoSlant",
     .Kind = NoSlant,
     .In = OlderOnly,
     .Comments = &V::SlantComments,
     .Slant = &V::Slant},
};

// Optional has its own Id but shares Character's comment member, and its Written is false.
// Control, Control-Abs, Segment, XY1, XY2 and SegThresh name no comment member, so
// CommentOf<OSMCharacterType> throws for them. The slant and segment rows here compare against the
// value's fields, not the root's.
constexpr CharKeyword CharRows[] = {
    {.Keyword = "Character", .Id = Id::Character, .Comments = &C::Comments},
    // The older spelling of "Character": it neither takes the slant nor switches measuring on.
    {.Keyword = "Optional", .Id = Id::Optional, .Comments = &C::Comments, .Written = false},
    {.Keyword = "ValidMap", .Id = Id::ValidMap, .Comments = &C::OSMValidMapsComments},
    // The control's comment blocks are in its own record.
    {.Keyword = "Control", .Id = Id::Control},
    {.Keyword = "Control-Abs", .Id = Id::ControlAbs},
    {.Keyword = "Weighted", .Kind = Flag, .Comments = &C::WeightedComments, .Flag = &C::Weighted},
    {.Keyword = "Slant",
     .Kind = Slant,
     .Comments = &C::SlantComments,
     .Slant = &C::Slant,
     .When = DiffersFromParent,
     .ParentSlant = &V::Slant},
    {.Keyword = "Thresh", .Id = Id::Thresh, .Comments = &C::ThreshComments},
    {.Keyword = "CSegOffs",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &C::SegOffsComments,
     .Byte = &C::SegOffs,
     .When = DiffersFromParent,
     .ParentByte = &V::SegOffs,
     .What = "the segment offset"},
    {.Keyword = "CSegWidth",
     .Kind = Byte,
     .In = CurrentOnly,
     .Comments = &C::SegWidthComments,
     .Byte = &C::SegWidth,
     .When = DiffersFromParent,
     .ParentByte = &V::SegWidth,
     .What = "the segment width"},
    // The orientation line comes last: the reader lays the segments out at that line, from the
    // box, slant, offset and width read before it.
    {.Keyword = "Auto", .Id = Id::Auto, .Comments = &C::AutoDefinitionComments},
    // The segments' comment blocks are in their own records.
    {.Keyword = "Segment", .Id = Id::Segment},
    {.Keyword = "XY1", .Id = Id::XY1},
    {.Keyword = "XY2", .Id = Id::XY2},
    {.Keyword = "SegThresh", .Id = Id::SegThresh},
    {.Keyword = "NoSlant",
     .Kind = NoSlant,
     .In = OlderOnly,
     .Comments = &C::SlantComments,
     .Slant = &C::Slant},
};

// Adds each row under its Upper form with its level and index. emplace leaves an existing entry
// alone, so a keyword standing in two tables would resolve to the table indexed first.
template <class Row>
void Index(std::unordered_map<std::string, KeywordRef>& Map, KeywordLevel Level,
           std::span<const Row> Rows) {
    for (int I = 0; I < static_cast<int>(Rows.size()); ++I)
        Map.emplace(Upper(Rows[I].Keyword), KeywordRef{Level, I});
}

} // namespace

// Each accessor returns a span over a static table, valid for the program's whole run, with the
// rows in the order they are written.
std::span<const RootKeyword> RootKeywords() {
    return RootRows;
}
std::span<const LocationKeyword> LocationKeywords() {
    return LocationRows;
}
std::span<const ValueKeyword> ValueKeywords() {
    return ValueRows;
}
std::span<const CharKeyword> CharKeywords() {
    return CharRows;
}

KeywordRef FindKeyword(std::string_view Keyword) {
    // Built on the first call from all four tables, root first. The language guarantees this
    // initialisation runs once, even when the first calls come at the same time.
    static const std::unordered_map<std::string, KeywordRef> Map = [] {
        std::unordered_map<std::string, KeywordRef> M;
        Index(M, KeywordLevel::Root, RootKeywords());
        Index(M, KeywordLevel::Location, LocationKeywords());
        Index(M, KeywordLevel::Value, ValueKeywords());
        Index(M, KeywordLevel::Char, CharKeywords());
        return M;
    }();
    // The keyword asked for goes through the same Upper as the table keywords, so both are
    // compared in that form. An unknown keyword gives a default KeywordRef.
    const auto It = Map.find(Upper(std::string(Keyword)));
    return It == Map.end() ? KeywordRef{} : It->second;
}

namespace {

// An index outside the table gives nullptr instead of a reference past its end; IdOf and FormatsOf
// turn that into their defaults.
template <class Row> const Row* RowOf(std::span<const Row> Rows, int N) {
    return N >= 0 && N < static_cast<int>(Rows.size()) ? &Rows[N] : nullptr;
}

// Do receives a pointer to a different row type at each level, so it must be generic and return
// the same type for all four. Char, or any level value the cases do not name, reaches the
// character table after the switch.
template <class F> auto OnRow(KeywordRef K, F&& Do) {
    switch (K.Level) {
    case KeywordLevel::Root:
        return Do(RowOf(RootKeywords(), K.Row));
    case KeywordLevel::Location:
        return Do(RowOf(LocationKeywords(), K.Row));
    case KeywordLevel::Value:
        return Do(RowOf(ValueKeywords(), K.Row));
    case KeywordLevel::Char:
        break;
    }
    return Do(RowOf(CharKeywords(), K.Row));
}

template <class Node, class Parent>
std::string Node::*CommentIn(std::span<const ProfileKeyword<Node, Parent>> Rows, KeywordLevel Level,
                             const char* LevelName, std::string_view Keyword) {
    // The keyword must be known, belong to this level and have a Comments member; otherwise
    // logic_error is thrown, for example with the message: no comment of the value keyword
    // "LastValid". Rows[K.Row] is in range because K came from indexing these same rows.
    const KeywordRef K = FindKeyword(Keyword);
    if (K.Known() && K.Level == Level && Rows[K.Row].Comments) return Rows[K.Row].Comments;
    throw std::logic_error("no comment of the " + std::string(LevelName) + " keyword \"" +
                           std::string(Keyword) + "\"");
}

} // namespace

// Each specialisation gives the member of its record type that holds the keyword's comment block.
// For example, CommentOf<OSMRootType>("SegOffs") gives &OSMRootType::SegOffsComments.
template <> std::string OSMRootType::*CommentOf<OSMRootType>(std::string_view Keyword) {
    return CommentIn(RootKeywords(), KeywordLevel::Root, "root", Keyword);
}

template <> std::string OSMLocationType::*CommentOf<OSMLocationType>(std::string_view Keyword) {
    return CommentIn(LocationKeywords(), KeywordLevel::Location, "location", Keyword);
}

template <> std::string OSMValueType::*CommentOf<OSMValueType>(std::string_view Keyword) {
    return CommentIn(ValueKeywords(), KeywordLevel::Value, "value", Keyword);
}

template <> std::string OSMCharacterType::*CommentOf<OSMCharacterType>(std::string_view Keyword) {
    return CommentIn(CharKeywords(), KeywordLevel::Char, "character", Keyword);
}

// A reference with no row gives KeywordId::None; a row that sets no Id gives whatever default its
// Id member has.
KeywordId IdOf(KeywordRef K) {
    return OnRow(K, [](const auto* Row) { return Row ? Row->Id : KeywordId::None; });
}

// A reference with no row counts as belonging to both formats.
KeywordFormats FormatsOf(KeywordRef K) {
    return OnRow(K, [](const auto* Row) { return Row ? Row->In : KeywordFormats::Both; });
}

// Both matches either format. CurrentOnly matches only when Current is true, and any other setting
// only when it is false; GNoSlant, which is OlderOnly, gives false for Current true.
bool InFormat(KeywordFormats In, bool Current) {
    if (In == KeywordFormats::Both) return true;
    return (In == KeywordFormats::CurrentOnly) == Current;
}

std::span<double OSMValueType::*const> CalibrationFields() {
    static const auto Fields = [] {
        // The count is fixed at compile time by walking ValueRows, so the array holds exactly the
        // Calibration rows: 12, PreAdd through PostDiv.
        constexpr auto Count = [] {
            std::size_t N = 0;
            for (const ValueKeyword& K : ValueRows)
                N += K.Kind == Calibration;
            return N;
        }();
        std::array<double OSMValueType::*, Count> F{};
        std::size_t N = 0;
        // Filled in table order, so a Calibration row added to ValueRows joins the list at its
        // place with no other change.
        for (const ValueKeyword& K : ValueRows)
            if (K.Kind == Calibration) F[N++] = K.Real;
        return F;
    }();
    // The span refers to the static array, so it stays valid for the program's whole run.
    return Fields;
}
