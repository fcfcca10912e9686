/*
 * Maps the editor's token buttons to the text they insert, splices that text into the box at the
 * selection, and flattens the box to one profile line. The token table is built once, on first
 * use, and is read by TokenText and TokenNeedsInitial; InsertString and DefinitionFromBox work on
 * plain strings only.
 */
#include "editors/outputdefslogic.h"

#include <algorithm>
#include <map>

namespace OutputDefs {
std::string LocationName;
std::string OutputDef;
char Suffix = ' ';
bool Changes = false;
} // namespace OutputDefs

namespace {

struct Token {
    const char* Before;
    const char* After; // after the initial; nothing of it for the date and time
    bool NeedsInitial;
};

const std::map<std::string, Token>& Tokens() {
    static const std::map<std::string, Token> tokens{
        {"btnDate", {"%Date%,", "", false}},   {"btnTime", {"%Time%", "", false}},
        {"btnObs", {"\"%Obs-", "%\",", true}}, {"btnTe", {"%Te-", "%", true}},
        {"btnBP", {"%BP-", "%,", true}},       {"btnDP", {"%DP-", "%,", true}},
        {"btnRH", {"%RH-", "%", true}},        {"btnWS", {"%WS-", "%", true}},
        {"btnRWB", {"%WB-", "%", true}},       {"btnTWB", {"%TWB-", "%", true}},
        {"btnPr", {"%Pr-", "%,", true}},       {"btnPrU", {"%PrU-", "%,", true}},
        {"btnWC", {"%WC-", "%", true}},        {"btnHx", {"%Hx-", "%", true}},
        {"btnSS", {"%SS-", "%", true}},
    };
    return tokens;
}

} // namespace

// A field token is Before, then the initial, then After: btnBP with S 'K' gives "%BP-K%,". The
// date and the time return Before alone and ignore S.
std::string TokenText(const std::string& Button, char S) {
    const auto found = Tokens().find(Button);
    if (found == Tokens().end()) return {};
    const Token& t = found->second;
    if (!t.NeedsInitial) return t.Before;
    return std::string(t.Before) + S + t.After;
}

bool TokenNeedsInitial(const std::string& Button) {
    const auto found = Tokens().find(Button);
    // An unknown button answers true, as a field token does.
    return found == Tokens().end() || found->second.NeedsInitial;
}

Insertion InsertString(const std::string& SString, const std::string& TString, int Start, int Len) {
    const int size = static_cast<int>(TString.size());
    // Start is clamped into 0..size and Len to what remains after it: Start 8 and Len 5 in a
    // 10-character text replace only the last 2 characters, and the caret ends just after the
    // inserted text.
    const int start = std::clamp(Start, 0, size);
    const int len = std::clamp(Len, 0, size - start);
    std::string text = TString;
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), SString);
    return {text, start + static_cast<int>(SString.size())};
}

std::string DefinitionFromBox(const std::string& Text) {
    std::string out = Text;
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }),
              out.end());
    return out;
}
