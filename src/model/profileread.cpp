#include "model/profileread.h"

#include "model/locationname.h"
#include "model/profilelines.h"
#include "model/profilereadengine.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* CurrentName = "dalmir.ini";
constexpr const char* OlderName = "korvex.ini";

// The working folder's files go by their bare names, as the log and the status line show them.
std::string InFolder(const std::string& Folder, const char* Name) {
    if (Folder.empty() || Folder == ".") return Name;
    return (std::filesystem::path(Folder) / Name).string();
}

std::string FolderOf(const std::string& ProfilePath) {
    const std::filesystem::path Parent = std::filesystem::path(ProfilePath).parent_path();
    return Parent.empty() ? std::string(".") : Parent.string();
}

bool IsFile(const std::string& Path) {
    std::error_code Ec;
    return std::filesystem::is_regular_file(Path, Ec);
}

ProfileLoadResult NotRead(ProfileLoadStatus Status, const std::string& ProfilePath) {
    ProfileLoadResult R;
    R.Status = Status;
    R.FileName = ProfilePath;
    if (Status == ProfileLoadStatus::Missing) {
        R.Message = "No profile found: running on the default settings";
        Warn("no profile: neither " + std::string(CurrentName) + " nor " + OlderName +
             " exists; the default settings stay in force");
    } else {
        R.Message = "Profile " + ProfilePath + " cannot be read: running on the default settings";
        Error("profile " + ProfilePath + " cannot be opened for reading");
        KeepFromRewrite(ProfilePath);
    }
    return R;
}

} // namespace

// Keeps the file as it was when the reader could not take all of it, and says so for the
// status line.
void NoteSkippedLines(ProfileLoadResult& R, int Skipped, int ValidMapsCut, bool KeepBackup) {
    R.SkippedLines = Skipped;
    if (Skipped == 0 && ValidMapsCut == 0) return;
    std::string What = Skipped ? N2S(Skipped) + " line(s) skipped" : std::string();
    if (ValidMapsCut) What += (What.empty() ? "" : ", ") + N2S(ValidMapsCut) + " valid map(s) cut";
    R.Message = "Profile " + R.FileName + ": " + What + " (see the debug log)";
    if (!KeepBackup) return;
    const std::string Backup = R.FileName + ".bak";
    if (KeepBackupCopy(R.FileName, Backup)) {
        R.BackupName = Backup;
        R.Message += "; the file as it was is kept as " + Backup;
        Warn("profile " + R.FileName + " was not read whole; it is kept as " + Backup);
    }
}

void NoteLocationNames(ProfileLoadResult& R) {
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        const std::string Name = OSMRoot.OSMLocations[L].Name.str();
        const std::string Fault = LocationNameFault(Name);
        if (Fault.empty()) continue;
        Warn("profile " + R.FileName + ": location " + N2S(L) + " \"" + Name + "\": " + Fault +
             "; its archives and picture copies are named \"" + LocationFileName(Name) +
             "...\" in the working folder");
        R.Message += (R.Message.empty() ? "Profile " + R.FileName + ": " : std::string("; ")) +
                     "the name of location " + N2S(L) + " cannot stand (see the debug log)";
    }
}

uint8_t NewOSMLocation(const std::string& S) {
    if (OSMRoot.LocationsCnt >= MaxLocations) return 0;
    const uint8_t L = ++OSMRoot.LocationsCnt;
    OSMRoot.OSMLocations[L].Name = S;
    return L;
}

uint8_t NewOSMValue(uint8_t L, const std::string& S) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return 0;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (Loc.ValuesCnt >= MaxValues) return 0;
    const uint8_t V = Loc.ValuesCnt + 1;
    // A tree is reset with its children before it is read; a slot without its record would be
    // a caller's slip, and gets a fresh record rather than a crash.
    if (!Loc.OSMValues.Held(V)) {
        Loc.OSMValues.Renew(V);
        InitOSMValue(Loc.OSMValues[V], true);
    }
    Loc.ValuesCnt = V;
    OSMValueType& Val = Loc.OSMValues[V];
    Val.Name = S;
    Val.Thresh = OSMRoot.DefaultThresh;
    Val.SegOffs = OSMRoot.SegOffs;
    Val.SegWidth = OSMRoot.SegWidth;
    return V;
}

uint8_t NewOSMChar(uint8_t L, uint8_t V) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return 0;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (V < 1 || V > Loc.ValuesCnt || !Loc.OSMValues.Held(V)) return 0;
    OSMValueType& Val = Loc.OSMValues[V];
    if (Val.CharsCnt >= MaxChars) return 0;
    const uint8_t C = ++Val.CharsCnt;
    OSMCharacterType& Ch = Val.OSMChars[C];
    Ch.Thresh = Val.Thresh;
    Ch.SegOffs = Val.SegOffs;
    Ch.SegWidth = Val.SegWidth;
    return C;
}

uint8_t NewOSMSegment(uint8_t L, uint8_t V, uint8_t C, const std::string& S,
                      const std::string& PC) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return NoSegmentSlot;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (V < 1 || V > Loc.ValuesCnt || !Loc.OSMValues.Held(V)) return NoSegmentSlot;
    OSMValueType& Val = Loc.OSMValues[V];
    if (C < 1 || C > Val.CharsCnt || C > MaxChars) return NoSegmentSlot;
    OSMCharacterType& Ch = Val.OSMChars[C];
    uint8_t N = 0;
    if (!TryAtoB(S, N)) return NoSegmentSlot;
    uint8_t Slot = 0;
    if (Ch.Weighted) {
        // The number is the slot: the writer leaves out slots that have no box, so the corners
        // belong to the numbered slot, and the count covers it as it did when it was written.
        if (N > MaxSegSlot) return NoSegmentSlot;
        Slot = N;
        // Slots the count now covers without a line of their own get the character's threshold,
        // as a numbered one does; the writer gives a "SegThresh" line to any that had another.
        for (int Gap = Ch.SegCnt; Gap < N; ++Gap)
            Ch.OSMSegments[Gap].SegThresh = Ch.Thresh;
        if (Ch.SegCnt < N + 1) Ch.SegCnt = N + 1;
    } else {
        if (Ch.SegCnt >= MaxSegSlot) return NoSegmentSlot;
        Slot = ++Ch.SegCnt;
    }
    OSMSegmentType& Seg = Ch.OSMSegments[Slot];
    Seg.SegValue = N;
    Seg.Comments = PC;
    Seg.SegThresh = Ch.Thresh;
    return Slot;
}

ProfileLoadResult LoadOSMProfile() {
    return LoadOSMProfile(".");
}

ProfileLoadResult LoadOSMProfile(const std::string& Folder) {
    const std::string Current = InFolder(Folder, CurrentName);
    const bool HaveCurrent = IsFile(Current);
    const std::string ProfilePath = HaveCurrent ? Current : InFolder(Folder, OlderName);
    if (!HaveCurrent && !IsFile(ProfilePath)) return NotRead(ProfileLoadStatus::Missing, Current);

    std::string First;
    {
        std::ifstream F(ProfilePath, std::ios::binary);
        if (!F) return NotRead(ProfileLoadStatus::Unreadable, ProfilePath);
        SkipByteOrderMark(F);
        ReadTextLine(F, First);
    }
    if (First == "V2") return LoadOSMProfileNew(ProfilePath);

    std::string Backup;
    if (HaveCurrent) {
        // The next write replaces this file with one made from what the older reader finds.
        Backup = Current + ".bak";
        Warn(Current + " does not begin with the line V2; " + OlderName + " is read instead");
        if (KeepBackupCopy(Current, Backup))
            Warn(Current + " is kept as " + Backup);
        else
            Backup.clear();
    }
    ProfileLoadResult R = LoadOSMProfileOld(Folder);
    if (HaveCurrent) {
        R.BackupName = Backup;
        const std::string Older = R.Message;
        R.Message = Current + " is not a current profile" +
                    (Backup.empty() ? std::string() : ", kept as " + Backup) +
                    (R.Ok() ? "; " + std::string(OlderName) + " was read" : "") +
                    (Older.empty() ? std::string() : "; " + Older);
    }
    return R;
}

ProfileLoadResult LoadOSMProfileNew(const std::string& ProfilePath) {
    Enter("LoadOSMProfileNew()");
    std::ifstream F(ProfilePath, std::ios::binary);
    if (!F) {
        ProfileLoadResult R = NotRead(ProfileLoadStatus::Unreadable, ProfilePath);
        Pop();
        return R;
    }
    AllowRewrite(ProfilePath);
    ProfileLoadResult R;
    R.FileName = ProfilePath;
    int Lines = 0;
    std::string First;
    SkipByteOrderMark(F);
    if (ReadTextLine(F, First)) Lines = 1;
    OSMRoot.AdjustMode = false;
    ProfileKeywordReader Reader(F, ProfileFormat::Current, ProfilePath, Lines);
    Reader.ReadAll();
    F.close();
    NoteSkippedLines(R, Reader.Skipped(), Reader.ValidMapsCut(), true);
    NoteLocationNames(R);
    if (OSMRoot.UseHistory) {
        R.History = LoadOSMHistory(OSMRoot, FolderOf(ProfilePath));
        if (R.History == HistoryLoadResult::Damaged || R.History == HistoryLoadResult::Unreadable)
            R.Message += std::string(R.Message.empty() ? "" : "; ") +
                         "the history could not be read whole (see the debug log)";
    }
    Pop();
    return R;
}
