/*
 * Tests what the XferOSM routines copy from one tree record to another at each level, root,
 * location, value and character, and what each leaves in the destination: counts come over with or
 * without children, the records behind them mostly only with children, and some run-time fields
 * stay as the destination had them. Bounds are checked before anything is written, so a source
 * count past its bound throws BoundError with the destination unchanged, as does a released
 * destination record. The lookups search the global OSMRoot by location initial, by short name
 * within a location, and by full name, whose last character picks the location.
 */
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

// Two complete trees, as every copy between trees expects them.
class TreeCopy : public ::testing::Test {
protected:
    void SetUp() override {
        InitOSMRoot(src, true);
        InitOSMRoot(dst, true);
    }
    void TearDown() override {
        ReleaseOSMRoot(src);
        ReleaseOSMRoot(dst);
    }
    OSMRootType src;
    OSMRootType dst;
};

// Text settings carry the tag, so a copied field can be told from the destination's own.
void FillRootSettings(OSMRootType& r, const std::string& tag) {
    r.Comments = tag + "root\n";
    r.AdjustMode = true;
    r.InputPath = tag + "in/";
    r.InputPathComments = "# " + tag + "input\n";
    r.OutputPath = tag + "out/";
    r.SkyPath = tag + "sky/";
    r.ReportURL = tag + "url";
    r.WGetResultPath = tag + "wget/";
    r.DefaultThresh = 61;
    r.LogDebugLevel = 3;
    r.LogAnnounce = false;
    r.SaveGood = r.SaveBad = r.SaveSource = true;
    r.TreatSun = 5;
    r.Slant = -3;
    r.SegOffs = 7;
    r.SegOffsComments = "# " + tag + "offs\n";
    r.SegWidth = 9;
    r.SegWidthComments = "# " + tag + "width\n";
    r.UseHistory = true;
    r.UseHistoryComments = "# " + tag + "history\n";
}

TEST_F(TreeCopy, RootCopyLeavesOutNullObservationDiffCntAndOffset) {
    FillRootSettings(src, "s-");
    src.NullObservation = "Nothing seen";
    src.NullObservationComments = "# source\n";
    src.DiffCnt = 4;
    src.XO = 12;
    src.YO = -8;
    dst.NullObservationComments = "# destination\n";
    dst.DiffCnt = 2;
    dst.XO = 1;
    dst.YO = 1;

    // dst's NullObservation was never set here, so the text expected below is what InitOSMRoot
    // left; its comments, DiffCnt, XO and YO likewise stay the destination's.
    XferOSM(src, dst, true);

    EXPECT_EQ(dst.NullObservation, "No Observation");
    EXPECT_EQ(dst.NullObservationComments, "# destination\n");
    EXPECT_EQ(dst.DiffCnt, 2);
    EXPECT_EQ(dst.XO, 1);
    EXPECT_EQ(dst.YO, 1);
    // The settings themselves do arrive.
    EXPECT_EQ(dst.Comments, "s-root\n");
    EXPECT_EQ(dst.InputPath, "s-in/");
    EXPECT_EQ(dst.InputPathComments, "# s-input\n");
    EXPECT_EQ(dst.WGetResultPath, "s-wget/");
    EXPECT_EQ(dst.ReportURL, "s-url");
    EXPECT_FALSE(dst.LogAnnounce);
    EXPECT_EQ(dst.Slant, -3);
    EXPECT_EQ(dst.SegOffs, 7);
    EXPECT_EQ(dst.SegOffsComments, "# s-offs\n");
    EXPECT_EQ(dst.SegWidth, 9);
    EXPECT_EQ(dst.SegWidthComments, "# s-width\n");
    EXPECT_TRUE(dst.UseHistory);
    EXPECT_EQ(dst.UseHistoryComments, "# s-history\n");
}

TEST_F(TreeCopy, RootCopyWithChildrenLeavesSlotsPastTheCountAlone) {
    src.LocationsCnt = 2;
    src.OSMLocations[1].Name = "Airport";
    src.OSMLocations[2].Name = "Beach";
    src.OSMLocations[3].Name = "never counted";
    dst.LocationsCnt = 3;
    dst.OSMLocations[3].Name = "Cove";
    dst.OSMLocations[3].ValuesCnt = 1;
    dst.OSMLocations[3].OSMValues[1].Name = "Te-C";

    // Locations 1 and 2 are copied and the count taken; source slot 3 lies past its count and is
    // not copied, so the destination's Cove and its value survive though no longer counted.
    XferOSM(src, dst, true);

    EXPECT_EQ(dst.LocationsCnt, 2);
    EXPECT_EQ(dst.OSMLocations[1].Name, "Airport");
    EXPECT_EQ(dst.OSMLocations[2].Name, "Beach");
    EXPECT_EQ(dst.OSMLocations[3].Name, "Cove");
    EXPECT_EQ(dst.OSMLocations[3].OSMValues[1].Name, "Te-C");
}

TEST_F(TreeCopy, RootCopyWithoutChildrenTakesOnlyTheCount) {
    src.LocationsCnt = 1;
    src.OSMLocations[1].Name = "Airport";
    dst.OSMLocations[1].Name = "Beach";
    // Without children only LocationsCnt changes; location 1 keeps the destination's name.
    XferOSM(src, dst, false);
    EXPECT_EQ(dst.LocationsCnt, 1);
    EXPECT_EQ(dst.OSMLocations[1].Name, "Beach");
}

TEST_F(TreeCopy, RootCopyFromEmptySourceKeepsTheDestinationLocations) {
    dst.LocationsCnt = 1;
    dst.OSMLocations[1].Name = "Beach";
    // The source's count of 0 comes over; location 1 stays as it was, out of use.
    XferOSM(src, dst, true);
    EXPECT_EQ(dst.LocationsCnt, 0);
    EXPECT_EQ(dst.OSMLocations[1].Name, "Beach");
}

TEST_F(TreeCopy, LocationCopyWithoutChildrenStillReplacesTheHistory) {
    OSMLocationType& s = src.OSMLocations[1];
    OSMLocationType& d = dst.OSMLocations[1];
    s.Name = "Airport";
    s.ShowEC = true;
    s.ShowECComments = "# ec\n";
    s.OutputDefinition = "[Te-A]";
    s.ValuesCnt = 3;
    s.OSMValues[1].Name = "Te-A";
    s.ErrorCorrection = true;
    s.History->EntryCnt = 1;
    s.History->MaTE = true;
    s.History->IdxTE = 1;
    s.History->Readings[1].Time = 1234;
    s.History->Readings[1].Temp = "215";
    s.History->Readings[1500].Sky = "Sunny";
    d.ValuesCnt = 1;
    d.OSMValues[1].Name = "Te-B";
    d.ErrorCorrection = false;
    d.History->EntryCnt = 7;
    d.History->Readings[2].Time = 99;

    // Without children the location's own fields and ValuesCnt come over, but the value records
    // and ErrorCorrection stay the destination's, so ValuesCnt can count records never copied.
    XferOSMLoc(s, d, false);

    EXPECT_EQ(d.Name, "Airport");
    EXPECT_TRUE(d.ShowEC);
    EXPECT_EQ(d.ShowECComments, "# ec\n");
    EXPECT_EQ(d.OutputDefinition, "[Te-A]");
    EXPECT_EQ(d.ValuesCnt, 3);              // the count comes over the old records
    EXPECT_EQ(d.OSMValues[1].Name, "Te-B"); // which stay as they were
    EXPECT_FALSE(d.ErrorCorrection);
    // The history is replaced whole even without children: entry 2, set only in the destination,
    // reads -1 as an unset entry does, entry 1500 arrives, and the two locations hold separate
    // History objects.
    EXPECT_EQ(d.History->EntryCnt, 1);
    EXPECT_TRUE(d.History->MaTE);
    EXPECT_EQ(d.History->IdxTE, 1);
    EXPECT_EQ(d.History->Readings[1].Temp, "215");
    EXPECT_EQ(d.History->Readings[2].Time, -1);
    EXPECT_EQ(d.History->Readings[1500].Sky, "Sunny");
    EXPECT_NE(d.History.get(), s.History.get());
}

TEST_F(TreeCopy, LocationCopyWithChildrenCopiesRunTimeStateIntoItsOwnRecords) {
    OSMLocationType& s = src.OSMLocations[1];
    OSMLocationType& d = dst.OSMLocations[1];
    s.ValuesCnt = 2;
    s.OSMValues[2].Name = "Te-A";
    s.OSMValues[2].PersistCnt = 3;
    s.OSMValues[2].IValue = 17;
    s.OSMValues[2].RValue = 21.5;
    s.OSMValues[2].CharsCnt = 1;
    s.OSMValues[2].OSMChars[1].ValidCnt = 1;
    s.OSMValues[2].OSMChars[1].OSMValidMaps[1] = {96, "1"};
    s.OSMValues[3].Name = "past the count";
    d.OSMValues[3].Name = "RH-B";

    // With children the values come over with their run-time state, PersistCnt and IValue
    // included, unlike XferOSMVal called on its own; slot 3 past the count keeps the destination's
    // record.
    XferOSMLoc(s, d, true);

    const OSMValueType& v = d.OSMValues[2];
    EXPECT_EQ(v.Name, "Te-A");
    EXPECT_EQ(v.PersistCnt, 3);
    EXPECT_EQ(v.IValue, 17);
    EXPECT_EQ(v.RValue, 21.5);
    EXPECT_EQ(v.OSMChars[1].OSMValidMaps[1].Output, "1");
    EXPECT_EQ(d.OSMValues[3].Name, "RH-B");
    // Separate records: a later change to the source leaves the copy as it was.
    EXPECT_NE(&d.OSMValues[2], &s.OSMValues[2]);
    s.OSMValues[2].Name = "changed later";
    EXPECT_EQ(d.OSMValues[2].Name, "Te-A");
}

TEST_F(TreeCopy, ValueCopyKeepsTheDestinationsPersistCntAndIValue) {
    OSMValueType& s = src.OSMLocations[1].OSMValues[1];
    OSMValueType& d = dst.OSMLocations[1].OSMValues[1];
    s.Name = "WS-A";
    s.PersistCnt = 4;
    s.IValue = 40;
    s.SValue = "123";
    s.SDValue = "12.3";
    s.RValue = 12.3;
    s.LastRValue = 11.9;
    s.SegWidthComments = "# width\n";
    s.CeilingComments = "# ceiling\n";
    s.FloorComments = "# floor\n";
    s.Floor = -50;
    d.PersistCnt = 1;
    d.IValue = 10;

    // PersistCnt and IValue stay the destination's; the strings, reals, comments and Floor come
    // from the source.
    XferOSMVal(s, d, true);

    EXPECT_EQ(d.PersistCnt, 1);
    EXPECT_EQ(d.IValue, 10);
    EXPECT_EQ(d.Name, "WS-A");
    EXPECT_EQ(d.SValue, "123");
    EXPECT_EQ(d.SDValue, "12.3");
    EXPECT_EQ(d.RValue, 12.3);
    EXPECT_EQ(d.LastRValue, 11.9);
    EXPECT_EQ(d.SegWidthComments, "# width\n");
    EXPECT_EQ(d.CeilingComments, "# ceiling\n");
    EXPECT_EQ(d.FloorComments, "# floor\n");
    EXPECT_EQ(d.Floor, -50);
}

TEST_F(TreeCopy, ValueCopyTakesAllCharacterSlotsOnlyWithChildrenAndCharacters) {
    OSMValueType& s = src.OSMLocations[1].OSMValues[1];
    s.CharsCnt = 2;
    s.OSMChars[1].Slant = 1;
    s.OSMChars[10].Slant = 10; // past the count, still copied
    {
        OSMValueType d;
        d.OSMChars[1].Slant = -1;
        // Without children only CharsCnt comes over.
        XferOSMVal(s, d, false);
        EXPECT_EQ(d.CharsCnt, 2);
        EXPECT_EQ(d.OSMChars[1].Slant, -1);
    }
    {
        OSMValueType d;
        // With children every character slot is copied, slot 10 past the count included.
        XferOSMVal(s, d, true);
        EXPECT_EQ(d.OSMChars[1].Slant, 1);
        EXPECT_EQ(d.OSMChars[10].Slant, 10);
    }
    {
        s.CharsCnt = 0;
        OSMValueType d;
        d.CharsCnt = 3;
        d.OSMChars[1].Slant = -1;
        // A source with no characters copies none even with children; its count of 0 comes over
        // and the old records stay out of use.
        XferOSMVal(s, d, true);
        EXPECT_EQ(d.CharsCnt, 0);
        EXPECT_EQ(d.OSMChars[1].Slant, -1);
    }
}

// Two entries and seven segments in use, segment 1 at X1 500, so each test can see which of them a
// copy replaces.
OSMCharacterType CharWithOldEntriesAndSegments() {
    OSMCharacterType d;
    InitOSMChar(d, true);
    d.ValidCnt = 2;
    d.OSMValidMaps[1] = {1, "old"};
    d.OSMValidMaps[2] = {2, "older"};
    d.SegCnt = 7;
    d.OSMSegments[1].X1 = 500;
    return d;
}

TEST(CharacterCopy, WithoutEntriesInTheSourceTheOldOnesStayOutOfUse) {
    OSMCharacterType s;
    InitOSMChar(s, true);
    s.OSMValidMaps[1] = {9, "never used"};
    OSMCharacterType d = CharWithOldEntriesAndSegments();
    // The source's entry 1 is set but its ValidCnt is 0, so no entry is copied and the old two lie
    // beyond the new count of 0.
    XferOSMChar(s, d, true);
    EXPECT_EQ(d.ValidCnt, 0);
    EXPECT_EQ(d.OSMValidMaps[1].Output, "old");
    EXPECT_EQ(d.OSMValidMaps[2].Output, "older");
}

TEST(CharacterCopy, WithEntriesAllHundredComeOver) {
    OSMCharacterType s;
    InitOSMChar(s, true);
    s.ValidCnt = 1;
    s.OSMValidMaps[1] = {96, "1"};
    s.OSMValidMapsDef = "96=1";
    OSMCharacterType d = CharWithOldEntriesAndSegments();
    // Entries come over without children too, the whole table at once: entry 2 gets the source's
    // reset entry in place of the destination's old one.
    XferOSMChar(s, d, false);
    EXPECT_EQ(d.ValidCnt, 1);
    EXPECT_EQ(d.OSMValidMapsDef, "96=1");
    EXPECT_EQ(d.OSMValidMaps[1].Output, "1");
    EXPECT_EQ(d.OSMValidMaps[2].Value, 255); // the source's reset entry, not the old one
    EXPECT_EQ(d.OSMValidMaps[2].Output, "");
}

TEST(CharacterCopy, SegmentsComeOverOnlyWithChildrenAndSegments) {
    OSMCharacterType s;
    InitOSMChar(s, true);
    s.SegCnt = 2;
    s.OSMSegments[1].X1 = 11;
    s.OSMSegments[15].X1 = 15;

    OSMCharacterType d = CharWithOldEntriesAndSegments();
    // SegCnt comes over in each case; the segment records only with children and a source count
    // above 0, slot 15 past the count included.
    XferOSMChar(s, d, false);
    EXPECT_EQ(d.SegCnt, 2);
    EXPECT_EQ(d.OSMSegments[1].X1, 500);

    d = CharWithOldEntriesAndSegments();
    XferOSMChar(s, d, true);
    EXPECT_EQ(d.OSMSegments[1].X1, 11);
    EXPECT_EQ(d.OSMSegments[15].X1, 15);

    s.SegCnt = 0;
    d = CharWithOldEntriesAndSegments();
    XferOSMChar(s, d, true);
    EXPECT_EQ(d.SegCnt, 0);
    EXPECT_EQ(d.OSMSegments[1].X1, 500);
}

TEST(CharacterCopy, CompanionsAndControlAreaArriveInTheirOwnFields) {
    OSMCharacterType s;
    InitOSMChar(s, true);
    s.WeightedComments = "# weighted\n";
    s.AutoDefinitionComments = "# auto\n";
    s.ThreshComments = "# thresh\n";
    s.SegOffsComments = "# offs\n";
    s.Weighted = true;
    s.Orientation = 'V';
    s.AutoX1 = 100;
    s.XO = 3;
    s.Control.IsCtrl = true;
    s.Control.IsRel = false;
    s.Control.X2 = 40;
    s.Control.Area = 1600;
    s.Control.XY2Comments = "# corner\n";
    OSMCharacterType d;
    InitOSMChar(d, true);
    // The comments, orientation, automatic and offset fields and the whole control area come over
    // without children.
    XferOSMChar(s, d, false);
    EXPECT_EQ(d.WeightedComments, "# weighted\n");
    EXPECT_EQ(d.AutoDefinitionComments, "# auto\n");
    EXPECT_EQ(d.ThreshComments, "# thresh\n");
    EXPECT_EQ(d.SegOffsComments, "# offs\n");
    EXPECT_TRUE(d.Weighted);
    EXPECT_EQ(d.Orientation, 'V');
    EXPECT_EQ(d.AutoX1, 100);
    EXPECT_EQ(d.XO, 3);
    EXPECT_TRUE(d.Control.IsCtrl);
    EXPECT_FALSE(d.Control.IsRel);
    EXPECT_EQ(d.Control.X2, 40);
    EXPECT_EQ(d.Control.Area, 1600);
    EXPECT_EQ(d.Control.XY2Comments, "# corner\n");
}

TEST_F(TreeCopy, SourceCountPastItsBoundIsRefusedBeforeAnyChange) {
    src.LocationsCnt = 5;
    src.InputPath = "elsewhere/";
    // A location count of 5 is past its bound; the copy throws before touching the destination,
    // whose InputPath keeps its initial "./".
    EXPECT_THROW(XferOSM(src, dst, true), BoundError);
    EXPECT_EQ(dst.InputPath, "./");
    EXPECT_EQ(dst.LocationsCnt, 0);

    src.LocationsCnt = 1;
    src.OSMLocations[1].Name = "Airport";
    src.OSMLocations[1].ValuesCnt = 17;
    // One level down the same holds: 17 values in location 1 is past the bound, and neither the
    // root's settings nor location 1's name change.
    EXPECT_THROW(XferOSM(src, dst, true), BoundError);
    EXPECT_EQ(dst.InputPath, "./");
    EXPECT_EQ(dst.OSMLocations[1].Name, "");
}

TEST_F(TreeCopy, CopyIntoReleasedRecordsIsRefusedBeforeAnyChange) {
    src.OSMLocations[1].Name = "Airport";
    src.OSMLocations[1].ValuesCnt = 1;
    dst.OSMLocations[1].OSMValues.Release(1);
    // Released value records in the destination are refused before its name is written.
    EXPECT_THROW(XferOSMLoc(src.OSMLocations[1], dst.OSMLocations[1], true), BoundError);
    EXPECT_EQ(dst.OSMLocations[1].Name, "");

    dst.OSMLocations[2].History.Release();
    // A released history is refused even without children, since the history comes over either
    // way.
    EXPECT_THROW(XferOSMLoc(src.OSMLocations[2], dst.OSMLocations[2], false), BoundError);
}

// Lookups search the live tree.
class Lookup : public ::testing::Test {
protected:
    // Beach and Bay share the initial B, and Beach holds a Te-A whose initial names Airport: the
    // tests below rely on both.
    void SetUp() override {
        InitOSMRoot(OSMRoot, true);
        OSMRoot.LocationsCnt = 3;
        AddValue(1, "Airport", "Te-A", 21.5);
        AddValue(1, "Airport", "RH-A", 64);
        AddValue(2, "Beach", "Te-A", 99); // wrong initial for its location
        AddValue(2, "Beach", "Te-B", 18.25);
        AddValue(3, "Bay", "Te-B", 7); // second location with the initial B
    }
    void TearDown() override { ReleaseOSMRoot(OSMRoot); }
    // Appends a value to location L, naming the location each time, with RValue and SValue from r.
    static void AddValue(int L, const std::string& location, const std::string& name, double r) {
        OSMLocationType& loc = OSMRoot.OSMLocations[L];
        loc.Name = location;
        OSMValueType& v = loc.OSMValues[++loc.ValuesCnt];
        v.Name = name;
        v.RValue = r;
        v.SValue = std::to_string(r);
    }
    // What a lookup gives when nothing is found: text empty and numbers 0.
    static void ExpectEmpty(const OSMValueType& v) {
        EXPECT_EQ(v.Name, "");
        EXPECT_EQ(v.SValue, "");
        EXPECT_EQ(v.SDValue, "");
        EXPECT_EQ(v.MPrecipUnit, "");
        EXPECT_EQ(v.RValue, 0);
        EXPECT_EQ(v.LastRValue, 0);
        EXPECT_EQ(v.MinValid, 0);
        EXPECT_EQ(v.MaxValid, 0);
        EXPECT_EQ(v.Ceiling, 0);
        EXPECT_EQ(v.Floor, 0);
        EXPECT_EQ(v.CharsCnt, 0);
    }
};

TEST_F(Lookup, LocationByInitialFindsTheFirstInUse) {
    // The first location in use whose name begins with the character, case kept: B finds Beach
    // before Bay, and a name past LocationsCnt or an empty name is not matched.
    EXPECT_EQ(FindOSMLocationByInitial('A'), 1);
    EXPECT_EQ(FindOSMLocationByInitial('B'), 2);
    EXPECT_EQ(FindOSMLocationByInitial('a'), 0);
    EXPECT_EQ(FindOSMLocationByInitial('C'), 0);
    OSMRoot.OSMLocations[4].Name = "Cove"; // past LocationsCnt
    EXPECT_EQ(FindOSMLocationByInitial('C'), 0);
    OSMRoot.OSMLocations[1].Name = "";
    EXPECT_EQ(FindOSMLocationByInitial('\0'), 0);
}

TEST_F(Lookup, ByNameAndByFullNameFindTheSameValue) {
    // FindOSMValueByName adds the location's initial: Te in location 1 finds Te-A, in location 2
    // Te-B rather than Beach's own Te-A.
    const OSMValueType byName = FindOSMValueByName(1, "Te");
    const OSMValueType byFull = FindOSMValueByFullName("Te-A");
    EXPECT_EQ(byName.Name, "Te-A");
    EXPECT_EQ(byName.RValue, 21.5);
    EXPECT_EQ(byFull.Name, "Te-A");
    EXPECT_EQ(byFull.RValue, 21.5);
    EXPECT_EQ(FindOSMValueByName(2, "Te").RValue, 18.25);
}

TEST_F(Lookup, NamesMatchExactlyAndCaseSensitively) {
    ExpectEmpty(FindOSMValueByFullName("te-A"));
    ExpectEmpty(FindOSMValueByFullName("Te-a"));
    ExpectEmpty(FindOSMValueByFullName(" Te-A"));
    ExpectEmpty(FindOSMValueByName(1, "te"));
    ExpectEmpty(FindOSMValueByName(1, "Te-A"));
}

TEST_F(Lookup, NothingFoundGivesTheEmptyRecord) {
    ExpectEmpty(FindOSMValueByFullName(""));
    ExpectEmpty(FindOSMValueByFullName("Te-C")); // no location C
    ExpectEmpty(FindOSMValueByFullName("WS-A")); // no such value
    ExpectEmpty(FindOSMValueByName(1, ""));
    ExpectEmpty(FindOSMValueByName(4, "Te")); // a location without a name has no initial
}

TEST_F(Lookup, TheLocationComesFromTheLastCharacter) {
    // Beach holds a value named Te-A, but A is the initial of Airport.
    EXPECT_EQ(FindOSMValueByFullName("Te-A").RValue, 21.5);
    // With Airport holding no values, Beach's Te-A is not looked for: the initial alone picks the
    // location.
    OSMRoot.OSMLocations[1].ValuesCnt = 0;
    ExpectEmpty(FindOSMValueByFullName("Te-A"));
}

TEST_F(Lookup, ANameWhoseInitialBeginsNoLocationsNameIsLookedForInEveryLocation) {
    OSMRoot.OSMLocations[1].Name = "Cove"; // renamed; its values kept their names
    EXPECT_EQ(FindOSMValueByFullName("RH-A").RValue, 64);
    EXPECT_TRUE(LocationsSharingName(OSMRoot, "RH-A").empty());
    // Cove and Beach both hold a Te-A: either would be a guess, so neither is found.
    ExpectEmpty(FindOSMValueByFullName("Te-A"));
    // Lists the locations, in order, that make the full name ambiguous; empty once only one holds
    // it.
    EXPECT_EQ(LocationsSharingName(OSMRoot, "Te-A"), (std::vector<int>{1, 2}));
    OSMRoot.OSMLocations[1].ValuesCnt = 0;
    EXPECT_EQ(FindOSMValueByFullName("Te-A").RValue, 99); // the one location that holds one
    EXPECT_TRUE(LocationsSharingName(OSMRoot, "Te-A").empty());
    ExpectEmpty(FindOSMValueByFullName("RH-A"));
}

TEST_F(Lookup, ANameTwoValuesHoldIsSharedOnlyWhereNoLocationsInitialEndsIt) {
    // Te-B is found in Beach, the first location with initial B, though Bay holds a Te-B too.
    const ValuePlace beachTe = FindValuePlace(OSMRoot, "Te-B");
    EXPECT_EQ(beachTe.Location, 2);
    EXPECT_EQ(beachTe.Value, 2);
    // Airport's initial ends Te-A: Beach's value of that name is no rival.
    EXPECT_TRUE(LocationsSharingName(OSMRoot, "Te-A").empty());
    EXPECT_EQ(FindValuePlace(OSMRoot, "Te-A").Location, 1);
    // Twice in one location counts as much as once in each of two.
    OSMRoot.OSMLocations[3].OSMValues[1].Name = "Gust";
    AddValue(3, "Bay", "Gust", 12);
    // Two values named Gust in Bay make the place ambiguous, so FindValuePlace converts to false,
    // and Bay is listed once.
    EXPECT_FALSE(FindValuePlace(OSMRoot, "Gust"));
    EXPECT_EQ(LocationsSharingName(OSMRoot, "Gust"), (std::vector<int>{3}));
    EXPECT_TRUE(LocationsSharingName(OSMRoot, "").empty());
}

TEST_F(Lookup, ASharedInitialAlwaysLeadsToTheFirstLocation) {
    EXPECT_EQ(FindOSMValueByFullName("Te-B").RValue, 18.25);
    OSMRoot.OSMLocations[2].OSMValues[2].Name = "DP-B";
    ExpectEmpty(FindOSMValueByFullName("Te-B")); // Bay's Te-B is never reached
    // Asked by location instead, Bay's Te-B is found.
    EXPECT_EQ(FindOSMValueByName(3, "Te").RValue, 7);
}

TEST_F(Lookup, ValuesPastTheCountAreNotFound) {
    OSMRoot.OSMLocations[1].OSMValues[5].Name = "WS-A";
    ExpectEmpty(FindOSMValueByFullName("WS-A"));
}

TEST_F(Lookup, TheResultIsACopy) {
    OSMValueType v = FindOSMValueByFullName("Te-A");
    v.RValue = -1;
    v.Name = "changed";
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[1].RValue, 21.5);
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[1].Name, "Te-A");
}

TEST_F(Lookup, ALocationPastTheBoundIsRefused) {
    // Locations 0 and 5 lie outside the slots and throw rather than giving the empty record.
    EXPECT_THROW(FindOSMValueByName(0, "Te"), BoundError);
    EXPECT_THROW(FindOSMValueByName(5, "Te"), BoundError);
}

} // namespace
