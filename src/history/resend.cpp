#include "history/resend.h"

#include "cycle/cyclefiles.h"
#include "cycle/observationfiles.h"
#include "cycle/outputtokens.h"
#include "history/gridtext.h"
#include "history/historycopy.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxLine = 255;
constexpr const char* ResendEnding = "-OV.txt";

// The stored field a value token's code names; null for a code the history does not store.
const std::string* StoredField(const OSMHistoryReadingsType& R, const std::string& code) {
    if (code == "Te") return &R.Temp;
    if (code == "BP") return &R.BP;
    if (code == "DP") return &R.DP;
    if (code == "RH") return &R.RH;
    if (code == "WS") return &R.WV;
    if (code == "WB") return &R.WB;
    if (code == "Hx") return &R.HX;
    if (code == "WC") return &R.WC;
    if (code == "Pr") return &R.PR;
    if (code == "SS") return &R.Sun;
    return nullptr;
}

// What Name would write over among the files the reading cycle appends a reading of the
// moment t to (any location's observation file and monthly archive); empty when it is none of
// them.
std::string AppendedFileAt(const std::string& Name, int64_t t) {
    const int locations = std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
    for (int L = 1; L <= locations; ++L) {
        const uint8_t l = static_cast<uint8_t>(L);
        // The file's own spelling only where it differs from the resend name's.
        const auto named = [&](const std::string& what, const std::string& path) {
            return what + (path == Name ? std::string() : " " + path) + " of location " +
                   std::string(OSMRoot.OSMLocations[L].Name);
        };
        if (const std::string obs = ObservationFilePath(".", l, t); SameFile(Name, obs))
            return named("the observation file", obs);
        if (const std::string archive = ArchiveFilePath(".", l, t); SameFile(Name, archive))
            return named("the monthly archive", archive);
    }
    return {};
}

} // namespace

std::string ConvertOutputHist(uint8_t TL, const OSMHistoryReadingsType& Reads) {
    std::string line = ExpandTemplate(
        OSMRoot.OSMLocations[TL].OutputDefinition, [&](const std::string& token) -> std::string {
            if (token.starts_with("PrU")) return Reads.PRU;
            if (token.starts_with("Obs")) return Reads.Sky;
            const std::size_t dash = token.find('-');
            if (dash != std::string::npos) {
                const std::string* field = StoredField(Reads, token.substr(0, dash));
                return field && !field->empty() ? *field : std::string("nil");
            }
            return DateTimeToken(token, Reads.Time);
        });
    if (line.size() > MaxLine) line.resize(MaxLine);
    return line;
}

std::string ConvertFN(uint8_t /*TL*/, const std::string& S, const OSMHistoryReadingsType& RT) {
    return ConvertAt(S, RT.Time);
}

bool ResendFileName(uint8_t TL, const OSMHistoryReadingsType& R, std::string& Name) {
    const OSMLocationType& loc = OSMRoot.OSMLocations[TL];
    const std::string folder = OSMRoot.OutputPath + "/";
    std::string name = folder + ConvertFN(TL, loc.OutputFileName, R);
    if (name.size() > MaxLine) name.resize(MaxLine);
    if (name.size() < folder.size() + 3) return false;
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
        if (const std::string appended = AppendedFileAt(name, r.Time); !appended.empty()) {
            // Written over, it would lose the lines appended to it: a resend file is a file of
            // its own.
            const std::string problem = "reading of " + ReadingTimeText(r.Time) +
                                        " not resent: its file " + name + " would write over " +
                                        appended + ", which the program appends to";
            Error(problem);
            report.Problems.push_back(problem);
            continue;
        }
        auto same =
            std::find_if(files.begin(), files.end(), [&](const File& f) { return f.Name == name; });
        if (same == files.end()) same = files.insert(files.end(), File{name, {}});
        same->Content += ConvertOutputHist(TL, r) + "\n";
    }
    for (const File& f : files) {
        std::string reason;
        if (WriteFileAtomic(f.Name, f.Content, &reason)) {
            Info("resent " + f.Name);
            report.Written.push_back(f.Name);
        } else {
            report.Problems.push_back(reason);
        }
    }
    return report;
}
