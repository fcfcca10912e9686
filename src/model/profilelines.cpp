#include "model/profilelines.h"

#include "model/zqodata.h"

bool ReadTextLine(std::istream& F, std::string& Line) {
    Line.clear();
    if (!std::getline(F, Line)) return false;
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    return true;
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
