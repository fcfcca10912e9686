// The output definitions editor's rules: the token texts, the insertion at the caret and the
// one-line definition it hands back.
#include "editors/outputdefslogic.h"

#include <gtest/gtest.h>

// For the location initial 'H', each token wraps the quantity and initial in percent signs. Some
// tokens add a trailing comma, and the observation token is quoted as well. TokenNeedsInitial is
// false only for date and time, whose tokens carry no initial.
TEST(OutputTokens, EachButtonsTextForLocationHome) {
    struct Case {
        const char* button;
        const char* text;
    };
    const Case cases[] = {
        {"btnDate", "%Date%,"}, {"btnTime", "%Time%"}, {"btnObs", "\"%Obs-H%\","},
        {"btnTe", "%Te-H%"},    {"btnBP", "%BP-H%,"},  {"btnDP", "%DP-H%,"},
        {"btnRH", "%RH-H%"},    {"btnWS", "%WS-H%"},   {"btnRWB", "%WB-H%"},
        {"btnTWB", "%TWB-H%"},  {"btnPr", "%Pr-H%,"},  {"btnPrU", "%PrU-H%,"},
        {"btnWC", "%WC-H%"},    {"btnHx", "%Hx-H%"},   {"btnSS", "%SS-H%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TokenText(c.button, 'H'), c.text) << c.button;
        EXPECT_EQ(TokenNeedsInitial(c.button),
                  std::string(c.button) != "btnDate" && std::string(c.button) != "btnTime")
            << c.button;
    }
}

// Each case gives the token, the text, the selection start and length, and the expected text and
// caret. The caret lands just after the token: in "ab" at 1 it is 1 + 6 = 7. A start past the end
// appends, so "ab" with start 5 gives a caret of 2 + 6 = 8.
TEST(OutputTokens, InsertReplacesTheSelectionAndPutsTheCaretAfter) {
    struct Case {
        const char* token;
        const char* text;
        int start, len;
        const char* expected;
        int caret;
    };
    const Case cases[] = {
        {"%Date%,", "", 0, 0, "%Date%,", 7},   {"%Time%", "%Date%,", 7, 0, "%Date%,%Time%", 13},
        {"%Te-H%", "ab", 1, 0, "a%Te-H%b", 7}, {"%Te-H%", "aXXb", 1, 2, "a%Te-H%b", 7},
        {"%Te-H%", "ab", 5, 3, "ab%Te-H%", 8}, // past the end: at the end
    };
    for (const Case& c : cases) {
        const Insertion ins = InsertString(c.token, c.text, c.start, c.len);
        EXPECT_EQ(ins.Text, c.expected) << c.text;
        EXPECT_EQ(ins.Caret, c.caret) << c.text;
    }
}

// CR and LF are removed wherever they stand, not only at the end, so a box of two lines joins into
// one definition.
TEST(OutputTokens, TheDefinitionIsOneLine) {
    EXPECT_EQ(DefinitionFromBox("%Te-H%\n"), "%Te-H%");
    EXPECT_EQ(DefinitionFromBox("%Te-H%\r\n\n"), "%Te-H%");
    EXPECT_EQ(DefinitionFromBox("%Date%,\n%Time%"), "%Date%,%Time%");
    EXPECT_EQ(DefinitionFromBox("plain"), "plain");
}
