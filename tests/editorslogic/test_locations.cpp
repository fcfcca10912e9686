// The locations window's rules: names, the rewriting of a renamed location's references, and
// Save, Delete, Clear and Reset on the window's copy.
#include "editors/locationsmanagerlogic.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "treefixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace editorstest;

TEST(LocationNames, RefusedWhenEmptyUnsafeOrSharingAnotherLocationsInitial) {
    auto root = FreshTree();
    AddLocation(*root, "Alpha");
    AddLocation(*root, "Bravo");
    struct Case {
        int loc;
        const char* name;
        bool accepted, told;
    };
    // Location 1 is renamed against Alpha and Bravo. A name is refused silently when its initial
    // is another location's, as Beta is against Bravo; keeping one's own initial is fine. An empty
    // name, a slash or a newline is refused with a message. With one location there is no other
    // initial, so any such name passes.
    const Case cases[] = {
        {1, "Andromeda", true, false}, {1, "alpha", true, false},
        {1, "Beta", false, false},     // Bravo begins with B: put back silently
        {2, "Bravo", true, false},     // its own initial
        {1, "", false, true},          // no initial for its values
        {1, "Air/port", false, true},  // would name a folder
        {1, "Air\nport", false, true}, // would split the profile line
    };
    for (const Case& c : cases) {
        const NameCheck check = CheckLocationName(*root, c.loc, c.name);
        EXPECT_EQ(check.Accepted, c.accepted) << c.name;
        EXPECT_EQ(!check.Message.empty(), c.told) << c.name;
    }
    auto single = FreshTree();
    AddLocation(*single, "Alpha");
    EXPECT_TRUE(CheckLocationName(*single, 1, "Zulu").Accepted);
}

TEST(LocationRename, RewritesValueNameEndingsOnly) {
    const std::map<char, char> AtoB{{'A', 'B'}};
    struct Case {
        const char* text;
        bool endCounts;
        const char* expected;
    };
    // Rows apply A→B. A -A right before %, a comma or a closing parenthesis is rewritten, while
    // X-Axis's -A runs on into more letters and stays. At the very end of the text, -A is
    // rewritten only when endCounts is true, as for a copy source. A lowercase -a never matches.
    const Case cases[] = {
        {"%Te-A%,%BP-A%", false, "%Te-B%,%BP-B%"},
        {"\"%Obs-A%\",%Date%", false, "\"%Obs-B%\",%Date%"},
        {"X-Axis %Te-A%", false, "X-Axis %Te-B%"},
        {"CalcHumidex(Te-A,DP-A)", false, "CalcHumidex(Te-B,DP-B)"},
        {"Te-A", true, "Te-B"},    // a copy source ends with the name
        {"Te-A", false, "Te-A"},   // a definition's literal text at its end stays
        {"Te-a%", false, "Te-a%"}, // case-sensitive
        {"-A", true, "-B"},
        {"-", true, "-"},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewriteInitials(c.text, AtoB, c.endCounts), c.expected) << c.text;
    // Two locations trading initials are both rewritten, not rewritten twice.
    EXPECT_EQ(RewriteInitials("%Te-A%,%Te-B%", {{'A', 'B'}, {'B', 'A'}}, false), "%Te-B%,%Te-A%");
}

TEST(LocationRename, AKeptNameIsNotRewritten) {
    const std::map<char, char> AtoB{{'A', 'B'}};
    const std::set<std::string> kept{"Te-A"};
    struct Case {
        const char* text;
        bool endCounts;
        const char* expected;
    };
    // Names in the kept set stay whole wherever they stand: first or second in a formula, or as a
    // whole copy source. RH-A around them is still rewritten. XTe-A only ends like the kept Te-A,
    // so it is rewritten.
    const Case cases[] = {
        {"%Te-A%,%RH-A%", false, "%Te-A%,%RH-B%"},
        {"CalcDewPoint(Te-A,RH-A)", false, "CalcDewPoint(Te-A,RH-B)"},
        {"CalcDewPoint(RH-A,Te-A)", false, "CalcDewPoint(RH-B,Te-A)"},
        {"Te-A", true, "Te-A"},
        {"%XTe-A%", false, "%XTe-B%"}, // another name that ends alike
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewriteInitials(c.text, AtoB, c.endCounts, kept), c.expected) << c.text;
}

namespace {

// The navigator's copy with Alpha and Charlie, and the window's copy made from it.
struct TwoLocations {
    // nav is the navigator's copy and win the window's working copy.
    std::unique_ptr<OSMRootType> nav = FreshTree();
    std::unique_ptr<OSMRootType> win = FreshTree();
    // origin maps each window place to the navigator place it came from, 0 for a location made in
    // the window.
    std::array<uint8_t, MaxLocations + 1> origin{};

    TwoLocations() {
        // Alpha's output names Charlie's Te-C and Charlie's names Alpha's Te-A, so renaming either
        // one reaches the other location.
        OSMLocationType& a = AddLocation(*nav, "Alpha", "%Te-A%,%BP-A%,X-Axis,%Te-C%");
        AddValue(a, "Te-A");
        AddValue(a, "DP-A").Formula = "CalcDewPoint(Te-A,RH-A)";
        OSMLocationType& c = AddLocation(*nav, "Charlie", "%Te-A%");
        AddValue(c, "Te-C").CopyFrom = "Te-A";
        // The distinct history counts, 5 and 7, show which history travels with a location.
        a.History->EntryCnt = 5;
        c.History->EntryCnt = 7;
        Refill();
    }
    // Rebuilds the window from the navigator as at opening: a fresh tree, the transfer, then each
    // place as its own origin.
    void Refill() {
        InitOSMRoot(*win, true);
        XferOSM(*nav, *win, true);
        OriginsAsPlaces(origin, nav->LocationsCnt);
    }
};

} // namespace

TEST(LocationSave, RenamingAlphaToBravoRewritesEveryReferenceAndItsValueNames) {
    TwoLocations t;
    t.win->OSMLocations[1].Name = "Bravo";
    // Alpha becomes Bravo, so A maps to B. Alpha's output, its formula and its value names change,
    // and Charlie's output and copy source follow. Charlie's own Te-C keeps its C.
    SaveLocations(*t.win, *t.nav, t.origin);
    const OSMLocationType& a = t.nav->OSMLocations[1];
    const OSMLocationType& c = t.nav->OSMLocations[2];
    EXPECT_EQ(a.Name, "Bravo");
    EXPECT_EQ(a.OutputDefinition, "%Te-B%,%BP-B%,X-Axis,%Te-C%");
    EXPECT_EQ(a.OSMValues[2].Formula, "CalcDewPoint(Te-B,RH-B)");
    EXPECT_EQ(a.OSMValues[1].Name, "Te-B");
    EXPECT_EQ(a.OSMValues[2].Name, "DP-B");
    EXPECT_EQ(c.OutputDefinition, "%Te-B%");
    EXPECT_EQ(c.OSMValues[1].CopyFrom, "Te-B");
    EXPECT_EQ(c.OSMValues[1].Name, "Te-C");
    // Saved again without a rename: nothing more changes.
    SaveLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.nav->OSMLocations[2].OSMValues[1].CopyFrom, "Te-B");
    EXPECT_EQ(t.nav->OSMLocations[1].OSMValues[1].Name, "Te-B");
}

TEST(LocationSave, AValueMovedByADeleteIsRenamedByItsOwnLocationsInitials) {
    TwoLocations t;
    DeleteLocation(*t.win, t.origin, 1); // Charlie moves to place 1, where Alpha was
    t.win->OSMLocations[1].Name = "Delta";
    // Charlie, now at place 1 with origin 2, is renamed from C to D, so its own Te-C becomes Te-D.
    // Its copy source Te-A stays, since no location was renamed from A.
    SaveLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.nav->OSMLocations[1].OSMValues[1].Name, "Te-D");
    EXPECT_EQ(t.nav->OSMLocations[1].OSMValues[1].CopyFrom, "Te-A");
}

TEST(LocationSave, SameInitialOrNoEarlierNameRewritesNothing) {
    TwoLocations t;
    t.win->OSMLocations[1].Name = "Andromeda";
    // Andromeda keeps the initial A, so no reference changes.
    SaveLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.nav->OSMLocations[1].OutputDefinition, "%Te-A%,%BP-A%,X-Axis,%Te-C%");

    // A new location, named and saved.
    ++t.win->LocationsCnt;
    // Origin 0 marks a location made in the window: having no earlier name, its %Te-A% is kept as
    // written.
    t.origin[3] = 0;
    t.win->OSMLocations[3].Name = "Zulu";
    t.win->OSMLocations[3].OutputDefinition = "%Te-A%";
    SaveLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.nav->LocationsCnt, 3);
    EXPECT_EQ(t.nav->OSMLocations[3].OutputDefinition, "%Te-A%");
}

TEST(LocationSave, AfterADeleteLocationsArePairedWithWhereTheyCameFrom) {
    TwoLocations t;
    DeleteLocation(*t.win, t.origin, 1); // Charlie moves to place 1
    ASSERT_EQ(t.win->LocationsCnt, 1);
    EXPECT_EQ(t.win->OSMLocations[1].Name, "Charlie");
    // Compared by place, Charlie against Alpha would look like a rename of A to C.
    SaveLocations(*t.win, *t.nav, t.origin);
    // Charlie is paired with navigator place 2 and Alpha is dropped, so Charlie's Te-A references
    // stay as they were.
    EXPECT_EQ(t.nav->LocationsCnt, 1);
    EXPECT_EQ(t.nav->OSMLocations[1].OutputDefinition, "%Te-A%");
    EXPECT_EQ(t.nav->OSMLocations[1].OSMValues[1].CopyFrom, "Te-A");
}

TEST(LocationSave, ALocationRenamedAndLeftIsRewrittenToo) {
    TwoLocations t;
    t.win->OSMLocations[1].Name = "Bravo"; // renamed, then the user moved on
    t.win->OSMLocations[2].Name = "Delta"; // the one shown at Save
    // Both renames apply in one Save, A to B and C to D, so Alpha's output changes in two places.
    SaveLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.nav->OSMLocations[1].OutputDefinition, "%Te-B%,%BP-B%,X-Axis,%Te-D%");
}

// Airport holds Te-A and a Te-C of its own; Beach holds Te-B. Renamed Cairo, Airport's Te-A
// keeps its name; once a location's name begins with A, the references to Te-A read that
// location's value, and the Save says so.
TEST(LocationSave, AKeptNameWhoseReferencesWouldReadAnotherLocationsValueIsWarnedOf) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> firstSave, secondSave;
        std::size_t warnings; // of the last Save
    };
    // Airport already holds a Te-C, the name its Te-A would get under C. Each row renames in one
    // or two Saves, refilling the window between them, and counts the warnings of the last Save.
    // As the rows show, a warning comes when Airport keeps Te-A and Beach takes the initial A.
    // None comes if no location takes A, if Airport's Te-A moves to Te-D, or if the two swap A and
    // B.
    const Case cases[] = {
        {"both renamed in one Save", {{1, "Cairo"}, {2, "Alps"}}, {}, 1},
        {"Beach renamed at a later Save", {{1, "Cairo"}}, {{2, "Alps"}}, 1},
        {"no location takes the initial A", {{1, "Cairo"}, {2, "Delta"}}, {}, 0},
        {"Airport's Te-A takes the new initial", {{1, "Dover"}, {2, "Alps"}}, {}, 0},
        {"the two trade initials", {{1, "Beta"}, {2, "Alps"}}, {}, 0},
    };
    for (const Case& c : cases) {
        auto nav = FreshTree();
        auto win = FreshTree();
        std::array<uint8_t, MaxLocations + 1> origin{};
        OSMLocationType& airport = AddLocation(*nav, "Airport", "%Te-A%,%Te-C%");
        AddValue(airport, "Te-A");
        AddValue(airport, "Te-C");
        AddValue(AddLocation(*nav, "Beach", "%Te-B%"), "Te-B");
        std::vector<std::string> warnings;
        for (const auto* save : {&c.firstSave, &c.secondSave}) {
            // A row with no second Save stops after the first.
            if (save != &c.firstSave && save->empty()) break;
            InitOSMRoot(*win, true);
            XferOSM(*nav, *win, true);
            OriginsAsPlaces(origin, nav->LocationsCnt);
            for (const auto& [L, name] : *save)
                win->OSMLocations[L].Name = name;
            warnings = SaveLocations(*win, *nav, origin);
        }
        ASSERT_EQ(warnings.size(), c.warnings) << c.what;
        if (c.warnings == 0) continue;
        EXPECT_EQ(warnings[0],
                  "Location Cairo's Te-A: every output, copy source and formula that names Te-A "
                  "reads the Te-A of location Alps instead, whose name begins with A. Give "
                  "Cairo's Te-A a name of its own in its value settings, and use that name "
                  "where it is meant.")
            << c.what;
        // The references to Te-A are left as they are, and Beach's value now carries the name
        // Te-A.
        EXPECT_EQ(nav->OSMLocations[1].OutputDefinition, "%Te-A%,%Te-C%") << c.what;
        EXPECT_EQ(nav->OSMLocations[2].OSMValues[1].Name, "Te-A") << c.what;
    }
}

TEST(LocationDelete, LaterLocationsMoveUpWithTheirHistoryAndTheLastPlaceIsFreed) {
    auto root = FreshTree();
    std::array<uint8_t, MaxLocations + 1> origin{};
    for (const char* name : {"Alpha", "Bravo", "Charlie"})
        AddValue(AddLocation(*root, name), std::string("Te-") + name[0]);
    root->OSMLocations[3].History->EntryCnt = 9;
    OriginsAsPlaces(origin, 3);
    // Deleting place 2 of 3 moves Charlie up with its values and its 9-entry history, and
    // origin[2] now says it came from place 3. The freed place 3 loses its name, values and
    // history, and its origin becomes 0.
    DeleteLocation(*root, origin, 2);
    EXPECT_EQ(root->LocationsCnt, 2);
    EXPECT_EQ(root->OSMLocations[2].Name, "Charlie");
    EXPECT_EQ(root->OSMLocations[2].OSMValues[1].Name, "Te-C");
    EXPECT_EQ(root->OSMLocations[2].History->EntryCnt, 9);
    EXPECT_EQ(origin[2], 3);
    EXPECT_EQ(root->OSMLocations[3].Name, "");
    EXPECT_EQ(root->OSMLocations[3].ValuesCnt, 0);
    EXPECT_EQ(root->OSMLocations[3].History->EntryCnt, 0);
    EXPECT_EQ(origin[3], 0);

    DeleteLocation(*root, origin, 1);
    // Deleting the only location left keeps the count at 1 and empties that location instead of
    // removing it.
    DeleteLocation(*root, origin, 1); // the only one left
    EXPECT_EQ(root->LocationsCnt, 1);
    EXPECT_EQ(root->OSMLocations[1].Name, "");
}

TEST(LocationClear, KeepsValuesAndHistory) {
    TwoLocations t;
    t.win->OSMLocations[1].ShowEC = true;
    t.win->OSMLocations[1].NameComments = "#c\n";
    // Clearing place 1 empties its name, output, comments and ShowEC flag but keeps its 2 values
    // and its 5-entry history.
    ClearLocation(*t.win, 1);
    const OSMLocationType& a = t.win->OSMLocations[1];
    EXPECT_EQ(a.Name, "");
    EXPECT_EQ(a.OutputDefinition, "");
    EXPECT_EQ(a.NameComments, "");
    EXPECT_FALSE(a.ShowEC);
    EXPECT_EQ(a.ValuesCnt, 2);
    EXPECT_EQ(a.History->EntryCnt, 5);
}

TEST(LocationReset, CurrentComesBackFromTheNavigatorAllBringsTheCountToo) {
    TwoLocations t;
    t.win->OSMLocations[2].Name = "Delta";
    t.win->OSMLocations[2].OSMValues[1].CopyFrom = "x";
    // Place 2's origin is 2, so Charlie's name and copy source come back from the navigator.
    ResetCurrentLocation(*t.win, *t.nav, t.origin, 2);
    EXPECT_EQ(t.win->OSMLocations[2].Name, "Charlie");
    EXPECT_EQ(t.win->OSMLocations[2].OSMValues[1].CopyFrom, "Te-A");

    // A location made in the window has nothing to go back to.
    ++t.win->LocationsCnt;
    t.origin[3] = 0;
    t.win->OSMLocations[3].Name = "New";
    // With origin 0 there is nothing to go back to, so the location is emptied.
    ResetCurrentLocation(*t.win, *t.nav, t.origin, 3);
    EXPECT_EQ(t.win->OSMLocations[3].Name, "");

    t.win->OSMLocations[1].Name = "Bravo";
    // Reset all brings back the navigator's count of 2, its names and origins matching the places,
    // and leaves the freed place 3 empty with origin 0.
    ResetAllLocations(*t.win, *t.nav, t.origin);
    EXPECT_EQ(t.win->LocationsCnt, 2);
    EXPECT_EQ(t.win->OSMLocations[1].Name, "Alpha");
    EXPECT_EQ(t.win->OSMLocations[3].Name, "");
    EXPECT_EQ(t.origin[1], 1);
    EXPECT_EQ(t.origin[3], 0);
}
