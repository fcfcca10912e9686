#pragma once
// The pick-up of the next picture from the input folder: the oldest picture by the reading
// time of its name, the wait for a picture its writer has not finished, and the files taken
// out of the cycle's way (set aside as ".bad", or passed over when they cannot be renamed).
// The reading cycle owns one and asks it for a picture on every step.
#include "cycle/cyclewindow.h"
#include "model/jpegio.h"
#include "store/savedpictures.h"
#include "store/storefiles.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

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
    // the pause, or it is empty or begins with zeros, and changed less than a minute ago) is
    // left in place, and empty is returned: the pictures behind it wait for it. A file unchanged
    // over the pause that does not begin as a JPEG does is returned at once, for the loader to
    // set aside; one that cannot be opened is set aside here. Every name that holds no reading
    // time is set aside in the same step, which goes on with the oldest picture whose name gives
    // one: such names never hold a picture back. Whether a picture's data run to its end the
    // decoder tells (WaitForUnfinished).
    std::string NextPicture(const std::string& folder);

    // Takes a file that the cycle cannot handle out of its way (".bad" added), so the next
    // tick goes on with the next file; logged and shown. One that cannot be renamed is passed
    // over for the rest of the run.
    void SetAside(const std::string& path, const std::string& why);

    // The file, in the working folder, that keeps the pictures saved but not removed.
    void SetSavedPicturesFile(std::string path);
    // Removes a picture whose readings are saved (after its cycle, or after its save when a
    // start completes it). One that cannot be deleted is never set aside: it is remembered, so
    // that this run and the runs after it pass it over for as long as it stays as it is and its
    // lines stand once; the status line says once that the input folder cannot be changed.
    void RemoveSaved(const std::string& path, const std::string& after);

    // A control file of the input folder that was taken before and stands as it was then: it is
    // passed over, in this run and the next. One written again is taken again.
    bool Taken(const std::string& path);
    // Removes a control file once it is taken. One that cannot be deleted is remembered as a
    // saved picture is, so that it is taken once; the status line says so.
    void RemoveControlFile(const std::string& path);

    // After the picture NextPicture gave is decoded, or fails to decode: true when the decoder
    // found its data ending before the picture's end marker, or damaged within, and it changed
    // less than a minute ago, so it is left in place and waited for as one still being written
    // -- a writer filling a file sized first leaves zeros between its first and last bytes for
    // a while. The pictures behind it wait with it. Stray bytes that the decoder reads over,
    // between the picture's parts or after its end, are no reason to wait.
    bool WaitForUnfinished(const std::string& path, const JpegResult& decoded);

    // How the pick-up changes the input folder. Tests stand in for a folder that cannot be
    // changed, which a run as root never meets.
    struct FolderChanges {
        std::function<bool(const std::string& path, std::string& why)> Delete = DeleteFile;
        std::function<bool(const std::string& from, const std::string& to, std::string& why)>
            Rename = RenameFile;
    };
    void SetFolderChanges(FolderChanges changes) { changes_ = std::move(changes); }

private:
    // After the pause: may the picture found before it be read now?
    bool WrittenWhole(const std::string& folder, const std::string& path,
                      const std::optional<FileStamp>& before);
    // The picture is left for its writer, for the reason given: said once for the picture.
    void LeaveUnfinished(const std::string& folder, const std::string& path,
                         const std::string& why);
    void ForgetUnfinished() { unfinished_.clear(); }
    // Deletes a file the cycle is done with; one that cannot be deleted is remembered as it
    // stands, so that neither this run nor a restart takes it again. None when it is gone;
    // else why it could not be deleted, and the log's words on where it is kept
    // or, when it cannot be kept, that a restart then `restartDoes`.
    std::optional<std::string> DeleteOrRemember(const std::string& path, std::string& why,
                                                const std::string& restartDoes);
    // A picture whose readings are saved and that stands as it was then.
    bool IsSaved(const std::string& path) const;
    void LoadSaved();
    // The input pictures in the folder besides the one at `path`: those it holds up.
    std::size_t PicturesWaitingBehind(const std::string& folder, const std::string& path) const;

    CycleWindow& window_;
    PauseFn pause_;
    ShowFailureFn showFailure_;
    // Files that could be neither handled nor renamed: passed over for the rest of the run.
    std::unordered_set<std::string> passedOver_;
    SavedPictures saved_;
    // Where in the listing's remembered pictures the next step's look at them begins.
    std::size_t rememberedFrom_ = 0;
    bool unchangeableSaid_ = false; // that the input folder cannot be changed
    FolderChanges changes_;
    bool inputMissing_ = false;
    // Entries with a picture's name that are not files, warned about once.
    std::unordered_set<std::string> notFiles_;
    FileClockFn fileClock_ = FileSystemNow;
    SteadyClockFn steadyClock_ = std::chrono::steady_clock::now;
    // The picture last looked at for its writer (left because it was still being written, or
    // found whole and not yet decoded), as it stood then; when the cycle first saw it so, how
    // long it had been unchanged then by its modification time, whether it had been unchanged
    // for a minute at the last look, and whether its being left was said.
    std::string unfinished_;
    std::string unfinishedFolder_;
    bool unfinishedQuiet_ = false;
    bool unfinishedSaid_ = false;
    FileStamp unfinishedStamp_;
    std::chrono::steady_clock::time_point unfinishedSeen_{};
    std::filesystem::file_time_type::duration unfinishedAgeWhenSeen_{};
    // Since when the picture has held up the pictures behind it, and whether that was warned of.
    std::chrono::steady_clock::time_point holdUpSince_{};
    bool holdUpWarned_ = false;
};
