#pragma once
// A box's text into the setting it shows: the one set of helpers the windows' logic uses. Each
// helper names the texts it accepts by its reader:
//   Whole/Real  the profile file's own numbers (TryStrictWhole, TryStrictReal), within the range
//               the field's type holds;
//   WholeIn     WholeNumber's (blanks around, a sign in front) within lo..hi;
//   Digits      WholeNumberIn's (digits only) within 0..max.
// A Take helper puts the stored value back into the box when the box's text is refused; a Store
// helper leaves both as they are and tells whether the field took the number.
#include "editors/numberparse.h"
#include "model/profilenumbers.h"
#include "support/zefstring.h"

#include <cstdint>
#include <limits>
#include <string>

template <class T> bool StoreWhole(const std::string& text, T& field) {
    int64_t n = 0;
    if (!TryStrictWhole(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n))
        return false;
    field = static_cast<T>(n);
    return true;
}

template <class T> void TakeWhole(std::string& box, T& field) {
    if (!StoreWhole(box, field)) box = std::to_string(field);
}

// The box shows a refused text's stored number as NumberText writes it.
void TakeReal(std::string& box, double& field);

template <class T> void TakeWholeIn(std::string& box, T& field, int lo, int hi) {
    const auto n = WholeNumber(box);
    if (n && *n >= lo && *n <= hi)
        field = static_cast<T>(*n);
    else
        box = N2S(field);
}

template <class T> bool StoreDigits(const std::string& text, int max, T& field) {
    const auto n = WholeNumberIn(text, 0, max);
    if (!n) return false;
    field = static_cast<T>(*n);
    return true;
}
