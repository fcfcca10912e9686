#pragma once
// The texts the profile reader takes from a line's parameter: cut to a field's width, between
// quotes, a unit conversion's code.
#include <string>

// The first 255 characters of S.
std::string Cut255(std::string S);

// A text for a field of at most 255 characters. The cut can leave blanks at the end, which the
// next read would trim off; they go now, so the field reads back as it is written.
std::string Field255(const std::string& S);

// The text between the first single quote and the next one; false without both.
bool QuotedText(const std::string& S, std::string& Out);

// The two-letter code of a "Convert" parameter, given by its name or its code in any letter
// case; "Er" and the parameter for one that is neither.
std::string ConversionCodeOf(const std::string& Param);
