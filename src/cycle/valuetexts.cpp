/*
 * Turns a reading's number into its output and display texts, and calibrates a measured reading in
 * two stages that share one routine. Calibrate applies add, subtract, multiply and divide in that
 * order, each only when its factor is not 0. It leaves alone readings that are not measured or
 * that hold INIL.
 */
#include "cycle/valuetexts.h"

#include "support/zefstring.h"

#include <cmath>

namespace {

std::string Fixed(double x, int decimals) {
    return Trim(CR2S(x, 10, decimals));
}

// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

void Calibrate(OSMValueType& V, double add, double sub, double mul, double div) {
    if (!V.Measure || V.RValue == INIL) return;
    bool applied = false;
    if (add != 0.0) {
        V.RValue += add;
        applied = true;
    }
    if (sub != 0.0) {
        V.RValue -= sub;
        applied = true;
    }
    if (mul != 0.0) {
        // Multiplying and dividing round to a whole number; adding and subtracting leave any
        // fraction.
        V.RValue = RoundHalfEven(V.RValue * mul);
        applied = true;
    }
    if (div != 0.0) {
        V.RValue = RoundHalfEven(V.RValue / div);
        applied = true;
    }
    // Only once a step has run, a result equal to INIL shows as nil in both texts.
    if (applied && V.RValue == INIL) {
        V.SValue = "nil";
        V.SDValue = "nil";
    }
}

} // namespace

void FormatValueTexts(OSMValueType& V) {
    if (V.Mul10 || V.Diff_On) {
        V.SValue = Fixed(V.RValue * 10, 0);
        V.SDValue = Fixed(V.RValue, 1);
    } else if (V.Mul100) {
        V.SValue = Fixed(V.RValue * 100, 0);
        V.SDValue = Fixed(V.RValue, 2);
    } else {
        V.SValue = Fixed(V.RValue, 0);
        V.SDValue = V.SValue;
    }
}

void DoOSMPreMath(OSMValueType& V) {
    Calibrate(V, V.CalPreAdd, V.CalPreSub, V.CalPreMul, V.CalPreDiv);
}

void DoOSMPostMath(OSMValueType& V) {
    Calibrate(V, V.CalPostAdd, V.CalPostSub, V.CalPostMul, V.CalPostDiv);
}
