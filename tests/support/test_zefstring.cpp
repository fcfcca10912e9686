/*
 * Checks the string helpers against fixed expectations. The tests cover trimming, padding and
 * 1-based cutting, and SToken splitting over both std::string and std::string_view. They also
 * cover reading and writing whole and real numbers, plus small text forms such as hex and scaled
 * file sizes. Each test calls the functions directly on literals; only the locale test touches
 * process state, and it puts LC_NUMERIC back.
 */
#include "support/zefstring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct TextCase {
    std::string Input;
    std::string Expected;
};

// Only the space character is removed, so a tab or newline at either end stays; blanks around a
// newline trim to the newline alone. A second argument names another character to remove.
TEST(Trimming, RemovesBlanksOnlyAndOnlyAtTheEnds) {
    const std::vector<TextCase> Cases = {
        {"   ", ""},           {"", ""},       {"  a b  ", "a b"}, {"\tword", "\tword"},
        {"word\t ", "word\t"}, {" \n ", "\n"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(Trim(C.Input), C.Expected) << "[" << C.Input << "]";
        EXPECT_EQ(AllTrim(C.Input), C.Expected) << "[" << C.Input << "]";
    }
    EXPECT_EQ(LTrim("  ab  "), "ab  ");
    EXPECT_EQ(RTrim("  ab  "), "  ab");
    EXPECT_EQ(Trim("xxaxbxx", 'x'), "axb");
    EXPECT_EQ(LTrim("00120", '0'), "120");
    EXPECT_EQ(RTrim("1.500", '0'), "1.5");
}

// RJust drops trailing blanks and aligns the text right in the width. When the text is too long,
// RJust keeps the rightmost characters (abcdef in 3 is def). RSet keeps trailing blanks as part of
// the text.
TEST(Padding, RSetAndRJustAlignRightAndCutFromTheLeft) {
    EXPECT_EQ(RJust("ab  ", 4), "  ab");
    EXPECT_EQ(RJust("abcdef", 3), "def");
    EXPECT_EQ(RJust("", 2), "  ");
    EXPECT_EQ(RJust("7", 2), " 7");
    EXPECT_EQ(RSet("ab  ", 4), "ab  "); // RSet keeps trailing blanks
    EXPECT_EQ(RSet("abc", 3), "abc");
    EXPECT_EQ(RSet("abc", 0), "");
    EXPECT_EQ(Space(0), "");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(-2), "");
}

// Positions are 1-based and 0 is read as 1. A start past the end, a count of 0 or a negative count
// give an empty text, and a count running past the end stops there.
TEST(Cutting, SubStrLeftRightStopAtTheEnds) {
    EXPECT_EQ(SubStr("abc", 2, 5), "bc");
    EXPECT_EQ(SubStr("abc", 4, 1), "");
    EXPECT_EQ(SubStr("abc", 3, 1), "c");
    EXPECT_EQ(SubStr("abc", 1, 0), "");
    EXPECT_EQ(SubStr("", 1, 2), "");
    EXPECT_EQ(SubStr("abc", 0, 2), "ab"); // no position 0: counts as the first
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(MidStr("abcdef", 5, 9), "ef");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(LeftStr("", 2), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(RightStr("abc", 7), "abc");
    EXPECT_EQ(Right("abc", -1), "");
}

// Lengths past 255 matter here because Replicate, below, caps its result at 255; these functions
// show no such cap.
TEST(Cutting, PositionsPast255Work) {
    const std::string Long = std::string(300, 'a') + "xyz";
    EXPECT_EQ(SubStr(Long, 301, 3), "xyz");
    EXPECT_EQ(Right(Long, 3), "xyz");
    EXPECT_EQ(Upper(Long).substr(300), "XYZ");
    EXPECT_EQ(Count_Trailing('a', Long + std::string(280, 'a')), 280);
    EXPECT_EQ(Count_Leading('a', Long), 300);
}

// Bytes above 127 are left as they are, so multibyte text passes through unchanged.
TEST(UpperCase, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(Upper("abz AZ 09-_{}`"), "ABZ AZ 09-_{}`");
    EXPECT_EQ(Upper("caf\xc3\xa9 \xe4"), "CAF\xc3\xa9 \xe4"); // UTF-8 é and a Latin-1 byte
}

// SToken returns the trimmed text before the first delimiter and leaves S holding everything after
// it, blanks included. With no delimiter it takes the whole rest and empties S; on an empty S it
// returns an empty token.
TEST(SToken, SplitsAtTheFirstDelimiterAndKeepsTheRestUntrimmed) {
    std::string S = "a , b,c";
    EXPECT_EQ(SToken(',', S), "a");
    EXPECT_EQ(S, " b,c");
    EXPECT_EQ(SToken(',', S), "b");
    EXPECT_EQ(S, "c");
    EXPECT_EQ(SToken(',', S), "c");
    EXPECT_EQ(S, "");
    EXPECT_EQ(SToken(',', S), "");
    EXPECT_EQ(S, "");
}

TEST(SToken, DelimiterFirstGivesEmptyTokenAndRemovesOnlyTheDelimiter) {
    std::string S = ",  x,y";
    EXPECT_EQ(SToken(',', S), "");
    EXPECT_EQ(S, "  x,y");
}

TEST(SToken, DelimiterPast255IsFound) {
    std::string S = std::string(400, 'k') + "=rest";
    EXPECT_EQ(SToken('=', S), std::string(400, 'k'));
    EXPECT_EQ(S, "rest");
}

// Four calls per text run past the last part, so the view overload must also match the string one
// on an exhausted text.
TEST(SToken, OverAViewGivesTheSamePartsAndRest) {
    for (const std::string text :
         {"a , b,c", ",  x,y", "  ", "", "one", " lone part ", ",,", "x, "}) {
        std::string S = text;
        std::string_view V = text;
        SCOPED_TRACE(text);
        for (int i = 0; i < 4; ++i) {
            const std::string token = SToken(',', S);
            EXPECT_EQ(SToken(',', V), token);
            EXPECT_EQ(V, S);
        }
    }
}

TEST(NumberTexts, WholeNumbers) {
    EXPECT_EQ(N2S(0), "0");
    EXPECT_EQ(N2S(-42), "-42");
    EXPECT_EQ(N2S(9223372036854775807LL), "9223372036854775807");
    // CN2S pads on the left up to a minimum width and never cuts a longer number.
    EXPECT_EQ(CN2S(7, 2), " 7");
    EXPECT_EQ(CN2S(-7, 4), "  -7");
    EXPECT_EQ(CN2S(12345, 2), "12345"); // never cut
    EXPECT_EQ(CN2S(5, 0), "5");
}

struct CR2SCase {
    double R;
    int W;
    int D;
    std::string Expected;
};

// Rounding follows the decimal text, not the stored double: 1.005 is held just below 1.005 yet
// gives 1.01. The width is a minimum, filled with blanks on the left.
TEST(CR2S, RoundsAFinalFiveAwayFromZeroOnTheDecimalDigits) {
    const std::vector<CR2SCase> Cases = {
        {2.5, 10, 0, "         3"},
        {12.25, 0, 1, "12.3"},
        {1.005, 0, 2, "1.01"}, // the double lies just below 1.005
        {2.675, 0, 2, "2.68"},
        {1.115, 0, 2, "1.12"},
        {0.125, 0, 2, "0.13"},
        {-2.5, 0, 0, "-3"},
        {-1.005, 0, 2, "-1.01"},
        {3.5, 0, 0, "4"},
        {0.5, 0, 0, "1"},
        {0.05, 0, 1, "0.1"},
        {0.0049, 0, 2, "0.00"},
        {9.995, 0, 2, "10.00"},
        {99.96, 0, 1, "100.0"},
        {999.5, 0, 0, "1000"},
        {1.0, 0, 3, "1.000"},
        {0.0, 0, 2, "0.00"},
        {123.456, 8, 1, "   123.5"},
        {-12.34, 8, 1, "   -12.3"},
        {1.5, 3, 1, "1.5"},
        {12.3, 2, 1, "12.3"}, // width is a minimum
        {1e20, 0, 1, "100000000000000000000.0"},
        {0.1 + 0.2, 0, 2, "0.30"},
        {1.0 / 3.0, 0, 5, "0.33333"},
        {2.0 / 3.0, 0, 5, "0.66667"},
        {1e-20, 0, 2, "0.00"},
        {0.000999, 0, 3, "0.001"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CR2S(C.R, C.W, C.D), C.Expected)
            << C.R << " width " << C.W << " decimals " << C.D;
}

// n / 10^k, written with D < k decimals, must round like the decimal text n * 10^-k does.
TEST(CR2S, AgreesWithExactDecimalRoundingForShortDecimals) {
    // Take K = 2, D = 1, N = 125. R is 1.25, Drop is 10, and Q = (125 + 5) / 10 = 13, whose digits
    // split into 1.3. For N = -3, Q = (3 + 5) / 10 = 0, which is padded to 00 and written 0.0 with
    // no minus sign.
    for (int K = 1; K <= 4; ++K) {
        const int64_t Scale = static_cast<int64_t>(std::pow(10, K));
        for (int D = 0; D < K; ++D) {
            const int64_t Drop = static_cast<int64_t>(std::pow(10, K - D));
            for (int64_t N = -30000; N <= 30000; N += 7) {
                const double R = static_cast<double>(N) / static_cast<double>(Scale);
                const int64_t Magnitude = N < 0 ? -N : N;
                const int64_t Q = (Magnitude + Drop / 2) / Drop; // half away from zero
                std::string Digits = std::to_string(Q);
                // Leading zeros keep at least one digit before the point: Q = 5 with D = 2 becomes
                // 005, written 0.05.
                if (static_cast<int>(Digits.size()) <= D)
                    Digits.insert(0, static_cast<std::size_t>(D + 1) - Digits.size(), '0');
                std::string Expected =
                    Digits.substr(0, Digits.size() - static_cast<std::size_t>(D));
                if (D > 0)
                    Expected += "." + Digits.substr(Digits.size() - static_cast<std::size_t>(D));
                if (N < 0 && Q != 0) Expected.insert(0, 1, '-');
                ASSERT_EQ(CR2S(R, 0, D), Expected) << N << "e-" << K << " with " << D;
            }
        }
    }
}

// A negative value that rounds to zero, and -0.0 itself, lose the minus sign.
TEST(CR2S, ResultThatRoundsToZeroCarriesNoSign) {
    EXPECT_EQ(CR2S(-0.001, 0, 2), "0.00");
    EXPECT_EQ(CR2S(-0.4, 0, 0), "0");
    EXPECT_EQ(CR2S(-0.0, 0, 1), "0.0");
}

// Non-finite values give a fixed text, right-aligned in the width like numbers, and positive
// infinity carries a plus sign.
TEST(CR2S, NonFiniteValuesGiveAText) {
    EXPECT_EQ(CR2S(std::nan(""), 0, 2), "Nan");
    EXPECT_EQ(CR2S(INFINITY, 5, 2), " +Inf");
    EXPECT_EQ(CR2S(-INFINITY, 0, 2), "-Inf");
}

TEST(CR2S, IgnoresTheProcessLocale) {
    // The window library switches the C library to the user's locale at start.
    const char* Previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // setlocale call. If neither locale exists, the locale is unchanged and the test skips.
    const std::string Saved = Previous ? Previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(CR2S(12.25, 0, 1), "12.3");
    EXPECT_DOUBLE_EQ(AtoR("2.5"), 2.5);
    std::setlocale(LC_NUMERIC, Saved.c_str());
}

struct IntCase {
    std::string Input;
    int32_t Expected;
};

// Only spaces around the number are trimmed. A tab, a point, a hex prefix, a lone sign or a value
// outside the 32-bit range all give 0, so 0 cannot tell a bad text from a real zero.
TEST(AtoL, ReadsTrimmedSignedDecimalsAndZeroOtherwise) {
    const std::vector<IntCase> Cases = {
        {" 42 ", 42},
        {"4x", 0},
        {"", 0},
        {"   ", 0},
        {"-17", -17},
        {"+17", 17},
        {"- 1", 0},
        {"1 2", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0},
        {"\t5", 0},
        {"5\t", 0},
        {"1.0", 0},
        {"0x10", 0},
        {"+", 0},
        {"-", 0},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(AtoL(C.Input), C.Expected) << "[" << C.Input << "]";
        EXPECT_EQ(AtoI(C.Input), C.Expected) << "[" << C.Input << "]";
    }
}

struct RealCase {
    std::string Input;
    double Expected;
};

// Only a decimal point and an optional exponent are read. A comma, inf, nan, hex floats, a
// dangling exponent, overflow such as 1e999 and trailing text all give 0.
TEST(AtoR, ReadsTrimmedRealNumbersWithPointAndExponent) {
    const std::vector<RealCase> Cases = {
        {"2.5", 2.5},  {" -2.5 ", -2.5}, {"+3", 3},    {"2,5", 0}, {"1e3", 1000}, {"1.5E-2", 0.015},
        {"2e+2", 200}, {".5", 0.5},      {"5.", 5},    {"", 0},    {"1.2.3", 0},  {"12 mm", 0},
        {"inf", 0},    {"nan", 0},       {"0x1p3", 0}, {"1e", 0},  {"e5", 0},     {".", 0},
        {"-", 0},      {"1e999", 0},     {"3.7\t", 0}, {"nil", 0},
    };
    for (const auto& C : Cases)
        EXPECT_DOUBLE_EQ(AtoR(C.Input), C.Expected) << "[" << C.Input << "]";
}

struct ByteCase {
    std::string Input;
    bool IsByte;
    uint8_t Expected;
};

// TryAtoB returns false only when the text is a number above 255, however large. Any other
// unreadable text, a sign included, returns true with 0. Out is set to 0 in both cases, as its
// starting 99 shows.
TEST(AtoB, TellsNumbersOver255ApartFromZero) {
    const std::vector<ByteCase> Cases = {
        {"0", true, 0},
        {" 255 ", true, 255},
        {"17", true, 17},
        {"-1", true, 0},
        {"", true, 0},
        {"x", true, 0},
        {"+5", true, 0},
        {"0007", true, 7},
        {"256", false, 0},
        {"300", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const auto& C : Cases) {
        uint8_t Out = 99;
        EXPECT_EQ(TryAtoB(C.Input, Out), C.IsByte) << "[" << C.Input << "]";
        EXPECT_EQ(Out, C.Expected) << "[" << C.Input << "]";
        EXPECT_EQ(AtoB(C.Input), C.Expected) << "[" << C.Input << "]";
    }
}

// Whole copies are added while the length stays within 255, so 63 copies of four characters make
// 252. A single copy longer than 255 gives an empty text.
TEST(Replicate, StopsBeforeTheResultPasses255) {
    EXPECT_EQ(Replicate("ab", 3), "ababab");
    EXPECT_EQ(Replicate("ab", 0), "");
    EXPECT_EQ(Replicate("", 5), "");
    EXPECT_EQ(Replicate("a", 1000).size(), 255u);
    EXPECT_EQ(Replicate("abcd", 1000).size(), 252u); // a 64th copy would make 256
    EXPECT_EQ(Replicate(std::string(300, 'x'), 2), "");
}

TEST(Counting, LeadingAndTrailing) {
    EXPECT_EQ(Count_Leading(' ', "  ab "), 2);
    EXPECT_EQ(Count_Trailing(' ', "  ab "), 1);
    EXPECT_EQ(Count_Leading('x', "xxx"), 3);
    EXPECT_EQ(Count_Trailing('x', "xxx"), 3);
    EXPECT_EQ(Count_Leading('x', ""), 0);
    EXPECT_EQ(Count_Trailing('x', "ab"), 0);
}

// IsNum accepts the sign and point characters besides digits, and IsAlphaNum accepts '-' as well
// as letters.
TEST(CharacterClasses, LettersDigitsAndNumberCharacters) {
    EXPECT_TRUE(IsAlpha('q'));
    EXPECT_TRUE(IsAlpha('Q'));
    EXPECT_FALSE(IsAlpha('1'));
    EXPECT_FALSE(IsAlpha('\xe9'));
    EXPECT_FALSE(IsAlpha('['));
    for (char C : std::string("0123456789.-+"))
        EXPECT_TRUE(IsNum(C)) << C;
    EXPECT_FALSE(IsNum('e'));
    EXPECT_FALSE(IsNum('\0'));
    EXPECT_TRUE(IsDigit('0'));
    EXPECT_FALSE(IsDigit('.'));
    EXPECT_TRUE(IsAlphaNum('-'));
    EXPECT_TRUE(IsAlphaNum('z'));
    EXPECT_FALSE(IsAlphaNum(' '));
}

TEST(SmallConversions, BooleansConcatenationExponentText) {
    EXPECT_EQ(BtoA(true), "TRUE");
    EXPECT_EQ(BtoA(false), "FALSE");
    EXPECT_EQ(BtoA(true, "yes", "no"), "yes");
    EXPECT_EQ(BtoA(false, "yes", "no"), "no");
    std::string S = "ab";
    StrCat(S, "cd");
    EXPECT_EQ(S, "abcd");
    EXPECT_EQ(R2S(15.0), "1.50000000000000E+001");
    EXPECT_EQ(R2S(-0.00025), "-2.50000000000000E-004");
    EXPECT_EQ(R2S(0.0), "0.00000000000000E+000");
    EXPECT_EQ(R2S(1e300), "1.00000000000000E+300");
}

// Whole bytes are written in upper-case hex, with leading zero bytes dropped but at least one byte
// kept, so 0 is 00 and 256 is 0100.
TEST(DecToHex, LeavesOutLeadingZeroBytes) {
    const std::vector<std::pair<uint32_t, std::string>> Cases = {
        {0, "00"},
        {1, "01"},
        {255, "FF"},
        {256, "0100"},
        {65535, "FFFF"},
        {65536, "010000"},
        {0xDEADBEEF, "DEADBEEF"},
        {0x01000000, "01000000"},
    };
    for (const auto& [W, Expected] : Cases)
        EXPECT_EQ(DecToHex(W), Expected) << W;
}

// Below 1000 the size is in bytes. Under ten units it gets one decimal, from ten on none, and a
// half goes to the even digit: 1250 is 12.5 tenths of K, rounded to 12, so 1.2K, while 1350 gives
// 1.4K. The unit is chosen before rounding, so 9999 is 10.0K and 999999 stays 1000K.
TEST(ScaleFileSize, ScalesAndRoundsHalvesToEven) {
    const std::vector<std::pair<int64_t, std::string>> Cases = {
        {0, "0b"},
        {999, "999b"},
        {1000, "1.0K"},
        {1250, "1.2K"}, // 12.5 -> 12
        {1350, "1.4K"}, // 13.5 -> 14
        {9999, "10.0K"},
        {10000, "10K"},
        {12500, "12K"},
        {13500, "14K"},
        {999999, "1000K"},
        {1000000, "1.0M"},
        {1550000, "1.6M"},
        {9999999, "10.0M"},
        {10000000, "10M"},
        {999999999, "1000M"},
        {1000000000, "1.0G"},
        {1250000000, "1.2G"},
        {9999999999LL, "10.0G"},
        {10000000000LL, "10G"},
        {2500000000000LL, "2500G"},
    };
    for (const auto& [Sz, Expected] : Cases)
        EXPECT_EQ(ScaleFileSize(Sz), Expected) << Sz;
}

} // namespace
