// The journal's reader on any bytes: no crash, no undefined behaviour; what it reads has only
// finite last readings and entered amounts, reads back the same when written again, and the picture
// read from a journal's start alone is the one the whole journal names.
#include "store/savejournal.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool SameTargets(const std::vector<JournalTarget>& a, const std::vector<JournalTarget>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Path != b[i].Path || a[i].Lines != b[i].Lines || a[i].Taken != b[i].Taken ||
            a[i].Before.Size != b[i].Before.Size)
            return false;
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
    if (!(j.Inputs.EnteredPrecipitation >= 0) || !std::isfinite(j.Inputs.EnteredPrecipitation))
        std::abort();
    // Written again, it is a journal of the newest kind that reads as the same save.
    SaveJournal again;
    if (!ParseJournal(JournalText(j), again)) std::abort();
    if (again.Picture != j.Picture || again.FinalPath != j.FinalPath ||
        !SameTargets(again.Targets, j.Targets) ||
        again.BasesBefore.size() != j.BasesBefore.size() || again.PictureTime != j.PictureTime ||
        again.HistoryBefore.size() != j.HistoryBefore.size() ||
        again.Standing.size() != j.Standing.size() || !again.Marked || !again.WithInputs ||
        again.Inputs.Sky != j.Inputs.Sky ||
        again.Inputs.EnteredPrecipitation != j.Inputs.EnteredPrecipitation ||
        again.Inputs.PrecipitationInCm != j.Inputs.PrecipitationInCm)
        std::abort();
    return 0;
}
