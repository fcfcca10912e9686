/*
 * Line readers for the profile and the program's other small text files, plus helpers that find,
 * drop or show control characters. Every reader goes through ReadTextLine, so carriage returns are
 * removed the same way everywhere. ReadLnOSMValid gathers the comment lines before a setting into
 * the shared PendingComment, so the caller can attach that block to the setting that follows;
 * ReadLnValid throws the skipped lines away. The three control-character helpers share one test,
 * so they agree on which bytes count.
 */
#include "model/profilelines.h"

#include "model/zqodata.h"

#include <algorithm>

bool ReadTextLine(std::istream& F, std::string& Line) {
    Line.clear();
    if (!std::getline(F, Line)) return false;
    // A file converted twice to another system's line ends has "\r\r\n"; a carriage return
    // kept at the end would also be lost, one per rewrite, since the next read drops it.
    while (!Line.empty() && Line.back() == '\r')
        Line.pop_back();
    return true;
}

void SkipByteOrderMark(std::istream& F) {
    static constexpr char Mark[] = "\xEF\xBB\xBF";
    char Head[3] = {};
    const std::streampos Start = F.tellg();
    // If fewer than three bytes exist, read sets the fail and end flags; clear must come before
    // seekg, or the seek would fail and the short file could not be read.
    if (F.read(Head, 3) && std::equal(Head, Head + 3, Mark)) return;
    F.clear();
    F.seekg(Start);
}

bool IsCommentLine(const std::string& Line) {
    // "#" counts only in the first column; find_first_not_of also gives npos for the empty line,
    // but a tab is no blank here, so a line of tabs is a setting line.
    if (!Line.empty() && Line[0] == '#') return true;
    return Line.find_first_not_of(' ') == std::string::npos;
}

bool ReadLnOSMValid(std::istream& F, std::string& S, int& LineNo) {
    // Cleared even when no setting line follows, so after a false result PendingComment holds the
    // comment lines that end the file.
    PendingComment.clear();
    std::string line;
    while (ReadTextLine(F, line)) {
        ++LineNo;
        if (!IsCommentLine(line)) {
            S = std::move(line);
            return true;
        }
        // Example: "# a", "" and then "Location X" leave "# a\n\n" in PendingComment and "Location
        // X" in S, and add 3 to LineNo.
        PendingComment += line;
        PendingComment += '\n';
    }
    S.clear();
    return false;
}

bool ReadLnOSMValid(std::istream& F, std::string& S) {
    // The line count is thrown away; only the first form reports it.
    int lines = 0;
    return ReadLnOSMValid(F, S, lines);
}

bool ReadLnValid(std::istream& F, std::string& S, int& LineNo) {
    std::string line;
    while (ReadTextLine(F, line)) {
        ++LineNo;
        // Unlike IsCommentLine, a line of blanks is returned here as a setting.
        if (!line.empty() && line[0] != '#') {
            S = std::move(line);
            return true;
        }
    }
    S.clear();
    return false;
}

bool ReadLnValid(std::istream& F, std::string& S) {
    int lines = 0;
    return ReadLnValid(F, S, lines);
}

namespace {

bool IsControlCharacter(char Ch) {
    const auto U = static_cast<unsigned char>(Ch);
    // U is unsigned, so bytes from 0x80 up, such as parts of UTF-8 characters, count as text.
    return (U < 0x20 && Ch != '\t') || U == 0x7F;
}

} // namespace

std::size_t FirstControlCharacter(const std::string& S) {
    for (std::size_t I = 0; I < S.size(); ++I)
        if (IsControlCharacter(S[I])) return I;
    return std::string::npos;
}

std::string WithoutControlCharacters(const std::string& S) {
    std::string Out;
    for (char Ch : S)
        if (!IsControlCharacter(Ch)) Out += Ch;
    return Out;
}

// A line as the log can show it: control characters as <NUL>, <CR> or <0x..>.
std::string Printable(const std::string& S) {
    // With no control character the text comes back unchanged.
    if (FirstControlCharacter(S) == std::string::npos) return S;
    std::string Out;
    for (char Ch : S) {
        if (!IsControlCharacter(Ch)) {
            Out += Ch;
            continue;
        }
        const auto U = static_cast<unsigned char>(Ch);
        if (U == 0)
            Out += "<NUL>";
        else if (U == '\r')
            Out += "<CR>";
        else {
            static const char Hex[] = "0123456789ABCDEF";
            Out += "<0x";
            // The high four bits pick the first digit and the low four the second: byte 27 becomes
            // "<0x1B>".
            Out += Hex[U >> 4];
            Out += Hex[U & 15];
            Out += '>';
        }
    }
    return Out;
}
