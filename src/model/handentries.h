#pragma once
// What the program takes as a sky condition's text and as a precipitation amount typed by hand,
// wherever it meets one: a sky file and ExtraSky.txt give the one, the main window's entry the
// other, and the journal carries both to a picture read again, which must take no other.
#include <cstddef>
#include <string>

// The bound of a sky condition's text, a line of a sky file or of ExtraSky.txt.
inline constexpr std::size_t MaxConditionLength = 255;
// A sky condition's text as such a file gives it: at most MaxConditionLength bytes, and no
// control character (FirstControlCharacter), so it stands on one line wherever it is written.
bool IsConditionText(const std::string& text);

// The bound of the precipitation entry's text.
inline constexpr std::size_t MaxPrecipEntryLength = 255;
// The entry's text as it is taken: digits with at most one "." (not the "." alone), at most
// MaxPrecipEntryLength characters.
bool IsPrecipEntryText(const std::string& text);
// An amount such a text can give: a number from 0 up to the one its longest run of digits
// makes. No infinity, no NaN, nothing below 0.
bool IsPrecipEntryAmount(double amount);
