#pragma once
// One time scale for the whole system: a date is a day number counted from 1800-01-01 (AbsDate),
// a moment is AbsSeconds = day number * 86400 + seconds of the day (64-bit signed). Date texts
// are "YYYY-MM-DD", time texts "HH:MM" (or "HH:MM:SS" where stated).
//
// Texts that cannot be read return the Bad* constants below instead of a number; every valid
// result is 0 or more, so a caller only has to test for them (or for < 0).

#include "support/localclock.h"

#include <cstdint>
#include <string>

// CtoD and AbsDate: no "-", a month not 1..12, a negative day, or a year below 0 or above
// 65535.
inline constexpr int32_t BadDayNumber = -1;
// PCtoD and PAbsDate of such a date.
inline constexpr int64_t BadAbsSeconds = -1;
// PCtoT: an hours, minutes or seconds part that reads as negative.
inline constexpr int64_t BadSeconds = -1;
// PTtoC: negative seconds, or 256 hours and more.
inline const std::string BadTimeText = "";

// Tables of the module, 1-based (index 0 unused), filled from the start; TD_Init and PTD_Init
// fill them again.
extern uint16_t DIM[13];    // days per month, February without its leap day
extern uint16_t DTM[13];    // days before each month in a common year
extern const char* NOM[13]; // "January".."December"
extern const char* WKD[8];  // "Sunday".."Saturday"
extern char DateSep;        // "-"

void TD_Init();
void PTD_Init();

struct pDateL {
    uint16_t YY = 0;
    uint8_t MM = 0;
    uint8_t DD = 0;
};
struct pTimeL {
    uint8_t H = 0;
    uint8_t M = 0;
    uint8_t S = 0;
};
struct pDateTimeL {
    pDateL D;
    pTimeL T;
};

// The clock behind CDateX, CTimeX, CTime and CDate; an empty function puts back the system
// clock.
void SetDateTimeClock(LocalClockFn Clock);

// Routines the rest of the system calls.

int64_t PCtoD(const std::string& CD);
// "HH:MM:SS" (exactly 8 characters) or hours from the first two and minutes from the last two
// characters; parts that are no number count as 0. Seconds since midnight, or BadSeconds.
int64_t PCtoT(const std::string& CT);
std::string PDtoC(int64_t D);
std::string PTtoC(int64_t T);
std::string CDateX();
std::string CTimeX(); // "HH:MM:SS"
std::string CTime();  // "HH:MM"

// Routines they rest on.

int32_t AbsDate(uint16_t Y, uint16_t M, uint16_t D);
void UnAbsDate(int32_t A, uint16_t& Y, uint8_t& M, uint8_t& D);
bool LeapYear(int Yr);
int DayOfWeek(int32_t A); // 1 = Sunday .. 7 = Saturday
int DayOfYear2(int Yr, int Mo, int Dy);
int DaysInMonth(int Yr, int Mo); // 0 for a month not 1..12
// Day number of a date text "YYYY-MM-DD" (two-digit years: 70..99 are 19xx, 0..69 20xx; years
// 100..1799 give day 1). A day 0 is the day before the first; a day past the month's end runs
// on into the next month. BadDayNumber when the text cannot be read (see above).
int32_t CtoD(const std::string& CD);
std::string DtoC(int32_t AD);
std::string TtoC(int H, int M);
std::string TimeBit(int W);
void FillZeroes(std::string& S);

// Other routines of the module, which the system does not call.

std::string CDate();                 // "YY-MM-DD"
std::string LiteralDate(int32_t AD); // "June 2, 2019"
int DaysInYear(int Yr);
int DaysElapsed(int32_t AD);
int DaysElapsed2(int Yr, int Mo, int Dy);
int DaysLeft(int32_t AD);
int DaysLeft2(int Yr, int Mo, int Dy);
int DayOfYear(int32_t AD);
int DaysToMonth(int Y, int M);
void UnpackSeconds(int64_t TS, int64_t& D, int& H, int& M, int& S);
int64_t PackSeconds(int64_t D, int H, int M, int S);
bool ValidDate(const std::string& CD); // "YY-MM-DD", years 1900..1999
bool ValidTime(const std::string& CT); // "HH:MM"
void CtoT(const std::string& CT, int& H, int& M);
std::string DtoC8(int32_t AD); // "YYYYMMDD"
std::string DtoC2(int Y, int M, int D);
std::string MonthName(int M);
std::string ShortMonthName(int M);
std::string WeekDayName(int D);
std::string ShortWeekDayName(int D);
int64_t PAbsDate(uint16_t Y, uint16_t M, uint16_t D);
void PEncodeDate(uint16_t Y, uint16_t M, uint16_t D, int64_t& A);
void PDecodeDate(int64_t A, uint16_t& Y, uint8_t& M, uint8_t& D);
void PD2DL(int64_t D, pDateL& DL);
int PDayOfYear(int64_t D);
int PDayOfYear2(int Yr, int Mo, int Dy);
int PDayOfWeek(int64_t D);
int PCtoMMM(const std::string& C);
std::string PMMMtoC(int M);
// Month and day of "MM-DD" (read as a date of 2000); 0 and 0 when it cannot be read.
void PCtoMD(const std::string& CD, uint8_t& M, uint8_t& D);
