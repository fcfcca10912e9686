#pragma once
// A fresh folder of its own for a test that touches files, removed with everything in it when
// the test ends (kept when KEEP_TMP is set, to look at afterwards). Tests run in parallel, so no
// two ever share one.
#include "textfile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder() : keep_(std::getenv("KEEP_TMP") != nullptr) {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("dalmir-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        if (keep_) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string operator/(const std::string& name) const { return File(name); }

    // False when the file could not be written whole.
    bool Write(const std::string& name, const std::string& text) const {
        return WriteText(File(name), text);
    }
    std::string Read(const std::string& name) const { return ReadText(File(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    // The names of the entries in the folder (or in a folder inside it), sorted.
    std::vector<std::string> Names(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_ / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // How many entries the folder holds, to see that no temporary file is left behind.
    std::size_t EntryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_))
            ++n;
        return n;
    }

private:
    std::filesystem::path path_;
    bool keep_;
};
