// The journal's reader on any bytes: no crash, no undefined behaviour; what it reads holds only
// what a save writes (lines without a control character, a sky text a sky file gives, an amount
// the precipitation entry gives, finite last readings), written again it reads back as the same
// save field by field, and the picture read from a journal's start alone is the one the whole
// journal names.
#include "model/handentries.h"
#include "model/profilelines.h"
#include "store/savejournal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsLine(const std::string& line) {
    return FirstControlCharacter(line) == std::string::npos;
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.Exists == b.Exists && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size;
}

// The origins a target's lines are written with: those it has, none standing for an unknown one.
std::vector<LineOrigin> WrittenOrigins(const JournalTarget& t) {
    std::vector<LineOrigin> origins = t.Origins;
    origins.resize(t.Lines.size());
    return origins;
}

bool SameTargets(const std::vector<JournalTarget>& a, const std::vector<JournalTarget>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Path != b[i].Path || !SameIdentity(a[i].Before, b[i].Before) ||
            a[i].Lines != b[i].Lines || WrittenOrigins(a[i]) != WrittenOrigins(b[i]) ||
            a[i].Taken != b[i].Taken)
            return false;
    return true;
}

bool SameBases(const std::vector<DifferentialLast>& a, const std::vector<DifferentialLast>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Location != b[i].Location || a[i].Value != b[i].Value || a[i].Name != b[i].Name ||
            a[i].Last != b[i].Last)
            return false;
    return true;
}

bool SameMarks(const SaveJournal& a, const SaveJournal& b) {
    if (a.PictureTime != b.PictureTime || a.HistoryBefore.size() != b.HistoryBefore.size() ||
        a.Standing.size() != b.Standing.size())
        return false;
    for (std::size_t i = 0; i < a.HistoryBefore.size(); ++i)
        if (a.HistoryBefore[i].Location != b.HistoryBefore[i].Location ||
            a.HistoryBefore[i].ReadingsBefore != b.HistoryBefore[i].ReadingsBefore)
            return false;
    for (std::size_t i = 0; i < a.Standing.size(); ++i)
        if (a.Standing[i].Path != b.Standing[i].Path || a.Standing[i].Lines != b.Standing[i].Lines)
            return false;
    return true;
}

// Everything the journal's newest form writes.
bool SameSave(const SaveJournal& a, const SaveJournal& b) {
    return a.Picture == b.Picture && a.FinalPath == b.FinalPath &&
           SameIdentity(a.FinalBefore, b.FinalBefore) &&
           a.Waiting.WaitingSerial == b.Waiting.WaitingSerial &&
           a.Waiting.Untouched == b.Waiting.Untouched && a.Waiting.Deferred == b.Waiting.Deferred &&
           SameTargets(a.Targets, b.Targets) && SameBases(a.BasesBefore, b.BasesBefore) &&
           SameMarks(a, b) && a.Inputs.Sky == b.Inputs.Sky &&
           a.Inputs.EnteredPrecipitation == b.Inputs.EnteredPrecipitation &&
           a.Inputs.PrecipitationInCm == b.Inputs.PrecipitationInCm;
}

bool HoldsOnlyLines(const SaveJournal& j) {
    for (const FileLine& l : j.Waiting.Deferred)
        if (!IsLine(l.Line)) return false;
    for (const FileLine& l : j.Waiting.Before)
        if (!IsLine(l.Line)) return false;
    for (const JournalTarget& t : j.Targets)
        for (const std::string& line : t.Lines)
            if (!IsLine(line)) return false;
    for (const StandingLines& s : j.Standing)
        for (const std::string& line : s.Lines)
            if (!IsLine(line)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string picture = JournalPicture(text);
    SaveJournal j;
    if (!ParseJournal(text, j)) return 0;
    if (picture != j.Picture) std::abort();
    for (const DifferentialLast& b : j.BasesBefore)
        if (!std::isfinite(b.Last)) std::abort();
    if (!HoldsOnlyLines(j) || !IsConditionText(j.Inputs.Sky) ||
        !IsPrecipEntryAmount(j.Inputs.EnteredPrecipitation))
        std::abort();
    // Written again, it is a journal of the newest kind that reads as the same save, and is
    // written again as the same text.
    const std::string written = JournalText(j);
    SaveJournal again;
    if (!ParseJournal(written, again)) std::abort();
    if (!again.Marked || !again.WithInputs || again.Waiting.Complete || !SameSave(again, j))
        std::abort();
    if (JournalText(again) != written) std::abort();
    return 0;
}
