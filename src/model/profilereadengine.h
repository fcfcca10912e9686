#pragma once
// The keyword reader shared by the current and the older profile format: everything after the
// format line (current) or the five folder lines (older). Used by profileread.cpp and
// profileold.cpp only.
#include "model/profilekeywords.h"

#include <cstdint>
#include <istream>
#include <string>

enum class ProfileFormat { Current, Older };

class ProfileKeywordReader {
public:
    // LinesBefore: lines of the file already consumed, so that warnings name the right line.
    ProfileKeywordReader(std::istream& F, ProfileFormat Format, std::string ProfilePath,
                         int LinesBefore);

    // Reads every remaining setting line of the file into OSMRoot.
    void ReadAll();

    // Refusals listed one by one in the log; the rest are counted in one line at the end.
    static constexpr int ListedSkips = 10;

    // Lines refused for breaking a limit of the format (the first ListedSkips warned about).
    int Skipped() const { return Skipped_; }
    // Valid maps that lost entries to the map's limits (warned about where they were parsed).
    int ValidMapsCut() const { return ValidMapsCut_; }

private:
    bool NextSettingLine(std::string& Raw);
    void Handle(const std::string& Raw);
    void Refuse(const std::string& Why);
    void Refuse(const std::string& Why, int FirstLine, const std::string& Lines);
    // Refuses an opening line (Location, Value, Character, Segment) and with it the lines that
    // follow it up to the next node of its level; any other keyword is refused alone.
    void RefuseWithItsNode(KeywordId K, const std::string& Why);

    // Checks that the node of a level is open; refuse the line (with the reason) when not.
    bool NeedLocation();
    bool NeedValue();
    bool NeedChar();
    // One level's check: Open, or refused for the opening line refused at RefusedAt (naming the
    // Node), or with Missing when there was none.
    bool NeedOpen(bool Open, int RefusedAt, const char* Node, const char* Missing);
    // An opening line: the node it made (New; 0 when its level is full) becomes the open one
    // (Open). A full level refuses the line with Why and marks RefusedAt, so that the lines of
    // the node that was not made are refused with it.
    bool OpenNode(uint8_t& Open, int& RefusedAt, uint8_t New, const char* Why);

    // A line of a plain kind (not Own) into its field of N, with its comment block; false when
    // it is refused. With the slant and byte readers in profilereadplain.cpp.
    template <class Node, class Parent>
    bool ReadPlain(const ProfileKeyword<Node, Parent>& K, Node& N);

    // One handler per level, each in its file: profilereadroot.cpp, profilereadlocation.cpp,
    // profilereadvalue.cpp, profilereadchar.cpp (with the control areas and the layout).
    void HandleRoot(const RootKeyword& K);
    void HandleLocation(const LocationKeyword& K);
    void HandleValue(const ValueKeyword& K);
    void HandleChar(const CharKeyword& K);
    void HandleControl(bool Relative);
    void HandleAuto();
    void LayOutAutomatically(char Orientation, char LCDCharType);

    // Slant lines: empty parameter leaves the slant as it is; the older format sets only 1..127.
    bool ReadSlant(int8_t& Slant);
    bool ReadByteStrict(uint8_t& Out, const char* What);

    std::istream& F_;
    ProfileFormat Format_;
    std::string FileName_;
    int LineNo_ = 0;
    int Skipped_ = 0;
    int ValidMapsCut_ = 0;

    // The line in hand.
    int LineStart_ = 0;
    std::string Line_;
    std::string Keyword_;
    std::string KW_;
    std::string Param_;

    // Open nodes (0: none) and the current segment slot (-1: none yet).
    uint8_t L_ = 0, V_ = 0, C_ = 0;
    int S_ = -1;
    // Line of the opening line that was refused, 0 when none: lines that would have belonged to
    // that node are refused with this reason instead of landing in its predecessor.
    int LocRefusedAt_ = 0, ValRefusedAt_ = 0, CharRefusedAt_ = 0, SegRefusedAt_ = 0;
};
