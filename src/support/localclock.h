#pragma once
// The local wall clock as the date and time modules and the debug log see it. Both take it
// through a replaceable function so that tests (and the reading cycle's tests) can pin the time.

#include <functional>

struct LocalDateTime {
    int Year = 1800;
    int Month = 1;       // 1..12
    int Day = 1;         // 1..31
    int Hour = 0;        // 0..23
    int Minute = 0;      // 0..59
    int Second = 0;      // 0..59 (60 on a leap second)
    int Millisecond = 0; // 0..999
};

using LocalClockFn = std::function<LocalDateTime()>;

// The operating system's local date and time now.
LocalDateTime SystemLocalNow();
