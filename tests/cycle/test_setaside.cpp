// A file the cycle sets aside under a name that a file set aside before already has (a camera
// that reuses its names): the earlier one keeps its bytes, and the new one takes the next free
// name, ".bad1", ".bad2", ... even when a file appears under the name in the very moment.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

const std::string Name = "zqread20190504_132000EST.jpg";

struct AsideCase {
    std::vector<std::string> earlier; // endings of the files set aside before, after Name
    std::string taken;                // the ending the damaged picture is set aside under
};

void PrintTo(const AsideCase& c, std::ostream* os) {
    *os << "earlier:";
    for (const std::string& e : c.earlier)
        *os << " " << e;
}

class SetAsideBeside : public CycleDamage, public ::testing::WithParamInterface<AsideCase> {
protected:
    // Files set aside before, each holding its own name.
    void PutEarlier(const std::vector<std::string>& endings) {
        for (const std::string& e : endings)
            ASSERT_TRUE(WriteText(dir / ("in/" + Name + e), "earlier" + e));
    }
    void ExpectEarlierKept(const std::vector<std::string>& endings) {
        for (const std::string& e : endings)
            EXPECT_EQ(Out("in/" + Name + e), "earlier" + e) << e;
    }
};

TEST_P(SetAsideBeside, KeepsEveryEarlierFileAndTakesTheFirstFreeName) {
    const AsideCase& c = GetParam();
    StoreAndLoadProfile();
    PutEarlier(c.earlier);
    ASSERT_TRUE(WriteText(dir / ("in/" + Name), "no picture at all"));
    Tick();

    ExpectEarlierKept(c.earlier);
    EXPECT_EQ(Out("in/" + Name + c.taken), "no picture at all");
    EXPECT_FALSE(fs::exists(dir / ("in/" + Name)));
    EXPECT_NE(Log().find("Set aside " + dir / ("in/" + Name) + " as " + dir / ("in/" + Name) +
                         c.taken + ": "),
              std::string::npos)
        << Log();
    EXPECT_NE(window.Status.find("Set aside " + Name), std::string::npos) << window.Status;

    // The pictures behind it are read on.
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, SetAsideBeside,
                         ::testing::Values(AsideCase{{}, ".bad"}, AsideCase{{".bad"}, ".bad1"},
                                           AsideCase{{".bad", ".bad1", ".bad2"}, ".bad3"},
                                           // A name freed since is taken again.
                                           AsideCase{{".bad1"}, ".bad"},
                                           AsideCase{{".bad", ".bad2"}, ".bad1"}),
                         [](const auto& info) { return "c" + std::to_string(info.index); });

// The camera reuses the name again and again: each damaged picture is kept.
TEST_F(SetAsideBeside, ANameReusedKeepsEachFileSetAside) {
    StoreAndLoadProfile();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteText(dir / ("in/" + Name), "damaged " + std::to_string(i)));
        Tick();
    }
    EXPECT_EQ(Out("in/" + Name + ".bad"), "damaged 0");
    EXPECT_EQ(Out("in/" + Name + ".bad1"), "damaged 1");
    EXPECT_EQ(Out("in/" + Name + ".bad2"), "damaged 2");
}

// Someone writes a file under the free name just between the look and the rename: the rename
// replaces nothing, and the next name is taken.
TEST_F(SetAsideBeside, AFileMadeUnderTheNameMeanwhileIsNotReplaced) {
    StoreAndLoadProfile();
    PutEarlier({".bad"});
    PicturePickup::FolderChanges racing;
    bool raced = false;
    racing.Rename = [&](const std::string& from, const std::string& to, std::string& why) {
        if (!raced) {
            raced = true;
            WriteText(to, "made meanwhile");
        }
        return RenameFile(from, to, why);
    };
    cycle.SetInputFolderChanges(racing);
    ASSERT_TRUE(WriteText(dir / ("in/" + Name), "no picture at all"));
    Tick();

    ExpectEarlierKept({".bad"});
    EXPECT_EQ(Out("in/" + Name + ".bad1"), "made meanwhile");
    EXPECT_EQ(Out("in/" + Name + ".bad2"), "no picture at all");
}

// A picture that cannot be deleted once its readings are saved is never set aside: it stays
// under its name, remembered, and the earlier file set aside stays as it was.
TEST_F(SetAsideBeside, APictureThatCannotBeDeletedAfterItsSaveKeepsTheEarlierOne) {
    StoreAndLoadProfile();
    PicturePickup::FolderChanges undeletable;
    undeletable.Delete = [](const std::string&, std::string& why) {
        why = "Operation not permitted";
        return false;
    };
    cycle.SetInputFolderChanges(undeletable);
    const std::string picture = Drop("20190504_132400", "EST");
    ASSERT_TRUE(WriteText(picture + ".bad", "earlier.bad"));
    Tick();

    EXPECT_EQ(Out("in/" + fs::path(picture).filename().string() + ".bad"), "earlier.bad");
    EXPECT_EQ(Out(picture.substr(dir.Str().size() + 1)).substr(0, 2), "\xFF\xD8");
    EXPECT_FALSE(Exists(picture + ".bad1"));
    Tick();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
}

} // namespace
