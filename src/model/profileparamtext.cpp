/*
 * Helpers for a line's parameter text: cutting it to the format's 255 characters, taking the text
 * between quotes, and mapping a conversion name to its two-letter code.
 */
#include "model/profileparamtext.h"

#include "support/zefstring.h"

#include <utility>

std::string Cut255(std::string S) {
    if (S.size() > 255) S.resize(255);
    return S;
}

std::string Field255(const std::string& S) {
    // Trailing blanks are removed only from a text that had to be cut; a text of 255 characters or
    // fewer comes back as it is.
    return S.size() > 255 ? RTrim(Cut255(S)) : S;
}

bool QuotedText(const std::string& S, std::string& Out) {
    const std::size_t Open = S.find('\'');
    if (Open == std::string::npos) return false;
    const std::size_t Close = S.find('\'', Open + 1);
    if (Close == std::string::npos) return false;
    // Only the first pair of quotes counts; '' gives an empty Out and true, and anything after the
    // closing quote is ignored.
    Out = S.substr(Open + 1, Close - Open - 1);
    return true;
}

std::string ConversionCodeOf(const std::string& Param) {
    static const std::pair<const char*, const char*> Names[] = {
        {"CTOF", "CF"},     {"FTOC", "FC"},     {"INTOMB", "IB"}, {"MBTOIN", "BI"},
        {"MPHTOKMH", "MK"}, {"KMHTOMPH", "KM"}, {"INTOMM", "IM"}, {"MMTOIN", "MI"},
        {"INTOCM", "IC"},   {"CMTOIN", "CI"},
    };
    const std::string U = Upper(Cut255(Param));
    for (const auto& [Name, Code] : Names)
        if (U == Name || U == Code) return Code;
    // Both the long name and the code are accepted in any letter case; anything else comes back
    // marked, e.g. "ktoc" gives "ErKTOC".
    return "Er" + U;
}
