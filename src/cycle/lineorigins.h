#pragma once
// Where a waiting line goes now: its location's files are named again from the location's output
// file name as it is now, so that lines that waited for a file no location names any more (a
// name corrected, a folder that was wrong) go to the file their location names instead.
#include "model/zqodata.h"
#include "store/linegate.h"
#include "store/savejournal.h"
#include "store/storefiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The file the origin's location names now for the origin's reading time (its observation file
// or its archive); empty when no location has that name.
std::string CurrentFileOf(const OSMRootType& R, const std::string& base, const LineOrigin& origin);

// For a line an older version kept without its origin: the location whose observation file or
// archive path is, for a reading time on one of the days up to a year and a month before
// `latest`, with that time. False when no location names it so.
bool OriginOfPath(const OSMRootType& R, const std::string& base, const std::string& path,
                  int64_t latest, LineOrigin& origin);

// What the two above depend on: the working folder, the output folder and each location's name
// and output file name.
std::string FileNaming(const OSMRootType& R, const std::string& base);

// What the profile in force names, as the gate of the save queue asks it: the files of its
// locations, the program's own files, its folders and the input folder's pictures, all in the
// working folder `base` (read at each question, so a changed working folder counts at once).
// Over a settings window's copy of the tree, it is what the gate would judge once that copy is in
// use: the editors warn at Save by the very judgement the cycle makes.
class ProfileLineFacts : public LineGateFacts {
public:
    // latest: the latest reading time a waiting line kept without its origin may have.
    ProfileLineFacts(const std::string& base, std::function<int64_t()> latest)
        : tree_(OSMRoot), base_(base), latest_(std::move(latest)) {}
    // Over the tree R, for readings of the moment t; base must outlive the facts.
    ProfileLineFacts(const OSMRootType& R, const std::string& base, int64_t t)
        : tree_(R), base_(base), latest_([t] { return t; }), moment_(t) {}
    std::string FileOf(const LineOrigin& origin) const override;
    std::vector<std::string> FilesAt(int64_t time, bool archive) const override;
    bool OriginOf(const std::string& path, LineOrigin& origin) const override;
    std::string ProgramFile(const std::string& path, bool archive) const override;
    std::vector<std::string> Folders() const override;
    std::string InputFolder() const override;
    bool IsPictureName(const std::string& name) const override;
    std::string Naming() const override { return FileNaming(tree_, base_); }
    std::filesystem::path Resolved(const std::string& path) const override;
    std::filesystem::path ResolvedHeld(const std::string& path) const override;

    // From BeginStep to EndStep (one step of the cycle) the program's own files and the folders
    // are resolved once, by what they were when first asked; the file a line is judged for is
    // looked at afresh at each question. Outside a step every question is answered afresh.
    void BeginStep() const { step_.emplace(); }
    void EndStep() const { step_.reset(); }
    // Within a step, what the program's own files, the working folder and the locations' files
    // are is learned once for the asker that keeps the gate's answers, until it asks anew.
    void KeepLearned(bool keep) const override {
        if (step_) step_->KeepLearned(keep);
    }
    std::optional<SeenFile> TakeLook(const std::string& path) const override {
        return step_ ? step_->TakeLook(path) : std::nullopt;
    }

private:
    const OSMRootType& tree_;
    const std::string& base_;
    std::function<int64_t()> latest_;
    // The moment whose archive counts among the program's files; unset: the latest reading's.
    std::optional<int64_t> moment_;
    mutable std::optional<StepResolutions> step_;
};
