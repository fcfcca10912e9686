#include "store/linegate.h"

#include "store/storefiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// The path made absolute with its "." and ".." taken away as written: where it leads before any
// link on the way is followed. A link the user made (a file kept on another disk) is theirs; one
// that leads to a file of the program's is told by ProgramFile, which follows links.
// The working directory is asked once for a path and all the folders it is held against.
std::filesystem::path Spelt(const std::string& path,
                            const std::optional<std::filesystem::path>& cwd) {
    const std::filesystem::path spelt(path);
    if (path.empty() || spelt.is_absolute() || !cwd) return spelt.lexically_normal();
    return (*cwd / spelt).lexically_normal();
}

std::optional<std::filesystem::path> CurrentDirectory() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return cwd;
}

// Whether the path stands in folder or one below it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break; // a trailing "/"
        if (p == path.end() || *p != *f) return false;
    }
    return p != path.end();
}

// Whether path is one of the named files: spelt as one, or leading to the same place. resolved
// is where path leads, looked at once for the question.
bool IsOneOf(const LineGateFacts& facts, const std::vector<std::string>& named,
             const std::string& path, std::optional<std::filesystem::path>& resolved) {
    const auto at = [&]() -> const std::filesystem::path& {
        if (!resolved) resolved = facts.Resolved(path);
        return *resolved;
    };
    return std::any_of(named.begin(), named.end(), [&](const std::string& f) {
        return f == path || facts.ResolvedHeld(f) == at();
    });
}

bool IsOneOf(const LineGateFacts& facts, const std::vector<std::string>& named,
             const std::string& path) {
    std::optional<std::filesystem::path> resolved;
    return IsOneOf(facts, named, path, resolved);
}

} // namespace

void LineGate::KeepLearned(bool keep) {
    keep_ = keep;
    cwd_.reset();
    if (facts_) facts_->KeepLearned(keep);
}

std::optional<std::filesystem::path> LineGate::WorkingDirectory() const {
    if (!keep_) return CurrentDirectory();
    if (!cwd_) cwd_ = CurrentDirectory();
    return *cwd_;
}

std::filesystem::path LineGateFacts::Resolved(const std::string& path) const {
    return ResolvedPath(path);
}

bool LineGate::Admits(const std::string& path, const LineOrigin& origin,
                      GateRefusal& refusal) const {
    if (!facts_) return true;
    LineOrigin from = origin;
    if (from.Location.empty() && !facts_->OriginOf(path, from)) {
        refusal = {"no observation file or archive of the profile",
                   "they wait until a location of the profile names that file"};
        return false;
    }
    // Where the location is gone (renamed or removed), any location that names the file for the
    // line's reading time may take it.
    std::vector<std::string> named;
    if (std::string file = facts_->FileOf(from); !file.empty())
        named.push_back(std::move(file));
    else
        named = facts_->FilesAt(from.Time, from.Archive);
    const std::string& whose = from.Location;
    if (!IsOneOf(*facts_, named, path)) {
        refusal = {"no observation file or archive of the profile",
                   "they wait until a location of the profile names that file"};
        return false;
    }
    const std::vector<std::string> folders = facts_->Folders();
    const std::optional<std::filesystem::path> cwd = WorkingDirectory();
    const std::filesystem::path spelt = Spelt(path, cwd);
    if (std::none_of(folders.begin(), folders.end(),
                     [&](const std::string& f) { return Within(spelt, Spelt(f, cwd)); })) {
        refusal = {"outside the folders the profile names",
                   "they wait until " + whose + "'s Output File names a file in them"};
        return false;
    }
    if (const std::string own = facts_->ProgramFile(path, from.Archive); !own.empty()) {
        refusal = {own, "they wait until " + whose +
                            "'s Output File names a file that is not one of the program's own"};
        return false;
    }
    return true;
}

bool LineGate::IsLocationFile(const std::string& path, int64_t time, bool archive) const {
    return facts_ && IsOneOf(*facts_, facts_->FilesAt(time, archive), path);
}

LineGate::LocationFile LineGate::LocationFileAt(const std::string& path, int64_t time) const {
    if (!facts_) return LocationFile::None;
    std::optional<std::filesystem::path> resolved;
    if (IsOneOf(*facts_, facts_->FilesAt(time, false), path, resolved))
        return LocationFile::Observation;
    if (IsOneOf(*facts_, facts_->FilesAt(time, true), path, resolved)) return LocationFile::Archive;
    return LocationFile::None;
}

bool LineGate::TakesPicture(const std::string& path, std::string* why) const {
    if (!facts_) return true;
    const std::filesystem::path resolved = ResolvedPath(path);
    std::string no;
    if (resolved.parent_path() != ResolvedPath(facts_->InputFolder()))
        no = "not in the input folder";
    // By its name as the journal gives it and as it resolves: a link so named to another file
    // is no picture either.
    else if (!facts_->IsPictureName(std::filesystem::path(path).filename().string()) ||
             !facts_->IsPictureName(resolved.filename().string()))
        no = "no name the program takes as a picture in the input folder";
    if (why) *why = no;
    return no.empty();
}
