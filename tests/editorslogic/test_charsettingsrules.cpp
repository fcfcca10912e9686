// The character settings window's rules: what it shows for a character, how its boxes go back
// into the character, the checks on leaving a box, the control area's two forms and the
// changes to a value's characters.
#include "editors/charsettingsrules.h"
#include "editors/gsettingslogic.h"

#include "model/autocalc.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

// Builds a value whose characters fill slots 1 to n, each commented with its own slot number, so
// later tests can tell which slot moved where.
OSMValueType ValueWithChars(int n) {
    OSMValueType v;
    InitOSMValue(v, true);
    v.CharsCnt = static_cast<uint8_t>(n);
    for (int c = 1; c <= n; ++c)
        v.OSMChars[c].Comments = "#char " + std::to_string(c);
    return v;
}

// An upright automatic character over the box (100,200)-(140,280), slant 2, width 5, gap 2:
// its segment slot 1 starts at (111,200).
OSMCharacterType AutoChar() {
    OSMCharacterType c;
    c.AutoDefinition = true;
    c.Orientation = 'V';
    c.AutoX1 = 100, c.AutoY1 = 200, c.AutoX2 = 140, c.AutoY2 = 280;
    c.Slant = 2, c.SegWidth = 5, c.SegOffs = 2;
    return c;
}

// Each case is converted both ways, so ToRelative and ToAbsolute must be exact inverses. The
// automatic character's origin is slot 1's corner (111,200). Its box (121,220)-(130,229) becomes
// offsets 121−111 = 10 and 220−200 = 20, with one size of 130−121+1 = 10. The third case gives
// −10, −10 and size 105−101+1 = 5. The plain character's offsets equal its absolute corner, so its
// origin is (0,0).
TEST(ControlConversion, BothWaysAgainstSegmentOnesCorner) {
    struct {
        const char* Name;
        OSMCharacterType C;
        AbsoluteArea Abs;
        RelativeArea Rel;
    } cases[] = {
        {"plain", OSMCharacterType{}, {10, 20, 19, 29}, {10, 20, 10}},
        {"automatic", AutoChar(), {121, 220, 130, 229}, {10, 20, 10}},
        {"left of and above", AutoChar(), {101, 190, 105, 194}, {-10, -10, 5}},
    };
    for (const auto& c : cases) {
        const Corner o = ControlOrigin(c.C);
        EXPECT_EQ(ToRelative(c.Abs, o), c.Rel) << c.Name;
        EXPECT_EQ(ToAbsolute(c.Rel, o), c.Abs) << c.Name;
    }
}

// ControlOrigin takes X1,Y1 of segment slot 1; slot 0's (5,6) is never read.
TEST(ControlConversion, OriginIsSlotOneNotSlotZero) {
    OSMCharacterType c;
    c.OSMSegments[0].X1 = 5, c.OSMSegments[0].Y1 = 6;
    c.OSMSegments[1].X1 = 50, c.OSMSegments[1].Y1 = 60;
    EXPECT_EQ(ControlOrigin(c).X, 50);
    EXPECT_EQ(ControlOrigin(c).Y, 60);
    // The automatic layout is applied first, not the stored slots.
    OSMCharacterType a = AutoChar();
    a.OSMSegments[1].X1 = 1, a.OSMSegments[1].Y1 = 1;
    EXPECT_EQ(ControlOrigin(a).X, 111);
    EXPECT_EQ(ControlOrigin(a).Y, 200);
}

TEST(ControlConversion, BoxesShowOffsetsWithAPlusAboveZero) {
    CharBoxes b;
    b.Control = AbsoluteControl;
    b.CX1 = "10", b.CY1 = "20", b.CX2 = "19", b.CY2 = "29";
    // With origin (0,0), absolute 10,20-19,29 becomes offsets +10,+20 and the single size 19−10+1
    // = 10; a positive offset gets its plus sign.
    ConvertControlBoxes(b, RelativeControl, {0, 0});
    EXPECT_EQ(b.CX1, "+10");
    EXPECT_EQ(b.CY1, "+20");
    EXPECT_EQ(b.CX2, "10");
    EXPECT_EQ(b.Control, RelativeControl);
    // Converting back rebuilds the far corner as offset plus size minus one (10+10−1 = 19), so the
    // round trip restores the first text.
    ConvertControlBoxes(b, AbsoluteControl, {0, 0});
    EXPECT_EQ(b.CX1 + "," + b.CY1 + "-" + b.CX2 + "," + b.CY2, "10,20-19,29");
    // The boxes hold absolute text again, so only the near corner is reset before converting
    // against origin (10,23): 10−10 gives 0, shown without a plus, and 20−23 gives −3.
    b.CX1 = "10", b.CY1 = "20";
    ConvertControlBoxes(b, RelativeControl, {10, 23});
    EXPECT_EQ(b.CX1, "0");
    EXPECT_EQ(b.CY1, "-3");
    // Zero gets its plus only when the second argument is true, while a positive number shows its
    // plus even with false.
    EXPECT_EQ(OffsetText(0, true), "+0");
    EXPECT_EQ(OffsetText(5, false), "+5");
}

TEST(ShowCharacter, OffsetsAndEmptyControl) {
    OSMValueType v = ValueWithChars(3);
    OSMControlType& k = v.OSMChars[2].Control;
    k.IsCtrl = true, k.IsRel = true, k.X1 = 5, k.Y1 = 0, k.Size = 4, k.Area = 16;
    // Slot 2's stored control area is relative at (+5,0) with size 4, so its area is 4×4 = 16. A
    // stored zero offset shows as +0, unlike the bare 0 that conversion gives. In this form the Y2
    // box is hidden and the first label names an offset.
    CharView view = ShowCharacter(v, 2);
    EXPECT_EQ(view.Boxes.CX1, "+5");
    EXPECT_EQ(view.Boxes.CY1, "+0");
    EXPECT_EQ(view.Boxes.CX2, "4");
    EXPECT_EQ(view.Boxes.Area, "16");
    EXPECT_FALSE(view.Labels.ShowY2);
    EXPECT_EQ(view.Labels.X1, "Control X1 Offs:");
    // The list has one #n entry per counted character, and the chosen one is the shown text.
    EXPECT_EQ(view.CharItems, (std::vector<std::string>{"#1", "#2", "#3"}));
    EXPECT_EQ(view.CharText, "#2");
    k.Y1 = -3;
    EXPECT_EQ(ShowCharacter(v, 2).Boxes.CY1, "-3");
    // Slot 1 has no control area, so all four control boxes read 0; showing it also changes the
    // value, as the last check proves.
    view = ShowCharacter(v, 1);
    EXPECT_EQ(view.Boxes.CX1 + view.Boxes.CY1 + view.Boxes.CX2 + view.Boxes.Area, "0000");
    EXPECT_EQ(v.OSMChars[1].SegCnt, 1); // a character without segments gets one
}

// Each row sets a character's kind and gives the enabled state expected for groups 1 to 8 and for
// the adjust control. Counts of 3 and 0 give the same pattern, with groups 5 and 8 off, while a
// count of 7 enables all eight. Only the quoted '0=.' is a decimal point: it leaves groups 1 and 3
// on and turns adjust off. The unquoted 0=. behaves as a plain character. Control boxes open in
// absolute form only for an automatic character.
TEST(ShowCharacter, GroupsByKind) {
    struct {
        const char* Name;
        bool Weighted, Auto;
        std::string Def;
        int SegCnt;
        std::string Enabled; // groups 1..8, 'x' enabled
        bool Adjust;
    } cases[] = {
        {"plain of seven", false, false, "1=a", 7, "xxxxxxxx", true},
        {"plain of three", false, false, "1=a", 3, "xxxx.xx.", true},
        {"weighted", true, false, "1=a", 7, ".x......", true},
        {"decimal point", false, false, "'0=.'", 0, "x.x.....", false},
        {"typed decimal point", false, false, "0=.", 0, "xxxx.xx.", true},
        {"automatic", false, true, "1=a", 7, "x..xxxxx", true},
    };
    for (const auto& c : cases) {
        OSMValueType v = ValueWithChars(1);
        OSMCharacterType& ch = v.OSMChars[1];
        ch.Weighted = c.Weighted, ch.AutoDefinition = c.Auto, ch.OSMValidMapsDef = c.Def;
        ch.SegCnt = static_cast<uint8_t>(c.SegCnt);
        const CharView view = ShowCharacter(v, 1);
        std::string enabled;
        for (int g = 1; g <= 8; ++g)
            enabled += view.Groups[g] ? 'x' : '.';
        EXPECT_EQ(enabled, c.Enabled) << c.Name;
        EXPECT_EQ(view.AdjustEnabled, c.Adjust) << c.Name;
        EXPECT_EQ(view.Boxes.Decimal, c.Def == "'0=.'") << c.Name;
        EXPECT_EQ(view.Boxes.Control, c.Auto ? AbsoluteControl : RelativeControl) << c.Name;
    }
}

TEST(Gather, DecimalPointAndAutomaticLayout) {
    OSMCharacterType c;
    c.SegCnt = 3;
    CharBoxes b;
    b.Valid = "0=.";
    // An unquoted 0=. in the map box empties the segment count, while the quoted '0=.' leaves the
    // count of 3 alone.
    Gather(b, c);
    EXPECT_EQ(c.SegCnt, 0);
    b.Valid = "'0=.'";
    c.SegCnt = 3;
    Gather(b, c);
    EXPECT_EQ(c.SegCnt, 3);

    // Ticking the upright automatic box with AutoChar's numbers lays out seven segments. Slot 1
    // starts at X 111, as ControlOrigin found, and slot 7 ends at Y 273.
    b.AutoV = true;
    b.X1 = "100", b.Y1 = "200", b.X2 = "140", b.Y2 = "280";
    b.Slant = "2", b.SegWidth = "5", b.SegOffs = "2", b.Thresh = "60";
    // Slot 3's own threshold of 40 must survive, while slots still at 0 take the box's 60.
    c.OSMSegments[3].SegThresh = 40;
    Gather(b, c);
    EXPECT_TRUE(c.AutoDefinition);
    EXPECT_EQ(c.Orientation, 'V');
    EXPECT_EQ(c.SegCnt, 7);
    EXPECT_EQ(c.OSMSegments[1].X1, 111);
    EXPECT_EQ(c.OSMSegments[7].Y2, 273);
    EXPECT_EQ(c.OSMSegments[1].SegThresh, 60); // a segment at 0 takes the character's
    EXPECT_EQ(c.OSMSegments[3].SegThresh, 40);
    // Unticking both keeps the layout the segments had.
    b.AutoV = false;
    Gather(b, c);
    EXPECT_FALSE(c.AutoDefinition);
    EXPECT_EQ(c.OSMSegments[1].X1, 111);
}

// Rows cover both forms. The absolute square 10..19 by 20..29 gives area 10×10 = 100. All four
// corners at zero means no control area, though the area is still figured as 1×1 = 1. A relative
// size of 4 gives 16. Size 9 at offset 0,+0 gives 81 with no control area. An empty size box
// becomes 1. IsRel follows the form whether or not a control area results.
TEST(Gather, ControlAreaFromEitherForm) {
    struct {
        const char* Name;
        ControlKind Kind;
        std::string X1, Y1, X2, Y2;
        bool IsCtrl;
        int Area;
        std::string SizeBox;
    } cases[] = {
        {"absolute", AbsoluteControl, "10", "20", "19", "29", true, 100, "19"},
        {"absolute all zero is none", AbsoluteControl, "0", "0", "0", "0", false, 1, "0"},
        {"relative", RelativeControl, "+5", "-3", "4", "", true, 16, "4"},
        {"relative at 0,0 is none", RelativeControl, "0", "+0", "9", "", false, 81, "9"},
        {"relative size no number", RelativeControl, "+1", "1", "", "", true, 1, "1"},
    };
    for (const auto& c : cases) {
        OSMCharacterType ch;
        CharBoxes b;
        b.Control = c.Kind;
        b.CX1 = c.X1, b.CY1 = c.Y1, b.CX2 = c.X2, b.CY2 = c.Y2;
        Gather(b, ch);
        EXPECT_EQ(ch.Control.IsCtrl, c.IsCtrl) << c.Name;
        EXPECT_EQ(ch.Control.IsRel, c.Kind == RelativeControl) << c.Name;
        EXPECT_EQ(ch.Control.Area, c.Area) << c.Name;
        // The size box is written back: an empty one shows 1, the others keep their text.
        EXPECT_EQ(b.CX2, c.SizeBox) << c.Name;
    }
}

// Every box here is refused, either by range (300 for the threshold, 99999 for a corner, 256 for
// the control size) or by not being a number (the empty slant, the width x). So each stored field
// stays, and Gather writes it back into its box.
TEST(Gather, BoxesThatDoNotFitKeepTheStoredField) {
    OSMCharacterType c;
    c.Thresh = 50, c.Slant = -3, c.SegWidth = 4, c.AutoX1 = 12;
    c.Control.Size = 7;
    CharBoxes b;
    b.Thresh = "300", b.Slant = "", b.SegWidth = "x", b.X1 = "99999";
    b.CX1 = "+1", b.CX2 = "256";
    Gather(b, c);
    EXPECT_EQ(c.Thresh, 50);
    EXPECT_EQ(c.Slant, -3);
    EXPECT_EQ(c.SegWidth, 4);
    EXPECT_EQ(c.AutoX1, 12);
    EXPECT_EQ(c.Control.Size, 7);
    EXPECT_EQ(b.Thresh + "|" + b.Slant + "|" + b.SegWidth + "|" + b.X1 + "|" + b.CX2,
              "50|-3|4|12|7");
}

// A ticked Weighted box counts only while that box is enabled.
TEST(Gather, WeightedOnlyWhenItsBoxIsEnabled) {
    OSMCharacterType c;
    CharBoxes b;
    b.Weighted = true;
    b.WeightedEnabled = false;
    Gather(b, c);
    EXPECT_FALSE(c.Weighted);
    b.WeightedEnabled = true;
    Gather(b, c);
    EXPECT_TRUE(c.Weighted);
}

// Each row gives the typed text, the upper bound of a rule starting at 0, and the stored value.
// 640 over 639 and 480 over 479 are refused, and the stored value goes back in the box. 639 is
// taken and marks a change. The stored number retyped, or an empty box, changes nothing.
TEST(EntryChecks, WholeNumbersAndTheStoredValueBack) {
    struct {
        std::string Text;
        int Hi, Stored;
        std::string Box;
        bool Changes;
    } cases[] = {{"640", 639, 12, "12", false}, {"639", 639, 12, "639", true},
                 {"480", 479, 5, "5", false},   {"5", 479, 5, "5", false},
                 {"", 255, 3, "3", false},      {"7", 255, 3, "7", true}};
    for (const auto& c : cases) {
        const BoxExit r = LeaveNumberBox(NumberBoxRule{0, c.Hi}, c.Text, c.Stored);
        EXPECT_EQ(r.BoxText, c.Box) << c.Text;
        EXPECT_EQ(r.SetChanges, c.Changes) << c.Text;
    }
}

TEST(EntryChecks, ThresholdMovesTheSegmentsThatFollowedIt) {
    OSMCharacterType c;
    c.Thresh = 50;
    c.SegCnt = 3;
    c.OSMSegments[0].SegThresh = 50; // not used by a plain character
    c.OSMSegments[1].SegThresh = 50;
    c.OSMSegments[2].SegThresh = 70;
    c.OSMSegments[3].SegThresh = 50;
    c.OSMSegments[4].SegThresh = 50; // past SegCnt
    // Typing 60 moves only the segments 1 to SegCnt that still held the old character threshold
    // 50. Slot 2 at 70, slot 0 of a plain character and slot 4 past the count all stay.
    CharEntryResult r = CheckThresh("60", c);
    EXPECT_TRUE(r.Changes);
    EXPECT_EQ(c.Thresh, 50); // stored by the next gathering
    const int expected[] = {50, 60, 70, 60, 50};
    for (int s = 0; s <= 4; ++s)
        EXPECT_EQ(c.OSMSegments[s].SegThresh, expected[s]) << s;
    // 256 is refused: the box shows the threshold 50 again and nothing changes.
    r = CheckThresh("256", c);
    EXPECT_EQ(r.Box, "50");
    EXPECT_FALSE(r.Changes);
    // For a weighted character slot 0 is among those moved: it held 50, the character threshold
    // that was never stored over, and takes 20.
    c.Weighted = true;
    CheckThresh("20", c);
    EXPECT_EQ(c.OSMSegments[0].SegThresh, 20);
}

TEST(EntryChecks, ControlBoxes) {
    OSMCharacterType c;
    c.Control.IsCtrl = true;
    c.Control.X1 = 5, c.Control.Y1 = 0, c.Control.X2 = 19, c.Control.Y2 = 29, c.Control.Size = 4;
    // The boxes hold absolute text 10,20-19,29 against a stored relative area at (+5,0) of size 4.
    CharBoxes b;
    b.CX1 = "10", b.CY1 = "20", b.CX2 = "19", b.CY2 = "29";
    struct {
        const char* Name;
        ControlBox Box;
        ControlKind Kind;
        std::string Text;
        std::string Shown;
        bool Changes;
        std::string Area; // "" none
    } cases[] = {
        {"empty offset", ControlBox::CX1, RelativeControl, "", "+5", false, ""},
        {"same offset", ControlBox::CX1, RelativeControl, "+5", "+5", false, ""},
        {"new offset", ControlBox::CX1, RelativeControl, "+7", "+7", true, ""},
        {"zero offset", ControlBox::CX1, RelativeControl, "+0", "0", true, ""},
        {"bad offset", ControlBox::CY1, RelativeControl, "a", "0", false, ""},
        {"new size", ControlBox::CX2, RelativeControl, "6", "6", true, "36"},
        {"size too big", ControlBox::CX2, RelativeControl, "300", "4", false, ""},
        {"absolute x1", ControlBox::CX1, AbsoluteControl, "+10", "10", true, "100"},
        {"absolute y2", ControlBox::CY2, AbsoluteControl, "39", "39", true, "200"},
        {"absolute y2 empty", ControlBox::CY2, AbsoluteControl, "", "29", false, ""},
    };
    for (const auto& t : cases) {
        // Each row starts from the same boxes and changes only the box under test, chosen by the
        // conditional expression.
        CharBoxes now = b;
        (t.Box == ControlBox::CX1   ? now.CX1
         : t.Box == ControlBox::CY1 ? now.CY1
         : t.Box == ControlBox::CX2 ? now.CX2
                                    : now.CY2) = t.Text;
        // An empty or unchanged box shows the stored value back. +0 is shown as 0 and counts as a
        // change from 5, and the bad Y1 shows its stored 0. An absolute area is worked from the
        // boxes as they stand: x1 10 with 20,19,29 gives 10×10 = 100, and y2 39 gives 10×(39−20+1)
        // = 200. A relative size of 6 gives 36, while 300 is refused and 4 comes back.
        const CharEntryResult r = CheckControlBox(t.Box, t.Kind, now, c);
        EXPECT_EQ(r.Box, t.Shown) << t.Name;
        EXPECT_EQ(r.Changes, t.Changes) << t.Name;
        EXPECT_EQ(r.SetsControl, t.Changes) << t.Name;
        EXPECT_EQ(r.Area.value_or(""), t.Area) << t.Name;
    }
    // A character without a control area takes a first one typed into its boxes.
    c.Control = OSMControlType{};
    // Once the control area is reset to a default one, a typed +3 sets a new one.
    b.CX1 = "+3";
    EXPECT_TRUE(CheckControlBox(ControlBox::CX1, RelativeControl, b, c).SetsControl);
}

TEST(Characters, AddStartsFromAResetSlot) {
    OSMValueType v = ValueWithChars(2);
    v.Thresh = 55, v.Slant = 3, v.SegOffs = 2, v.SegWidth = 5;
    v.OSMChars[3].OSMValidMapsDef = "left over";
    v.OSMChars[3].SegCnt = 7;
    v.OSMChars[3].Control.IsRel = false;
    // Slot 3 holds leftovers past the count of 2. AddCharacter resets that slot and gives it the
    // value's threshold, slant, segment gap and width. It opens the control in relative form and
    // returns the slot number. At ten characters nothing is added and 0 comes back.
    EXPECT_EQ(AddCharacter(v), 3);
    const OSMCharacterType& c = v.OSMChars[3];
    EXPECT_EQ(v.CharsCnt, 3);
    EXPECT_EQ(c.OSMValidMapsDef, "");
    EXPECT_EQ(c.SegCnt, 0);
    EXPECT_EQ(c.Thresh, 55);
    EXPECT_EQ(c.Slant, 3);
    EXPECT_EQ(c.SegOffs, 2);
    EXPECT_EQ(c.SegWidth, 5);
    EXPECT_TRUE(c.Control.IsRel);
    OSMValueType full = ValueWithChars(10);
    EXPECT_EQ(AddCharacter(full), 0);
    EXPECT_EQ(full.CharsCnt, 10);
}

TEST(Characters, DeleteMovesUpAndKeepsOne) {
    OSMValueType v = ValueWithChars(3);
    // Deleting slot 2 of 3 moves slot 3 up, clears the freed slot 3 and returns 2 as the slot to
    // show; deleting the last of two returns 1.
    EXPECT_EQ(DeleteCharacter(v, 2), 2);
    EXPECT_EQ(v.CharsCnt, 2);
    EXPECT_EQ(v.OSMChars[2].Comments, "#char 3");
    EXPECT_EQ(v.OSMChars[3].Comments, "");
    EXPECT_EQ(DeleteCharacter(v, 2), 1);
    EXPECT_EQ(v.CharsCnt, 1);
    v.OSMChars[2].Comments = "stale";
    // With one character left, deleting it keeps the count at 1 and resets slot 1 rather than
    // moving slot 2's stale text up.
    EXPECT_EQ(DeleteCharacter(v, 1), 1);
    EXPECT_EQ(v.CharsCnt, 1);
    EXPECT_EQ(v.OSMChars[1].Comments, ""); // reset, not the stale slot 2
}

TEST(Characters, ResetAllBringsBackTheStoredCount) {
    const OSMValueType stored = ValueWithChars(3);
    OSMValueType v = stored;
    DeleteCharacter(v, 1);
    AddCharacter(v);
    AddCharacter(v);
    v.OSMChars[1].Comments = "edited";
    // After one delete and two adds the window counts 3 − 1 + 2 = 4, the number passed. The reset
    // returns the stored count 3 and brings back slots 1 to 4 from the stored value, the fourth
    // included.
    EXPECT_EQ(ResetAllCharacters(stored, v, 4), 3);
    EXPECT_EQ(v.CharsCnt, 3);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(v.OSMChars[c].Comments, stored.OSMChars[c].Comments) << c;
}

TEST(Thresholds, SaveFollowUpAgainstTheStoredValue) {
    OSMValueType stored = ValueWithChars(2);
    for (int c = 1; c <= 2; ++c) {
        stored.OSMChars[c].Thresh = 50;
        stored.OSMChars[c].SegCnt = 2;
        stored.OSMChars[c].OSMSegments[1].SegThresh = 50;
        stored.OSMChars[c].OSMSegments[2].SegThresh = 65;
    }
    OSMValueType edited = stored;
    edited.OSMChars[1].Thresh = 75;
    // Only character 1's threshold moved, from 50 to 75. Its segment 1, which held the stored 50,
    // follows, and its segment 2 at 65 keeps its own. Character 2's threshold is unchanged, so it
    // is left alone.
    ThresholdFollowUp(stored, edited);
    EXPECT_EQ(edited.OSMChars[1].OSMSegments[1].SegThresh, 75);
    EXPECT_EQ(edited.OSMChars[1].OSMSegments[2].SegThresh, 65);
    EXPECT_EQ(edited.OSMChars[2].OSMSegments[1].SegThresh, 50);
}

TEST(CheckBoxes, GroupsAndTheValidMapTheyOffer) {
    // DefaultValidMap is global: it is set for this test and cleared at its end, which a failed
    // EXPECT still reaches.
    DefaultValidMap = "125=0,96=1";
    GroupStates g;
    g.fill(true);
    // Ticking the decimal point offers the quoted map and disables the weighted and control
    // groups; unticking offers the default map and enables both again.
    EXPECT_EQ(DecimalClicked(true, g).value_or("?"), "'0=.'");
    EXPECT_TRUE(g[GroupValidMap] && g[GroupDecimal] && !g[GroupWeighted] && !g[GroupControl]);
    EXPECT_EQ(DecimalClicked(false, g).value_or("?"), "125=0,96=1");
    EXPECT_TRUE(g[GroupWeighted] && g[GroupControl]);
    // Ticking automatic also offers the default map and disables weighted and decimal; unticking
    // offers no map at all.
    EXPECT_EQ(AutoClicked(true, g).value_or("?"), "125=0,96=1");
    EXPECT_TRUE(!g[GroupWeighted] && !g[GroupDecimal] && g[GroupAutoBox]);
    EXPECT_FALSE(AutoClicked(false, g));
    EXPECT_TRUE(g[GroupWeighted] && g[GroupDecimal]);
    // Ticking weighted disables the valid-map and layout groups.
    WeightedClicked(true, g);
    EXPECT_TRUE(g[GroupWeighted] && !g[GroupValidMap] && !g[GroupLayout]);
    DefaultValidMap.clear();
}

} // namespace
