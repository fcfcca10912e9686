/*
 * Resends the history's corrected readings as observation files. Resend walks the readings of a
 * history buffer and skips those not marked Changed. For each remaining reading, ResendFileName
 * derives a file name from the location's output file name, and ConvertOutputHist builds the
 * observation line. StoredField maps a token's code to the reading's stored text. Lines are
 * gathered per file name in memory, and every file is written only after all readings have been
 * seen. Refused readings and failed writes go into the returned report.
 */
#include "history/resend.h"

#include "cycle/observationfiles.h"
#include "cycle/outputtokens.h"
#include "history/gridtext.h"
#include "history/historycopy.h"
#include "support/atomicfile.h"
#include "support/joinpath.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>

namespace {

// Bounds both an observation line and a resend file name.
constexpr std::size_t MaxLine = 255;
constexpr const char* ResendEnding = "-OV.txt";

// The stored field a value token's code names; null for a code the history does not store.
const std::string* StoredField(const OSMHistoryReadingsType& R, const std::string& code) {
    if (code == "Te") return &R.Temp;
    if (code == "BP") return &R.BP;
    if (code == "DP") return &R.DP;
    if (code == "RH") return &R.RH;
    // The code names differ from some field names: WS reads WV, SS reads Sun.
    if (code == "WS") return &R.WV;
    if (code == "WB") return &R.WB;
    if (code == "Hx") return &R.HX;
    if (code == "WC") return &R.WC;
    if (code == "Pr") return &R.PR;
    if (code == "SS") return &R.Sun;
    return nullptr;
}

} // namespace

std::string ConvertOutputHist(uint8_t TL, const OSMHistoryReadingsType& Reads) {
    std::string line = ExpandTemplate(
        OSMRoot.OSMLocations[TL].OutputDefinition, [&](const std::string& token) -> std::string {
            // PrU and Obs are matched by prefix before any dash split, so their stored text is
            // returned as is, even when empty, never "nil".
            if (token.starts_with("PrU")) return Reads.PRU;
            if (token.starts_with("Obs")) return Reads.Sky;
            const std::size_t dash = token.find('-');
            if (dash != std::string::npos) {
                const std::string* field = StoredField(Reads, token.substr(0, dash));
                // For example, "Te-2" gives code "Te" and the Temp text, while "Zz-2" gives "nil".
                return field && !field->empty() ? *field : std::string("nil");
            }
            // Tokens without a dash are left to DateTimeToken, and its result is used unchanged.
            return DateTimeToken(token, Reads.Time);
        });
    // The cut comes after expansion, so a long stored text can push later tokens off the line.
    if (line.size() > MaxLine) line.resize(MaxLine);
    return line;
}

std::string ConvertFN(uint8_t /*TL*/, const std::string& S, const OSMHistoryReadingsType& RT) {
    return ConvertAt(S, RT.Time);
}

bool ResendFileName(uint8_t TL, const OSMHistoryReadingsType& R, std::string& Name) {
    const OSMLocationType& loc = OSMRoot.OSMLocations[TL];
    // The name below is joined onto this same folder text, so the length check compares against
    // the exact prefix the name begins with.
    const std::string folder = JoinPath(OSMRoot.OutputPath, "");
    std::string name = JoinPath(folder, ConvertFN(TL, loc.OutputFileName, R));
    if (name.size() > MaxLine) name.resize(MaxLine);
    // For example, folder "out/" (4 characters) with name "out/ab" (6) is under 7 and is refused.
    if (name.size() < folder.size() + 3) return false;
    // For example, "out/obs.txt" becomes "out/obs." plus "-OV.txt".
    Name = name.substr(0, name.size() - 3) + ResendEnding;
    return true;
}

ResendReport Resend(uint8_t TL, const OSMHistoryBuffType& H) {
    ResendReport report;
    struct File {
        std::string Name;
        std::string Content;
    };
    std::vector<File> files;
    // Readings are indexed from 1, and they are visited in buffer order.
    for (int i = 1; i <= ReadingCount(H); ++i) {
        const OSMHistoryReadingsType& r = H.Readings[i];
        if (!r.Changed) continue;
        std::string name;
        if (!ResendFileName(TL, r, name)) {
            const std::string problem = "reading of " + ReadingTimeText(r.Time) +
                                        " not resent: the output file name '" +
                                        OSMRoot.OSMLocations[TL].OutputFileName + "' of location " +
                                        std::string(OSMRoot.OSMLocations[TL].Name) +
                                        " gives a name too short to end in \"-OV.txt\"";
            Error(problem);
            report.Problems.push_back(problem);
            continue;
        }
        if (const std::string own = ProgramFileAt(".", name, r.Time, ObservationFiles::Included);
            !own.empty()) {
            // Written over, it would lose the lines appended to it or what the program keeps in
            // it: a resend file is a file of its own.
            const std::string problem = "reading of " + ReadingTimeText(r.Time) +
                                        " not resent: its file " + name + " would write over " +
                                        own;
            Error(problem);
            report.Problems.push_back(problem);
            continue;
        }
        // The linear search keeps files in the order their names first appear; readings sharing a
        // name add to one entry.
        auto same =
            std::find_if(files.begin(), files.end(), [&](const File& f) { return f.Name == name; });
        if (same == files.end()) same = files.insert(files.end(), File{name, {}});
        // Each line gets its own "\n", in loop order.
        same->Content += ConvertOutputHist(TL, r) + "\n";
    }
    for (const File& f : files) {
        std::string reason;
        if (WriteFileAtomic(f.Name, f.Content, &reason)) {
            Info("resent " + f.Name);
            report.Written.push_back(f.Name);
        } else {
            // A failed write adds its reason; the files already written stay written.
            report.Problems.push_back(reason);
        }
    }
    return report;
}
