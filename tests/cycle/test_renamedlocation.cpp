// A location renamed in the locations window so that its initial changes: its values take the
// new initial with the references to them, so the next pictures' lines carry the same readings
// under the new names, and the copies and formulas of other locations still find them.
#include "cycle/readingsview.h"
#include "e2efixture.h"
#include "editors/gsettings2logic.h"
#include "editors/locationsmanagerlogic.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace cycletest;

namespace {

camsim::demo::Readings Console() {
    camsim::demo::Readings r;
    r.Temperature = 21.4;
    r.Humidity = 64;
    r.Pressure = 1009.8;
    r.WindSpeed = 7;
    r.WindBearing = 135;
    return r;
}

// Home's line carries a copy and a formula of Beach's values, and nothing else of Beach.
class RenamedLocation : public CycleE2E {
protected:
    void BuildProfile() override {
        CycleE2E::BuildProfile();
        OSMValueType& dew = AddValue(1, "Dw-H");
        dew.Formula = "CalcDewPoint(Te-B,RH-B)";
        dew.Mul10 = true;
        OSMRoot.OSMLocations[1].OutputDefinition =
            "%Date% %Time%,%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%,%Cp-H%,%Dw-H%";
    }

    // The settings navigator opened on the live profile, the locations window's Save of new
    // names for some locations, and the navigator's Save.
    void Rename(const std::vector<std::pair<int, std::string>>& names) {
        OSMRootType navigator;
        OSMRootType window;
        InitOSMRoot(navigator, true);
        InitOSMRoot(window, true);
        XferOSM(OSMRoot, navigator, true);
        XferOSM(navigator, window, true);
        for (const auto& [L, name] : names)
            window.OSMLocations[L].Name = name;
        std::array<uint8_t, MaxLocations + 1> origin{};
        OriginsAsPlaces(origin, window.LocationsCnt);
        SaveLocations(window, navigator, origin);
        EXPECT_EQ(SaveNavigatorCopy(navigator, OSMRoot, dir.Str()).Outcome, NavigatorSave::Saved);
        ReleaseOSMRoot(window);
        ReleaseOSMRoot(navigator);
    }

    // Two pictures before the rename and two after it.
    void PicturesAround(const std::vector<std::pair<int, std::string>>& names) {
        StoreAndLoadProfile();
        for (const char* stamp : {"20190504_132400", "20190504_132900"}) {
            Drop(stamp, "EST", Console());
            Tick();
        }
        before = ReadingsFor(2, false);
        Rename(names);
        for (const char* stamp : {"20190504_133400", "20190504_133900"}) {
            Drop(stamp, "EST", Console());
            Tick();
        }
    }

    std::string HomeLine(int n) { return Lines(Out("out/home_20190504.txt")).at(n); }
    // Beach's line without its time stamp.
    std::string BeachReadings(int n) {
        const std::string line = Lines(Out("out/beach.txt")).at(n);
        return line.substr(line.find(','));
    }
    std::string ValueName(int L, int v) { return OSMRoot.OSMLocations[L].OSMValues[v].Name; }

    ReadingsView before;
};

TEST_F(RenamedLocation, ItsValuesTakeTheNewInitialAndTheNextLinesCarryTheSameReadings) {
    PicturesAround({{2, "Coast"}});
    ASSERT_EQ(FindOSMValueByFullName("Cp-H").CopyFrom.str(), "Te-C");
    ASSERT_EQ(FindOSMValueByFullName("Dw-H").Formula, "CalcDewPoint(Te-C,RH-C)");
    for (const char* name : {"Te-C", "RH-C", "BP-C", "Pr-C", "WB-C", "DP-C", "Obs-C"})
        EXPECT_EQ(FindOSMValueByFullName(name).Name.str(), name);
    EXPECT_EQ(FindOSMValueByFullName("Te-B").Name.str(), "") << "no value keeps the old name";
    EXPECT_NE(Out("dalmir.ini").find("Value Te-C\n"), std::string::npos);

    // The copy carries the previous picture's Te-C, the formula this picture's Te-C and RH-C,
    // before the rename and after it alike.
    EXPECT_EQ(HomeLine(1), "2019-05-04 13:29,214,64,10098,7,135,21,143");
    EXPECT_EQ(HomeLine(2), "2019-05-04 13:34,214,64,10098,7,135,21,143");
    EXPECT_EQ(HomeLine(3), "2019-05-04 13:39,214,64,10098,7,135,21,143");
    // Beach's own line, its differential value included, reads on as before: the renamed
    // values keep the state they carried.
    EXPECT_EQ(BeachReadings(2), BeachReadings(1));
    EXPECT_EQ(BeachReadings(3), BeachReadings(1));
    EXPECT_EQ(BeachReadings(1), ",21,143,0,m");

    const ReadingsView after = ReadingsFor(2, false);
    EXPECT_EQ(after.LocationName, "Coast");
    EXPECT_FALSE(after.Te.empty());
    for (auto field : {&ReadingsView::Te, &ReadingsView::RH, &ReadingsView::BP, &ReadingsView::DP,
                       &ReadingsView::Pr, &ReadingsView::Bearing})
        EXPECT_EQ(after.*field, before.*field);
    EXPECT_EQ(Count(Log(), "names no value"), 0u) << Log();
}

TEST_F(RenamedLocation, ValuesNamedOtherwiseOrWhoseNewNameIsTakenKeepTheirNames) {
    OSMLocationType& beach = OSMRoot.OSMLocations[2];
    // A copy already named as Beach's bearing would be named after a rename to Coast.
    OSMValueType& taken = AddValue(2, "WB-C");
    taken.CopyFrom = "Te-H";
    taken.Mul10 = true;
    AddValue(2, "Gust").CopyFrom = "WS-H"; // no initial of its own
    AddValue(2, "Te-H2").CopyFrom = "Te-H";
    beach.OutputDefinition = "%sDate%%sTime%,%Te-B%,%WB-B%,%WB-C%";
    const int wb = 5, takenAt = beach.ValuesCnt - 2;
    ASSERT_EQ(ValueName(2, wb), "WB-B");
    PicturesAround({{2, "Coast"}});

    EXPECT_EQ(ValueName(2, 1), "Te-C");
    EXPECT_EQ(ValueName(2, wb), "WB-B") << "WB-C is taken";
    EXPECT_EQ(ValueName(2, takenAt), "WB-C");
    EXPECT_EQ(ValueName(2, takenAt + 1), "Gust");
    EXPECT_EQ(ValueName(2, takenAt + 2), "Te-H2");
    EXPECT_EQ(Count(Log(), "DEBUG: SaveLocations(); WB-B keeps its name: location Coast already "
                           "has a value named WB-C\n"),
              1u)
        << Log();
    // The references to the value that kept its name keep it too, and read it on. A name whose
    // initial begins no location's name is looked for in every location, so %WB-C% reads the
    // value of that name before the rename as after it.
    EXPECT_EQ(OSMRoot.OSMLocations[2].OutputDefinition, "%sDate%%sTime%,%Te-C%,%WB-B%,%WB-C%");
    EXPECT_EQ(BeachReadings(1), ",21,135,214");
    EXPECT_EQ(BeachReadings(3), ",21,135,214");
}

// Beach's temperature cannot take the new initial, as Beach already holds a value of that name:
// every reference to it, in Home's line, Home's copy and formula and Beach's own line, still
// reads Beach's temperature after the rename.
TEST_F(RenamedLocation, AValueThatKeepsItsNameKeepsItsReferences) {
    OSMLocationType& home = OSMRoot.OSMLocations[1];
    AddValue(2, "Te-C").CopyFrom = "RH-H";
    home.OutputDefinition = "%Date% %Time%,%Te-B%,%Te-C%,%Cp-H%,%Dw-H%";
    PicturesAround({{2, "Coast"}});

    EXPECT_EQ(ValueName(2, 1), "Te-B");
    EXPECT_EQ(Count(Log(), "DEBUG: SaveLocations(); Te-B keeps its name: location Coast already "
                           "has a value named Te-C\n"),
              1u)
        << Log();
    EXPECT_EQ(OSMRoot.OSMLocations[1].OutputDefinition,
              "%Date% %Time%,%Te-B%,%Te-C%,%Cp-H%,%Dw-H%");
    EXPECT_EQ(FindOSMValueByFullName("Cp-H").CopyFrom.str(), "Te-B");
    EXPECT_EQ(FindOSMValueByFullName("Dw-H").Formula, "CalcDewPoint(Te-B,RH-C)");
    EXPECT_EQ(OSMRoot.OSMLocations[2].OutputDefinition,
              "%sDate%%sTime%,%Te-B%,%DP-C%,%Pr-C%,%PrU-C%");

    // Beach's temperature first, the humidity its Te-C copies second, before and after alike.
    EXPECT_EQ(HomeLine(1), "2019-05-04 13:29,21,64,21,143");
    EXPECT_EQ(HomeLine(2), "2019-05-04 13:34,21,64,21,143");
    EXPECT_EQ(HomeLine(3), "2019-05-04 13:39,21,64,21,143");
    EXPECT_EQ(BeachReadings(3), BeachReadings(1));
    EXPECT_EQ(Count(Log(), "names no value"), 0u) << Log();
}

TEST_F(RenamedLocation, TwoLocationsTradingInitialsAreEachRenamedOnce) {
    PicturesAround({{1, "Bay"}, {2, "Harbour"}});
    EXPECT_EQ(ValueName(1, 1), "Te-B");
    EXPECT_EQ(ValueName(1, 6), "Cp-B");
    EXPECT_EQ(ValueName(2, 1), "Te-H");
    EXPECT_EQ(ValueName(2, 4), "Pr-H");
    // Each copy and formula still names the other location's temperature.
    EXPECT_EQ(FindOSMValueByFullName("Cp-B").CopyFrom.str(), "Te-H");
    EXPECT_EQ(FindOSMValueByFullName("Dw-B").Formula, "CalcDewPoint(Te-H,RH-H)");
    EXPECT_EQ(FindOSMValueByFullName("DP-H").Formula, "CalcDewPoint(Te-B,RH-B)");
    EXPECT_EQ(HomeLine(2), "2019-05-04 13:34,214,64,10098,7,135,21,143");
    EXPECT_EQ(HomeLine(3), "2019-05-04 13:39,214,64,10098,7,135,21,143");
    EXPECT_EQ(BeachReadings(3), BeachReadings(1));
    EXPECT_EQ(Count(Log(), "names no value"), 0u) << Log();
}

// A name without an initial of its own that Home and Beach both hold: whichever the search of
// every location met first would be a guess, so a reference to it, wherever it stands, reads
// no value, and the debug log says why once.
struct SharedNameCase {
    const char* where;
    const char* definition; // Beach's line after its time
    const char* reference;  // what Beach's Rd-B holds, by its kind
    bool formula;
    const char* expected; // Beach's line without its time
};

class SharedName : public RenamedLocation, public ::testing::WithParamInterface<SharedNameCase> {
protected:
    void BuildProfile() override {
        RenamedLocation::BuildProfile();
        AddValue(1, "Temp").CopyFrom = "Te-H";
        AddValue(2, "Temp").CopyFrom = "RH-B";
        const SharedNameCase& c = GetParam();
        if (*c.reference) {
            OSMValueType& read = AddValue(2, "Rd-B");
            if (c.formula)
                read.Formula = c.reference;
            else
                read.CopyFrom = c.reference;
        }
        OSMRoot.OSMLocations[2].OutputDefinition = std::string("%sDate%%sTime%") + c.definition;
    }
};

TEST_P(SharedName, AReferenceToANameTwoLocationsHoldReadsNeither) {
    StoreAndLoadProfile();
    for (const char* stamp : {"20190504_132400", "20190504_132900"}) {
        Drop(stamp, "EST", Console());
        Tick();
    }
    // Home's Temp would give 21, Beach's 64.
    EXPECT_EQ(BeachReadings(0), GetParam().expected);
    EXPECT_EQ(BeachReadings(1), GetParam().expected);
    EXPECT_EQ(Count(Log(), "\"Temp\" is the name of a value of Home and Beach, and no "
                           "location's name begins with its last character, so it names none "
                           "of them"),
              1u)
        << Log();
    EXPECT_EQ(Count(Log(), GetParam().where), 1u) << Log();
    EXPECT_EQ(Count(Log(), "names no value"), 0u) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    References, SharedName,
    ::testing::Values(SharedNameCase{"location Beach: the output token \"Temp\"", ",%Temp%,%Te-B%",
                                     "", false, ",,21"},
                      SharedNameCase{"Rd-B: the copy source \"Temp\"", ",%Rd-B%,%Te-B%", "Temp",
                                     false, ",nil,21"},
                      SharedNameCase{"Rd-B: the formula argument \"Temp\"", ",%Rd-B%,%Te-B%",
                                     "CalcDewPoint(Temp,RH-B)", true, ",nil,21"}),
    [](const auto& info) {
        return std::string(info.index == 0 ? "Token" : info.index == 1 ? "CopySource" : "Formula");
    });

} // namespace
