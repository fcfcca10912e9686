/*
 * Checks day numbers counted from 1800-01-01 against year, month and day, their seconds form (day
 * number times 86400), and the texts read and written for dates and times. Most tests call the
 * functions directly. One test changes the global DateSep and restores it with TD_Init. The
 * WallClock fixture swaps the clock behind the current-date texts through SetDateTimeClock and
 * sets it back to nullptr afterwards.
 */
#include "support/zefdatetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DateCase {
    int Y, M, D;
    int32_t DayNumber;
};

// Day numbers worked out by hand from 1800-01-01.
const std::vector<DateCase> KnownDays = {
    {1801, 1, 2, 366},    {1901, 1, 1, 36889},   {1999, 12, 31, 73047}, {2000, 1, 1, 73048},
    {2000, 2, 29, 73107}, {2000, 3, 1, 73108},   {2019, 1, 1, 79988},   {2019, 6, 2, 80140},
    {2020, 6, 2, 80506},  {2100, 2, 28, 109631}, {2100, 3, 1, 109632},  {2100, 12, 31, 109937},
    {2101, 1, 1, 109938},
};

// Each row is checked in both directions and through the text forms, so a fault in one direction
// cannot hide behind the other.
TEST(DayNumbers, AbsDateAndUnAbsDateAgreeOnKnownDays) {
    for (const auto& C : KnownDays) {
        SCOPED_TRACE(DtoC2(C.Y, C.M, C.D));
        EXPECT_EQ(AbsDate(C.Y, C.M, C.D), C.DayNumber);
        uint16_t Y;
        uint8_t M, D;
        UnAbsDate(C.DayNumber, Y, M, D);
        EXPECT_EQ(Y, C.Y);
        EXPECT_EQ(M, C.M);
        EXPECT_EQ(D, C.D);
        EXPECT_EQ(DtoC(C.DayNumber), DtoC2(C.Y, C.M, C.D));
        EXPECT_EQ(CtoD(DtoC2(C.Y, C.M, C.D)), C.DayNumber);
    }
}

// Walks every day of three centuries, 2000 (a leap year) and 2100 (not one) included, so a skipped
// or doubled number shows at the first day where AbsDate and Expected part. ASSERT stops there
// instead of reporting every later day.
TEST(DayNumbers, EveryDayFrom1901To2200RoundTripsAndIsOneAfterTheLast) {
    int32_t Expected = AbsDate(1901, 1, 1);
    for (int Y = 1901; Y <= 2200; ++Y)
        for (int M = 1; M <= 12; ++M)
            for (int D = 1; D <= DaysInMonth(Y, M); ++D) {
                ASSERT_EQ(AbsDate(Y, M, D), Expected) << Y << "-" << M << "-" << D;
                uint16_t YY;
                uint8_t MM, DD;
                UnAbsDate(Expected, YY, MM, DD);
                // Packing as YYYYMMDD compares all three parts at once, e.g. 2000-02-29 becomes
                // 20000229.
                ASSERT_EQ(YY * 10000 + MM * 100 + DD, Y * 10000 + M * 100 + D) << Expected;
                ++Expected;
            }
}

// Day 365 is both 1800-12-31 and 1801-01-01, so from 1801 on the numbers run one below a plain
// count (1801-01-02 is 366). DtoC resolves 365 to the 1800 date.
TEST(DayNumbers, The1800QuirkGivesTwoDatesTheSameNumber) {
    EXPECT_EQ(AbsDate(1800, 12, 31), 365);
    EXPECT_EQ(AbsDate(1801, 1, 1), 365);
    EXPECT_EQ(DtoC(365), "1800-12-31");
    EXPECT_EQ(DtoC(1), "1800-01-01");
}

TEST(DayNumbers, UnAbsDateOfFarYearsStaysRight) {
    for (int Y : {3000, 3500, 9999}) {
        uint16_t YY;
        uint8_t M, D;
        UnAbsDate(AbsDate(Y, 7, 14), YY, M, D);
        EXPECT_EQ(YY, Y);
        EXPECT_EQ(M, 7);
        EXPECT_EQ(D, 14);
    }
}

// DayOfWeek counts Sunday as 1 and Saturday as 7. From 2000-01-01 (73048, a Saturday, 7) to
// 2019-01-01 (79988) is 6940 days, 6940 mod 7 = 3, and three days past Saturday is Tuesday, 3.
TEST(Calendar, LeapYearsMonthLengthsAndWeekDays) {
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_TRUE(LeapYear(2020));
    EXPECT_FALSE(LeapYear(2100));
    EXPECT_FALSE(LeapYear(2019));
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2019, 4), 30);
    EXPECT_EQ(DaysInMonth(2019, 0), 0);
    EXPECT_EQ(DaysInMonth(2019, 13), 0);
    EXPECT_EQ(DayOfWeek(73048), 7); // 2000-01-01, a Saturday
    EXPECT_EQ(DayOfWeek(79988), 3); // 2019-01-01, a Tuesday
    EXPECT_EQ(WeekDayName(DayOfWeek(79988)), "Tuesday");
    // 4000 seconds into day 79988 still falls on that day.
    EXPECT_EQ(PDayOfWeek(int64_t{79988} * 86400 + 4000), 3);
    EXPECT_EQ(DayOfYear2(2020, 3, 1), 61);
    EXPECT_EQ(DayOfYear2(2019, 3, 1), 60);
    EXPECT_EQ(DayOfYear(AbsDate(2019, 12, 31)), 365);
    EXPECT_EQ(PDayOfYear(PAbsDate(2020, 12, 31)), 366);
    EXPECT_EQ(PDayOfYear2(2020, 12, 31), 366);
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(2100), 365);
    EXPECT_EQ(DaysElapsed(AbsDate(2019, 1, 1)), 0);
    EXPECT_EQ(DaysElapsed2(2020, 3, 1), 60);
    EXPECT_EQ(DaysLeft(AbsDate(2019, 12, 31)), 0);
    EXPECT_EQ(DaysLeft2(2020, 1, 1), 365);
    EXPECT_EQ(DaysToMonth(2020, 3), 60);
    EXPECT_EQ(DaysToMonth(2019, 1), 0);
}

struct CtoDCase {
    std::string Text;
    int32_t Expected;
};

// Two-digit years 70-99 become 19xx and 00-69 become 20xx. A year before 1800 gives day 1 without
// reading further. A day past the month's end, or day 0, runs on into the next or back into the
// previous month: 2019-02-30 is 2019-03-02.
TEST(CtoD, ReadsFourAndTwoDigitYearsAndLetsDaysRunOn) {
    const std::vector<CtoDCase> Cases = {
        {"2019-06-02", AbsDate(2019, 6, 2)},
        {"19-06-02", AbsDate(2019, 6, 2)},
        {"19-06-02 and more", AbsDate(2019, 6, 2)},
        {"99-12-31", AbsDate(1999, 12, 31)},
        {"70-01-01", AbsDate(1970, 1, 1)},
        {"69-01-01", AbsDate(2069, 1, 1)},
        {"00-01-01", AbsDate(2000, 1, 1)},
        {"xx-01-01", AbsDate(2000, 1, 1)}, // a year that is no number is 0
        {"1799-05-05", 1},
        {"100-13-99", 1}, // nothing after such a year is read
        {"2019-02-30", AbsDate(2019, 3, 2)},
        {"2019-03-00", AbsDate(2019, 2, 28)},
        {"2019-03-xx", AbsDate(2019, 2, 28)},
        {"2019-06/02", AbsDate(2019, 6, 2)}, // any character between month and day
        {"2019- 6- 2", AbsDate(2019, 6, 2)},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CtoD(C.Text), C.Expected) << C.Text;
}

// Missing separators, a month outside 1 to 12, a negative part or a five-digit year give
// BadDayNumber; the seconds forms give BadAbsSeconds instead.
TEST(CtoD, UnreadableDatesGiveBadDayNumber) {
    for (const std::string Text : {"", "20190602", "2019-00-01", "2019-13-01", "2019-xx-01",
                                   "-1-01-01", "70000-01-01", "2019--1-01", "2019-06--1"})
        EXPECT_EQ(CtoD(Text), BadDayNumber) << Text;
    EXPECT_EQ(PCtoD("2019-13-01"), BadAbsSeconds);
    EXPECT_EQ(AbsDate(2019, 0, 1), BadDayNumber);
    EXPECT_EQ(AbsDate(2019, 13, 1), BadDayNumber);
    EXPECT_EQ(PAbsDate(2019, 13, 1), BadAbsSeconds);
}

// Seconds are the day number times 86400 plus the time of day, so 10:20 adds 37200. PDtoC drops
// the time of day, so 86399 seconds in still names the same day.
TEST(AbsSeconds, DateAndTimeTextsAddUp) {
    EXPECT_EQ(PCtoD("2019-01-01") + PCtoT("10:20"), int64_t{79988} * 86400 + 37200);
    EXPECT_EQ(PCtoD("99-12-31"), int64_t{AbsDate(1999, 12, 31)} * 86400);
    EXPECT_EQ(PCtoD("00-01-01"), int64_t{73048} * 86400);
    EXPECT_EQ(PCtoD("1799-01-01"), 86400);
    EXPECT_EQ(PDtoC(int64_t{79988} * 86400 + 3600), "2019-01-01");
    EXPECT_EQ(PDtoC(int64_t{79988} * 86400 + 86399), "2019-01-01");
    EXPECT_EQ(PDtoC(PCtoD("2100-03-01")), "2100-03-01");
    int64_t A = 0;
    PEncodeDate(2020, 6, 2, A);
    EXPECT_EQ(A, int64_t{80506} * 86400);
    uint16_t Y;
    uint8_t M, D;
    PDecodeDate(A + 5000, Y, M, D);
    EXPECT_EQ(Y * 10000 + M * 100 + D, 20200602);
    pDateL DL;
    PD2DL(A, DL);
    EXPECT_EQ(DL.YY, 2020);
    EXPECT_EQ(DL.MM, 6);
    EXPECT_EQ(DL.DD, 2);
}

struct TimeCase {
    std::string Text;
    int64_t Seconds;
};

// A part that is not a number counts as 0, so a bad seconds part is simply dropped. No range is
// enforced (99:99 passes), and a single digit serves as both hours and minutes.
TEST(PCtoT, ReadsHoursMinutesAndSeconds) {
    const std::vector<TimeCase> Cases = {
        {"10:20:30", 37230},
        {"10:20", 37200},
        {"1020", 37200},
        {"10:0Z", 36000},
        {"10:00Z", 36000}, // six characters: minutes from the last two
        {"23:59:59", 86399},
        {"00:00", 0},
        {"", 0},
        {"ab:cd", 0},
        {"99:99", 99 * 3600 + 99 * 60},
        {"7", 7 * 3600 + 7 * 60},
        {"10:20:3x", 37200},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(PCtoT(C.Text), C.Seconds) << C.Text;
}

TEST(PCtoT, NegativePartsGiveBadSeconds) {
    for (const std::string Text : {"-1:00", "10:-5", "10:20:-1", "-5"})
        EXPECT_EQ(PCtoT(Text), BadSeconds) << Text;
}

// Seconds are dropped, so 7199 is 01:59. Hours up to 255 are written in full; 256 hours or a
// negative value give BadTimeText.
TEST(PTtoC, GivesHoursAndMinutesAndRefusesWhatIsNoTimeOfDay) {
    EXPECT_EQ(PTtoC(7199), "01:59");
    EXPECT_EQ(PTtoC(0), "00:00");
    EXPECT_EQ(PTtoC(86399), "23:59");
    EXPECT_EQ(PTtoC(255 * 3600 + 3599), "255:59");
    EXPECT_EQ(PTtoC(256 * 3600), BadTimeText);
    EXPECT_EQ(PTtoC(-1), BadTimeText);
}

// FillZeroes turns each blank into 0 in place. 3 days, 4 hours, 5 minutes and 6 seconds pack to
// ((3 * 24 + 4) * 60 + 5) * 60 + 6 = 273906.
TEST(TimeTexts, PaddingAndConversions) {
    EXPECT_EQ(TtoC(9, 5), "09:05");
    EXPECT_EQ(TimeBit(0), "00");
    EXPECT_EQ(TimeBit(7), "07");
    std::string S = " 1 2 ";
    FillZeroes(S);
    EXPECT_EQ(S, "01020");
    int H, M;
    CtoT("12:34", H, M);
    EXPECT_EQ(H, 12);
    EXPECT_EQ(M, 34);
    EXPECT_EQ(PCtoMMM("01:30"), 90);
    EXPECT_EQ(PMMMtoC(90), "01:30");
    EXPECT_EQ(PMMMtoC(0), "00:00");
    int64_t D;
    int Hh, Mm, Ss;
    UnpackSeconds(PackSeconds(3, 4, 5, 6), D, Hh, Mm, Ss);
    EXPECT_EQ(PackSeconds(3, 4, 5, 6), ((3 * 24 + 4) * 60 + 5) * 60 + 6);
    EXPECT_EQ(D, 3);
    EXPECT_EQ(Hh, 4);
    EXPECT_EQ(Mm, 5);
    EXPECT_EQ(Ss, 6);
}

TEST(DateTexts, NamesAndOtherForms) {
    EXPECT_EQ(DtoC8(AbsDate(2019, 6, 2)), "20190602");
    EXPECT_EQ(DtoC2(2019, 6, 2), "2019-06-02");
    EXPECT_EQ(LiteralDate(AbsDate(2019, 6, 2)), "June 2, 2019");
    EXPECT_EQ(MonthName(9), "September");
    EXPECT_EQ(ShortMonthName(9), "Sep");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(ShortMonthName(13), "");
    EXPECT_EQ(WeekDayName(1), "Sunday");
    EXPECT_EQ(ShortWeekDayName(4), "Wed");
    EXPECT_EQ(WeekDayName(8), "");
    uint8_t M = 99, D = 99;
    PCtoMD("02-29", M, D);
    EXPECT_EQ(M, 2);
    EXPECT_EQ(D, 29);
    PCtoMD("13-01", M, D);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(D, 0);
}

// Unlike CtoD, ValidDate reads a two-digit year as 19xx, so 00-02-29 fails because 1900 is no leap
// year. ValidTime wants two digits for each part, hours up to 23 and minutes up to 59.
TEST(Validity, DatesAndTimes) {
    EXPECT_TRUE(ValidDate("96-02-29"));
    EXPECT_FALSE(ValidDate("97-02-29"));
    EXPECT_FALSE(ValidDate("97-13-01"));
    EXPECT_FALSE(ValidDate("97-01-00"));
    EXPECT_TRUE(ValidDate("00-02-28")); // the year counts as 1900
    EXPECT_FALSE(ValidDate("00-02-29"));
    EXPECT_TRUE(ValidTime("23:59"));
    EXPECT_FALSE(ValidTime("24:00"));
    EXPECT_FALSE(ValidTime("12:60"));
    EXPECT_FALSE(ValidTime(" 9:30"));
}

// The tables are indexed from 1, and DTM holds the days before each month of a common year (334
// before December). TD_Init must come after the change to DateSep, since later tests expect '-'.
TEST(Tables, FilledAndRefilled) {
    EXPECT_EQ(DIM[2], 28);
    EXPECT_EQ(DTM[12], 334);
    EXPECT_EQ(std::string(NOM[1]), "January");
    EXPECT_EQ(std::string(WKD[7]), "Saturday");
    DateSep = '/';
    EXPECT_EQ(DtoC2(2019, 6, 2), "2019/06/02");
    TD_Init();
    EXPECT_EQ(DateSep, '-');
    EXPECT_EQ(DtoC2(2019, 6, 2), "2019-06-02");
}

// Every reading of the clock answers 2020-06-02 09:05:07.999. TearDown's nullptr brings back the
// system clock; without it every later test would see this fixed time.
class WallClock : public ::testing::Test {
protected:
    void SetUp() override {
        SetDateTimeClock([] {
            LocalDateTime T;
            T.Year = 2020;
            T.Month = 6;
            T.Day = 2;
            T.Hour = 9;
            T.Minute = 5;
            T.Second = 7;
            T.Millisecond = 999;
            return T;
        });
    }
    void TearDown() override { SetDateTimeClock(nullptr); }
};

// The short forms drop the century and the seconds, and 999 milliseconds do not round the seconds
// up.
TEST_F(WallClock, CurrentDateAndTimeTexts) {
    EXPECT_EQ(CDateX(), "2020-06-02");
    EXPECT_EQ(CDate(), "20-06-02");
    EXPECT_EQ(CTimeX(), "09:05:07");
    EXPECT_EQ(CTime(), "09:05");
}

// Resets the clock itself so the result does not depend on which tests ran first. Against a real
// clock, only the length and a lower bound can be checked.
TEST(SystemClock, GivesAPlausibleDate) {
    SetDateTimeClock(nullptr);
    const std::string Today = CDateX();
    ASSERT_EQ(Today.size(), 10u);
    EXPECT_GE(CtoD(Today), AbsDate(2024, 1, 1));
    EXPECT_EQ(CTimeX().size(), 8u);
}

} // namespace
