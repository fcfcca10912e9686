// A location renamed in the locations window while its values keep their old names: the copies
// and formulas that now name no value read "nil" on the next pictures, and the rest of the line
// stays as it was.
#include "e2efixture.h"
#include "editors/gsettings2logic.h"
#include "editors/locationsmanagerlogic.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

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

    // The settings navigator opened on the live profile, the locations window's Save of a new
    // name for location L, and the navigator's Save.
    void Rename(int L, const std::string& name) {
        OSMRootType navigator;
        OSMRootType window;
        InitOSMRoot(navigator, true);
        InitOSMRoot(window, true);
        XferOSM(OSMRoot, navigator, true);
        XferOSM(navigator, window, true);
        window.OSMLocations[L].Name = name;
        std::array<uint8_t, MaxLocations + 1> origin{};
        OriginsAsPlaces(origin, window.LocationsCnt);
        SaveLocations(window, navigator, origin);
        EXPECT_EQ(SaveNavigatorCopy(navigator, OSMRoot, dir.Str()).Outcome, NavigatorSave::Saved);
        ReleaseOSMRoot(window);
        ReleaseOSMRoot(navigator);
    }

    std::string HomeLine(int n) { return Lines(Out("out/home_20190504.txt")).at(n); }
};

TEST_F(RenamedLocation, CopiesAndFormulasOfItsValuesReadNilAndTheRestOfTheLineStays) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Console());
    Tick();
    Drop("20190504_132900", "EST", Console());
    Tick();
    // The copy carries the previous picture's Te-B, the formula this picture's Te-B and RH-B.
    EXPECT_EQ(HomeLine(1), "2019-05-04 13:29,214,64,10098,7,135,21,143");

    Rename(2, "Coast");
    ASSERT_EQ(FindOSMValueByFullName("Cp-H").CopyFrom.str(), "Te-C");
    ASSERT_EQ(FindOSMValueByFullName("Dw-H").Formula, "CalcDewPoint(Te-C,RH-C)");
    ASSERT_EQ(FindOSMValueByFullName("Te-C").Name.str(), "") << "the values keep their names";

    for (const char* stamp : {"20190504_133400", "20190504_133900"})
        Drop(stamp, "EST", Console());
    Tick();
    Tick();
    EXPECT_EQ(HomeLine(2), "2019-05-04 13:34,214,64,10098,7,135,nil,nil");
    EXPECT_EQ(HomeLine(3), "2019-05-04 13:39,214,64,10098,7,135,nil,nil");
    EXPECT_EQ(MasterStats[1].TodayStats.GoodImages, 4) << "the picture itself is not rejected";

    // Said once for each value and name, not on every picture.
    const std::string log = Log();
    EXPECT_EQ(Count(log, "WARNING: ScanOSMValue(); Cp-H: the copy source \"Te-C\" names no "
                         "value; it reads nil\n"),
              1u)
        << log;
    EXPECT_EQ(Count(log, "Dw-H: the formula argument \"Te-C\" names no value"), 1u) << log;
    EXPECT_EQ(Count(log, "Dw-H: the formula argument \"RH-C\" names no value"), 1u) << log;
}

} // namespace
