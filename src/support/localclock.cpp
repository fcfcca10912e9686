/*
 * Splits one reading of the system clock into local calendar fields, milliseconds included.
 */
#include "support/localclock.h"

#include <chrono>
#include <ctime>

LocalDateTime SystemLocalNow() {
    const auto Now = std::chrono::system_clock::now();
    const auto SinceEpoch = Now.time_since_epoch();
    const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
    std::tm Parts{};
    localtime_r(&Seconds, &Parts);
    LocalDateTime Out;
    Out.Year = Parts.tm_year + 1900;
    Out.Month = Parts.tm_mon + 1;
    Out.Day = Parts.tm_mday;
    Out.Hour = Parts.tm_hour;
    Out.Minute = Parts.tm_min;
    Out.Second = Parts.tm_sec;
    const auto Millis = std::chrono::duration_cast<std::chrono::milliseconds>(SinceEpoch).count();
    // Kept in 0..999 even before the epoch, where % leaves a negative rest: -1500 ms gives -500,
    // then 500.
    Out.Millisecond = static_cast<int>(((Millis % 1000) + 1000) % 1000);
    return Out;
}
