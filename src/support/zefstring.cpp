/*
 * Text helpers in a 1-based, forgiving style. Negative lengths and widths count as 0 through
 * clampLength, and cuts past the end give whatever text is there. The number readers AtoB, AtoI
 * and AtoR give 0 for text they cannot read instead of failing. The number writers produce fixed
 * layouts: CN2S and CR2S right-align in a minimum width, R2S writes 15 significant digits with a
 * three-digit exponent, and ScaleFileSize picks a unit by size. CR2S rounds on the 15-digit
 * decimal text. Only AtoB logs, through Error, and only when the number is over 255.
 */
#include "support/zefstring.h"

#include "support/logger.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

std::size_t clampLength(int N) {
    // A negative length or width thus cuts or pads nothing, rather than wrapping to a huge size_t.
    return N < 0 ? 0 : static_cast<std::size_t>(N);
}

bool allDigits(const std::string& S, std::size_t From) {
    // An empty range is not all digits, so empty text and a lone sign count as unreadable.
    if (From >= S.size()) return false;
    for (std::size_t i = From; i < S.size(); ++i)
        if (S[i] < '0' || S[i] > '9') return false;
    return true;
}

// Result of reading a trimmed text as an unsigned decimal number.
enum class ByteRead { Ok, NotANumber, TooLarge };

ByteRead readByte(const std::string& S, uint8_t& Out) {
    Out = 0;
    const std::string T = Trim(S);
    // Out stays 0 for empty text, a sign, an inner blank or any other non-digit.
    if (!allDigits(T, 0)) return ByteRead::NotANumber;
    unsigned Value = 0;
    // The test after each digit stops at the first prefix over 255, so even a long digit string
    // cannot overflow Value; leading zeros pass, so "007" reads as 7.
    for (char Ch : T) {
        Value = Value * 10 + static_cast<unsigned>(Ch - '0');
        if (Value > 255) return ByteRead::TooLarge;
    }
    Out = static_cast<uint8_t>(Value);
    return ByteRead::Ok;
}

// The decimal digits of a finite, non-negative R with 15 significant digits, and the power of
// ten of the first one: R ~= 0.D1D2D3... * 10^(PointPos).
struct DecimalDigits {
    std::string Digits;
    int PointPos = 0;
};

DecimalDigits decimalDigits(double R) {
    char Buffer[64];
    auto Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, R, std::chars_format::scientific, 14);
    std::string Text(Buffer, Result.ptr);
    // Text is "d.ddddddddddddddde[+-]XX".
    DecimalDigits Out;
    const std::size_t E = Text.find('e');
    for (std::size_t i = 0; i < E; ++i)
        if (Text[i] != '.') Out.Digits += Text[i];
    // The point is left out of Digits, and PointPos is the exponent plus one. For 123.45, the text
    // "1.23450000000000e+02" gives Digits "123450000000000" and PointPos 3.
    Out.PointPos = std::atoi(Text.c_str() + E + 1) + 1;
    return Out;
}

// Right-aligned with blanks in at least W characters; never cut.
std::string padLeft(std::string Text, int W) {
    const std::size_t Width = clampLength(W);
    // A longer text is never cut: CR2S(1234.5, 3, 1) comes out as "1234.5".
    if (Text.size() < Width) Text.insert(0, Width - Text.size(), ' ');
    return Text;
}

} // namespace

std::string Space(int R) {
    return std::string(clampLength(R), ' ');
}

std::string LTrim(const std::string& S, char C) {
    const std::size_t First = S.find_first_not_of(C);
    // A text made only of C trims to empty.
    return First == std::string::npos ? std::string() : S.substr(First);
}
std::string LTrim(const std::string& S) {
    return LTrim(S, ' ');
}

std::string RTrim(const std::string& S, char C) {
    const std::size_t Last = S.find_last_not_of(C);
    return Last == std::string::npos ? std::string() : S.substr(0, Last + 1);
}
std::string RTrim(const std::string& S) {
    return RTrim(S, ' ');
}

std::string Trim(const std::string& S, char C) {
    return RTrim(LTrim(S, C), C);
}
std::string Trim(const std::string& S) {
    return Trim(S, ' ');
}
std::string AllTrim(const std::string& S) {
    return Trim(S);
}
std::string AllTrim(const std::string& S, char C) {
    return Trim(S, C);
}

std::string Upper(const std::string& Lwr) {
    std::string Out = Lwr;
    // Only ASCII letters change; other bytes stay as they are.
    for (char& Ch : Out)
        if (Ch >= 'a' && Ch <= 'z') Ch = static_cast<char>(Ch - 'a' + 'A');
    return Out;
}

std::string RSet(const std::string& S, int L) {
    const std::size_t Width = clampLength(L);
    if (S.size() < Width) return std::string(Width - S.size(), ' ') + S;
    // Unlike padLeft, RSet cuts a longer text and keeps its right end: "12345" in 3 gives "345".
    if (S.size() > Width) return S.substr(S.size() - Width);
    return S;
}

std::string RJust(const std::string& S, int L) {
    // Trailing blanks are dropped first, so they do not push the text to the left.
    return RSet(RTrim(S), L);
}

std::string SubStr(const std::string& S, int Start, int Len) {
    // Start is 1-based, and 0 or less starts at the first character. A start past the end gives
    // empty text instead of letting substr throw.
    const std::size_t From = Start < 1 ? 0 : static_cast<std::size_t>(Start) - 1;
    if (From >= S.size()) return std::string();
    return S.substr(From, clampLength(Len));
}

std::string Left(const std::string& S, int Len) {
    return S.substr(0, clampLength(Len));
}
std::string LeftStr(const std::string& S, int Len) {
    return Left(S, Len);
}

std::string Right(const std::string& S, int Len) {
    const std::size_t N = clampLength(Len);
    // A count at or over the length gives the whole text.
    return N >= S.size() ? S : S.substr(S.size() - N);
}
std::string RightStr(const std::string& S, int Len) {
    return Right(S, Len);
}

std::string N2S(int64_t L) {
    return std::to_string(L);
}

std::string CN2S(int32_t L, int W) {
    // CN2S(7, 2) gives " 7".
    return padLeft(std::to_string(L), W);
}

std::string CR2S(double R, int W, int D) {
    const std::size_t Decimals = clampLength(D);
    std::string Text;
    if (std::isnan(R)) {
        Text = "Nan";
    } else if (std::isinf(R)) {
        Text = R > 0 ? "+Inf" : "-Inf";
    } else {
        const bool Negative = std::signbit(R);
        // Sign and digits are handled apart; signbit also catches -0.0.
        DecimalDigits Dec = decimalDigits(std::fabs(R));
        // Keep: how many of the digits lie before the rounding position; only the first
        // digit after it decides, since the digits are the exact decimal text being rounded.
        const long Keep = static_cast<long>(Dec.PointPos) + static_cast<long>(Decimals);
        std::string Kept; // digits of the result without point, before carrying
        bool RoundUp = false;
        // A Keep of 0 or less drops every digit. Only at exactly 0 can the first digit round up to
        // one unit of the last decimal. With two decimals, 0.005 has PointPos -2 and Keep 0, and
        // its '5' rounds up to "0.01", while 0.004 gives "0.00".
        if (Keep <= 0) {
            RoundUp = Keep == 0 && Dec.Digits[0] >= '5';
        } else if (static_cast<std::size_t>(Keep) < Dec.Digits.size()) {
            Kept = Dec.Digits.substr(0, static_cast<std::size_t>(Keep));
            RoundUp = Dec.Digits[static_cast<std::size_t>(Keep)] >= '5';
        } else {
            // More places are asked for than the 15 digits hold: zeros fill the rest, so no digit
            // past the fifteenth is shown.
            Kept =
                Dec.Digits + std::string(static_cast<std::size_t>(Keep) - Dec.Digits.size(), '0');
        }
        // Kept now stands for Kept * 10^-Decimals; pad so it holds at least one integer digit.
        if (Kept.size() < Decimals + 1) Kept.insert(0, Decimals + 1 - Kept.size(), '0');
        // The carry runs from the right, turning each 9 into 0, and puts a 1 in front when it
        // passes the first digit. For 9.96 with one decimal, Kept "99" becomes "100", which gives
        // "10.0".
        if (RoundUp) {
            std::size_t i = Kept.size();
            while (i > 0) {
                --i;
                if (Kept[i] == '9') {
                    Kept[i] = '0';
                } else {
                    ++Kept[i];
                    break;
                }
                if (i == 0) Kept.insert(0, 1, '1');
            }
        }
        // A result that rounds to zero loses its minus sign: -0.004 with two decimals gives
        // "0.00".
        const bool IsZero = Kept.find_first_not_of('0') == std::string::npos;
        // The last Decimals digits form the fraction. The rest loses its leading zeros but keeps
        // at least "0".
        std::string Integer = Kept.substr(0, Kept.size() - Decimals);
        const std::size_t Significant = Integer.find_first_not_of('0');
        Integer = Significant == std::string::npos ? "0" : Integer.substr(Significant);
        Text = Integer;
        if (Decimals > 0) Text += "." + Kept.substr(Kept.size() - Decimals);
        if (Negative && !IsZero) Text.insert(0, 1, '-');
    }
    return padLeft(Text, W);
}

uint8_t AtoB(const std::string& S) {
    uint8_t Out = 0;
    // Unreadable text gives 0 with no log line; only a number over 255 is reported.
    if (readByte(S, Out) == ByteRead::TooLarge)
        Error("AtoB: \"" + Trim(S) + "\" is over 255, read as 0");
    return Out;
}

bool TryAtoB(const std::string& S, uint8_t& Out) {
    // Also true for unreadable text, with Out 0; false only for a number over 255.
    return readByte(S, Out) != ByteRead::TooLarge;
}

int32_t AtoI(const std::string& S) {
    std::string T = Trim(S);
    std::size_t From = 0;
    // One sign is allowed, then only digits. Inner blanks, a point or a second sign give 0.
    if (!T.empty() && (T[0] == '+' || T[0] == '-')) From = 1;
    if (!allDigits(T, From)) return 0;
    // from_chars takes a "-" but no "+".
    const char* Begin = T.data() + (T[0] == '+' ? 1 : 0);
    int32_t Value = 0;
    auto Result = std::from_chars(Begin, T.data() + T.size(), Value);
    // A value outside the int32_t range makes from_chars report an error, which is read as 0.
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size()) return 0;
    return Value;
}

int32_t AtoL(const std::string& S) {
    return AtoI(S);
}

double AtoR(const std::string& S) {
    const std::string T = Trim(S);
    // Check the whole grammar first: from_chars would also take "inf", "nan" and hex forms.
    std::size_t i = 0;
    // The grammar is an optional sign, digits with an optional point and decimals, then an
    // optional e or E with an optional sign and digits. There must be at least one digit, so ".5"
    // and "5." pass; anything else gives 0.
    if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
    const std::size_t NumberStart = i;
    std::size_t Digits = 0;
    while (i < T.size() && T[i] >= '0' && T[i] <= '9')
        ++i, ++Digits;
    if (i < T.size() && T[i] == '.') {
        ++i;
        while (i < T.size() && T[i] >= '0' && T[i] <= '9')
            ++i, ++Digits;
    }
    if (Digits == 0) return 0;
    if (i < T.size() && (T[i] == 'e' || T[i] == 'E')) {
        ++i;
        if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
        if (!allDigits(T, i)) return 0;
        i = T.size();
    }
    if (i != T.size()) return 0;
    double Value = 0;
    // Parsing starts after the sign, which the negation below puts back. An overflowing value such
    // as "1e999" makes from_chars report an error and gives 0.
    auto Result = std::from_chars(T.data() + NumberStart, T.data() + T.size(), Value,
                                  std::chars_format::general);
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size()) return 0;
    return T[0] == '-' ? -Value : Value;
}

std::string_view SToken(char C, std::string_view& S) {
    std::string_view Token = S;
    // The token is the text before the first C, or all of S when there is no C. S loses the token
    // and the separator: with C ',' and S "a , b", the token is "a" and S becomes " b".
    const std::size_t Pos = S.find(C);
    if (Pos == std::string_view::npos) {
        S = {};
    } else {
        Token = S.substr(0, Pos);
        S.remove_prefix(Pos + 1);
    }
    const std::size_t First = Token.find_first_not_of(' ');
    // An empty or all-blank token gives an empty view.
    if (First == std::string_view::npos) return {};
    return Token.substr(First, Token.find_last_not_of(' ') - First + 1);
}

std::string SToken(char C, std::string& S) {
    std::string_view Rest = S;
    // The token is copied before S is erased, because the view points into S. S then loses as many
    // leading characters as SToken consumed.
    std::string Token(SToken(C, Rest));
    S.erase(0, S.size() - Rest.size());
    return Token;
}

std::string Replicate(const std::string& S, int R) {
    std::string Out;
    if (S.empty()) return Out;
    // The loop stops before the result would pass 255 characters: Replicate("abc", 100) gives 85
    // copies, 255 characters. A negative R gives empty text.
    for (int i = 0; i < R && Out.size() + S.size() <= 255; ++i)
        Out += S;
    return Out;
}

std::string MidStr(const std::string& S, int Start, int Len) {
    return SubStr(S, Start, Len);
}
std::string Mid(const std::string& S, int Start, int Len) {
    return SubStr(S, Start, Len);
}

int Count_Leading(char T, const std::string& S) {
    const std::size_t First = S.find_first_not_of(T);
    // A text made only of T counts its full length; the same holds in Count_Trailing.
    return static_cast<int>(First == std::string::npos ? S.size() : First);
}

int Count_Trailing(char T, const std::string& S) {
    const std::size_t Last = S.find_last_not_of(T);
    return static_cast<int>(Last == std::string::npos ? S.size() : S.size() - Last - 1);
}

bool IsAlpha(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}
bool IsNum(char C) {
    // '.', '-' and '+' count as numeric besides the digits.
    return C != '\0' && std::string("0123456789.-+").find(C) != std::string::npos;
}
bool IsAlphaNum(char C) {
    return IsAlpha(C) || IsNum(C);
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

void StrCat(std::string& S1, const std::string& S2) {
    S1 += S2;
}

std::string R2S(double R) {
    if (std::isnan(R)) return "Nan";
    if (std::isinf(R)) return R > 0 ? "+Inf" : "-Inf";
    char Buffer[64];
    // 15 significant digits, with the exponent rewritten to a sign and at least three digits:
    // 123.45 gives "1.23450000000000E+002".
    auto Result =
        std::to_chars(Buffer, Buffer + sizeof Buffer, R, std::chars_format::scientific, 14);
    std::string Text(Buffer, Result.ptr);
    const std::size_t E = Text.find('e');
    const int Exponent = std::atoi(Text.c_str() + E + 1);
    const std::string Digits = std::to_string(std::abs(Exponent));
    return Text.substr(0, E) + "E" + (Exponent < 0 ? "-" : "+") +
           std::string(Digits.size() < 3 ? 3 - Digits.size() : 0, '0') + Digits;
}

std::string BtoA(bool B) {
    return B ? "TRUE" : "FALSE";
}
std::string BtoA(bool B, const std::string& TS, const std::string& FS) {
    return B ? TS : FS;
}

std::string DecToHex(uint32_t W) {
    // Whole leading zero bytes are skipped, not single zero nibbles, so each byte kept gives two
    // characters from HexStr and the length is even. 0 itself gives "00".
    if (W == 0) return "00";
    std::string Out;
    bool Leading = true;
    for (int Shift = 24; Shift >= 0; Shift -= 8) {
        const unsigned Byte = (W >> Shift) & 0xFF;
        if (Leading && Byte == 0) continue;
        Leading = false;
        Out += HexStr[Byte >> 4];
        Out += HexStr[Byte & 0xF];
    }
    return Out;
}

namespace {

// Sz / Divisor rounded to the nearest whole number, halves to the even neighbour.
int64_t roundHalfEven(int64_t Sz, int64_t Divisor) {
    const bool Negative = Sz < 0;
    // Work on the magnitude; -INT64_MIN does not exist, but such sizes never reach here
    // (they are far below 1000 and take the "b" branch).
    const uint64_t Magnitude = Negative ? 0 - static_cast<uint64_t>(Sz) : static_cast<uint64_t>(Sz);
    const uint64_t D = static_cast<uint64_t>(Divisor);
    uint64_t Q = Magnitude / D;
    const uint64_t Rem = Magnitude % D;
    // Halves go to the even neighbour: 1250 / 100 stays 12, while 1350 / 100 becomes 14.
    if (Rem * 2 > D || (Rem * 2 == D && (Q & 1) != 0)) ++Q;
    const int64_t Rounded = static_cast<int64_t>(Q);
    return Negative ? -Rounded : Rounded;
}

} // namespace

std::string ScaleFileSize(int64_t Sz) {
    // Negative sizes also land here and are written as bytes: -5 gives "-5b".
    if (Sz < 1000) return N2S(Sz) + "b";
    // One decimal of K: the size is first rounded to hundreds of bytes, so 1250 gives 12 tenths,
    // written "1.2K", and 1350 gives "1.4K".
    if (Sz < 10000) return CR2S(static_cast<double>(roundHalfEven(Sz, 100)) / 10, 3, 1) + "K";
    // Whole K: 12500 gives "12K" and 13500 gives "14K".
    if (Sz < 1000000) return N2S(roundHalfEven(Sz, 1000)) + "K";
    if (Sz < 10000000) return CR2S(static_cast<double>(roundHalfEven(Sz, 100000)) / 10, 3, 1) + "M";
    if (Sz < 1000000000) return N2S(roundHalfEven(Sz, 1000000)) + "M";
    if (Sz < 10000000000LL)
        return CR2S(static_cast<double>(roundHalfEven(Sz, 100000000)) / 10, 3, 1) + "G";
    // No unit above G: larger sizes keep counting in G.
    return N2S(roundHalfEven(Sz, 1000000000)) + "G";
}
