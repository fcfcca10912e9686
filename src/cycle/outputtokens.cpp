/*
 * Expands "%token%" templates: ExpandTemplate scans a template once and hands each token's text to
 * a callback, which gives the replacement. DateTimeToken supplies the date and time tokens for a
 * moment; ConvertAt and Convert pass it as that callback, Convert with the picture's time
 * Readings.RDate. ConvertOutputOSM builds a location's observation line by looking each token up
 * among the tree's values before falling back to the picture's date and time.
 */
#include "cycle/outputtokens.h"

#include "model/ocrxfer.h"
#include "model/zqodata.h"
#include "support/zefdatetime.h"

namespace {

std::string WithoutChar(std::string s, char c) {
    std::erase(s, c);
    return s;
}

int64_t SecondsOfDay(int64_t t) {
    // Seconds past the day's start, so t minus it is that day's first second: 90061 gives 3661.
    return t % 86400;
}

} // namespace

std::string ExpandTemplate(const std::string& T,
                           const std::function<std::string(const std::string&)>& expand) {
    std::string out;
    out.reserve(T.size());
    std::size_t i = 0;
    while (i < T.size()) {
        if (T[i] != '%') {
            out += T[i++];
            continue;
        }
        const std::size_t close = T.find('%', i + 1);
        if (close == std::string::npos) {
            out.append(T, i, std::string::npos);
            break;
        }
        // Scanning resumes after the closing sign, so "%Date%x" expands Date, then copies x.
        out += expand(T.substr(i + 1, close - i - 1));
        i = close + 1;
    }
    return out;
}

std::string DateTimeToken(const std::string& token, int64_t t) {
    if (token == "Date") return PDtoC(t - SecondsOfDay(t));
    if (token == "sDate") return ShDToC(t);
    if (token == "Time") return PTtoC(SecondsOfDay(t));
    if (token == "sTime") return ShTToC(t);
    return {};
}

namespace {

// The date and time tokens of the picture being processed.
std::string PictureDateTimeToken(const std::string& token) {
    return DateTimeToken(token, Readings.RDate);
}

} // namespace

std::string ShDToC(int64_t D) {
    return WithoutChar(PDtoC(D), '-');
}

std::string ShTToC(int64_t T) {
    std::string s = PTtoC(SecondsOfDay(T));
    // Drops the character at index 2, the one between hours and minutes.
    if (s.size() >= 3) s.erase(2, 1);
    return s;
}

std::string Convert(const std::string& S) {
    return ConvertAt(S, Readings.RDate);
}

std::string ConvertAt(const std::string& S, int64_t t) {
    return ExpandTemplate(S, [t](const std::string& token) { return DateTimeToken(token, t); });
}

std::string ConvertOutputOSM(uint8_t L) {
    const std::string& locName = OSMRoot.OSMLocations[L].Name;
    // An empty location name gives an empty initial, so the lookup below asks for "Pr-".
    const std::string initial = locName.empty() ? std::string() : locName.substr(0, 1);
    return ExpandTemplate(OSMRoot.OSMLocations[L].OutputDefinition,
                          [&](const std::string& token) -> std::string {
                              if (token.starts_with("PrU")) {
                                  const OSMValueType& pr = FindOSMValueByFullName("Pr-" + initial);
                                  // With no "Pr-<initial>" value found, the unit falls back to
                                  // "m".
                                  return pr.Name.empty() ? std::string("m") : pr.MPrecipUnit;
                              }
                              if (token.starts_with("Obs"))
                                  return FindOSMValueByFullName(token).SValue;
                              // A token that names no value is tried as a date or time token; any
                              // other vanishes.
                              const OSMValueType& v = FindOSMValueByFullName(token);
                              if (!v.Name.empty()) return v.SValue;
                              return PictureDateTimeToken(token);
                          });
}
