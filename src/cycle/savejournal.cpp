/*
 * Writes and reads the save journal and the waiting-lines file, and holds the steps a save and a
 * restart take on the files that lines are appended to. Every field is put as its length, a colon,
 * its bytes and a line feed. Fields reads them back in the same order and fails on the first
 * mismatch, while the parsers accept the older headers by changing which fields they expect.
 * PlanTargets groups lines by file, AppendTargetFrom appends what is not there yet and syncs it,
 * LandedOf compares the bytes after a target's old size with its lines to tell how much landed,
 * and CutBack returns a file to its old size.
 */
#include "cycle/savejournal.h"

#include "cycle/cyclefiles.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The journals of the first kinds, without the differential values, with a copy of every
// waiting line, or without the picture's time and history marks, are still read: one may be
// left by the program before it was updated.
constexpr const char* JournalHeader = "dalmir journal 4";
constexpr const char* JournalHeaderWithoutMarks = "dalmir journal 3";
constexpr const char* JournalHeaderWithAllWaiting = "dalmir journal 2";
constexpr const char* JournalHeaderWithoutBases = "dalmir journal 1";
// KindOf gives 0 for the first header in a list, so ParseWaiting takes kind 1 as the form without
// origins or serials.
constexpr const char* WaitingHeader = "dalmir waiting lines 2";
constexpr const char* WaitingHeaderWithoutOrigins = "dalmir waiting lines 1";

// Every field is written as its length, ":", its bytes and a line feed, so that no byte of a
// line or a path can be mistaken for the structure.
void Put(std::string& out, const std::string& field) {
    // For example, "abc" is written as "3:abc\n" and the empty string as "0:\n".
    out += std::to_string(field.size());
    out += ':';
    out += field;
    out += '\n';
}

// A number goes as decimal text in the same framing: 42 becomes "2:42\n".
void Put(std::string& out, uint64_t n) {
    Put(out, std::to_string(n));
}

void PutReal(std::string& out, double x) {
    char buf[64];
    // The shortest text that reads back as the same number.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    Put(out, std::string(buf, r.ptr));
}

void Put(std::string& out, const FileIdentity& id) {
    // Exists is written as 0 or 1, and all three numbers always follow, so Get(FileIdentity) reads
    // four fields whatever Exists is.
    Put(out, id.Exists ? 1 : 0);
    Put(out, id.Device);
    Put(out, id.Inode);
    Put(out, id.Size);
}

class Fields {
public:
    // A read cursor over a view: the text must outlive the Fields, and at_ moves only when a field
    // is read whole.
    explicit Fields(std::string_view text) : text_(text) {}

    bool Get(std::string& field) {
        const std::size_t colon = text_.find(':', at_);
        if (colon == std::string::npos) {
            // With no colon left, the rest counts as cut short when it is at most 19 digits, the
            // start of a length the end cut off. An empty rest counts too, so reading at the end
            // sets it.
            ranOut_ = text_.size() - at_ <= 19 &&
                      text_.substr(at_).find_first_not_of("0123456789") == std::string::npos;
            return false;
        }
        // A length has 1 to 19 digits, so it cannot overflow.
        if (colon == at_ || colon - at_ > 19) return false;
        uint64_t size = 0;
        for (std::size_t i = at_; i < colon; ++i) {
            if (text_[i] < '0' || text_[i] > '9') return false;
            size = size * 10 + static_cast<uint64_t>(text_[i] - '0');
        }
        // The field's bytes and its line feed must fit in what follows the colon, checked in this
        // order so nothing wraps. "5:ab" runs out: 5 is more than the 2 bytes left.
        if (size > text_.size() - colon - 1 || text_.size() - colon - 1 - size < 1) {
            ranOut_ = true;
            return false;
        }
        // A wrong byte where the line feed belongs is damage, not a cut, so ranOut_ is left as it
        // is.
        if (text_[colon + 1 + size] != '\n') return false;
        field = std::string(text_.substr(colon + 1, size));
        at_ = colon + 2 + size;
        return true;
    }
    bool Get(uint64_t& n) {
        std::string field;
        // Only plain digits are accepted, at most 19 of them: there is no sign and no overflow.
        if (!Get(field) || field.empty() || field.size() > 19) return false;
        n = 0;
        for (char c : field) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + static_cast<uint64_t>(c - '0');
        }
        return true;
    }
    bool GetSigned(int64_t& n) {
        std::string field;
        if (!Get(field) || field.empty()) return false;
        // from_chars takes a leading '-' but no '+', and reports an error out of the int64 range;
        // the whole field must be used.
        const auto r = std::from_chars(field.data(), field.data() + field.size(), n);
        return r.ec == std::errc() && r.ptr == field.data() + field.size();
    }
    bool GetReal(double& x) {
        std::string field;
        if (!Get(field) || field.empty()) return false;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), x);
        return r.ec == std::errc() && r.ptr == field.data() + field.size();
    }
    bool Get(FileIdentity& id) {
        uint64_t exists = 0;
        // Any value other than 0 or 1 refuses the identity.
        if (!Get(exists) || exists > 1) return false;
        id.Exists = exists == 1;
        return Get(id.Device) && Get(id.Inode) && Get(id.Size);
    }
    // A count of what follows, bounded by what the text can hold.
    bool GetCount(uint64_t& n) { return Get(n) && n <= text_.size(); }
    bool AtEnd() const { return at_ == text_.size(); }
    // The last field that failed was cut short by the end of the text.
    bool RanOut() const { return ranOut_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool ranOut_ = false;
};

void Put(std::string& out, const LineOrigin& o) {
    Put(out, o.Location);
    // The time goes as signed decimal text, read back by GetSigned, so negative times survive;
    // Archive goes as 0 or 1.
    Put(out, std::to_string(o.Time));
    Put(out, o.Archive ? 1 : 0);
}

bool Get(Fields& in, LineOrigin& o) {
    uint64_t archive = 0;
    if (!in.Get(o.Location) || !in.GetSigned(o.Time) || !in.Get(archive) || archive > 1)
        return false;
    o.Archive = archive == 1;
    return true;
}

// Lines with their origins, or, as the first kinds of files kept them, without.
void PutLines(std::string& out, const std::vector<FileLine>& lines, std::size_t from = 0) {
    // This counts only the lines from `from` on, and a `from` past the end gives 0 instead of
    // wrapping: 5 lines from 3 write 2.
    Put(out, lines.size() - std::min(from, lines.size()));
    for (std::size_t i = from; i < lines.size(); ++i) {
        Put(out, lines[i].Path);
        Put(out, lines[i].Line);
        Put(out, lines[i].Origin);
    }
}

bool GetLines(Fields& in, std::vector<FileLine>& lines, bool withOrigins) {
    uint64_t n = 0;
    if (!in.GetCount(n)) return false;
    lines.clear();
    for (uint64_t i = 0; i < n; ++i) {
        FileLine l;
        // The older forms keep no origins, so their lines keep a default origin whose location is
        // empty.
        if (!in.Get(l.Path) || !in.Get(l.Line) || (withOrigins && !Get(in, l.Origin))) return false;
        lines.push_back(std::move(l));
    }
    // They may be many, and are kept as long as they wait.
    lines.shrink_to_fit();
    return true;
}

// What a header names: which of the kinds the text is, -1 for none of them.
int KindOf(const std::string& text, std::initializer_list<const char*> headers) {
    int kind = 0;
    for (const char* h : headers) {
        // The line feed is part of the match, so a header ending in "1" does not match a text
        // starting with that header followed by "0".
        const std::string header = std::string(h) + "\n";
        if (text.compare(0, header.size(), header) == 0) return kind;
        ++kind;
    }
    return -1;
}

std::string Joined(const std::vector<std::string>& lines) {
    // These are the bytes expected after a target's old size: each line and a line feed, as
    // WholeLines and AppendTargetFrom count them too.
    std::string all;
    for (const std::string& line : lines) {
        all += line;
        all += '\n';
    }
    return all;
}

} // namespace

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    // A failed stat of any kind yields an identity that does not exist, with zeros.
    if (::stat(path.c_str(), &st) != 0) return id;
    id.Exists = true;
    id.Device = static_cast<uint64_t>(st.st_dev);
    id.Inode = static_cast<uint64_t>(st.st_ino);
    id.Size = static_cast<uint64_t>(st.st_size);
    return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.Exists != b.Exists) return false;
    // Two absent files count as the same file; sizes are not compared.
    return !a.Exists || (a.Device == b.Device && a.Inode == b.Inode);
}

std::string JournalText(const SaveJournal& j) {
    // This always writes the fourth form, field for field in the order ParseJournal reads it;
    // Waiting.Before is never written.
    std::string out = std::string(JournalHeader) + "\n";
    Put(out, j.Picture);
    Put(out, j.FinalPath);
    Put(out, j.FinalBefore);
    Put(out, j.Waiting.WaitingSerial);
    Put(out, j.Waiting.Untouched);
    PutLines(out, j.Waiting.Deferred);
    Put(out, j.Targets.size());
    for (const JournalTarget& t : j.Targets) {
        Put(out, t.Path);
        Put(out, t.Before);
        Put(out, t.Taken);
        Put(out, t.Lines.size());
        for (std::size_t i = 0; i < t.Lines.size(); ++i) {
            Put(out, t.Lines[i]);
            // A target whose Origins is shorter than its Lines is padded with an empty origin, so
            // every line has one.
            Put(out, i < t.Origins.size() ? t.Origins[i] : LineOrigin{});
        }
    }
    Put(out, j.BasesBefore.size());
    for (const DifferentialLast& b : j.BasesBefore) {
        // ParseJournal takes these back only when both are at most 255.
        Put(out, static_cast<uint64_t>(b.Location));
        Put(out, static_cast<uint64_t>(b.Value));
        Put(out, b.Name);
        PutReal(out, b.Last);
    }
    Put(out, std::to_string(j.PictureTime));
    Put(out, j.HistoryBefore.size());
    for (const HistoryMark& m : j.HistoryBefore) {
        Put(out, static_cast<uint64_t>(m.Location));
        Put(out, static_cast<uint64_t>(m.ReadingsBefore));
    }
    Put(out, j.Standing.size());
    for (const StandingLines& s : j.Standing) {
        Put(out, s.Path);
        Put(out, s.Lines.size());
        for (const std::string& line : s.Lines)
            Put(out, line);
    }
    // The closing "end" tells a whole journal from one cut short, and ParseJournal demands it with
    // nothing after it.
    Put(out, "end");
    return out;
}

namespace {

// The fields the journal's fourth form adds after the last readings.
bool GetMarks(Fields& in, SaveJournal& j) {
    uint64_t marks = 0, standing = 0;
    if (!in.GetSigned(j.PictureTime) || !in.GetCount(marks)) return false;
    for (uint64_t i = 0; i < marks; ++i) {
        uint64_t location = 0, before = 0;
        // The bounds keep the casts to int in range: a location at most 255, a count at most 1 <<
        // 20 = 1048576.
        if (!in.Get(location) || !in.Get(before) || location > 255 || before > 1u << 20)
            return false;
        j.HistoryBefore.push_back({static_cast<int>(location), static_cast<int>(before)});
    }
    if (!in.GetCount(standing)) return false;
    for (uint64_t i = 0; i < standing; ++i) {
        StandingLines s;
        uint64_t lines = 0;
        if (!in.Get(s.Path) || !in.GetCount(lines)) return false;
        for (uint64_t k = 0; k < lines; ++k) {
            std::string line;
            if (!in.Get(line)) return false;
            s.Lines.push_back(std::move(line));
        }
        j.Standing.push_back(std::move(s));
    }
    // Marked is set only once every field of the fourth form has been read.
    j.Marked = true;
    return true;
}

} // namespace

bool ParseJournal(const std::string& text, SaveJournal& j) {
    const int kind = KindOf(text, {JournalHeader, JournalHeaderWithoutMarks,
                                   JournalHeaderWithAllWaiting, JournalHeaderWithoutBases});
    if (kind < 0) return false;
    // Kind 0 is the newest form, with marks. Kinds 2 and 3 keep every waiting line, and kind 3 has
    // no bases. For example, kind 2 gives marked false, allWaiting true and withBases true.
    const bool marked = kind == 0;
    const bool allWaiting = kind > 1;
    const bool withBases = kind < 3;
    // KindOf has matched a header with its line feed, so find always finds one, and the fields
    // start after it.
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    // Starting from defaults leaves nothing of an earlier journal in j.
    j = SaveJournal{};
    uint64_t targets = 0;
    if (!in.Get(j.Picture) || !in.Get(j.FinalPath) || !in.Get(j.FinalBefore)) return false;
    if (allWaiting) {
        j.Waiting.Complete = true;
        if (!GetLines(in, j.Waiting.Before, false)) return false;
    } else if (!in.Get(j.Waiting.WaitingSerial) || !in.Get(j.Waiting.Untouched) ||
               !GetLines(in, j.Waiting.Deferred, true)) {
        return false;
    }
    if (!in.GetCount(targets)) return false;
    for (uint64_t i = 0; i < targets; ++i) {
        JournalTarget t;
        uint64_t lines = 0, taken = 0;
        // The all-waiting forms have no Taken field: taken stays 0 there and is worked out below.
        // Elsewhere a Taken larger than the line count is refused.
        if (!in.Get(t.Path) || !in.Get(t.Before) || (!allWaiting && !in.GetCount(taken)) ||
            !in.GetCount(lines) || taken > lines)
            return false;
        t.Taken = static_cast<std::size_t>(taken);
        for (uint64_t k = 0; k < lines; ++k) {
            std::string line;
            if (!in.Get(line)) return false;
            t.Lines.push_back(std::move(line));
            // Those forms keep no origins, so Origins stays empty.
            if (allWaiting) continue;
            LineOrigin o;
            if (!Get(in, o)) return false;
            t.Origins.push_back(std::move(o));
        }
        j.Targets.push_back(std::move(t));
    }
    if (allWaiting) {
        // Every waiting line went into the targets, each file's first.
        for (JournalTarget& t : j.Targets)
            t.Taken = static_cast<std::size_t>(
                std::count_if(j.Waiting.Before.begin(), j.Waiting.Before.end(),
                              [&](const FileLine& l) { return l.Path == t.Path; }));
    }
    uint64_t bases = 0;
    // The first form has no bases, so the count stays 0 and the loop is skipped.
    if (withBases && !in.GetCount(bases)) return false;
    for (uint64_t i = 0; i < bases; ++i) {
        DifferentialLast b;
        uint64_t location = 0, value = 0;
        if (!in.Get(location) || !in.Get(value) || location > 255 || value > 255 ||
            !in.Get(b.Name) || !in.GetReal(b.Last))
            return false;
        b.Location = static_cast<int>(location);
        b.Value = static_cast<int>(value);
        // No reading rises from a base that is no number: its value keeps the one it has.
        if (std::isfinite(b.Last)) j.BasesBefore.push_back(std::move(b));
    }
    if (marked && !GetMarks(in, j)) return false;
    std::string end;
    // The journal must end exactly at "end".
    return in.Get(end) && end == "end" && in.AtEnd();
}

std::string JournalPicture(const std::string& text) {
    if (KindOf(text, {JournalHeader, JournalHeaderWithoutMarks, JournalHeaderWithAllWaiting,
                      JournalHeaderWithoutBases}) < 0)
        return {};
    // Only the first field is read, so damage further on does not hide the picture.
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    std::string picture;
    return in.Get(picture) ? picture : std::string();
}

JournalRead ReadJournalFile(const std::string& path, std::string& text, std::string& why) {
    bool missing = false;
    const int fd = OpenRegularFile(path, why, &missing);
    // The missing flag that OpenRegularFile sets is what tells Missing from Unreadable.
    if (fd < 0) return missing ? JournalRead::Missing : JournalRead::Unreadable;
    struct stat st {};
    JournalRead result = JournalRead::Read;
    // Judged by what was opened, before a byte is read.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        result = JournalRead::Unreadable;
    } else if (static_cast<uint64_t>(st.st_size) > MaxJournalBytes) {
        why = std::to_string(st.st_size) + " bytes, more than any save writes";
        result = JournalRead::TooLarge;
    } else {
        text.assign(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        // read may return fewer bytes than asked, so it loops. EINTR is retried, while 0 (the file
        // shrank) or an error ends the loop.
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done != text.size()) {
            // After a short read the result is Unreadable, and text keeps its full size with zero
            // bytes past what was read.
            why = done < text.size() ? "it was cut short while it was read" : std::strerror(errno);
            result = JournalRead::Unreadable;
        }
    }
    ::close(fd);
    return result;
}

std::string WaitingText(const std::vector<FileLine>& lines, uint64_t serial) {
    // A whole file is the header followed by one block.
    return std::string(WaitingHeader) + "\n" + WaitingBlock(lines, 0, serial);
}

std::string WaitingBlock(const std::vector<FileLine>& lines, std::size_t from, uint64_t serial) {
    std::string out;
    // Each block is a serial, the lines, then "end", so blocks appended one after another read as
    // a sequence.
    Put(out, serial);
    PutLines(out, lines, from);
    Put(out, "end");
    return out;
}

bool ParseWaiting(const std::string& text, std::vector<FileLine>& lines, uint64_t& serial) {
    const int kind = KindOf(text, {WaitingHeader, WaitingHeaderWithoutOrigins});
    if (kind < 0) return false;
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    serial = 0;
    lines.clear();
    std::string end;
    // The first form is one list with no serial, so the serial stays 0.
    if (kind == 1) return GetLines(in, lines, false) && in.Get(end) && end == "end" && in.AtEnd();
    bool any = false;
    // Blocks are read in order, their lines are joined, and the serial ends as the last whole
    // block's.
    while (!in.AtEnd()) {
        uint64_t blockSerial = 0;
        std::vector<FileLine> block;
        if (!in.Get(blockSerial) || !GetLines(in, block, true) || !in.Get(end) || end != "end")
            // A block cut short by a crash while it was appended was never stored.
            return any && in.RanOut();
        lines.insert(lines.end(), std::make_move_iterator(block.begin()),
                     std::make_move_iterator(block.end()));
        serial = blockSerial;
        any = true;
    }
    // A header with no block after it is refused.
    return any;
}

SavePlan PlanTargets(const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
                     const std::function<bool(const std::string& path)>& writable) {
    SavePlan plan;
    // Asked once for each file.
    std::vector<std::pair<std::string, bool>> asked;
    // writable is called once per path; later lines reuse the answer found by the linear search.
    const auto tried = [&](const std::string& path) {
        for (const auto& [p, yes] : asked)
            if (p == path) return yes;
        asked.emplace_back(path, writable(path));
        return asked.back().second;
    };
    // A line joins its file's target, or opens a new target noting the file's identity now, with
    // Taken 0.
    const auto add = [&](const FileLine& l) {
        for (JournalTarget& t : plan.Targets)
            if (t.Path == l.Path) {
                t.Lines.push_back(l.Line);
                t.Origins.push_back(l.Origin);
                return;
            }
        plan.Targets.push_back(JournalTarget{l.Path, IdentityOf(l.Path), {l.Line}, {l.Origin}, 0});
    };
    // Waiting lines go first, so each file's waiting lines come before its fresh ones.
    for (const FileLine& l : waiting)
        if (tried(l.Path))
            add(l);
        else
            ++plan.Untouched;
    // Every line so far is a waiting line, so Taken is the whole count: 2 waiting lines for a.txt,
    // then 1 fresh one, end with Taken 2 of 3 lines.
    for (JournalTarget& t : plan.Targets)
        t.Taken = t.Lines.size();
    for (const FileLine& l : fresh)
        if (tried(l.Path))
            add(l);
        else
            plan.Deferred.push_back(l);
    return plan;
}

Landed LandedOf(const JournalTarget& t) {
    Landed landed;
    const FileIdentity now = IdentityOf(t.Path);
    // A file that is gone is Known (with 0 bytes) only when it did not exist before either.
    if (!now.Exists) {
        landed.Known = !t.Before.Exists;
        return landed;
    }
    const uint64_t from = t.Before.Exists ? t.Before.Size : 0;
    // A file now shorter than its old size leaves Known false.
    if (now.Size < from) return landed;
    const std::string all = Joined(t.Lines);
    const uint64_t after = now.Size - from;
    RegularFileReader in(t.Path);
    if (!in) return landed;
    in.seekg(static_cast<std::streamoff>(from));
    // At most the lines' length is read: an old size of 100, a size of 130 now and 20 bytes of
    // lines read 20.
    std::string there(static_cast<std::size_t>(std::min<uint64_t>(after, all.size())), '\0');
    if (!there.empty() && !in.read(there.data(), static_cast<std::streamsize>(there.size())))
        return landed;
    landed.Known = true;
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(there.begin(), there.end(), all.begin()).first - there.begin());
    // Every byte read matches and the file ends there, so Bytes may end in the middle of a line.
    if (same == there.size() && after == there.size()) {
        // The file ends within the lines: what stands of them landed, a line's start with it.
        landed.Bytes = same;
        return landed;
    }
    // Another writer's bytes follow: only the lines that stand whole before them landed.
    landed.Followed = true;
    // Only whole lines before the first foreign byte count. With lines "ab\ncd\n" and "ab\ncX"
    // standing, same is 4 and rfind gives 2, so Bytes is 3. When every line matches and more
    // follows, Bytes is their whole length.
    const std::size_t lineEnd = same == 0 ? std::string::npos : all.rfind('\n', same - 1);
    landed.Bytes = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    return landed;
}

std::size_t WholeLines(const JournalTarget& t, uint64_t bytes) {
    std::size_t n = 0;
    uint64_t at = 0;
    for (const std::string& line : t.Lines) {
        // Each line counts its bytes and a line feed: lines "ab" and "cd" with 4 bytes give 1,
        // because the second needs 6.
        at += line.size() + 1;
        if (at > bytes) break;
        ++n;
    }
    return n;
}

std::vector<std::string> AppendTargetFrom(const JournalTarget& t, uint64_t landed,
                                          std::string& why) {
    std::vector<std::string> failed;
    uint64_t at = 0;
    for (std::size_t i = 0; i < t.Lines.size(); ++i) {
        const std::string& line = t.Lines[i];
        const uint64_t end = at + line.size() + 1;
        // After the first failure the remaining lines are only collected, not appended, so their
        // order is kept.
        if (!failed.empty()) {
            failed.push_back(line);
        } else if (end <= landed) {
            // already there
        } else if (landed > at) {
            // The start of this line is there: only its rest is appended.
            const std::string rest = (line + "\n").substr(static_cast<std::size_t>(landed - at));
            std::string restWhy;
            const std::string body = rest.substr(0, rest.size() - 1);
            if (!AppendLine(t.Path, body, restWhy)) {
                why = restWhy;
                failed.push_back(line);
                // The part that stands cannot stay without its end.
                const uint64_t keep = (t.Before.Exists ? t.Before.Size : 0) + at;
                if (::truncate(t.Path.c_str(), static_cast<off_t>(keep)) != 0)
                    why += std::string("; the part of the line that landed stays: ") +
                           std::strerror(errno);
            }
        } else if (!AppendLine(t.Path, line, why)) {
            failed.push_back(line);
        }
        at = end;
    }
    // The picture and the journal that guard these lines go only after this: the lines must
    // outlast a power cut, not only a killed program.
    if (failed.size() < t.Lines.size() || landed > 0) {
        std::string syncWhy;
        if (!SyncToDisk(t.Path, !t.Before.Exists, syncWhy))
            Warn("cannot flush " + t.Path + " to the disk (" + syncWhy +
                 "); a power cut could still take its last lines");
    }
    return failed;
}

bool CutBack(const JournalTarget& t, std::string& why) {
    if (!t.Before.Exists) {
        // A file that did not exist before is removed, which also counts as done when it is gone
        // already.
        if (DeleteFile(t.Path, why)) return true;
        return !FileExists(t.Path);
    }
    // Truncating to the old size removes every byte after it, whoever wrote it.
    if (::truncate(t.Path.c_str(), static_cast<off_t>(t.Before.Size)) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::string why;
    // A failure is logged with the path and the reason before false is returned.
    if (ReadRegularFile(path, text, &why)) return true;
    Warn(path + " cannot be read: " + why);
    return false;
}
