#include "cycle/picturename.h"

#include "support/zefdatetime.h"
#include "support/zefstring.h"

#include <algorithm>
#include <tuple>

namespace {

bool AllDigits(const std::string& s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool IsInputPictureName(const std::string& name) {
    return name.size() >= 10 && name.starts_with("zqread") && name.ends_with(".jpg");
}

NameTime ReadingTimeOfName(const std::string& path) {
    const int L = static_cast<int>(path.size());
    const std::string d = SubStr(path, L - 21, 8);
    const std::string dateText = SubStr(d, 1, 4) + "-" + SubStr(d, 5, 2) + "-" + SubStr(d, 7, 2);
    const std::string t = SubStr(path, L - 12, 4);
    const std::string zone = SubStr(path, L - 6, 3);
    NameTime result;
    const int64_t day = PCtoD(dateText);
    result.Seconds = day + PCtoT(t);
    if (zone == "EDT") result.Seconds -= 3600;
    // The tail lies inside the file name: digits of the folder in front are no reading time.
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    if (L - 22 < static_cast<int>(nameStart) || !AllDigits(d, 8) || !AllDigits(t, 4)) return result;
    // A date or a time past its range still gives a number (a day past the month's end runs on
    // into the next), but not the moment the camera meant.
    const int year = AtoI(SubStr(d, 1, 4));
    const int month = AtoI(SubStr(d, 5, 2));
    const int dayOfMonth = AtoI(SubStr(d, 7, 2));
    const int hour = AtoI(SubStr(t, 1, 2));
    const int minute = AtoI(SubStr(t, 3, 2));
    result.Readable = day != BadAbsSeconds && year >= 1901 && month >= 1 && month <= 12 &&
                      dayOfMonth >= 1 && dayOfMonth <= DaysInMonth(year, month) && hour <= 23 &&
                      minute <= 59;
    return result;
}

bool TakenBefore(const WaitingPicture& a, const WaitingPicture& b) {
    const auto key = [](const WaitingPicture& p) {
        return std::tuple<bool, int64_t, const std::string&>(
            !p.Time.Readable, p.Time.Readable ? p.Time.Seconds : 0, p.Name);
    };
    return key(a) < key(b);
}
