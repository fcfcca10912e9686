/*
 * Rewrites the window's copy of the tree on Save so that it stays consistent after values were
 * renamed or had their defaults changed. ValueRenames pairs each window value with its navigator
 * original through ValueOrigins and collects the name changes. RenameValueReferences then applies
 * all of them in one pass to every location's output definition, copy sources and formulas,
 * matching whole names through Renamed. CarryValueDefaults moves characters that still held a
 * value's old slant, threshold, offset or width onto the new one. HandBackValues runs these
 * against the navigator's untouched copy and only then copies the window over it, since the
 * comparison needs the old settings.
 */
#include "editors/vsettingssave.h"

#include "editors/segmentslots.h"
#include "model/ocrxfer.h"
#include "support/zefstring.h"

#include <algorithm>

namespace {

// The new name of a whole name, or nullptr when it was not renamed.
const std::string* Renamed(const std::string& name, const std::vector<ValueRename>& renames) {
    // This is a linear scan in which the first match wins. Each piece of the original text is
    // looked up once and the result is never looked up again, which is what lets two values swap
    // names.
    for (const ValueRename& r : renames)
        if (r.Old == name) return &r.New;
    return nullptr;
}

bool IsFormulaDelimiter(char c) {
    return c == '(' || c == ',' || c == ')';
}

} // namespace

std::vector<ValueRename> ValueRenames(const OSMLocationType& Before, const OSMLocationType& After,
                                      const ValueOrigins& origins) {
    std::vector<ValueRename> renames;
    // Slots past MaxValues are never read. A slot whose origin is 0 (added or reset in the
    // window), or whose origin lies past the navigator's count, has no old name and yields no
    // rename.
    for (int v = 1; v <= std::min<int>(After.ValuesCnt, MaxValues); ++v) {
        const int o = origins.Slot[v];
        if (o < 1 || o > Before.ValuesCnt) continue;
        const std::string& oldName = Before.OSMValues[o].Name;
        const std::string& newName = After.OSMValues[v].Name;
        // An empty name on either side is skipped, so clearing a name or naming a value for the
        // first time rewrites nothing.
        if (oldName != newName && !oldName.empty() && !newName.empty())
            renames.push_back({oldName, newName});
    }
    return renames;
}

// Tokens pair "%" signs from the left, as the observation line reads them; a last "%" that is
// never closed opens no token.
std::string RenameOutputTokens(const std::string& D, const std::vector<ValueRename>& renames) {
    std::string out;
    std::size_t i = 0;
    // Example: D = "a%T%b%" with T renamed to U. First open=1 and close=3, so out gets "a%" then
    // "U%" and i=4. Next open=5 with no close, so "b%" is appended as it stands, giving "a%U%b%".
    while (i < D.size()) {
        const std::size_t open = D.find('%', i);
        const std::size_t close = open == std::string::npos ? open : D.find('%', open + 1);
        if (close == std::string::npos) {
            out.append(D, i, std::string::npos);
            break;
        }
        // This copies the text before the token together with the token's opening "%".
        out.append(D, i, open - i + 1);
        const std::string token = D.substr(open + 1, close - open - 1);
        // An empty token from "%%" matches nothing, because ValueRenames never produces an empty
        // old name.
        const std::string* renamed = Renamed(token, renames);
        out += renamed ? *renamed : token;
        out += '%';
        i = close + 1;
    }
    return out;
}

// An argument is a run between "(" or "," and "," or ")"; blanks around it are kept as they are.
std::string RenameFormulaArguments(const std::string& F, const std::vector<ValueRename>& renames) {
    // The text up to and including the first "(" is copied untouched. A formula without "(" comes
    // back unchanged.
    const std::size_t open = F.find('(');
    if (open == std::string::npos) return F;
    std::string out = F.substr(0, open + 1);
    std::size_t i = open + 1;
    char before = '(';
    while (i < F.size()) {
        std::size_t end = i;
        while (end < F.size() && !IsFormulaDelimiter(F[end]))
            ++end;
        const std::string run = F.substr(i, end - i);
        // Example: "F(A, G(B))" gives the runs "A" (an argument), " G" (it ends at "(", so it is
        // kept), "B" (an argument), then an empty run after ")" that is kept.
        const bool argument = (before == '(' || before == ',') && end < F.size() && F[end] != '(';
        const std::string* renamed = argument ? Renamed(Trim(run), renames) : nullptr;
        if (renamed) {
            // The lookup used the run after Trim. The spaces before and after the name are put
            // back around the new name, so " A" becomes " New".
            const std::size_t lead = run.find_first_not_of(' ');
            const std::size_t trail = run.find_last_not_of(' ');
            out += run.substr(0, lead) + *renamed + run.substr(trail + 1);
        } else {
            out += run;
        }
        // The delimiter is copied and remembered, since it decides whether the next run can be an
        // argument. After a last run with no delimiter, nothing is appended.
        if (end < F.size()) {
            out += F[end];
            before = F[end];
        }
        i = end + 1;
    }
    return out;
}

void RenameValueReferences(OSMRootType& Root, const std::vector<ValueRename>& renames) {
    // With no renames, nothing is rewritten and no location is walked.
    if (renames.empty()) return;
    for (int l = 1; l <= Root.LocationsCnt; ++l) {
        OSMLocationType& loc = Root.OSMLocations[l];
        loc.OutputDefinition = RenameOutputTokens(loc.OutputDefinition, renames);
        for (int v = 1; v <= loc.ValuesCnt; ++v) {
            OSMValueType& val = loc.OSMValues[v];
            // A copy source is matched as a whole string, with no tokens or trimming.
            if (const std::string* renamed = Renamed(val.CopyFrom, renames))
                val.CopyFrom = *renamed;
            if (!val.Formula.empty()) val.Formula = RenameFormulaArguments(val.Formula, renames);
        }
    }
}

// Each character is compared with the old value's defaults, and a field that differs is kept as
// that character's own. Example: the old Thresh is 50 and the new one is 60. A character at 50
// goes to 60, and so do its used segments whose SegThresh was 50, while a segment at 70 stays.
void CarryValueDefaults(const OSMValueType& N, OSMValueType& W) {
    for (int c = 1; c <= std::min<int>(W.CharsCnt, MaxChars); ++c) {
        const OSMCharacterType& old = N.OSMChars[c];
        OSMCharacterType& now = W.OSMChars[c];
        if (old.Slant == N.Slant) now.Slant = W.Slant;
        if (old.Thresh == N.Thresh) {
            now.Thresh = W.Thresh;
            // Only the slots that UsedSegmentSlots reports for the old character are checked.
            const SlotRange used = UsedSegmentSlots(old);
            for (int s = used.First; s <= used.Last; ++s)
                if (old.OSMSegments[s].SegThresh == old.Thresh)
                    now.OSMSegments[s].SegThresh = now.Thresh;
        }
        if (old.SegOffs == N.SegOffs) now.SegOffs = W.SegOffs;
        if (old.SegWidth == N.SegWidth) now.SegWidth = W.SegWidth;
    }
}

void HandBackValues(OSMRootType& Window, OSMRootType& Navigator, int Loc,
                    const ValueOrigins& origins) {
    // The old settings are read from Navigator, which XferOSM overwrites only at the end.
    const OSMLocationType& before = Navigator.OSMLocations[Loc];
    OSMLocationType& after = Window.OSMLocations[Loc];
    // The renames are applied in every location of Window, not only in Loc.
    RenameValueReferences(Window, ValueRenames(before, after, origins));
    for (int v = 1; v <= std::min<int>(after.ValuesCnt, MaxValues); ++v) {
        const int o = origins.Slot[v];
        if (o >= 1 && o <= before.ValuesCnt)
            CarryValueDefaults(before.OSMValues[o], after.OSMValues[v]);
    }
    // Only after both passes is the whole of Window copied into Navigator.
    XferOSM(Window, Navigator, true);
}
