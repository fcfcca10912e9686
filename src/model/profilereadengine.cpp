// The profile reader's line flow: each line to its level's handler, the refusals and the
// nodes a line needs open.
#include "model/profilereadengine.h"

#include "model/profilekeywords.h"
#include "model/profilelines.h"
#include "model/profileparamtext.h"
#include "model/zqodata.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <cstdint>
#include <string>
#include <utility>

ProfileKeywordReader::ProfileKeywordReader(std::istream& F, ProfileFormat Format,
                                           std::string ProfilePath, int LinesBefore)
    : F_(F), Format_(Format), FileName_(std::move(ProfilePath)), LineNo_(LinesBefore) {}

bool ProfileKeywordReader::NextSettingLine(std::string& Raw) {
    const bool Got = ReadLnOSMValid(F_, Raw, LineNo_);
    LineStart_ = LineNo_;
    return Got;
}

void ProfileKeywordReader::ReadAll() {
    std::string Raw;
    while (NextSettingLine(Raw))
        Handle(Raw);
    if (Skipped_ > ListedSkips)
        Warn(FileName_ + ": " + N2S(Skipped_ - ListedSkips) + " more skipped line(s) not listed (" +
             N2S(Skipped_) + " in all)");
}

void ProfileKeywordReader::Refuse(const std::string& Why) {
    Refuse(Why, LineStart_, Line_);
}

void ProfileKeywordReader::Refuse(const std::string& Why, int FirstLine, const std::string& Lines) {
    // A damaged or foreign file can hold a refusal on every line; the first few tell the user
    // what is wrong, the count at the end how much.
    if (++Skipped_ > ListedSkips) return;
    Warn(FileName_ + " line " + N2S(FirstLine) + " skipped (" + Why + "): " + Printable(Lines));
}

void ProfileKeywordReader::RefuseWithItsNode(KeywordId K, const std::string& Why) {
    // The lines after a refused opening line belong to the node it would have opened; taken,
    // they would land in the node before it.
    switch (K) {
    case KeywordId::Location:
        L_ = V_ = C_ = 0;
        S_ = -1;
        LocRefusedAt_ = LineStart_;
        ValRefusedAt_ = CharRefusedAt_ = 0;
        break;
    case KeywordId::Value:
        if (L_ == 0) break;
        V_ = C_ = 0;
        S_ = -1;
        ValRefusedAt_ = LineStart_;
        CharRefusedAt_ = 0;
        break;
    case KeywordId::Character:
    case KeywordId::Optional:
        if (V_ == 0) break;
        C_ = 0;
        S_ = -1;
        CharRefusedAt_ = LineStart_;
        break;
    case KeywordId::Segment:
        if (C_ == 0) break;
        S_ = -1;
        SegRefusedAt_ = LineStart_;
        break;
    default:
        break;
    }
    Refuse(Why);
}

bool ProfileKeywordReader::NeedOpen(bool Open, int RefusedAt, const char* Node,
                                    const char* Missing) {
    if (Open) return true;
    Refuse(RefusedAt ? std::string("its ") + Node + ", line " + N2S(RefusedAt) + ", was skipped"
                     : std::string(Missing));
    return false;
}

bool ProfileKeywordReader::OpenNode(uint8_t& Open, int& RefusedAt, uint8_t New, const char* Why) {
    Open = New;
    if (New == 0) {
        RefusedAt = LineStart_;
        Refuse(Why);
        return false;
    }
    RefusedAt = 0;
    return true;
}

bool ProfileKeywordReader::NeedLocation() {
    return NeedOpen(L_ != 0, LocRefusedAt_, "location", "no \"Location\" line before it");
}

bool ProfileKeywordReader::NeedValue() {
    return NeedLocation() &&
           NeedOpen(V_ != 0, ValRefusedAt_, "value", "no \"Value\" line before it in its location");
}

bool ProfileKeywordReader::NeedChar() {
    return NeedValue() && NeedOpen(C_ != 0, CharRefusedAt_, "character",
                                   "no \"Character\" line before it in its value");
}

void ProfileKeywordReader::Handle(const std::string& Raw) {
    Line_ = Trim(Raw);
    if (Line_.empty()) return;
    Param_ = Line_;
    Keyword_ = Cut255(SToken(' ', Param_));
    KW_ = Upper(Keyword_);

    const std::size_t Control = FirstControlCharacter(Line_);
    if (Control != std::string::npos) {
        // Such a line comes from a damaged file, not from an editor; its keyword, read without
        // the stray bytes, says which node it would have opened.
        const std::string Why =
            "it holds the control character " + Printable(std::string(1, Line_[Control]));
        const KeywordRef Known = FindKeyword(WithoutControlCharacters(Keyword_));
        if (!Known.Known())
            Refuse(Why);
        else
            RefuseWithItsNode(IdOf(Known), Why);
        return;
    }
    if (KW_[0] == '+') {
        if (!NeedValue()) return;
        OSMValueType& Val = OSMRoot.OSMLocations[L_].OSMValues[V_];
        Val.Formula = Keyword_.substr(1);
        Val.FormulaComments = PendingComment;
        return;
    }
    const KeywordRef K = FindKeyword(KW_);
    // The comment block before an unknown keyword goes with it.
    if (!K.Known()) {
        Refuse("the keyword \"" + Keyword_ + "\" is not known");
        return;
    }
    if (!InFormat(FormatsOf(K), Format_ == ProfileFormat::Current)) {
        Refuse("the keyword \"" + Keyword_ + "\" belongs to the " +
               (Format_ == ProfileFormat::Current ? "older" : "current") + " format");
        return;
    }
    switch (K.Level) {
    case KeywordLevel::Root:
        HandleRoot(RootKeywords()[K.Row]);
        break;
    case KeywordLevel::Location:
        HandleLocation(LocationKeywords()[K.Row]);
        break;
    case KeywordLevel::Value:
        HandleValue(ValueKeywords()[K.Row]);
        break;
    case KeywordLevel::Char:
        HandleChar(CharKeywords()[K.Row]);
        break;
    }
}
