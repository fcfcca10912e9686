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
    if (F.read(Head, 3) && std::equal(Head, Head + 3, Mark)) return;
    F.clear();
    F.seekg(Start);
}

bool IsCommentLine(const std::string& Line) {
    if (!Line.empty() && Line[0] == '#') return true;
    return Line.find_first_not_of(' ') == std::string::npos;
}

bool ReadLnOSMValid(std::istream& F, std::string& S, int& LineNo) {
    PendingComment.clear();
    std::string line;
    while (ReadTextLine(F, line)) {
        ++LineNo;
        if (!IsCommentLine(line)) {
            S = std::move(line);
            return true;
        }
        PendingComment += line;
        PendingComment += '\n';
    }
    S.clear();
    return false;
}

bool ReadLnOSMValid(std::istream& F, std::string& S) {
    int lines = 0;
    return ReadLnOSMValid(F, S, lines);
}

bool ReadLnValid(std::istream& F, std::string& S, int& LineNo) {
    std::string line;
    while (ReadTextLine(F, line)) {
        ++LineNo;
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
