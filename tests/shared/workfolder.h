#pragma once
// The working folder of a test that runs the program's code in its current folder, as the
// program runs: the debug log, the settings files, the profile and the history land there,
// never in the source tree.
#include "scratchfolder.h"

#include "support/logger.h"

#include <filesystem>
#include <string>

// Makes a folder the current one for as long as it lives, and goes back at its end.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh scratch folder that is the current one while it lives. The debug log starts afresh
// in it and is closed ("debug.txt" released) before the folder goes.
class WorkFolder : public ScratchFolder {
public:
    WorkFolder() : here_(Path()) { ResetLogger(); }
    ~WorkFolder() { ResetLogger(); }

private:
    CurrentFolder here_;
};
