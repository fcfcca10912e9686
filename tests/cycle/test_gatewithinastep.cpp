// The gate keeps what it resolved of the profile's folders for one step of the cycle, and looks at
// the file a line goes to, and at each of the program's own files, afresh at every question: a
// file put in the place of an observation file, or one of the program's files made a link to it,
// is refused for the next picture's line. A save judges its files once, when it plans them, and
// appends only to the very file it judged: one put in its place before the append takes none of
// its lines. And a kept resolution answers as a fresh one does.
#include "damagefixture.h"
#include "store/savelines.h"
#include "store/storefiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

struct Replacement {
    const char* Name;
    // What is done in the working folder dir, whose Home writes to out/home.txt.
    std::function<void(const fs::path& dir)> Make;
    std::string What;                  // what the refusal says the file is
    std::string OwnFile;               // the program's file the line would have gone to
    std::string HomeFile = "home.txt"; // Home's output file, in the output folder "out"
};

void PrintTo(const Replacement& r, std::ostream* os) {
    *os << r.Name;
}

void Replace(const fs::path& dir, const std::function<void(const fs::path& home)>& make) {
    const fs::path home = dir / "out/home.txt";
    fs::remove(home);
    make(home);
}

const Replacement InItsPlaceOfTheFile[] = {
    {"ALinkToTheProfile",
     [](const fs::path& dir) {
         Replace(dir, [](const fs::path& home) { fs::create_symlink("../dalmir.ini", home); });
     },
     "the profile", "dalmir.ini"},
    {"AHardLinkToTheHistory",
     [](const fs::path& dir) {
         Replace(dir,
                 [&](const fs::path& home) { fs::create_hard_link(dir / "history.txt", home); });
     },
     "the history", "history.txt"},
    {"ALinkToTheWaitingLinesNotThereYet",
     [](const fs::path& dir) {
         Replace(dir, [](const fs::path& home) { fs::create_symlink("../dalmir.waiting", home); });
     },
     "the waiting lines", "dalmir.waiting"},
};

// The program's file changes, not the observation file.
const Replacement OwnFileMadeALink[] = {
    {"TheAuxiliarySettingsMadeALinkToIt",
     [](const fs::path& dir) { fs::create_symlink("out/home.txt", dir / "auxsettings.ini"); },
     "the auxiliary settings", ""},
    {"TheOlderFormatProfileMadeAHardLinkToIt",
     [](const fs::path& dir) { fs::create_hard_link(dir / "out/home.txt", dir / "korvex.ini"); },
     "the older-format profile", ""},
};

const Replacement InItsPlace[] = {
    // A folder on the way made a link: the file is named for a file of the program that is not
    // there yet.
    {"ItsFolderMadeALinkToTheWorkingFolder",
     [](const fs::path& dir) {
         fs::rename(dir / "out/sub", dir / "out/sub-old");
         fs::create_directory_symlink("..", dir / "out/sub");
     },
     "the waiting lines", "dalmir.waiting", "sub/dalmir.waiting"},
};

class FileReplacedWithinTheCycle : public CycleDamage,
                                   public ::testing::WithParamInterface<Replacement> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Date% %Time%,%Te-H%";
        OSMRoot.OSMLocations[1].OutputFileName = GetParam().HomeFile;
    }
    std::size_t LinesOf(const std::string& text, const std::string& stamp) {
        std::size_t n = 0;
        for (const std::string& line : Lines(text))
            n += line.starts_with(stamp) ? 1 : 0;
        return n;
    }
    // Home's first picture lands as ever.
    void SaveTheFirstPicture() {
        StoreAndLoadProfile();
        fs::create_directories((dir.Path() / "out" / GetParam().HomeFile).parent_path());
        Drop("20190504_132400", "EST");
        Tick();
        ASSERT_TRUE(cycle.WaitingLines().empty());
        ASSERT_EQ(LinesOf(Out("out/" + GetParam().HomeFile), "2019-05-04 13:24,"), 1u);
    }
    // The second picture's line waits for the replaced file.
    void ExpectTheSecondLineWaits() {
        const Replacement& r = GetParam();
        const std::string home = dir / ("out/" + r.HomeFile);
        EXPECT_EQ(LinesOf(ReadText(home), "2019-05-04 13:29,"), 0u) << ReadText(home);
        if (!r.OwnFile.empty()) {
            EXPECT_EQ(LinesOf(Out(r.OwnFile), "2019-05-04 13:29,"), 0u) << Out(r.OwnFile);
        }
        ASSERT_EQ(cycle.WaitingLines().size(), 1u);
        EXPECT_EQ(cycle.WaitingLines()[0].Path, home);
        EXPECT_TRUE(cycle.WaitingLines()[0].Line.starts_with("2019-05-04 13:29,"));
        EXPECT_NE(Log().find(home + " (refused: it is " + r.What), std::string::npos) << Log();
        // The rest of the picture is saved as ever.
        EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 2u);
        EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 2u);
        EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    }
};

TEST_P(FileReplacedWithinTheCycle, BetweenTwoPictures) {
    SaveTheFirstPicture();
    GetParam().Make(dir.Path());
    Drop("20190504_132900", "EST");
    Tick();
    ExpectTheSecondLineWaits();
}

class FileReplacedWithinASave : public FileReplacedWithinTheCycle {};

TEST_P(FileReplacedWithinASave, BetweenTheSavesPlanningAndItsAppending) {
    SaveTheFirstPicture();
    // The journal is written once the save has judged where its lines go, before any of them is
    // appended.
    bool made = false;
    cycle.SetCrashPoint([&](const std::string& step) {
        if (step != "journal written" || made) return;
        made = true;
        GetParam().Make(dir.Path());
    });
    Drop("20190504_132900", "EST");
    Tick();
    ASSERT_TRUE(made);
    ExpectTheSecondLineWaits();
}

const auto ReplacementName = [](const ::testing::TestParamInfo<Replacement>& info) {
    return std::string(info.param.Name);
};

INSTANTIATE_TEST_SUITE_P(InItsPlace, FileReplacedWithinTheCycle,
                         ::testing::ValuesIn(InItsPlaceOfTheFile), ReplacementName);
INSTANTIATE_TEST_SUITE_P(FolderInItsWay, FileReplacedWithinTheCycle,
                         ::testing::ValuesIn(InItsPlace), ReplacementName);
INSTANTIATE_TEST_SUITE_P(OwnFileMadeALink, FileReplacedWithinTheCycle,
                         ::testing::ValuesIn(OwnFileMadeALink), ReplacementName);
INSTANTIATE_TEST_SUITE_P(InItsPlace, FileReplacedWithinASave,
                         ::testing::ValuesIn(InItsPlaceOfTheFile), ReplacementName);
INSTANTIATE_TEST_SUITE_P(FolderInItsWay, FileReplacedWithinASave, ::testing::ValuesIn(InItsPlace),
                         ReplacementName);

// However the path is spelt and whatever stands on its way, the resolution kept for a step is the
// fresh one, also after the file was replaced between two questions.
TEST(StepResolutions, AnswerAsAFreshResolution) {
    ScratchFolder scratch;
    const fs::path d = scratch.Path();
    fs::create_directories(d / "work/out");
    fs::create_directories(d / "elsewhere");
    WriteText(d / "work/out/obs.txt", "");
    WriteText(d / "elsewhere/kept.txt", "");
    fs::create_directory_symlink(d / "elsewhere", d / "work/linked");
    fs::create_symlink("../../elsewhere/kept.txt", d / "work/out/link.txt");
    fs::create_symlink("../nowhere/new.txt", d / "work/out/dangling.txt");
    fs::create_symlink("missing", d / "work/gone");
    const std::string w = (d / "work").string();
    std::vector<std::string> paths = {
        w + "/out/obs.txt",
        w + "/./out/obs.txt",
        w + "/out//obs.txt",
        w + "/out/../out/obs.txt",
        w + "/out/new.txt",
        w + "/out/link.txt",
        w + "/out/dangling.txt",
        w + "/linked/kept.txt",
        w + "/linked/../out/obs.txt",
        w + "/./linked/./kept.txt",
        w + "//out/./obs.txt",
        w + "/out/obs.txt/./x.txt",
        w + "/linked/../linked/kept.txt",
        w + "/out/../linked/kept.txt",
        w + "/out/link.txt/x.txt",
        w + "/gone/x.txt",
        w + "/missing/deeper/x.txt",
        w + "/out/",
        w + "/out/.",
        w + "/out/..",
        w,
    };
    // The same spelt from the working directory, as the cycle spells its files, and a bare name.
    const std::string relative = fs::relative(d / "work", fs::current_path()).string();
    for (std::size_t i = 0, n = paths.size(); i < n; ++i)
        paths.push_back(relative + paths[i].substr(w.size()));
    paths.push_back("no-such-file-here.txt");
    StepResolutions step;
    for (int round = 0; round < 2; ++round)
        for (const std::string& p : paths) {
            SCOPED_TRACE(p);
            EXPECT_EQ(step.Resolved(p), ResolvedPath(p));
            EXPECT_EQ(step.File(p).Resolved, ResolvedPath(p));
            EXPECT_EQ(step.Folder(p), ResolvedPath(p));
            EXPECT_EQ(step.Held(p), ResolvedPath(p));
            // Asked first in a step, with nothing resolved before it.
            EXPECT_EQ(StepResolutions().Resolved(p), ResolvedPath(p));
        }
    // Replaced between two questions: a link, a dangling link, a hard link to another file.
    const std::string obs = w + "/out/obs.txt";
    const auto fileOf = [](const std::string& p) {
        std::error_code ec;
        const fs::path resolved = fs::canonical(p, ec);
        return ec ? std::string() : resolved.string();
    };
    for (const auto& replace : std::vector<std::function<void()>>{
             [&] { fs::create_symlink("../../elsewhere/kept.txt", obs); },
             [&] { fs::create_symlink("../absent.txt", obs); },
             [&] { fs::create_hard_link(d / "elsewhere/kept.txt", obs); }}) {
        step.File(obs);
        fs::remove(obs);
        replace();
        SCOPED_TRACE(fileOf(obs));
        EXPECT_EQ(step.Resolved(obs), ResolvedPath(obs));
        const StepResolutions::Kept now = step.File(obs);
        EXPECT_EQ(now.Resolved, ResolvedPath(obs));
        const FileIdentity identity = IdentityOf(obs);
        EXPECT_EQ(now.Stands, identity.Exists);
        if (identity.Exists) {
            EXPECT_EQ(now.Inode, identity.Inode);
            EXPECT_EQ(now.Device, identity.Device);
        }
        fs::remove(obs);
        WriteText(obs, "");
    }
}

// What a question's one look found of its file stands for a stat of it only where it tells what
// stat would: a link (followed by stat) tells nothing, and a look is taken once, for its path.
TEST(StepResolutions, ALookTellsWhatStatWould) {
    ScratchFolder scratch;
    const fs::path d = scratch.Path();
    fs::create_directories(d / "out");
    WriteText(d / "out/obs.txt", "12345");
    WriteText(d / "kept.txt", "");
    fs::create_directory(d / "out/folder.txt");
    fs::create_symlink("../kept.txt", d / "out/link.txt");
    const std::string out = (d / "out").string();
    const struct {
        const char* Name;
        bool Told;
    } rows[] = {{"obs.txt", true},
                {"missing.txt", true},
                {"folder.txt", true},
                {"link.txt", false},
                {"../out/obs.txt", true}};
    StepResolutions step;
    for (const auto& row : rows) {
        const std::string path = out + "/" + row.Name;
        SCOPED_TRACE(path);
        step.Target(path);
        const std::optional<SeenFile> look = step.TakeLook(path);
        ASSERT_EQ(look.has_value(), row.Told);
        EXPECT_FALSE(step.TakeLook(path).has_value());
        if (!look) continue;
        const FileIdentity identity = IdentityOf(path);
        EXPECT_EQ(look->Identity.Exists, identity.Exists);
        EXPECT_EQ(look->Identity.Device, identity.Device);
        EXPECT_EQ(look->Identity.Inode, identity.Inode);
        EXPECT_EQ(look->Identity.Size, identity.Size);
        EXPECT_EQ(look->Regular, fs::is_regular_file(path));
    }
    step.Target(out + "/obs.txt");
    EXPECT_FALSE(step.TakeLook(out + "/./obs.txt").has_value());
    EXPECT_FALSE(step.TakeLook(out + "/obs.txt").has_value());
}

} // namespace
