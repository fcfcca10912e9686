#include "store/savetargets.h"

#include "store/storefiles.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

SavePlan PlanTargets(const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
                     const std::function<bool(const FileLine& first)>& writable) {
    return PlanTargets(waiting, fresh, [&](const FileLine& first, std::optional<FileIdentity>&) {
        return writable(first);
    });
}

SavePlan PlanTargets(
    const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
    const std::function<bool(const FileLine& first, std::optional<FileIdentity>& seen)>& writable) {
    SavePlan plan;
    // Each file is asked once and found by one lookup, or none where a line's file is the line
    // before's: a long outage of a daily file leaves hundreds of files and hundreds of
    // thousands of lines, looked at on every step.
    constexpr std::size_t NoTarget = static_cast<std::size_t>(-1);
    struct File {
        bool Writable = false;
        std::size_t Target = NoTarget;
        std::optional<FileIdentity> Seen;
    };
    std::unordered_map<std::string, File> files;
    const std::string* lastPath = nullptr;
    File* last = nullptr;
    const auto look = [&](const FileLine& l) {
        const auto [at, isNew] = files.try_emplace(l.Path);
        if (isNew) at->second.Writable = writable(l, at->second.Seen);
        lastPath = &at->first;
        last = &at->second;
    };
    const auto add = [&](const FileLine& l) {
        if (last->Target == NoTarget) {
            last->Target = plan.Targets.size();
            const FileIdentity before = last->Seen ? *last->Seen : IdentityOf(l.Path);
            plan.Targets.push_back(JournalTarget{l.Path, before, {}, {}, 0});
        }
        JournalTarget& t = plan.Targets[last->Target];
        t.Lines.push_back(l.Line);
        t.Origins.push_back(l.Origin);
    };
    for (const FileLine& l : waiting) {
        if (!last || l.Path != *lastPath) look(l);
        if (last->Writable)
            add(l);
        else
            ++plan.Untouched;
    }
    for (JournalTarget& t : plan.Targets)
        t.Taken = t.Lines.size();
    for (const FileLine& l : fresh) {
        if (!last || l.Path != *lastPath) look(l);
        if (last->Writable)
            add(l);
        else
            plan.Deferred.push_back(l);
    }
    return plan;
}

Landed LandedOf(const JournalTarget& t) {
    Landed landed;
    const FileIdentity now = IdentityOf(t.Path);
    if (!now.Exists) {
        landed.Known = !t.Before.Exists;
        return landed;
    }
    const uint64_t from = t.Before.Exists ? t.Before.Size : 0;
    if (now.Size < from) return landed;
    RegularFileReader in(t.Path);
    if (!in) return landed;
    in.seekg(static_cast<std::streamoff>(from));
    if (!in) return landed;
    // Every line the save appends is one of its own: another writer's lines that stand before,
    // between or after them are passed over, so a line found is never appended again.
    std::size_t found = 0;
    uint64_t bytes = 0, at = from;
    std::size_t ownSince = 0; // lines found since the last byte that is not the save's
    landed.OwnEnd = from;
    std::string line;
    while (at < now.Size && std::getline(in, line)) {
        const bool whole = !in.eof();
        const uint64_t end = std::min<uint64_t>(at + line.size() + (whole ? 1 : 0), now.Size);
        if (found < t.Lines.size() && whole && line == t.Lines[found]) {
            bytes += line.size() + 1;
            ++found;
            ++ownSince;
        } else if (found < t.Lines.size() && !whole && t.Lines[found].starts_with(line)) {
            // The file ends in the start of the next line: the append that a crash cut short.
            bytes += line.size();
        } else {
            ownSince = 0;
            landed.OwnEnd = end;
        }
        at = end;
    }
    if (in.bad()) return landed;
    landed.Known = true;
    landed.Bytes = bytes;
    landed.Followed = found - ownSince;
    landed.Size = now.Size;
    return landed;
}

std::size_t WholeLines(const JournalTarget& t, uint64_t bytes) {
    std::size_t n = 0;
    uint64_t at = 0;
    for (const std::string& line : t.Lines) {
        at += line.size() + 1;
        if (at > bytes) break;
        ++n;
    }
    return n;
}

uint64_t LinesBytes(const JournalTarget& t, std::size_t count) {
    uint64_t bytes = 0;
    for (std::size_t i = 0; i < count && i < t.Lines.size(); ++i)
        bytes += t.Lines[i].size() + 1;
    return bytes;
}

std::size_t LinesStandingIn(const std::string& path, std::vector<std::string>& lines) {
    std::string text, why;
    if (lines.empty() || !ReadRegularFile(path, text, &why)) return 0;
    std::unordered_map<std::string_view, std::size_t> inFile;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break; // a line cut short stands for none
        ++inFile[std::string_view(text).substr(at, end - at)];
        at = end + 1;
    }
    // Those found keep their order at the front, those not found follow.
    std::vector<std::string> found, missing;
    for (std::string& line : lines) {
        const auto f = inFile.find(line);
        if (f != inFile.end() && f->second > 0) {
            --f->second;
            found.push_back(std::move(line));
        } else {
            missing.push_back(std::move(line));
        }
    }
    const std::size_t n = found.size();
    lines = std::move(found);
    lines.insert(lines.end(), std::make_move_iterator(missing.begin()),
                 std::make_move_iterator(missing.end()));
    return n;
}

std::vector<std::string> AppendTargetFrom(const JournalTarget& t, uint64_t landed, std::string& why,
                                          bool* unflushed, const FileIdentity* judged,
                                          bool* replaced) {
    // One descriptor for all the target's lines and their flush: the lines go to, and are
    // flushed in, the file that was opened, whatever is put at its path meanwhile.
    AppendingFile file(t.Path, landed == 0 ? judged : nullptr);
    std::vector<std::string> failed;
    uint64_t at = 0;
    for (std::size_t i = 0; i < t.Lines.size(); ++i) {
        const std::string& line = t.Lines[i];
        const uint64_t end = at + line.size() + 1;
        if (!failed.empty()) {
            failed.push_back(line);
        } else if (end <= landed) {
            // already there
        } else if (landed > at) {
            // The start of this line ends the file: only its rest is appended.
            std::string restWhy;
            const std::optional<uint64_t> size = file.Size(restWhy);
            const uint64_t stands = landed - at;
            const uint64_t keep = (size ? *size : IdentityOf(t.Path).Size) - stands;
            const std::string rest = (line + "\n").substr(static_cast<std::size_t>(stands));
            const std::string body = rest.substr(0, rest.size() - 1);
            if (!size || !file.Append(body, restWhy)) {
                why = restWhy;
                failed.push_back(line);
                // The part that stands cannot stay without its end.
                if (std::string cutWhy; !file.CutTo(keep, cutWhy))
                    why += "; the part of the line that landed stays: " + cutWhy;
            }
        } else if (!file.Append(line, why)) {
            failed.push_back(line);
        }
        at = end;
    }
    if (replaced) *replaced = file.Replaced();
    // The picture and the journal that guard these lines go only after this: the lines must
    // outlast a power cut, not only a killed program.
    // A flush the disk refuses leaves them where a power cut may take them: they have not
    // landed, and wait as for a file that cannot be written.
    if (failed.size() < t.Lines.size() || landed > 0) {
        std::string syncWhy;
        if (!file.Flush(!t.Before.Exists, syncWhy)) {
            why = "it cannot be flushed to the disk: " + syncWhy;
            if (unflushed) *unflushed = true;
            return t.Lines;
        }
    }
    return failed;
}

bool CutBack(const JournalTarget& t, uint64_t size, std::string& why) {
    if (!t.Before.Exists && size == 0) {
        if (DeleteFile(t.Path, why)) return true;
        return !FileExists(t.Path);
    }
    if (::truncate(t.Path.c_str(), static_cast<off_t>(size)) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::string why;
    if (ReadRegularFile(path, text, &why)) return true;
    Warn(path + " cannot be read: " + why);
    return false;
}
