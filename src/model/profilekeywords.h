#pragma once
// Every keyword of the profile file in one table per level of the tree: its spelling, the formats
// that know it, how its line is read and written, the field it sets and the field that keeps the
// comment block standing before it. The reader looks keywords up here, the writer walks the rows
// in their order (which is the order of the lines in a written file), and the windows take their
// fields from here. A setting of a plain kind is one row and needs nothing else; a keyword of its
// own kind names its Id, and the reader and the writer each have a case for that Id.
#include "model/zqodata.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class KeywordLevel { Root, Location, Value, Char };
enum class KeywordFormats { Both, CurrentOnly, OlderOnly };

enum class KeywordKind {
    Flag,        // the bare keyword switches the field on; written when it is on
    Text,        // the rest of the line; written when not empty
    Calibration, // a number, leniently (no number is 0); 0 leaves the field and is not written
    Limit,       // a number, strictly; written when set (not INIL)
    Byte,        // a whole number 0..255, strictly
    Slant,       // a whole number -128..127; an empty parameter leaves the field as it is
    NoSlant,     // the older format's zero slant; never written
    Own,         // read and written by the Id's own cases
};

// When a Byte or Slant line is written.
enum class WrittenWhen { Always, NotZero, DiffersFromParent };

// The keywords that have cases of their own, in the reader (a node, a list, corners, more lines)
// or in the writer (a line of another shape), or extra work beside a plain kind.
enum class KeywordId {
    None,
    // root
    UseHistory,
    LogDebugLevel,
    LogAnnounce,
    // location
    Location,
    OutputFile,
    Output,
    // value
    Value,
    Formula,
    Persist,
    Convert,
    Differential,
    LastValue,
    Copy,
    Unmeasured, // the value comes from elsewhere than the picture, and is not measured
    Measure,
    // character
    Character,
    Optional,
    ValidMap,
    Control,
    ControlAbs,
    Thresh,
    Auto,
    Segment,
    XY1,
    XY2,
    SegThresh,
};

// One keyword of the nodes of type Node, whose parent in the tree is of type Parent (the root's
// and a location's parent is the root).
template <class Node, class Parent> struct ProfileKeyword {
    const char* Keyword; // as the writer spells it; the reader takes any letter case
    KeywordKind Kind = KeywordKind::Own;
    KeywordId Id = KeywordId::None;
    KeywordFormats In = KeywordFormats::Both;
    std::string Node::*Comments = nullptr; // none: the line takes no comment block
    // The field, by the kind.
    bool Node::*Flag = nullptr;
    std::string Node::*Text = nullptr;
    double Node::*Real = nullptr;
    uint8_t Node::*Byte = nullptr;
    int8_t Node::*Slant = nullptr;
    WrittenWhen When = WrittenWhen::Always;
    // With DiffersFromParent: the parent's field the node's takes its default from.
    uint8_t Parent::*ParentByte = nullptr;
    int8_t Parent::*ParentSlant = nullptr;
    const char* What = ""; // names the setting in a refused line
    bool Written = true;   // false: an older spelling the writer replaces by another keyword
};

using RootKeyword = ProfileKeyword<OSMRootType, OSMRootType>;
using LocationKeyword = ProfileKeyword<OSMLocationType, OSMRootType>;
using ValueKeyword = ProfileKeyword<OSMValueType, OSMRootType>;
using CharKeyword = ProfileKeyword<OSMCharacterType, OSMValueType>;

std::span<const RootKeyword> RootKeywords();
std::span<const LocationKeyword> LocationKeywords();
std::span<const ValueKeyword> ValueKeywords();
std::span<const CharKeyword> CharKeywords();

// A keyword's place in the tables, found by its text in any letter case.
struct KeywordRef {
    KeywordLevel Level = KeywordLevel::Root;
    int Row = -1; // -1: not a keyword
    bool Known() const { return Row >= 0; }
};
KeywordRef FindKeyword(std::string_view Keyword);
// The row's Id and formats (None and Both for no keyword).
KeywordId IdOf(KeywordRef K);
KeywordFormats FormatsOf(KeywordRef K);

// Whether a line of the format (current: true) may hold the keyword.
bool InFormat(KeywordFormats In, bool Current);

// The field that keeps the comment block standing before Keyword's line, for a keyword of the
// level whose nodes are of type Node (the root, a location, a value, a character): what the
// windows' "#" buttons edit. A keyword of another level, or whose line takes no comment block,
// is a programming error (std::logic_error).
template <class Node> std::string Node::*CommentOf(std::string_view Keyword);
template <> std::string OSMRootType::*CommentOf<OSMRootType>(std::string_view Keyword);
template <> std::string OSMLocationType::*CommentOf<OSMLocationType>(std::string_view Keyword);
template <> std::string OSMValueType::*CommentOf<OSMValueType>(std::string_view Keyword);
template <> std::string OSMCharacterType::*CommentOf<OSMCharacterType>(std::string_view Keyword);

// The calibration constants in the order of their rows, which is the order of the value
// window's calibration boxes.
std::span<double OSMValueType::*const> CalibrationFields();
