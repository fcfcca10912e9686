#include "cycle/picturepickup.h"

#include "cycle/picturename.h"
#include "cycle/statustexts.h"
#include "model/jpegio.h"
#include "support/atomicfile.h"
#include "support/joinpath.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// How long a picture that stops short of its end marker is waited for after its last change.
// An upload stalls for some seconds now and then; a writer silent for a minute has given up.
constexpr std::chrono::seconds UnfinishedWait{60};

// How many remembered pictures a step looks at again: a few milliseconds of a step, and every
// one of 100,000 within a few minutes.
constexpr std::size_t RememberedLookedAtPerStep = 1024;

// What a file's first bytes tell of the picture in it.
struct FileLook {
    bool Opened = false;
    std::string Why; // the system's reason, when it cannot be opened
    std::size_t HeadBytes = 0;
    bool BeginsLikeJpeg = false;  // every byte of its start that is there is the start marker's
    bool StartsWithZeros = false; // every byte of its start that is there is 0
};

FileLook LookAt(const std::string& path) {
    FileLook look;
    const int fd = OpenRegularFile(path, look.Why);
    if (fd < 0) return look;
    look.Opened = true;
    unsigned char head[2] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0) {
        look.Opened = false;
        look.Why = std::strerror(errno);
        ::close(fd);
        return look;
    }
    look.HeadBytes = static_cast<std::size_t>(got);
    const unsigned char marker[2] = {0xFF, 0xD8};
    look.BeginsLikeJpeg = std::equal(head, head + look.HeadBytes, marker);
    look.StartsWithZeros =
        look.HeadBytes > 0 &&
        std::all_of(head, head + look.HeadBytes, [](unsigned char b) { return b == 0; });
    ::close(fd);
    return look;
}

// The names a folder holds, read straight from the system: for a folder of 100,000 pictures
// the library's iterator spends far more building a path for each name than the reading costs.
class FolderNames {
public:
    explicit FolderNames(const std::string& folder) : dir_(::opendir(folder.c_str())) {
        if (!dir_) error_ = std::error_code(errno, std::system_category());
    }
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;
    ~FolderNames() {
        if (dir_) ::closedir(dir_);
    }
    // The next name, or null at the end and on an error (which Error() then gives).
    const char* Next() {
        while (dir_ && !error_) {
            errno = 0;
            const dirent* d = ::readdir(dir_);
            if (!d) {
                if (errno != 0) error_ = std::error_code(errno, std::system_category());
                return nullptr;
            }
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            type_ = d->d_type;
            return d->d_name;
        }
        return nullptr;
    }
    // Whether the entry last named is a regular file, through a link as a read goes.
    bool IsRegularFile(const char* name) const {
        if (type_ == DT_REG) return true;
        if (type_ != DT_UNKNOWN && type_ != DT_LNK) return false;
        struct stat st {};
        return ::fstatat(::dirfd(dir_), name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    const std::error_code& Error() const { return error_; }

private:
    DIR* dir_;
    std::error_code error_;
    unsigned char type_ = DT_UNKNOWN;
};

// A file of the input folder is remembered by its name there, whichever way the folder is spelt.
std::string NameInFolder(const std::string& path) {
    return fs::path(path).filename().string();
}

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
    std::string renameWhy;
    if (const std::string aside = SetFileAside(path, renameWhy, changes_.Rename); !aside.empty()) {
        Warn("Set aside " + path + " as " + aside + ": " + why);
        showFailure_("Status: Set aside " + fs::path(path).filename().string() + ": " + why);
        return;
    }
    passedOver_.insert(path);
    Error("Cannot set aside " + path + " (" + renameWhy + "); passed over from now on: " + why);
    showFailure_("Status: Passed over " + fs::path(path).filename().string() + ": " + why);
}

void PicturePickup::SetSavedPicturesFile(std::string path) {
    saved_.SetFile(std::move(path));
}

void PicturePickup::LoadSaved() {
    std::string why;
    if (saved_.Load(why)) return;
    SetAside(saved_.File(), "the list of saved pictures: " + why);
    // Left where it is, it is still what someone wrote.
    if (FileExists(saved_.File())) KeepFromRewrite(saved_.File());
}

bool PicturePickup::IsSaved(const std::string& path) const {
    if (!saved_.Knows(NameInFolder(path))) return false;
    const std::optional<FileStamp> now = StampOf(path);
    return now && saved_.Holds(NameInFolder(path), *now);
}

std::optional<std::string> PicturePickup::DeleteOrRemember(const std::string& path,
                                                           std::string& why,
                                                           const std::string& restartDoes) {
    if (changes_.Delete(path, why)) return std::nullopt;
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) return std::nullopt; // gone all the same
    LoadSaved();
    std::string storeWhy;
    if (saved_.Remember(NameInFolder(path), *stamp, storeWhy))
        return "; kept in " + saved_.File() + ", so a restart passes it over too";
    return "; it cannot be kept in " + saved_.File() + " (" + storeWhy + "), so a restart " +
           restartDoes;
}

void PicturePickup::RemoveSaved(const std::string& path, const std::string& after) {
    // Its readings are saved: it is no file to look into, and renamed it would be read by
    // nothing. Read again after a restart, it would give its lines a second time.
    std::string why;
    const std::optional<std::string> kept = DeleteOrRemember(path, why, "reads it again");
    if (!kept) return;
    Error("Cannot delete " + path + " after " + after + " (" + why + "); passed over from now on" +
          *kept);
    if (unchangeableSaid_) return;
    unchangeableSaid_ = true;
    showFailure_("Status: The input folder " + fs::path(path).parent_path().string() +
                 " cannot be changed: pictures saved stay there and are passed over (" + why + ")");
}

bool PicturePickup::Taken(const std::string& path) {
    LoadSaved();
    return passedOver_.contains(path) || IsSaved(path);
}

void PicturePickup::RemoveControlFile(const std::string& path) {
    // Met again, it would be taken again at every start: a SHUTDOWN would end each at its
    // first tick.
    std::string why;
    const std::optional<std::string> kept = DeleteOrRemember(path, why, "takes it again");
    if (!kept) return;
    Warn("Cannot delete " + path + " (" + why + "); taken once, and passed over until it is " +
         "written again" + *kept);
    showFailure_("Status: Cannot delete " + NameInFolder(path) + " (" + why +
                 "): taken once, passed over until it is written again");
}

std::string PicturePickup::NextPicture(const std::string& folder) {
    LoadSaved();
    std::string result;
    const std::string listed = JoinPath(folder, "");
    FolderNames names(listed);
    std::error_code ec = names.Error();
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
    std::vector<std::string> undated;
    // The remembered files the listing holds: the pictures, and how many others (control
    // files).
    const unsigned listing = saved_.BeginListing();
    std::vector<const std::string*> rememberedPictures;
    std::size_t rememberedOthers = 0;
    while (const char* entry = names.Next()) {
        const std::string name = entry;
        const std::string* known = saved_.Listed(name, listing);
        if (!IsInputPictureName(name)) {
            if (known) ++rememberedOthers;
            continue;
        }
        if (known) {
            rememberedPictures.push_back(known);
            continue;
        }
        const std::string path = listed + name;
        WaitingPicture candidate{name, ReadingTimeOfName(path)};
        const bool dated = candidate.Time.Readable;
        if (dated && !oldest.Name.empty() && !TakenBefore(candidate, oldest)) continue;
        if (passedOver_.contains(path)) continue;
        if (!names.IsRegularFile(entry)) {
            // A folder (or anything else) with a picture's name is no picture; it would stand
            // first in the folder for good.
            if (notFiles_.insert(path).second)
                Warn("JpgName(); " + path + " is not a file; passed over");
            continue;
        }
        if (!dated)
            undated.push_back(path);
        else
            oldest = std::move(candidate);
    }
    ec = names.Error();
    // Each step looks again at a share of the remembered pictures, in turn, for one the camera
    // has written anew under its name: it is found within a few steps however many are
    // remembered, and a step costs no more with their number.
    bool rememberedStands = false;
    const std::size_t lookAt = std::min(rememberedPictures.size(), RememberedLookedAtPerStep);
    for (std::size_t i = 0; i < lookAt; ++i) {
        const std::string& name =
            *rememberedPictures[(rememberedFrom_ + i) % rememberedPictures.size()];
        const std::string path = listed + name;
        if (IsSaved(path)) {
            rememberedStands = true;
            continue;
        }
        std::error_code typeEc;
        if (passedOver_.contains(path) || !fs::is_regular_file(path, typeEc)) continue;
        WaitingPicture candidate{name, ReadingTimeOfName(path)};
        if (candidate.Time.Readable && (oldest.Name.empty() || TakenBefore(candidate, oldest)))
            oldest = std::move(candidate);
    }
    rememberedFrom_ =
        rememberedPictures.empty() ? 0 : (rememberedFrom_ + lookAt) % rememberedPictures.size();
    if (!ec) {
        // Only a folder that could be read, and that holds a remembered picture as it was,
        // shows that the others are gone: an empty mount point, another folder, or one that
        // holds only a control file that cannot be deleted, shows nothing.
        const std::size_t held = rememberedPictures.size() + rememberedOthers;
        if (std::string why;
            rememberedStands && held < saved_.Size() && !saved_.DropUnlisted(listing, why))
            Error("JpgName(); cannot rewrite " + saved_.File() + ": " + why);
    }
    // Read, such a name would be stamped with a moment it does not give, and take the rise of
    // the differential values from the picture the camera takes next. All go in this step, so
    // the camera's pictures never wait behind them.
    std::sort(undated.begin(), undated.end());
    for (const std::string& path : undated)
        SetAside(path, "its name holds no reading time (a date yyyymmdd and a time hhmm, as "
                       "the camera names its pictures)");
    if (!oldest.Name.empty()) result = listed + oldest.Name;
    std::optional<FileStamp> before;
    if (!result.empty()) {
        before = StampOf(result);
        window_.SetStatusText(StatusFound);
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
        ForgetUnfinished();
        return false;
    }
    if (after->Size > MaxJpegFileBytes) {
        // Read, it would take memory for nothing, or more than the machine has; no writer
        // makes it a picture.
        ForgetUnfinished();
        SetAside(path, "it is " + std::to_string(after->Size) +
                           " bytes, far more than any picture (at most " +
                           std::to_string(MaxJpegFileBytes) + " bytes are read)");
        return false;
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
        unfinishedSaid_ = false;
    }
    if (!waitedFor || unfinishedStamp_ != *after) {
        unfinishedSeen_ = now;
        unfinishedAgeWhenSeen_ =
            std::max(fs::file_time_type::duration::zero(), fileClock_() - after->Modified);
    }
    unfinished_ = path;
    unfinishedFolder_ = folder;
    unfinishedStamp_ = *after;
    // A minute without a change: its writer has stopped, and the picture is read as it is
    // (with a warning) or set aside.
    unfinishedQuiet_ = unfinishedAgeWhenSeen_ + (now - unfinishedSeen_) >= UnfinishedWait;
    std::string why;
    if (!before || *before != *after) {
        // Its bytes say nothing yet: an upload over a share gives the file its whole length
        // first and fills it afterwards, in any order.
        why = "its size or time changed during the pause";
        unfinishedQuiet_ = false;
    } else {
        const FileLook look = LookAt(path);
        if (!look.Opened) {
            // No wait makes it readable, and the pictures behind it would wait for nothing.
            ForgetUnfinished();
            SetAside(path, "cannot be opened: " + look.Why);
            return false;
        }
        if (look.HeadBytes == 0)
            why = "it is empty";
        else if (look.StartsWithZeros)
            // Bytes not yet written read as zeros; a writer that pauses between its pieces
            // leaves it so for a while, so it is waited for as a picture cut short is.
            why = "its first bytes are zeros, not yet written";
        else if (!look.BeginsLikeJpeg) {
            // Nothing its writer adds makes it a picture: waited for, it would only hold up
            // the pictures behind it. The decoder's complaint sets it aside.
            ForgetUnfinished();
            return true;
        } else {
            // Whether its data run to the picture's end the decoder tells (WaitForUnfinished);
            // the file's last bytes do not, since a camera may leave a few after the end marker.
            return true;
        }
        if (unfinishedQuiet_) return true;
    }
    LeaveUnfinished(folder, path, why);
    return false;
}

bool PicturePickup::WaitForUnfinished(const std::string& path, const JpegResult& decoded) {
    std::string why;
    if (decoded.EndsEarly)
        why = "its data ends before the picture's end marker";
    else if (!decoded.Damage.empty())
        why = "the decoder finds it damaged: " + decoded.Damage;
    if (why.empty() || unfinished_ != path || unfinishedQuiet_) {
        // Whole (whatever stray bytes it carries), or left alone for a minute, or never to be
        // a picture: read as it is or set aside, and the next picture is looked at afresh.
        ForgetUnfinished();
        return false;
    }
    LeaveUnfinished(unfinishedFolder_, path, why);
    return true;
}

void PicturePickup::LeaveUnfinished(const std::string& folder, const std::string& path,
                                    const std::string& why) {
    const auto now = steadyClock_();
    // Said once for the picture, not on every tick it is waited for.
    if (!std::exchange(unfinishedSaid_, true))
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
}

std::size_t PicturePickup::PicturesWaitingBehind(const std::string& folder,
                                                 const std::string& path) const {
    std::size_t count = 0;
    std::error_code ec;
    fs::directory_iterator it(JoinPath(folder, ""), ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsInputPictureName(name)) continue;
        const std::string other = JoinPath(folder, name);
        std::error_code typeEc;
        if (other == path || passedOver_.contains(other) || IsSaved(other) ||
            !fs::is_regular_file(it->path(), typeEc))
            continue;
        ++count;
    }
    return count;
}
