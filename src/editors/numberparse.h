#pragma once
// Whole numbers as the settings windows' boxes hold them.
#include <optional>
#include <string>

// The text, blanks around it ignored, as a decimal whole number with an optional "+" or "-" in
// front; none when it is empty, holds anything else, or has more than nine digits.
std::optional<int> WholeNumber(const std::string& text);

// A whole number of digits only within Lo..Hi; nothing for any other text (empty, signs,
// blanks, letters, out of range).
std::optional<int> WholeNumberIn(const std::string& text, int Lo, int Hi);
