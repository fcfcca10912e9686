#pragma once
// The whole cycle against damaged input and interrupted runs: the e2e folder, and a restart
// of the program on what the files hold (a fresh tree read from the profile, a fresh cycle).
#include "e2efixture.h"

#include <memory>
#include <string>

namespace cycletest {

class CycleDamage : public CycleE2E {
protected:
    // A new start over the files: the tree from the folder's profile (and history), a new cycle
    // with a new window, which settles what the run before left at its first step.
    void Restart() {
        ResetLiveState();
        const ProfileLoadResult r = LoadOSMProfile(dir.Str());
        ASSERT_TRUE(r.Ok()) << r.Message;
        restartedWindow = std::make_unique<FakeWindow>();
        restarted = std::make_unique<ReadingCycle>(
            *restartedWindow, [this] { return now; }, [this] { ++pauses; }, dir.Str());
    }
    // As the program starts: what the run before left of a save is settled as soon as the
    // profile is read, before any window can rewrite it.
    void StartAgain() {
        Restart();
        Current().StartUp();
    }
    ReadingCycle& Current() { return restarted ? *restarted : cycle; }
    FakeWindow& CurrentWindow() { return restarted ? *restartedWindow : window; }
    // One tick of the cycle now running.
    void TickCurrent() {
        NextSecond();
        Current().Timer1Timer();
    }
    // A profile as text, read by a RELOAD through the cycle.
    void ReloadWith(const std::string& profile) {
        WriteText(dir / "dalmir.ini", profile);
        WriteText(dir / "in/RELOAD", "");
        TickCurrent();
    }

    std::unique_ptr<FakeWindow> restartedWindow;
    std::unique_ptr<ReadingCycle> restarted;
};

} // namespace cycletest
