/*
 * Checks how a reading becomes text and how calibration changes it. FormatValueTexts writes SValue
 * and SDValue from RValue and the Mul10, Mul100 and Diff_On flags, and leaves RValue as it was.
 * DoOSMPreMath and DoOSMPostMath each add and subtract first, then multiply and divide, rounding
 * those results to whole numbers half to even. They act only on measured readings that are not
 * INIL, and a result equal to INIL turns both texts into "nil".
 */
#include "cycle/valuetexts.h"
#include "treebuilder.h"

#include <gtest/gtest.h>

namespace {

// One row: the reading, its three flags, and the two texts expected after formatting.
struct TextsCase {
    double r;
    bool mul10, mul100, diff;
    const char* s;
    const char* sd;
};

TEST(FormatValueTexts, Table) {
    const TextsCase cases[] = {
        {12.3, true, false, false, "123", "12.3"},
        {12.34, false, true, false, "1234", "12.34"},
        {12.34, true, true, false, "123", "12.3"}, // Mul10 wins over Mul100
        {5.0, false, false, true, "50", "5.0"},    // a differential value shows tenths
        {12.6, false, false, false, "13", "13"},   // whole numbers, rounded
        {-4.25, false, false, false, "-4", "-4"},
        {-0.04, true, false, false, "0", "0.0"},    // no "-0"
        {1.005, false, true, false, "101", "1.01"}, // a final 5 rounds up as written
        {1013.25, true, false, false, "10133", "1013.3"},
        {0, false, false, false, "0", "0"},
    };
    for (const TextsCase& c : cases) {
        OSMValueType v;
        v.RValue = c.r;
        v.Mul10 = c.mul10;
        v.Mul100 = c.mul100;
        v.Diff_On = c.diff;
        FormatValueTexts(v);
        EXPECT_EQ(v.SValue.str(), c.s) << c.r;
        EXPECT_EQ(v.SDValue.str(), c.sd) << c.r;
        EXPECT_EQ(v.RValue, c.r) << "the number itself is left alone";
    }
}

struct CalCase {
    double r;
    double add, sub, mul, div;
    double expected;
};

// Each row runs once through the pre fields and once through the post fields, so both steps must
// give the same numbers. A field of zero is skipped, so a mul or div of 0 leaves the value as it
// is.
TEST(Calibration, AddAndSubtractExactlyMultiplyAndDivideRoundHalfEven) {
    const CalCase cases[] = {
        {123, 0, 0, 0.1, 0, 12},  // not 12.3
        {12, 0.5, 0, 0, 0, 12.5}, // add is not rounded
        {1, 0, 0, 2.5, 0, 2},     // 2.5 -> 2
        {3, 0, 0, 2.5, 0, 8},     // 7.5 -> 8
        {10, 0, 0, 0, 4, 2},      // 2.5 -> 2
        {14, 0, 0, 0, 4, 4},      // 3.5 -> 4
        {10, 1, 0.5, 3, 2, 16},   // (10 + 1 - 0.5) * 3 = 31.5 -> 32; / 2 = 16
        {7.7, 0, 0, 0, 0, 7.7},   // nothing set, nothing done
    };
    for (const CalCase& c : cases) {
        OSMValueType pre;
        pre.Measure = true;
        pre.RValue = c.r;
        pre.CalPreAdd = c.add;
        pre.CalPreSub = c.sub;
        pre.CalPreMul = c.mul;
        pre.CalPreDiv = c.div;
        DoOSMPreMath(pre);
        EXPECT_DOUBLE_EQ(pre.RValue, c.expected) << c.r;

        OSMValueType post;
        post.Measure = true;
        post.RValue = c.r;
        post.CalPostAdd = c.add;
        post.CalPostSub = c.sub;
        post.CalPostMul = c.mul;
        post.CalPostDiv = c.div;
        DoOSMPostMath(post);
        EXPECT_DOUBLE_EQ(post.RValue, c.expected) << c.r;
    }
}

// The first reading never sets Measure, so neither step touches it. The second is measured but
// holds INIL, which the multiply by 2 leaves unchanged.
TEST(Calibration, OnlyMeasuredReadingsAreCalibrated) {
    OSMValueType computed;
    computed.RValue = 10;
    computed.CalPreAdd = computed.CalPostAdd = 5;
    DoOSMPreMath(computed);
    DoOSMPostMath(computed);
    EXPECT_EQ(computed.RValue, 10);

    OSMValueType failed;
    failed.Measure = true;
    failed.RValue = INIL;
    failed.CalPreMul = 2;
    DoOSMPreMath(failed);
    EXPECT_EQ(failed.RValue, INIL);
}

TEST(Calibration, AResultOfExactlyNilMarksTheTexts) {
    OSMValueType v;
    v.Measure = true;
    // Subtracting a CalPreSub of 10 from -29990 lands exactly on INIL, so the texts that held "x"
    // become "nil".
    v.RValue = -29990;
    v.SValue = "x";
    v.CalPreSub = 10;
    DoOSMPreMath(v);
    EXPECT_EQ(v.RValue, INIL);
    EXPECT_EQ(v.SValue.str(), "nil");
    EXPECT_EQ(v.SDValue.str(), "nil");
}

} // namespace
