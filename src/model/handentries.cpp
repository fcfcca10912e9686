/*
 * Checks texts and amounts against the hand-entry bounds declared with them.
 */
#include "model/handentries.h"

#include "model/profilelines.h"
#include "support/zefstring.h"

#include <algorithm>

bool IsConditionText(const std::string& text) {
    return text.size() <= MaxConditionLength && FirstControlCharacter(text) == std::string::npos;
}

bool IsPrecipEntryText(const std::string& text) {
    if (text.empty() || text.size() > MaxPrecipEntryLength || text == ".") return false;
    if (text.find_first_not_of("0123456789.") != std::string::npos) return false;
    // This refuses "1.2.3" but accepts "5." and ".5".
    return std::count(text.begin(), text.end(), '.') <= 1;
}

bool IsPrecipEntryAmount(double amount) {
    // Computed once from 255 nines through AtoR.
    static const double largest = AtoR(std::string(MaxPrecipEntryLength, '9'));
    // A NaN fails both comparisons.
    return amount >= 0 && amount <= largest;
}
