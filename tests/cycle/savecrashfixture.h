#pragma once
// A save stopped at one of its steps, as a power cut stops it, and what the tests of the start
// after it look at: the lines of a file that are the program's, and a history.txt that a save
// cannot rewrite.
#include "damagefixture.h"

#include "store/savejournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cycletest {

struct SimulatedCrash {
    std::string step;
};

class SaveCrash : public CycleDamage {
protected:
    // The next tick's save stops at the named step, leaving its journal and what it wrote.
    void TickStoppedAt(const std::string& step) {
        cycle.SetCrashPoint([step](const std::string& at) {
            if (at == step) throw SimulatedCrash{at};
        });
        EXPECT_THROW(Tick(), SimulatedCrash);
        cycle.SetCrashPoint({});
    }
    // history.txt turned into a folder: every save waits after its lines are appended.
    void BlockHistory() {
        std::filesystem::rename(dir.Path() / "history.txt", dir.Path() / "history.kept");
        std::filesystem::create_directories(dir.Path() / "history.txt" / "blocked");
    }
    void UnblockHistory() {
        std::filesystem::remove_all(dir.Path() / "history.txt");
        std::filesystem::rename(dir.Path() / "history.kept", dir.Path() / "history.txt");
    }
    // The lines of the file that are the program's (another station's start "other").
    std::vector<std::string> OwnLines(const std::string& file) {
        std::vector<std::string> own;
        for (const std::string& line : Lines(Out(file)))
            if (!line.starts_with("other")) own.push_back(line);
        return own;
    }
    std::string JournalPath() { return dir / JournalFileName; }
    // The journal written as j, then a start: it cannot be read, so it and its picture are set
    // aside, the picture is not read again, and the status line says so.
    void StartOverADamagedJournal(const SaveJournal& j, const std::string& picture) {
        WriteText(JournalPath(), JournalText(j));
        Restart();
        TickCurrent();
        TickCurrent();
        EXPECT_TRUE(Exists(dir / (std::string(JournalFileName) + ".bad")));
        EXPECT_TRUE(Exists(picture + ".bad")) << "set aside, not read again";
        EXPECT_NE(CurrentWindow().Status.find("The save of " + picture + " was interrupted"),
                  std::string::npos)
            << CurrentWindow().Status;
    }
};

} // namespace cycletest
