#pragma once
// Expansion of the "%token%" templates of observation lines and file names.
// Both read the live tree and the reading time `Readings.RDate`; neither
// changes anything.
#include <cstdint>
#include <functional>
#include <string>

// The one scanner of every template: copies T, replacing every "%token%" by expand(token) (the
// text between the two "%" signs, untrimmed; "%%" is an empty token). A last "%" that is never
// closed is no token: it and the text after it are copied as they stand. Any length is handled.
std::string ExpandTemplate(const std::string& T,
                           const std::function<std::string(const std::string&)>& expand);
// The date and time tokens ("Date", "sDate", "Time", "sTime") of the moment t (AbsSeconds);
// empty for any other token text.
std::string DateTimeToken(const std::string& token, int64_t t);

// Observation line of location L (1..4) from its output definition.
std::string ConvertOutputOSM(uint8_t L);
// S with its date and time tokens expanded; every other token vanishes.
std::string Convert(const std::string& S);
// The same for the moment t (AbsSeconds) in place of the picture's time.
std::string ConvertAt(const std::string& S, int64_t t);
// Date of AbsSeconds D as YYYYMMDD.
std::string ShDToC(int64_t D);
// Time of day of AbsSeconds T as HHMM.
std::string ShTToC(int64_t T);
