// The value settings window's group rule over every combination of its seven mode inputs,
// against the table of what each group needs, written out here independently of the rule's steps.
#include "editors/vsettingsmode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Unpacks a number from 0 to 127 into the seven mode flags, one bit each. For example, 5 (binary
// 101) sets Measure and Differential and leaves the other five false.
ValueMode ModeOf(int bits) {
    ValueMode m;
    m.Measure = bits & 1;
    m.CopyFrom = bits & 2;
    m.Differential = bits & 4;
    m.MPrecip = bits & 8;
    m.Sky = bits & 16;
    m.Conversion = bits & 32;
    m.Formula = bits & 64;
    return m;
}

// Spells a mode as seven characters in the order MCDPSKF: the letter where the flag is set and a
// dash where it is not. The mode for 5 above reads "M-D----" in a failure message.
std::string Describe(const ValueMode& m) {
    std::string s;
    for (auto [on, letter] : {std::pair{m.Measure, 'M'},
                              {m.CopyFrom, 'C'},
                              {m.Differential, 'D'},
                              {m.MPrecip, 'P'},
                              {m.Sky, 'S'},
                              {m.Conversion, 'K'},
                              {m.Formula, 'F'}})
        s += on ? letter : '-';
    return s;
}

// Group by group, when it is enabled.
bool Expected(int group, const ValueMode& x) {
    // One letter per flag keeps each group's rule short enough to check against the table. K
    // stands for Conversion because C is already taken by CopyFrom.
    const bool M = x.Measure, C = x.CopyFrom, D = x.Differential, P = x.MPrecip, S = x.Sky,
               K = x.Conversion, F = x.Formula;
    switch (group) {
    case 1:
        // A copied value without Measure turns this group off, while Measure together with
        // CopyFrom keeps it on.
        return (M || !C) && !P && !S && !F;
    case 2:
        return M;
    case 3:
        return M;
    case 4:
        return M;
    case 5:
        return M || C;
    case 6:
        return M || C;
    case 7:
        return M || D;
    case 8:
        return D;
    case 9:
        return !M && !P && !S && !F;
    case 10:
        return !M && !C && !S && !K && !F;
    case 11:
        return !M && !C && !P && !K && !F;
    case 12:
        return !P && !S;
    case 13:
        return K;
    case 14:
        return !M && !C && !P && !S && !K;
    case 15:
        return F;
    case 16:
        return M || F;
    case 17:
        return M || F;
    }
    // Any group number outside 1 to 17 is expected to be off.
    return false;
}

} // namespace

TEST(ValueScreenState, EveryModeCombinationEnablesTheGroupsItNeeds) {
    // 128 is 2 to the power 7, so the loop visits each combination of the seven flags exactly
    // once.
    for (int bits = 0; bits < 128; ++bits) {
        const ValueMode mode = ModeOf(bits);
        const ScreenGroups got = ScreenState(mode);
        // Slot 0 is not a group, and it must stay off for every mode.
        EXPECT_FALSE(got[0]);
        for (int group = 1; group <= ValueGroupCount; ++group)
            EXPECT_EQ(got[group], Expected(group, mode))
                << "mode " << Describe(mode) << ", group " << group;
    }
}

// The typical values a user meets, by the groups they leave to edit.
TEST(ValueScreenState, TypicalValuesShowTheirOwnSettings) {
    struct Case {
        const char* what;
        ValueMode mode;
        std::initializer_list<int> enabled;
    };
    // Each case lists the groups that are on. For "copied", group 1 fails (M or not C), 5 and 6
    // pass (M or C), 9 passes (none of M, P, S or F), 10, 11 and 14 fail because C is set, and 12
    // passes, giving {5, 6, 9, 12}.
    const Case cases[] = {
        {"measured", {.Measure = true}, {1, 2, 3, 4, 5, 6, 7, 12, 16, 17}},
        {"measured differential",
         {.Measure = true, .Differential = true},
         {1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 17}},
        {"copied", {.CopyFrom = true}, {5, 6, 9, 12}},
        {"formula", {.Formula = true}, {12, 14, 15, 16, 17}},
        {"formula with conversion", {.Conversion = true, .Formula = true}, {12, 13, 15, 16, 17}},
        {"sky", {.Sky = true}, {11}},
        {"precipitation", {.MPrecip = true}, {10}},
        {"nothing set", {}, {1, 9, 10, 11, 12, 14}},
    };
    for (const Case& c : cases) {
        ScreenGroups want;
        for (int g : c.enabled)
            want[g] = true;
        EXPECT_EQ(ScreenState(c.mode), want) << c.what;
    }
}
