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
    result.Readable = AllDigits(d, 8) && AllDigits(t, 4) && day != BadAbsSeconds;
    return result;
}

bool TakenBefore(const WaitingPicture& a, const WaitingPicture& b) {
    const auto key = [](const WaitingPicture& p) {
        return std::tuple<bool, int64_t, const std::string&>(
            !p.Time.Readable, p.Time.Readable ? p.Time.Seconds : 0, p.Name);
    };
    return key(a) < key(b);
}
