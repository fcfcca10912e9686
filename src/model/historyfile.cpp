#include "model/historyfile.h"

#include "model/profilelines.h"
#include "model/profilenumbers.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"
#include "support/textroom.h"
#include "support/zefdatetime.h"
#include "support/zefstring.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

constexpr int SecondsPerDay = 86400;
constexpr std::size_t FlagCount = 11;

// The flags and indices of a block, in the order of the file (sunshine before sky).
template <class Buff> auto Flags(Buff& H) {
    return std::array{&H.MaTE, &H.MaBP, &H.MaDP, &H.MaRH,  &H.MaWV, &H.MaWB,
                      &H.MaHX, &H.MaWC, &H.MaPR, &H.MaSUN, &H.MaSKY};
}
template <class Buff> auto Indices(Buff& H) {
    return std::array{&H.IdxTE, &H.IdxBP, &H.IdxDP, &H.IdxRH,  &H.IdxWV, &H.IdxWB,
                      &H.IdxHX, &H.IdxWC, &H.IdxPR, &H.IdxSUN, &H.IdxSKY};
}

// The texts of a reading in the order of the file; the sky text comes last since it may
// itself hold commas.
template <class Reading> auto Texts(Reading& R) {
    return std::array{&R.Temp, &R.BP, &R.DP, &R.RH,  &R.WV,  &R.WB,
                      &R.HX,   &R.WC, &R.PR, &R.PRU, &R.Sun, &R.Sky};
}

std::string FilePath(const std::string& folder, const char* name) {
    return (std::filesystem::path(folder) / name).string();
}

char* PutTwoDigits(char* p, int64_t n) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    return p;
}

char* Put(char* p, const std::string& text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

void AppendReading(std::string& out, const OSMHistoryReadingsType& R, int64_t& lastDay,
                   std::string& lastDate) {
    const int64_t time = std::max<int64_t>(R.Time, 0);
    const int64_t day = time - time % SecondsPerDay;
    // Readings come newest first, many of a day in a row: the date text is made once a day.
    if (day != lastDay) {
        lastDay = day;
        lastDate = PDtoC(day);
    }
    // The whole history is written after every picture: each line is measured, the text grown
    // once, and the parts copied in, rather than appended part by part.
    const auto texts = Texts(R);
    std::size_t length = lastDate.size() + 7; // "@hh:mm" and the line's end
    for (const std::string* text : texts)
        length += 1 + text->size();
    const std::size_t at = out.size();
    out.resize(at + length);
    char* p = Put(out.data() + at, lastDate);
    *p++ = '@';
    // Hours and minutes of the day, as PTtoC gives them, without its detour through texts.
    const int64_t seconds = time % SecondsPerDay;
    p = PutTwoDigits(p, seconds / 3600);
    *p++ = ':';
    p = PutTwoDigits(p, seconds % 3600 / 60);
    for (const std::string* text : texts) {
        *p++ = ',';
        p = Put(p, *text);
    }
    *p = '\n';
}

// Keeps the reading state and the line count for the warnings.
class HistoryReader {
public:
    explicit HistoryReader(std::istream& f) : f_(f) {}

    bool Next(std::string& line) {
        if (!ReadTextLine(f_, line)) return false;
        ++lineNo_;
        return true;
    }

    // The first fault ends the reading; the warning names the line it was found at.
    HistoryLoadResult Fault(const std::string& what, const std::string& line, bool atEnd) {
        if (atEnd)
            Warn("history.txt ends early, after line " + std::to_string(lineNo_) + ": " + what +
                 "; the rest of the history starts empty");
        else
            Warn("history.txt line " + std::to_string(lineNo_) + " \"" + line + "\": " + what +
                 "; the rest of the history starts empty");
        return HistoryLoadResult::Damaged;
    }

    HistoryLoadResult ReadAll(OSMRootType& root) {
        const int locations = std::min<int>(root.LocationsCnt, MaxLocations);
        for (int l = 1; l <= locations; ++l) {
            std::string name;
            if (!Next(name)) {
                // The profile gained a location since the file was written: nothing is lost.
                Warn("history.txt has no block for location " + std::to_string(l) +
                     "; its history starts empty");
                // Nothing at all is not a file written for fewer locations: the caller may hold
                // a history that an emptied file must not stand for.
                return l == 1 ? HistoryLoadResult::Empty : Done();
            }
            const HistoryLoadResult r = ReadBlock(*root.OSMLocations[l].History);
            if (r != HistoryLoadResult::Whole) return r;
        }
        std::string line;
        while (Next(line))
            if (!Trim(line).empty()) {
                // Every location has been read; only the surplus blocks are dropped (and kept in
                // the backup), so the usual "the rest starts empty" would mislead.
                Warn("history.txt line " + std::to_string(lineNo_) + " \"" + line +
                     "\": more blocks than the profile has locations; they are not read");
                return HistoryLoadResult::Damaged;
            }
        return Done();
    }

private:
    HistoryLoadResult Done() const {
        return excessSkipped_ ? HistoryLoadResult::Damaged : HistoryLoadResult::Whole;
    }

    HistoryLoadResult ReadBlock(OSMHistoryBuffType& H) {
        // The header is taken whole or not at all, so a broken one leaves the buffer empty.
        std::string flags, indices, count;
        if (!Next(flags)) return Fault("the block has no flag line", flags, true);
        if (flags.size() < FlagCount)
            return Fault("a flag line needs eleven letters", flags, false);
        if (!Next(indices)) return Fault("the block has no index line", indices, true);
        std::array<uint8_t, FlagCount> idx{};
        std::string rest = indices;
        for (std::size_t i = 0; i < FlagCount; ++i)
            if (!TryAtoB(SToken(',', rest), idx[i]))
                return Fault("an index is over 255", indices, false);
        if (!Next(count)) return Fault("the block has no count line", count, true);
        int64_t entries = 0;
        if (!TryStrictWhole(count, INT16_MIN, INT16_MAX, entries))
            return Fault("the count is no whole number", count, false);

        const auto flagFields = Flags(H);
        const auto indexFields = Indices(H);
        for (std::size_t i = 0; i < FlagCount; ++i) {
            *flagFields[i] = flags[i] == 'T';
            *indexFields[i] = idx[i];
        }
        H.EntryCnt = static_cast<int16_t>(entries);
        if (entries <= 0) return HistoryLoadResult::Whole;

        const int kept = static_cast<int>(std::min<int64_t>(entries, MaxReadings));
        std::string line;
        for (int r = 1; r <= kept; ++r) {
            if (!Next(line)) {
                H.EntryCnt = static_cast<int16_t>(r - 1);
                return Fault("the block has fewer readings than its count", line, true);
            }
            if (!ReadReading(line, H.Readings[r])) {
                H.EntryCnt = static_cast<int16_t>(r - 1);
                return Fault("the time of the reading cannot be read", line, false);
            }
        }
        if (entries > MaxReadings) {
            // The oldest readings past the buffer's 1500 are dropped; the block's lines are
            // still whole, so the blocks after it are read.
            H.EntryCnt = MaxReadings;
            Warn("history.txt line " + std::to_string(lineNo_ - kept) + " \"" + count +
                 "\": more than " + std::to_string(MaxReadings) +
                 " readings; the oldest are not read");
            excessSkipped_ = true;
            for (int64_t r = kept; r < entries; ++r)
                if (!Next(line))
                    return Fault("the block has fewer readings than its count", line, true);
        }
        return HistoryLoadResult::Whole;
    }

    // The history is read whole at every start, thousands of lines of thirteen parts: the parts
    // are taken from a view of the line.
    bool ReadReading(const std::string& line, OSMHistoryReadingsType& R) {
        std::string_view rest = line;
        // Readings of a day stand together: its date is read once.
        const std::string_view dateText = SToken('@', rest);
        if (!dateRead_ || dateText != lastDateText_) {
            dateRead_ = true;
            lastDateText_.assign(dateText);
            lastDate_ = PCtoD(lastDateText_);
        }
        const int64_t date = lastDate_;
        const int64_t time = PCtoT(std::string(SToken(',', rest)));
        if (date < 0 || time < 0) return false;
        R.Time = date + time;
        auto texts = Texts(R);
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            texts[i]->assign(SToken(',', rest));
        texts.back()->assign(rest);
        return true;
    }

    std::istream& f_;
    bool dateRead_ = false;
    std::string lastDateText_;
    int64_t lastDate_ = 0;
    int lineNo_ = 0;
    bool excessSkipped_ = false;
};

} // namespace

std::string BoolStr(bool B) {
    return B ? "T" : "F";
}

namespace {

void PutHeader(TextRoom& out, const OSMLocationType& L, std::string& header) {
    const OSMHistoryBuffType& H = *L.History;
    header = L.Name.str();
    header += '\n';
    for (const bool* flag : Flags(H))
        header += BoolStr(*flag);
    header += '\n';
    const auto indices = Indices(H);
    for (std::size_t i = 0; i < FlagCount; ++i) {
        if (i > 0) header += ',';
        header += std::to_string(*indices[i]);
    }
    header += '\n';
    // A count the buffer cannot hold is written as what it holds, so the file stays whole.
    header += std::to_string(H.EntryCnt > MaxReadings ? MaxReadings : H.EntryCnt);
    header += '\n';
    out.Put(header);
}

// Builds over the front of `room`, whose size is kept for the next rewrite; gives the length.
std::size_t BuildHistoryText(const OSMRootType& Root, std::string& room) {
    const int locations = std::min<int>(Root.LocationsCnt, MaxLocations);
    std::size_t expected = 0;
    for (int l = 1; l <= locations; ++l)
        expected += 128 + 96 * static_cast<std::size_t>(std::clamp<int>(
                                   Root.OSMLocations[l].History->EntryCnt, 0, MaxReadings));
    TextRoom out(room, expected);
    std::string scratch;
    for (int l = 1; l <= locations; ++l) {
        const OSMLocationType& L = Root.OSMLocations[l];
        const OSMHistoryBuffType& H = *L.History;
        const int entries = std::min<int>(H.EntryCnt, MaxReadings);
        PutHeader(out, L, scratch);
        int64_t lastDay = -1;
        std::string lastDate;
        H.Readings.VisitNewestLines(entries, [&](const std::string* known, int r) {
            if (known) {
                out.Put(*known);
                return;
            }
            scratch.clear();
            AppendReading(scratch, H.Readings[r], lastDay, lastDate);
            H.Readings.KeepLine(r, scratch);
            out.Put(scratch);
        });
    }
    return out.Length();
}

} // namespace

std::string OSMHistoryText(const OSMRootType& Root) {
    std::string text;
    text.resize(BuildHistoryText(Root, text));
    return text;
}

bool WriteOSMHistory(const OSMRootType& Root, const std::string& Folder) {
    if (Root.LocationsCnt == 0) return true;
    // One text for every rewrite: its room is taken once, not after every picture.
    static std::string room;
    std::string_view text;
    try {
        text = std::string_view(room.data(), BuildHistoryText(Root, room));
    } catch (const std::exception& e) {
        Error("history not written, the tree cannot be read: " + std::string(e.what()));
        return false;
    }
    return WriteFileAtomic(FilePath(Folder, HistoryFileName), text);
}

bool WriteOSMHistory() {
    return WriteOSMHistory(OSMRoot, ".");
}

HistoryLoadResult ReadOSMHistory(OSMRootType& Root, std::istream& F) {
    try {
        SkipByteOrderMark(F);
        return HistoryReader(F).ReadAll(Root);
    } catch (const std::exception& e) {
        Error("history not read: " + std::string(e.what()));
        return HistoryLoadResult::Damaged;
    }
}

HistoryLoadResult LoadOSMHistory(OSMRootType& Root, const std::string& Folder,
                                 std::string* BackupName) {
    Enter("LoadOSMHistory()");
    const std::string path = FilePath(Folder, HistoryFileName);
    RegularFileReader f(path);
    if (f.Missing()) {
        Pop();
        return HistoryLoadResult::NoFile;
    }
    Trace("File exists.");
    HistoryLoadResult result = HistoryLoadResult::Unreadable;
    if (f.NotAFile()) {
        // A named pipe or the like holds nothing that a rewrite could lose.
        AllowRewrite(path);
        Error(path + " is passed over: " + f.Why() +
              ", not a file; the history starts empty, and the next save writes the file in "
              "its place");
    } else if (!f) {
        Error("history.txt cannot be read; the history starts empty");
        KeepFromRewrite(path);
    } else {
        AllowRewrite(path);
        result = ReadOSMHistory(Root, f);
        if (f.bad()) {
            Error("reading history.txt failed; the history is read only up to the failure");
            result = HistoryLoadResult::Damaged;
        }
        if (result == HistoryLoadResult::Damaged) {
            const std::string kept = KeepDamagedFile(path, FilePath(Folder, HistoryBackupFileName));
            if (!kept.empty()) Warn("history.txt was not read whole; it is kept as " + kept);
            if (BackupName) *BackupName = kept;
        }
    }
    Pop();
    return result;
}

HistoryLoadResult LoadOSMHistory() {
    return LoadOSMHistory(OSMRoot, ".");
}
