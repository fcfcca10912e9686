// Resent observation lines and the files they go to.
#include "historytreefixture.h"

#include "history/resend.h"
#include "shared/scratchfolder.h"

#include <filesystem>

using namespace historytest;

namespace {

// The output path points at a scratch folder. Line sets the location's output definition and
// builds the resend line from the given reading.
class ResendTest : public HistoryTree {
protected:
    void SetUp() override {
        HistoryTree::SetUp();
        OSMRoot.OutputPath = out.Str();
    }
    OSMLocationType& Loc() { return OSMRoot.OSMLocations[1]; }
    std::string Line(const std::string& definition, const OSMHistoryReadingsType& r) {
        // Each call writes over the live location's definition, so later cases never see earlier
        // ones.
        Loc().OutputDefinition = definition;
        return ConvertOutputHist(1, r);
    }
    ScratchFolder out;
};

} // namespace

// Tokens take the reading's stored texts without scaling ("135", not "13.5"). Lowercase or unknown
// tokens and "%%" give nothing, a trailing lone "%" stays, and the empty Sun comes out as "nil".
TEST_F(ResendTest, StoredTextsFillTheLine) {
    OSMHistoryReadingsType r = Reading(13, 25, "135");
    r.Sun = "";
    struct Case {
        std::string definition, line;
    };
    const Case cases[] = {
        // A temperature corrected from 123 to 135 goes out as the live line carried it.
        {"%Date% %Time%,%Obs-A%,%Te-A%,%BP-A%,%WG-A%,%PrU-A%",
         "2019-05-04 13:25,Cloudy, Rain,135,1013,nil,m"},
        {"%sDate%%sTime%", "201905041325"},
        {"%DP-A%|%RH-A%|%WS-A%|%WB-A%|%Hx-A%|%WC-A%|%Pr-A%|%SS-A%",
         "140|50|20|270|nil|nil|125|nil"},
        {"%Te-B%", "135"}, // the code alone decides, whatever location is named
        {"%Te-%", "135"},
        {"%TWB-A%|%WV-A%|%Sun-A%", "nil|nil|nil"}, // codes the history does not store
        {"%PrU%|%Obs%", "m|Cloudy, Rain"},
        {"%date%|%Nothing%|%%|100%%", "|||100"},
        {"no tokens", "no tokens"},
        {"", ""},
        {"50%", "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.definition, r), c.line) << c.definition;
    // A 300-character definition gives a line cut to 255 characters.
    EXPECT_EQ(Line(std::string(300, 'x'), r).size(), 255u);
}

// The file name's tokens are filled from the reading, the last three characters are dropped and
// "-OV.txt" is appended: "obs_20190504.txt" becomes "obs_20190504.-OV.txt", and "2019-05-04"
// becomes "2019-05-OV.txt". A name of fewer than three characters, or an empty one, is refused.
TEST_F(ResendTest, TheFileNameFollowsTheOutputFileNameAndEndsInOV) {
    struct Case {
        std::string path, fileName, name; // name empty: refused
    };
    const Case cases[] = {
        {"./out", "obs_%sDate%.txt", "./out/obs_20190504.-OV.txt"},
        {"./out", "obs_%sDate%_%sTime%.txt", "./out/obs_20190504_1325.-OV.txt"},
        {"./out/", "%Date%", "./out/2019-05-OV.txt"},
        {"./out//", "/obs_%sDate%.txt", "./out/obs_20190504.-OV.txt"},
        // No output folder: the working folder, where the cycle appends the lines too.
        {"", "obs_%sDate%.txt", "obs_20190504.-OV.txt"},
        {"out", "%Te-A%abc", "out/-OV.txt"},
        {"out", "ab", ""},
        {"", "", ""},
        {"./out", "%Te-A%", ""}, // the value token vanishes in a file name
    };
    for (const Case& c : cases) {
        OSMRoot.OutputPath = c.path;
        Loc().OutputFileName = c.fileName;
        std::string name;
        EXPECT_EQ(ResendFileName(1, Reading(13, 25, "135"), name), !c.name.empty())
            << c.path << " " << c.fileName;
        if (!c.name.empty()) {
            EXPECT_EQ(name, c.name) << c.path << " " << c.fileName;
        }
    }
    // 250 characters of path, plus "/" and "obs.txt", make 258. Cut to 255 this leaves "obs.", and
    // dropping three characters leaves "o", hence "o-OV.txt".
    OSMRoot.OutputPath = std::string(250, 'd');
    Loc().OutputFileName = "obs.txt";
    std::string name;
    ASSERT_TRUE(ResendFileName(1, Reading(13, 25, "135"), name));
    EXPECT_EQ(name, std::string(250, 'd') + "/o-OV.txt") << "kept to 255 first";
}

// Only readings marked Changed are written, in buffer order, and each reading's own date picks its
// file. The existing file's old text is replaced rather than appended to, and Written lists each
// file once.
TEST_F(ResendTest, EveryChangedReadingIsWrittenNewestFirstAndNamesThatMeetShareTheirFile) {
    Loc().OutputDefinition = "%Time%,%Te-A%";
    Loc().OutputFileName = "obs_%sDate%.txt";
    OSMHistoryBuffType h = Live();
    h.EntryCnt = 0;
    for (auto [hh, te, changed] :
         {std::tuple{14, "140", true}, std::tuple{13, "130", false}, std::tuple{12, "120", true}}) {
        h.Readings[++h.EntryCnt] = Reading(hh, 0, te);
        h.Readings[h.EntryCnt].Changed = changed;
    }
    OSMHistoryReadingsType otherDay = Reading(9, 0, "90");
    // Taking away 86400 seconds moves the reading to 3 May, so it goes to a second file.
    otherDay.Time -= 86400;
    otherDay.Changed = true;
    h.Readings[++h.EntryCnt] = otherDay;
    out.Write("obs_20190504.-OV.txt", "left from an earlier resend\n");

    const ResendReport report = Resend(1, h);
    EXPECT_TRUE(report.Problems.empty());
    ASSERT_EQ(report.Written.size(), 2u);
    EXPECT_EQ(out.Read("obs_20190504.-OV.txt"), "14:00,140\n12:00,120\n");
    EXPECT_EQ(out.Read("obs_20190503.-OV.txt"), "09:00,90\n");
    EXPECT_TRUE(h.Readings[1].Changed) << "the marks stay";

    // Resending again writes the same files with the same lines.
    EXPECT_EQ(Resend(1, h).Written, report.Written);
    // The file is rewritten, not appended to, and no third file appears.
    EXPECT_EQ(out.Read("obs_20190504.-OV.txt"), "14:00,140\n12:00,120\n");
    EXPECT_EQ(out.EntryCount(), 2u);
}

TEST_F(ResendTest, ANameTooShortOrAFolderThatCannotBeWrittenIsReported) {
    OSMHistoryBuffType h = Live();
    h.EntryCnt = 1;
    h.Readings[1] = Reading(14, 0, "140");
    h.Readings[1].Changed = true;
    Loc().OutputFileName = "ab";
    ResendReport report = Resend(1, h);
    EXPECT_TRUE(report.Written.empty());
    ASSERT_EQ(report.Problems.size(), 1u);
    // The problem names the reading by its stored time, so the user can tell which one was not
    // resent.
    EXPECT_NE(report.Problems[0].find("2019-05-04@14:00"), std::string::npos) << report.Problems[0];
    EXPECT_EQ(out.EntryCount(), 0u);

    Loc().OutputFileName = "obs.txt";
    // A folder that does not exist makes the write fail, which gives one problem and no file.
    OSMRoot.OutputPath = out.File("missing");
    report = Resend(1, h);
    EXPECT_TRUE(report.Written.empty());
    EXPECT_EQ(report.Problems.size(), 1u);
}

TEST_F(ResendTest, NothingMarkedNothingWritten) {
    OSMHistoryBuffType h = Live();
    h.EntryCnt = 2;
    h.Readings[1] = Reading(14, 0, "140");
    h.Readings[2] = Reading(13, 0, "130");
    // Reading 3 lies past EntryCnt, so its Changed mark is never looked at.
    h.Readings[3] = Reading(12, 0, "120"); // past the count
    h.Readings[3].Changed = true;
    const ResendReport report = Resend(1, h);
    EXPECT_TRUE(report.Written.empty());
    EXPECT_TRUE(report.Problems.empty());
    EXPECT_EQ(out.EntryCount(), 0u);
}
