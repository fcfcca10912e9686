#include "cycle/picturepickup.h"

#include "cycle/picturename.h"
#include "cycle/readingcycle.h"
#include "support/logger.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool IsInputPictureName(const std::string& name) {
    return name.size() >= 10 && name.starts_with("zqread") && name.ends_with(".jpg");
}

// How long a picture that stops short of its end marker is waited for after its last change.
// An upload stalls for some seconds now and then; a writer silent for a minute has given up.
constexpr std::chrono::seconds UnfinishedWait{60};

} // namespace

PicturePickup::PicturePickup(CycleWindow& window, PauseFn pause, ShowFailureFn showFailure)
    : window_(window), pause_(std::move(pause)), showFailure_(std::move(showFailure)) {}

void PicturePickup::SetFileClock(FileClockFn fileClock) {
    fileClock_ = fileClock ? std::move(fileClock) : FileClockFn(FileSystemNow);
}

void PicturePickup::SetSteadyClock(SteadyClockFn steadyClock) {
    steadyClock_ =
        steadyClock ? std::move(steadyClock) : SteadyClockFn(std::chrono::steady_clock::now);
}

void PicturePickup::SetAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".bad";
    std::string renameWhy;
    if (RenameFile(path, aside, renameWhy)) {
        Warn("Set aside " + path + " as " + aside + ": " + why);
        showFailure_("Status: Set aside " + fs::path(path).filename().string() + ": " + why);
        return;
    }
    passedOver_.insert(path);
    Error("Cannot set aside " + path + " (" + renameWhy + "); passed over from now on: " + why);
    showFailure_("Status: Passed over " + fs::path(path).filename().string() + ": " + why);
}

std::string PicturePickup::NextPicture(const std::string& folder) {
    std::string result;
    const std::string listed = folder + "/";
    std::error_code ec;
    fs::directory_iterator it(listed, ec);
    // A missing folder is said once, and once again when it is back.
    if (ec && !inputMissing_) {
        Warn("JpgName(); the input folder " + listed + " cannot be read (" + ec.message() +
             "); no picture is read until it can");
        inputMissing_ = true;
    } else if (!ec && inputMissing_) {
        Info("JpgName(); the input folder " + listed + " can be read again");
        inputMissing_ = false;
    }
    // The folder lists its files in no useful order; the camera's names carry the reading
    // time, which the readings are stamped with, so the oldest picture waiting is the one whose
    // name gives the earliest (across the autumn change an "EDT" name of a later hour can be
    // the older).
    WaitingPicture oldest;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsInputPictureName(name)) continue;
        const std::string path = listed + name;
        WaitingPicture candidate{name, ReadingTimeOfName(path)};
        if (!oldest.Name.empty() && !TakenBefore(candidate, oldest)) continue;
        if (passedOver_.contains(path)) continue;
        std::error_code typeEc;
        if (!fs::is_regular_file(it->path(), typeEc)) {
            // A folder (or anything else) with a picture's name is no picture; it would stand
            // first in the folder for good.
            if (notFiles_.insert(path).second)
                Warn("JpgName(); " + path + " is not a file; passed over");
            continue;
        }
        oldest = std::move(candidate);
    }
    if (!oldest.Name.empty()) result = listed + oldest.Name;
    std::optional<FileStamp> before;
    if (!result.empty()) {
        before = StampOf(result);
        window_.SetStatusText(StatusFound);
        window_.RepaintNow();
    }
    if (pause_) pause_();
    if (!result.empty() && !WrittenWhole(folder, result, before)) result.clear();
    return result;
}

bool PicturePickup::WrittenWhole(const std::string& folder, const std::string& path,
                                 const std::optional<FileStamp>& before) {
    // A camera or an upload that writes straight into the final name is caught half-way now
    // and then; read then, the picture gives a line of half its values and is deleted under
    // its writer.
    const std::optional<FileStamp> after = StampOf(path);
    if (!after) {
        Debug("JpgName(); " + path + " went away during the pause");
        unfinished_.clear();
        return false;
    }
    if (!BeginsLikeJpeg(path)) {
        // Nothing its writer adds makes it a picture: waited for, it would only hold up the
        // pictures behind it. The decoder's complaint sets it aside.
        unfinished_.clear();
        return true;
    }
    // The wait is measured by the program's own time, which a clock put back (a time server
    // correcting a fast clock) does not stretch. Only the age the picture already had when the
    // cycle first saw it unchanged comes from its modification time; one ahead of the clock
    // says nothing, and the wait then counts from that first sight.
    const auto now = steadyClock_();
    const bool waitedFor = unfinished_ == path;
    if (!waitedFor) {
        holdUpSince_ = now;
        holdUpWarned_ = false;
    }
    if (!waitedFor || unfinishedStamp_ != *after) {
        unfinishedSeen_ = now;
        unfinishedAgeWhenSeen_ =
            std::max(fs::file_time_type::duration::zero(), fileClock_() - after->Modified);
    }
    std::string why;
    if (!before || *before != *after)
        why = "its size or time changed during the pause";
    else if (!EndsWithJpegEnd(path)) {
        // A minute without a change: its writer has stopped, and the picture is read as it is
        // (with a warning) or set aside.
        if (unfinishedAgeWhenSeen_ + (now - unfinishedSeen_) >= UnfinishedWait) {
            unfinished_.clear();
            return true;
        }
        why = "its data ends before the picture's end marker";
    } else {
        unfinished_.clear();
        return true;
    }
    // Said once for the picture, not on every tick it is waited for.
    if (!waitedFor)
        Debug("JpgName(); " + path + " is still being written (" + why +
              "); left in place until it is whole or a minute passes without a change");
    if (!holdUpWarned_ && now - holdUpSince_ >= UnfinishedWait) {
        // Its writer keeps at it (or stopped and started again): the pictures behind it wait
        // for as long as that goes on, which the user should hear of once.
        holdUpWarned_ = true;
        const std::size_t behind = PicturesWaitingBehind(folder, path);
        Warn("JpgName(); " + path +
             " has held up the pictures behind it for a minute and is not yet whole (" + why +
             "); " + std::to_string(behind) + (behind == 1 ? " picture waits" : " pictures wait") +
             " behind it");
    }
    unfinished_ = path;
    unfinishedStamp_ = *after;
    return false;
}

std::size_t PicturePickup::PicturesWaitingBehind(const std::string& folder,
                                                 const std::string& path) const {
    std::size_t count = 0;
    std::error_code ec;
    fs::directory_iterator it(folder + "/", ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsInputPictureName(name)) continue;
        const std::string other = folder + "/" + name;
        std::error_code typeEc;
        if (other == path || passedOver_.contains(other) ||
            !fs::is_regular_file(it->path(), typeEc))
            continue;
        ++count;
    }
    return count;
}
