#pragma once
// Small text routines shared by every module: trimming, padding, cutting, token splitting and the
// conversions between numbers and texts.
//
// Positions are 1-based (the first character is at position 1). A blank is the space character
// only; tabs and line ends are never trimmed. Length and position arguments below 0 count as 0
// (a start position below 1 counts as 1). Texts of any length are handled. Number texts always
// use "." as decimal point, whatever the process locale says.

#include <cstdint>
#include <string>
#include <string_view>

// Used by DecToHex.
inline constexpr const char* HexStr = "0123456789ABCDEF";

// Routines used by the rest of the system.

std::string Space(int R);

std::string LTrim(const std::string& S, char C);
std::string LTrim(const std::string& S);
std::string RTrim(const std::string& S, char C);
std::string RTrim(const std::string& S);
std::string Trim(const std::string& S, char C);
std::string Trim(const std::string& S);
std::string AllTrim(const std::string& S);
std::string AllTrim(const std::string& S, char C);

// Only a..z are changed; every other byte (also those of non-ASCII characters) stays.
std::string Upper(const std::string& Lwr);

// Left-padded with blanks to L characters when shorter; the rightmost L characters when longer.
std::string RSet(const std::string& S, int L);
// RSet(RTrim(S), L).
std::string RJust(const std::string& S, int L);

std::string SubStr(const std::string& S, int Start, int Len);
std::string Left(const std::string& S, int Len);
std::string LeftStr(const std::string& S, int Len);
std::string Right(const std::string& S, int Len);
std::string RightStr(const std::string& S, int Len);

std::string N2S(int64_t L);
// L right-aligned with blanks to at least W characters.
std::string CN2S(int32_t L, int W);
// R with exactly D decimals (no point when D is 0), right-aligned with blanks to at least W
// characters. A final 5 rounds away from zero, judged on the decimal digits of R as it is
// written with 15 significant digits, so 1.005 gives 1.01 with two decimals even though the
// nearest binary double lies just below it. A result that rounds to zero carries no "-".
std::string CR2S(double R, int W, int D);

// Trim(S) as an unsigned decimal whole number; 0 when S is empty or no such number.
// A number over 255 is no byte: AtoB then logs an error and gives 0; use TryAtoB to tell it apart.
uint8_t AtoB(const std::string& S);
// As AtoB, but returns false (Out := 0) for a whole number over 255, the one text AtoB cannot
// represent. Texts that are no number are not failures: Out := 0, as AtoB gives.
bool TryAtoB(const std::string& S, uint8_t& Out);
// Trim(S) as a 32-bit signed decimal whole number with optional sign; 0 when empty, no such
// number or out of range.
int32_t AtoI(const std::string& S);
int32_t AtoL(const std::string& S);
// Trim(S) as a double: optional sign, digits with an optional "." and an optional exponent;
// 0 when empty, not a number or out of the range of a double.
double AtoR(const std::string& S);

// The text of S before its first C, trimmed of blanks; S loses that text and the C (the rest
// is not trimmed). Without a C: all of S, trimmed, and S becomes empty.
std::string SToken(char C, std::string& S);
// The same over a view: the token is a part of the view's text, and S moves past it. For reading
// many parts of one line without copying what is left after each.
std::string_view SToken(char C, std::string_view& S);

// Routines kept for completeness; the system itself does not call them.

// S repeated R times, a copy added only while the result stays at most 255 characters.
std::string Replicate(const std::string& S, int R);
std::string MidStr(const std::string& S, int Start, int Len);
std::string Mid(const std::string& S, int Start, int Len);
int Count_Leading(char T, const std::string& S);
int Count_Trailing(char T, const std::string& S);
bool IsAlpha(char C);
bool IsNum(char C); // one of "0123456789.-+"
bool IsAlphaNum(char C);
bool IsDigit(char C);
void StrCat(std::string& S1, const std::string& S2);
// Exponent notation: "-1.50000000000000E+001" (15 significant digits, three exponent digits).
std::string R2S(double R);
std::string BtoA(bool B);
std::string BtoA(bool B, const std::string& TS, const std::string& FS);
// Bytes of W from the highest, two upper-case hex digits each, leading zero bytes left out;
// "00" for 0.
std::string DecToHex(uint32_t W);
// A byte count as a short text such as "512b", "1.5K", "340K", "2.0M", "12G".
std::string ScaleFileSize(int64_t Sz);
