/*
 * Reads the older profile format into OSMRoot. The file name is built from the folder. A missing
 * file or one that cannot be opened is reported, and the tree keeps what it held. Otherwise the
 * five positional settings are read first, and the same stream and line count are passed to
 * ProfileKeywordReader for the keyword lines, so its complaints give the right line numbers. The
 * result then gets notes on skipped lines and location names.
 */
#include "model/profilelines.h"
#include "model/profileread.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <filesystem>

ProfileLoadResult LoadOSMProfileOld() {
    return LoadOSMProfileOld(".");
}

ProfileLoadResult LoadOSMProfileOld(const std::string& Folder) {
    ProfileLoadResult R;
    // An empty folder or "." gives the bare name, which is looked up in the current folder.
    R.FileName = Folder.empty() || Folder == "."
                     ? std::string(OlderProfileFileName)
                     : (std::filesystem::path(Folder) / OlderProfileFileName).string();
    std::error_code Ec;
    // The error_code form does not throw; an error, or a folder with that name, is treated as a
    // missing file.
    if (!std::filesystem::is_regular_file(R.FileName, Ec)) {
        R.Status = ProfileLoadStatus::Missing;
        R.Message = "No profile found: running on the default settings";
        Warn("no profile: " + R.FileName + " does not exist; the default settings stay in force");
        return R;
    }
    RegularFileReader F(R.FileName);
    if (!F) {
        R.Status = ProfileLoadStatus::Unreadable;
        R.Message = "Profile " + R.FileName + " cannot be read: running on the default settings";
        Error("profile " + R.FileName + " cannot be opened for reading");
        return R;
    }
    SkipByteOrderMark(F);
    // The folders and the address stand first, by position and without keywords; "nil" leaves
    // a setting as it is.
    int Lines = 0;
    // The members are references, so the loop writes straight into OSMRoot's fields.
    struct Positional {
        std::string& Field;
        std::string& Comments;
    };
    OSMRootType& Root = OSMRoot;
    const Positional Fields[] = {
        {Root.InputPath, Root.InputPathComments},
        {Root.ReportURL, Root.ReportURLComments},
        {Root.OutputPath, Root.OutputPathComments},
        {Root.SkyPath, Root.SkyPathComments},
        {Root.WGetResultPath, Root.WGetResultPathComments},
    };
    for (const Positional& P : Fields) {
        std::string Line;
        ReadLnOSMValid(F, Line, Lines);
        // Only "nil" exactly, in lower case, keeps the setting; the comment block is stored either
        // way.
        if (Line != "nil") P.Field = Line;
        P.Comments = PendingComment;
    }
    Root.AdjustMode = false;
    // Lines carries the count of lines read so far, so the keyword reader keeps numbering from
    // there.
    ProfileKeywordReader Reader(F, ProfileFormat::Older, R.FileName, Lines);
    Reader.ReadAll();
    // The older file is never rewritten, so it needs no backup.
    NoteSkippedLines(R, Reader.Skipped(), Reader.ValidMapsCut(), false);
    NoteLocationNames(R);
    return R;
}
