#include "store/journalformat.h"

#include "model/handentries.h"
#include "store/storefields.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace storefields;

namespace {

// The journals of the first kinds, without the differential values, with a copy of every
// waiting line, without the picture's time and history marks, or without what its reading took,
// are still read: one may be left by the program before it was updated. The sixth form adds what
// waits behind each target; a journal without such lines is written in the fifth, as before.
constexpr const char* JournalHeaderWithBehind = "dalmir journal 6";
constexpr const char* JournalHeader = "dalmir journal 5";
constexpr const char* JournalHeaderWithoutInputs = "dalmir journal 4";
constexpr const char* JournalHeaderWithoutMarks = "dalmir journal 3";
constexpr const char* JournalHeaderWithAllWaiting = "dalmir journal 2";
constexpr const char* JournalHeaderWithoutBases = "dalmir journal 1";

} // namespace

std::string JournalText(const SaveJournal& j) {
    const bool behind = std::any_of(j.Targets.begin(), j.Targets.end(),
                                    [](const JournalTarget& t) { return t.Behind > 0; });
    std::string out = std::string(behind ? JournalHeaderWithBehind : JournalHeader) + "\n";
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
            Put(out, i < t.Origins.size() ? t.Origins[i] : LineOrigin{});
        }
    }
    Put(out, j.BasesBefore.size());
    for (const DifferentialLast& b : j.BasesBefore) {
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
    Put(out, j.Inputs.Sky);
    PutReal(out, j.Inputs.EnteredPrecipitation);
    Put(out, j.Inputs.PrecipitationInCm ? 1 : 0);
    if (behind) {
        Put(out, j.Targets.size());
        for (const JournalTarget& t : j.Targets)
            Put(out, t.Behind);
    }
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
            if (!GetLine(in, line)) return false;
            s.Lines.push_back(std::move(line));
        }
        j.Standing.push_back(std::move(s));
    }
    j.Marked = true;
    return true;
}

// A journal of the kinds that kept every waiting line took them all into its targets: one target
// for each file, its waiting lines first, in their order. One that does not is no save the
// program wrote, and settled it would take back or complete lines no file was given.
bool TakeWaitingLines(SaveJournal& j) {
    for (std::size_t i = 0; i < j.Targets.size(); ++i) {
        JournalTarget& t = j.Targets[i];
        for (std::size_t k = 0; k < i; ++k)
            if (j.Targets[k].Path == t.Path) return false;
        t.Taken = 0;
        for (const FileLine& l : j.Waiting.Before) {
            if (l.Path != t.Path) continue;
            if (t.Taken == t.Lines.size() || t.Lines[t.Taken] != l.Line) return false;
            ++t.Taken;
        }
    }
    return std::all_of(j.Waiting.Before.begin(), j.Waiting.Before.end(), [&](const FileLine& l) {
        return std::any_of(j.Targets.begin(), j.Targets.end(),
                           [&](const JournalTarget& t) { return t.Path == l.Path; });
    });
}

// The fields the journal's fifth form adds after the marks.
bool GetInputs(Fields& in, SaveJournal& j) {
    uint64_t cm = 0;
    // The picture read again takes them as its first reading did: what a sky file or the
    // precipitation entry could not have given is no save the program wrote.
    if (!in.Get(j.Inputs.Sky) || !IsConditionText(j.Inputs.Sky) ||
        !in.GetReal(j.Inputs.EnteredPrecipitation) ||
        !IsPrecipEntryAmount(j.Inputs.EnteredPrecipitation) || !in.Get(cm) || cm > 1)
        return false;
    j.Inputs.PrecipitationInCm = cm == 1;
    j.WithInputs = true;
    return true;
}

// The field the journal's sixth form adds after the inputs: for each target, how many of its
// file's waiting lines wait behind its own.
bool GetBehind(Fields& in, SaveJournal& j) {
    uint64_t targets = 0;
    if (!in.GetCount(targets) || targets != j.Targets.size()) return false;
    for (JournalTarget& t : j.Targets) {
        uint64_t behind = 0;
        if (!in.GetCount(behind)) return false;
        t.Behind = static_cast<std::size_t>(behind);
    }
    return true;
}

// Every form the program has written, the newest first.
const std::initializer_list<const char*> JournalHeaders = {
    JournalHeaderWithBehind,     JournalHeader,
    JournalHeaderWithoutInputs,  JournalHeaderWithoutMarks,
    JournalHeaderWithAllWaiting, JournalHeaderWithoutBases};

} // namespace

bool ParseJournal(const std::string& text, SaveJournal& j) {
    const int newest = KindOf(text, JournalHeaders);
    if (newest < 0) return false;
    const bool withBehind = newest == 0;
    // Counted from the fifth form, as the forms before the sixth were.
    const int kind = std::max(newest - 1, 0);
    const bool withInputs = kind == 0;
    const bool marked = kind < 2;
    const bool allWaiting = kind > 2;
    const bool withBases = kind < 4;
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    j = SaveJournal{};
    uint64_t targets = 0;
    if (!in.Get(j.Picture) || !in.Get(j.FinalPath) || !in.Get(j.FinalBefore)) return false;
    if (allWaiting) {
        j.Waiting.Complete = true;
        if (!GetLines(in, j.Waiting.Before, false) || !AreLines(j.Waiting.Before)) return false;
    } else if (!in.Get(j.Waiting.WaitingSerial) || !in.Get(j.Waiting.Untouched) ||
               !GetLines(in, j.Waiting.Deferred, true) || !AreLines(j.Waiting.Deferred)) {
        return false;
    }
    if (!in.GetCount(targets)) return false;
    for (uint64_t i = 0; i < targets; ++i) {
        JournalTarget t;
        uint64_t lines = 0, taken = 0;
        if (!in.Get(t.Path) || !in.Get(t.Before) || (!allWaiting && !in.GetCount(taken)) ||
            !in.GetCount(lines) || taken > lines)
            return false;
        t.Taken = static_cast<std::size_t>(taken);
        for (uint64_t k = 0; k < lines; ++k) {
            std::string line;
            if (!GetLine(in, line)) return false;
            t.Lines.push_back(std::move(line));
            if (allWaiting) continue;
            LineOrigin o;
            if (!Get(in, o)) return false;
            t.Origins.push_back(std::move(o));
        }
        j.Targets.push_back(std::move(t));
    }
    if (allWaiting && !TakeWaitingLines(j)) return false;
    uint64_t bases = 0;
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
    if (withInputs && !GetInputs(in, j)) return false;
    if (withBehind && !GetBehind(in, j)) return false;
    std::string end;
    return in.Get(end) && end == "end" && in.AtEnd();
}

std::string JournalPicture(const std::string& text) {
    if (KindOf(text, JournalHeaders) < 0) return {};
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    std::string picture;
    return in.Get(picture) ? picture : std::string();
}

JournalRead ReadJournalFile(const std::string& path, std::string& text, std::string& why) {
    bool missing = false;
    const int fd = OpenRegularFile(path, why, &missing);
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
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done != text.size()) {
            why = done < text.size() ? "it was cut short while it was read" : std::strerror(errno);
            result = JournalRead::Unreadable;
        }
    }
    ::close(fd);
    return result;
}
