#pragma once
// The one check of where a line read back from the journal or the waiting file, or made by a
// save, may be written, and of which picture a journal may read again or remove. It decides by
// the file a path resolves to (through "..", doubled "/" and links), never by how the path is
// spelt: a line goes only to the observation file or the archive that a location of the profile
// names for the line's reading time, and never to one of the program's own files (also through a
// link) or outside the folders the profile names (through ".."; a link the user made to a file
// kept elsewhere is followed). What the profile names is the cycle's to tell, through
// LineGateFacts.
#include "store/savelines.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LineGateFacts {
public:
    virtual ~LineGateFacts() = default;
    // The file the origin's location names now for the origin's reading time (its observation
    // file or its archive, as the origin says); empty when no location has that name.
    virtual std::string FileOf(const LineOrigin& origin) const = 0;
    // The files of that kind that any location names for a reading of the moment.
    virtual std::vector<std::string> FilesAt(int64_t time, bool archive) const = 0;
    // For a line kept without its origin: the origin of a location that names path (its
    // observation file or archive for a reading time of the last year or so).
    virtual bool OriginOf(const std::string& path, LineOrigin& origin) const = 0;
    // What path is among the files the program keeps, reads or takes (its profile, history,
    // journal, the monthly archives unless archive is set, the picture copies, the input
    // folder's pictures, ...), for a message; empty when it is none of them.
    virtual std::string ProgramFile(const std::string& path, bool archive) const = 0;
    // The folders the profile names (the working folder, the output, input and sky folders) as
    // the program opens them.
    virtual std::vector<std::string> Folders() const = 0;
    // The input folder as the program opens it, and whether a name there is one the program
    // takes as a camera picture.
    virtual std::string InputFolder() const = 0;
    virtual bool IsPictureName(const std::string& name) const = 0;
    // A text that changes whenever FileOf, FilesAt or OriginOf may answer otherwise.
    virtual std::string Naming() const = 0;
    // Where path leads, as ResolvedPath finds it: the file looked at afresh at each question.
    virtual std::filesystem::path Resolved(const std::string& path) const;
    // Where a file a path is held against leads (a location's file): as Resolved, or, while
    // KeepLearned keeps, as first found since.
    virtual std::filesystem::path ResolvedHeld(const std::string& path) const {
        return Resolved(path);
    }
    // With keep, the asker keeps the gate's answers from now until the next call, as of one
    // moment: what the files a path is held against are (not the path itself) may be learned
    // at the first question and taken for the questions after. Without keep, every question
    // looks at them afresh.
    virtual void KeepLearned(bool keep) const { static_cast<void>(keep); }
    // What the last question found of path itself, where one look (as stat sees the file) told
    // it all: taken once, for the same question; none when it is not known.
    virtual std::optional<SeenFile> TakeLook(const std::string& path) const {
        static_cast<void>(path);
        return std::nullopt;
    }
};

// Why a line may not go to its file: what the file is ("it is " + What), and what lifts it.
struct GateRefusal {
    std::string What;
    std::string Lifts;
};

class LineGate {
public:
    // Without facts every line is let through: a queue on its own knows no profile.
    void SetFacts(const LineGateFacts* facts) { facts_ = facts; }
    const LineGateFacts* Facts() const { return facts_; }
    // As LineGateFacts::KeepLearned, for the facts and for the working directory the gate asks.
    void KeepLearned(bool keep);

    // Whether a line made at origin may be appended to path; false with the refusal when not. A
    // line without an origin is judged by the location that names its path, if one does.
    bool Admits(const std::string& path, const LineOrigin& origin, GateRefusal& refusal) const;
    // Whether path is, by the file it resolves to, the observation file or the archive (as
    // archive says) that a location of the profile names for a reading of the moment time: a
    // file the program appends lines to, which nothing else of its own may take the place of.
    bool IsLocationFile(const std::string& path, int64_t time, bool archive) const;
    // Which of a location's files for the time path is, if any: the path is looked at once for
    // both its observation files and its archives.
    enum class LocationFile { None, Observation, Archive };
    LocationFile LocationFileAt(const std::string& path, int64_t time) const;
    // Whether path is a picture of the input folder that a journal may have read again or
    // removed: a name the program takes as a picture there, in that folder. why, when given,
    // says what it is otherwise ("not in the input folder").
    bool TakesPicture(const std::string& path, std::string* why = nullptr) const;

private:
    // The working directory (none: not known), asked once while KeepLearned keeps.
    std::optional<std::filesystem::path> WorkingDirectory() const;
    const LineGateFacts* facts_ = nullptr;
    bool keep_ = false;
    mutable std::optional<std::optional<std::filesystem::path>> cwd_; // unset: not asked yet
};
