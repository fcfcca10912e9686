/*
 * Converts between date and time texts, day numbers and second counts, and names months and
 * weekdays. The tables DIM, DTM, NOM and WKD and the separator DateSep are shared state: AbsDate,
 * DaysInMonth and UnAbsDate read the day tables, CtoD splits a date text at DateSep, and DtoC2
 * writes DateSep back between the fields. The P routines multiply day numbers by 86400 and drop
 * the time of day by integer division. Text fields are read with AtoI, so an unreadable part
 * counts as 0, and written with CN2S and then FillZeroes, which turns its padding blanks into
 * zeros.
 */
#include "support/zefdatetime.h"

#include "support/zefstring.h"

#include <utility>

// Given their contents here as well as in TD_Init, so that they hold them before any start-up
// code of another file can ask for a date.
uint16_t DIM[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
uint16_t DTM[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
const char* NOM[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                       "July", "August",  "September", "October", "November", "December"};
const char* WKD[8] = {"",          "Sunday",   "Monday", "Tuesday",
                      "Wednesday", "Thursday", "Friday", "Saturday"};
char DateSep = '-';

namespace {

// A function-local static is made on its first use, so the clock exists even when another file's
// start-up code asks for the time first; SetDateTimeClock assigns through this reference.
LocalClockFn& clock() {
    static LocalClockFn Clock = SystemLocalNow;
    return Clock;
}

LocalDateTime now() {
    return clock()();
}

bool validMonth(int Mo) {
    return Mo >= 1 && Mo <= 12;
}

// Leap days before year Y on the day-number scale (0 for 1800 itself).
int32_t leapDays(int32_t Y) {
    if (Y == 1800) return 0;
    // For 2000: 199 / 4 + 1 - 399 / 100 + 399 / 400 = 49 + 1 - 3 + 0 = 47.
    return (Y - 1801) / 4 + 1 - (Y - 1601) / 100 + (Y - 1601) / 400;
}

} // namespace

// Copies constant tables over the shared ones, so any entry changed through the extern
// declarations is put back, then resets DateSep through PTD_Init.
void TD_Init() {
    static constexpr uint16_t Days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr uint16_t Before[13] = {0,   0,   31,  59,  90,  120, 151,
                                            181, 212, 243, 273, 304, 334};
    static const char* const Months[13] = {"",        "January",  "February", "March",  "April",
                                           "May",     "June",     "July",     "August", "September",
                                           "October", "November", "December"};
    static const char* const Days7[8] = {"",          "Sunday",   "Monday", "Tuesday",
                                         "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 13; ++i) {
        DIM[i] = Days[i];
        DTM[i] = Before[i];
        NOM[i] = Months[i];
    }
    for (int i = 0; i < 8; ++i)
        WKD[i] = Days7[i];
    PTD_Init();
}

void PTD_Init() {
    DateSep = '-';
}

void SetDateTimeClock(LocalClockFn Clock) {
    // An empty Clock is replaced by SystemLocalNow, so now() has a function to call.
    clock() = Clock ? std::move(Clock) : LocalClockFn(SystemLocalNow);
}

int64_t PCtoD(const std::string& CD) {
    const int32_t Day = CtoD(CD);
    // A bad day stays bad instead of being scaled to -86400.
    return Day == BadDayNumber ? BadAbsSeconds : static_cast<int64_t>(Day) * 86400;
}

int64_t PCtoT(const std::string& CT) {
    int32_t H, M, S = 0;
    // Exactly eight characters are read as "HH:MM:SS" at positions 1, 4 and 7. Any other length
    // takes hours from the first two characters and minutes from the last two, so "09:30" and
    // "0930" both give 34200, while "9:30" reads "9:" as 0 hours.
    if (CT.size() == 8) {
        H = AtoI(SubStr(CT, 1, 2));
        M = AtoI(SubStr(CT, 4, 2));
        S = AtoI(SubStr(CT, 7, 2));
    } else {
        H = AtoI(LeftStr(CT, 2));
        M = AtoI(RightStr(CT, 2));
    }
    // Two characters cannot pass 99, so only a sign can make a part unreadable.
    if (H < 0 || M < 0 || S < 0) return BadSeconds;
    return (static_cast<int64_t>(H) * 60 + M) * 60 + S;
}

std::string PDtoC(int64_t D) {
    // Integer division drops the time of day before DtoC formats the day number.
    return DtoC(static_cast<int32_t>(D / 86400));
}

std::string PTtoC(int64_t T) {
    // Seconds are dropped, not rounded: 3725 gives "01:02".
    if (T < 0 || T / 3600 > 255) return BadTimeText;
    return TtoC(static_cast<int>(T / 3600), static_cast<int>((T % 3600) / 60));
}

std::string CDateX() {
    const LocalDateTime Now = now();
    return DtoC2(Now.Year, Now.Month, Now.Day);
}

std::string CTimeX() {
    const LocalDateTime Now = now();
    return TimeBit(Now.Hour) + ":" + TimeBit(Now.Minute) + ":" + TimeBit(Now.Second);
}

std::string CTime() {
    const std::string T = CTimeX();
    // Cuts the ":SS" off the end of CTimeX's text.
    return LeftStr(T, static_cast<int>(T.size()) - 3);
}

int32_t AbsDate(uint16_t Y, uint16_t M, uint16_t D) {
    if (!validMonth(M)) return BadDayNumber;
    // Years since 1800 times 365, plus leapDays, plus the day in the year. The day is not checked
    // against the month, so a day past the month's end runs on. For 2000-03-01: 73000 + 47 + (59 +
    // 1 + 1) = 73108.
    return (static_cast<int32_t>(Y) - 1800) * 365 + leapDays(Y) + DayOfYear2(Y, M, D);
}

void UnAbsDate(int32_t A, uint16_t& Y, uint8_t& M, uint8_t& D) {
    int32_t Year, R;
    // A first guess from 365-day years overshoots by the leap days. For 73108: Year 2000 and R
    // 108; leapDays(2000) = 47 stays below R, so R becomes 61, and the month loop takes 31 for
    // January and 29 for February, leaving 2000-03-01.
    if (A > 365) {
        Year = A / 365 + 1800;
        R = A - (Year - 1800) * 365;
        // One step back suffices for every year up to about 3300; the loop keeps later
        // years right as well.
        while (leapDays(Year) >= R) {
            // For 73047: Year 2000 with R 47 meets leapDays(2000) = 47, so Year becomes 1999 with
            // R 412. Then 412 - 47 = 365, which ends as December 31.
            --Year;
            R += 365;
        }
        R -= leapDays(Year);
    } else {
        // Day numbers up to 365 are read as year 1800 with no leap-day correction.
        Year = 1800;
        R = A;
    }
    int Month = 1;
    // Month never passes 12: whatever remains after November is December's day.
    while (Month < 12 && R > DaysInMonth(Year, Month)) {
        R -= DaysInMonth(Year, Month);
        ++Month;
    }
    Y = static_cast<uint16_t>(Year);
    M = static_cast<uint8_t>(Month);
    // Only day numbers below 1 (before the scale starts) leave R outside 0..31.
    D = static_cast<uint8_t>(R < 0 ? 0 : R);
}

bool LeapYear(int Yr) {
    return (Yr % 4 == 0 && Yr % 100 != 0) || Yr % 400 == 0;
}

int DayOfWeek(int32_t A) {
    // 1 is Sunday: day 73048 (AbsDate of 2000-01-01) gives 73051 % 7 + 1 = 7, a Saturday.
    return (A + 3) % 7 + 1;
}

int DayOfYear2(int Yr, int Mo, int Dy) {
    if (!validMonth(Mo)) return 0;
    // DTM holds the days before each month of a common year, and a leap year adds one from March
    // on. An invalid month gives 0 and never reads past the tables.
    return DTM[Mo] + Dy + (Mo > 2 && LeapYear(Yr) ? 1 : 0);
}

int DaysInMonth(int Yr, int Mo) {
    if (!validMonth(Mo)) return 0;
    return DIM[Mo] + (Mo == 2 && LeapYear(Yr) ? 1 : 0);
}

int32_t CtoD(const std::string& CD) {
    // The year is whatever stands before the first DateSep, in any number of digits. Month and day
    // are then read at fixed positions 1 and 4 of the rest, so "2019-05-01" gives month 5 and day
    // 1.
    const std::size_t Sep = CD.find(DateSep);
    if (Sep == std::string::npos) return BadDayNumber;
    int32_t Year = AtoI(CD.substr(0, Sep));
    if (Year < 0 || Year > 65535) return BadDayNumber;
    if (Year >= 100 && Year < 1800) return 1;
    if (Year >= 70 && Year <= 99) Year += 1900;
    // An empty or unreadable year reads as 0 through AtoI and so becomes 2000.
    if (Year < 70) Year += 2000;
    const std::string Rest = CD.substr(Sep + 1);
    const int32_t Month = AtoI(SubStr(Rest, 1, 2));
    const int32_t Day = AtoI(SubStr(Rest, 4, 2));
    // An unreadable month reads as 0 and fails. An unreadable day also reads as 0 but passes, as
    // day 0.
    if (!validMonth(Month) || Day < 0) return BadDayNumber;
    return AbsDate(static_cast<uint16_t>(Year), static_cast<uint16_t>(Month),
                   static_cast<uint16_t>(Day));
}

std::string DtoC(int32_t AD) {
    uint16_t Y;
    uint8_t M, D;
    UnAbsDate(AD, Y, M, D);
    return DtoC2(Y, M, D);
}

std::string TtoC(int H, int M) {
    // CN2S pads each part with blanks to two characters and FillZeroes turns those blanks into
    // zeros: 7 and 5 give "07:05".
    std::string Out = CN2S(H, 2) + ":" + CN2S(M, 2);
    FillZeroes(Out);
    return Out;
}

std::string TimeBit(int W) {
    std::string Out = CN2S(W, 2);
    FillZeroes(Out);
    return Out;
}

void FillZeroes(std::string& S) {
    for (char& Ch : S)
        if (Ch == ' ') Ch = '0';
}

std::string CDate() {
    // Drops the first two characters: "2019-05-01" becomes "19-05-01".
    return SubStr(CDateX(), 3, 255);
}

std::string LiteralDate(int32_t AD) {
    uint16_t Y;
    uint8_t M, D;
    UnAbsDate(AD, Y, M, D);
    return MonthName(M) + " " + N2S(D) + ", " + N2S(Y);
}

int DaysInYear(int Yr) {
    return LeapYear(Yr) ? 366 : 365;
}

int DaysElapsed(int32_t AD) {
    return DayOfYear(AD) - 1;
}

int DaysElapsed2(int Yr, int Mo, int Dy) {
    return DayOfYear2(Yr, Mo, Dy) - 1;
}

int DaysLeft(int32_t AD) {
    uint16_t Y;
    uint8_t M, D;
    UnAbsDate(AD, Y, M, D);
    return DaysLeft2(Y, M, D);
}

int DaysLeft2(int Yr, int Mo, int Dy) {
    // The days that follow the date in its year: December 31 gives 0.
    return DaysInYear(Yr) - DayOfYear2(Yr, Mo, Dy);
}

int DayOfYear(int32_t AD) {
    uint16_t Y;
    uint8_t M, D;
    UnAbsDate(AD, Y, M, D);
    return DayOfYear2(Y, M, D);
}

int DaysToMonth(int Y, int M) {
    // Day 0 of month M counts the days before it: March of 2000 gives 59 + 0 + 1 = 60.
    return DayOfYear2(Y, M, 0);
}

void UnpackSeconds(int64_t TS, int64_t& D, int& H, int& M, int& S) {
    // Division and remainder truncate toward zero, so a negative TS gives a negative day and
    // negative parts.
    D = TS / 86400;
    const int64_t Rest = TS % 86400;
    H = static_cast<int>(Rest / 3600);
    M = static_cast<int>((Rest % 3600) / 60);
    S = static_cast<int>(Rest % 60);
}

int64_t PackSeconds(int64_t D, int H, int M, int S) {
    // The inverse of UnpackSeconds: day 1 at 02:03:04 gives 93784.
    return ((D * 24 + H) * 60 + M) * 60 + S;
}

bool ValidDate(const std::string& CD) {
    // The two-digit year is taken as 19YY, which only matters for February's leap day: "00-02-29"
    // fails, since 1900 is not a leap year.
    const int Year = 1900 + AtoI(SubStr(CD, 1, 2));
    const int Month = AtoI(SubStr(CD, 4, 2));
    const int Day = AtoI(SubStr(CD, 7, 2));
    return validMonth(Month) && Day >= 1 && Day <= DaysInMonth(Year, Month);
}

bool ValidTime(const std::string& CT) {
    // Any blank fails, so " 9:30" is refused; hours run 0..23 and minutes 0..59.
    if (CT.find(' ') != std::string::npos) return false;
    const int H = AtoI(SubStr(CT, 1, 2));
    const int M = AtoI(SubStr(CT, 4, 2));
    return H >= 0 && H < 24 && M >= 0 && M < 60;
}

void CtoT(const std::string& CT, int& H, int& M) {
    H = AtoI(LeftStr(CT, 2));
    M = AtoI(RightStr(CT, 2));
}

std::string DtoC8(int32_t AD) {
    uint16_t Y;
    uint8_t M, D;
    UnAbsDate(AD, Y, M, D);
    // No separator: the fields stand side by side, each padded to its width and zero-filled.
    std::string Out = CN2S(Y, 4) + CN2S(M, 2) + CN2S(D, 2);
    FillZeroes(Out);
    return Out;
}

std::string DtoC2(int Y, int M, int D) {
    // Year 999 is padded to " 999", which FillZeroes turns into "0999".
    std::string Out = CN2S(Y, 4) + DateSep + CN2S(M, 2) + DateSep + CN2S(D, 2);
    FillZeroes(Out);
    return Out;
}

std::string MonthName(int M) {
    // A month outside 1..12 gives empty text instead of reading past NOM.
    return validMonth(M) ? NOM[M] : std::string();
}

std::string ShortMonthName(int M) {
    return LeftStr(MonthName(M), 3);
}

std::string WeekDayName(int D) {
    return D >= 1 && D <= 7 ? WKD[D] : std::string();
}

std::string ShortWeekDayName(int D) {
    return LeftStr(WeekDayName(D), 3);
}

int64_t PAbsDate(uint16_t Y, uint16_t M, uint16_t D) {
    const int32_t Day = AbsDate(Y, M, D);
    return Day == BadDayNumber ? BadAbsSeconds : static_cast<int64_t>(Day) * 86400;
}

void PEncodeDate(uint16_t Y, uint16_t M, uint16_t D, int64_t& A) {
    A = PAbsDate(Y, M, D);
}

void PDecodeDate(int64_t A, uint16_t& Y, uint8_t& M, uint8_t& D) {
    // Integer division drops the time of day before the day number is split.
    UnAbsDate(static_cast<int32_t>(A / 86400), Y, M, D);
}

void PD2DL(int64_t D, pDateL& DL) {
    PDecodeDate(D, DL.YY, DL.MM, DL.DD);
}

int PDayOfYear(int64_t D) {
    return DayOfYear(static_cast<int32_t>(D / 86400));
}

int PDayOfYear2(int Yr, int Mo, int Dy) {
    return DayOfYear2(Yr, Mo, Dy);
}

int PDayOfWeek(int64_t D) {
    return DayOfWeek(static_cast<int32_t>(D / 86400));
}

int PCtoMMM(const std::string& C) {
    int H, M;
    CtoT(C, H, M);
    // Minutes since midnight: "01:30" gives 90.
    return H * 60 + M;
}

std::string PMMMtoC(int M) {
    // The inverse of PCtoMMM: 90 gives "01:30".
    return TtoC(M / 60, M % 60);
}

void PCtoMD(const std::string& CD, uint8_t& M, uint8_t& D) {
    // 2000 is a leap year, so "02-29" reads as February 29. A day past the month's end runs on, so
    // "02-30" gives March 1.
    const int32_t Day = CtoD("2000-" + CD);
    if (Day == BadDayNumber) {
        M = 0;
        D = 0;
        return;
    }
    uint16_t Y;
    // The year is discarded.
    UnAbsDate(Day, Y, M, D);
}
