// A save's appended lines must be on the disk before its picture goes: a power cut after the
// removal would otherwise lose lines whose picture is gone too.
#include "e2efixture.h"

#include "store/storefiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace cycletest;

namespace {

class Flushes : public CycleE2E {
protected:
    void SetUp() override {
        CycleE2E::SetUp();
        before_ = WatchFlushes([this](const std::string& path) {
            // Whether the picture still stood when the file reached the disk, by the last flush.
            flushedWithPicture[std::filesystem::path(path).lexically_normal().string()] =
                !picture.empty() && Exists(picture);
        });
    }
    void TearDown() override {
        WatchFlushes(before_);
        CycleE2E::TearDown();
    }

    std::string picture;
    std::map<std::string, bool> flushedWithPicture;

private:
    FlushWatch before_;
};

struct FlushCase {
    const char* Name;
    bool Held; // scanned while held, saved by Release One
};

class FlushBeforeRemoval : public Flushes, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushBeforeRemoval, EveryFileTheSaveAppendedToIsOnTheDiskWhileItsPictureStands) {
    StoreAndLoadProfile();
    picture = Drop("20190504_132400", "EST");
    if (GetParam().Held) {
        Hold = true;
        ASSERT_TRUE(cycle.CheckOSMData());
        EXPECT_TRUE(flushedWithPicture.empty()) << "a scan while held appends nothing";
        cycle.ReleaseOne();
    } else {
        Tick();
    }
    ASSERT_FALSE(Exists(picture)) << "the save has ended";
    for (const char* file : {"out/home_20190504.txt", "out/beach.txt",
                             "Home-Observations_2019-05.txt", "Beach-Observations_2019-05.txt"}) {
        const std::string path = std::filesystem::path(dir / file).lexically_normal().string();
        ASSERT_TRUE(flushedWithPicture.count(path)) << file << " was never flushed";
        EXPECT_TRUE(flushedWithPicture[path]) << file << " was flushed after its picture went";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, FlushBeforeRemoval,
                         ::testing::Values(FlushCase{"AfterItsScan", false},
                                           FlushCase{"HeldAndReleased", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
