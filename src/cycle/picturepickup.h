#pragma once
// The pick-up of the next picture from the input folder: the oldest picture by the reading
// time of its name, the wait for a picture its writer has not finished, and the files taken
// out of the cycle's way (set aside as ".bad", or passed over when they cannot be renamed).
// The reading cycle owns one and asks it for a picture on every step.
#include "cycle/cyclefiles.h"
#include "cycle/cyclewindow.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

using PauseFn = std::function<void()>;
// The clock that file modification times are stamped by.
using FileClockFn = std::function<std::filesystem::file_time_type()>;
// The program's own elapsed time, which no setting of the clock moves.
using SteadyClockFn = std::function<std::chrono::steady_clock::time_point()>;

class PicturePickup {
public:
    using ShowFailureFn = std::function<void(const std::string& text)>;
    // The window is told when a picture is found; the pause is the one after every search;
    // a file set aside or passed over is shown through showFailure.
    PicturePickup(CycleWindow& window, PauseFn pause, ShowFailureFn showFailure);
    PicturePickup(const PicturePickup&) = delete;
    PicturePickup& operator=(const PicturePickup&) = delete;

    // An empty function puts back the file system's own clock.
    void SetFileClock(FileClockFn fileClock);
    // An empty function puts back the steady clock.
    void SetSteadyClock(SteadyClockFn steadyClock);

    // Full path of the oldest picture in `folder` (the earliest reading time its name gives),
    // or empty; pauses one second. A picture that is still being written (it changed during
    // the pause, or its data stops short of the picture's end and changed less than a minute
    // ago) is left in place, and empty is returned: the pictures behind it wait for it. A file
    // that does not begin as a JPEG does is returned at once, for the loader to set aside.
    std::string NextPicture(const std::string& folder);

    // Takes a file that the cycle cannot handle out of its way (".bad" added), so the next
    // tick goes on with the next file; logged and shown. One that cannot be renamed is passed
    // over for the rest of the run.
    void SetAside(const std::string& path, const std::string& why);
    bool PassedOver(const std::string& path) const { return passedOver_.contains(path); }

private:
    // After the pause: may the picture found before it be read now?
    bool WrittenWhole(const std::string& folder, const std::string& path,
                      const std::optional<FileStamp>& before);
    // The input pictures in the folder besides the one at `path`: those it holds up.
    std::size_t PicturesWaitingBehind(const std::string& folder, const std::string& path) const;

    CycleWindow& window_;
    PauseFn pause_;
    ShowFailureFn showFailure_;
    // Files that could be neither handled nor renamed: passed over for the rest of the run.
    std::unordered_set<std::string> passedOver_;
    bool inputMissing_ = false;
    // Entries with a picture's name that are not files, warned about once.
    std::unordered_set<std::string> notFiles_;
    FileClockFn fileClock_ = FileSystemNow;
    SteadyClockFn steadyClock_ = std::chrono::steady_clock::now;
    // The picture left because it was still being written, as it stood then; when the cycle
    // first saw it so, and how long it had been unchanged then by its modification time.
    std::string unfinished_;
    FileStamp unfinishedStamp_;
    std::chrono::steady_clock::time_point unfinishedSeen_{};
    std::filesystem::file_time_type::duration unfinishedAgeWhenSeen_{};
    // Since when the picture has held up the pictures behind it, and whether that was warned of.
    std::chrono::steady_clock::time_point holdUpSince_{};
    bool holdUpWarned_ = false;
};
