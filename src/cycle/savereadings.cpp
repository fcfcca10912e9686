// Saving the results of a picture: observation lines, archives, the picture
// copy, the profile and the history.
#include "cycle/readingcycle.h"

#include "cycle/cyclefiles.h"
#include "cycle/observationfiles.h"
#include "model/historyfile.h"
#include "model/jpegio.h"
#include "model/locationname.h"
#include "model/profilewrite.h"
#include "support/atomicfile.h"
#include "support/logger.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr std::size_t MaxLineLength = 255;

} // namespace

void ReadingCycle::SaveOSMReadings() {
    queue_.StartUp();
    // Saved once, whatever fails below: saving again would write twice what did land.
    const bool held = heldScanWaiting_;
    heldScanWaiting_ = false;
    skyBeforeUnsaved_.reset();
    const std::string heldPicture = std::exchange(heldPicture_, std::string());
    // Each file stands on its own: one that cannot be written is reported, and
    // the others are still written, so as much of the picture's results as can
    // be kept is kept. A line that cannot be appended waits for its file.
    std::vector<std::string> failures;
    std::vector<FileLine> fresh;
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        try {
            const uint8_t l = static_cast<uint8_t>(L);
            const std::string obsFile = ObservationFilePath(basePath_, l, Readings.RDate);
            std::string line = ConvertOutputOSM(l);
            if (line.size() > MaxLineLength) line.resize(MaxLineLength);
            if (OSMRoot.UseHistory) LoadHistoryFromReadings(l);
            fresh.emplace_back(obsFile, line);
            fresh.emplace_back(ArchiveFilePath(basePath_, l, Readings.RDate), line);
        } catch (const std::exception& e) {
            Error("SaveOSMReadings(); location " + std::to_string(L) + " not saved: " + e.what());
            failures.push_back("location " + std::to_string(L));
        }
    }

    // With SaveSource the picture stays and is read again anyway. A picture scanned while held
    // is still in the input folder: it goes when this save has ended.
    const std::string picture =
        OSMRoot.SaveSource ? std::string() : (held ? heldPicture : FileName);
    try {
        queue_.Append(picture, InBase(OSMRoot.UseHistory ? HistoryFileName : ProfileFileName),
                      fresh, failures, BasesBeforeThePicture());
        SaveCopyAndProfile(failures);
    } catch (const std::exception&) {
        // The journal names the picture and its lines may have landed: read again, the picture
        // would stand twice. It goes with the journal, as the picture a step has just scanned
        // goes after a failed save.
        if (held) RemovePicture(picture);
        throw;
    }
    // Without a picture to remove, the save ends here; the cycle removes the picture it has
    // just scanned itself, after showing it.
    if (held)
        RemovePicture(picture);
    else if (picture.empty())
        queue_.Close();

    if (!failures.empty()) {
        std::string what = failures.front();
        if (failures.size() > 1) what += " and " + std::to_string(failures.size() - 1) + " more";
        ShowFailure("Status: Save failed for " + what + " (see debug.txt)" +
                    (queue_.Waiting().empty()
                         ? std::string()
                         : "; " + std::to_string(queue_.Waiting().size()) + " line(s) waiting"));
    } else {
        queue_.ShowWaiting();
    }
}

void ReadingCycle::SaveCopyAndProfile(std::vector<std::string>& failures) {
    const OSMLocationType& first = OSMRoot.OSMLocations[1];
    std::string kind;
    if (BadGlobal && OSMRoot.SaveBad)
        kind = "_Reject-";
    else if (OSMRoot.SaveGood && ECGlobal && first.ShowEC)
        kind = "_EC-";
    else if (OSMRoot.SaveGood)
        kind = "_Good-";
    if (!kind.empty()) {
        const std::string copy =
            InBase(LocationFileName(first.Name) + kind + ShDToC(Readings.RDate) + "_" +
                   ShTToC(Readings.RDate) + ".jpg");
        const JpegResult r = SaveJpegFile(Jpg, copy);
        if (!r) {
            Error("SaveOSMReadings(); cannot save the picture copy " + copy + ": " + r.Error);
            failures.push_back(copy);
        }
    }

    CrashPoint("copy saved");
    if (!WriteOSMProfile(OSMRoot, basePath_, [this] { CrashPoint("profile rewritten"); }))
        failures.push_back("the profile");
    CrashPoint("history rewritten");
}

void ReadingCycle::CrashPoint(const std::string& step) {
    if (crashPoint_) crashPoint_(step);
}
