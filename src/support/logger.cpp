#include "support/logger.h"

#include "support/regularfile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

constexpr int MaxProcedureNames = 100;
constexpr std::size_t MaxShortText = 255;

enum class LogState : int8_t { Buffering = 0, Attached = 1, Detached = 2 };

struct Logger {
    std::FILE* LogFile = nullptr;
    std::string LogFileName = DebugLogFileName;
    std::string DefaultLogFileName = DebugLogFileName;
    // Why Attach could not open the file; empty when it could.
    std::string OpenProblem;
    std::string LogBuffer;
    LogState LogOpen = LogState::Buffering;
    int8_t DebugLevel = 1;
    std::string ProcedureNames[MaxProcedureNames];
    int ProcedureCount = 0;
    // Enters refused on a full stack, still waiting for their Pop.
    int RefusedEnters = 0;
    int32_t LinesOutput = 0;
    bool Announcements = true;
    bool HideDT = false;
    bool HideMS = false;
    bool HidePR = false;
    bool HideLN = false;
    bool HideAT = false;
    bool WriteFailureReported = false;
    // Batches standing (LogBatch): their lines wait in the stream's buffer.
    int Batches = 0;
    LocalClockFn Clock = SystemLocalNow;
};

// Never destroyed: other modules' shutdown code may still log after this file's statics are
// gone.
Logger& state() {
    static Logger* Instance = new Logger;
    return *Instance;
}

void reportWriteFailure(const std::string& FileName) {
    Logger& L = state();
    if (L.WriteFailureReported) return;
    L.WriteFailureReported = true;
    std::fprintf(stderr, "Debug log \"%s\" cannot be written; its lines are dropped.\n",
                 FileName.c_str());
}

// The log file opened as a stream, or null with the reason. Something other than a regular file
// (a named pipe) is never opened: the program would wait on it before its window shows.
std::FILE* openLog(const std::string& FileName, bool Append, std::string& Why) {
    const int Fd =
        OpenRegularFileForWriting(FileName, Append ? WriteMode::Append : WriteMode::Truncate, Why);
    if (Fd < 0) return nullptr;
    std::FILE* File = ::fdopen(Fd, Append ? "a" : "w");
    if (File == nullptr) {
        Why = "cannot be opened as a stream";
        ::close(Fd);
        return nullptr;
    }
    // Room for a whole step's lines of a batch, so they go out in one write.
    std::setvbuf(File, nullptr, _IOFBF, 64 * 1024);
    return File;
}

bool writeLine(std::FILE* File, const std::string& Line, bool Flush = true) {
    return std::fputs(Line.c_str(), File) >= 0 && std::fputc('\n', File) != EOF &&
           (!Flush || std::fflush(File) == 0);
}

void putLine(const std::string& OutString, bool Urgent);

// A number as std::to_string writes it, with zeros in front up to the width.
void appendPadded(std::string& Out, int N, std::size_t Width) {
    char Digits[16];
    const auto End = std::to_chars(Digits, Digits + sizeof Digits, N).ptr;
    const std::size_t Size = static_cast<std::size_t>(End - Digits);
    if (Size < Width) Out.append(Width - Size, '0');
    Out.append(Digits, Size);
}

void appendTimeStamp(std::string& Out) {
    const LocalDateTime Now = state().Clock();
    appendPadded(Out, Now.Year, 4);
    Out += '-';
    appendPadded(Out, Now.Month, 2);
    Out += '-';
    appendPadded(Out, Now.Day, 2);
    Out += " @ ";
    appendPadded(Out, Now.Hour, 2);
    Out += ':';
    appendPadded(Out, Now.Minute, 2);
    Out += ':';
    appendPadded(Out, Now.Second, 2);
    if (!state().HideMS) {
        Out += '.';
        appendPadded(Out, Now.Millisecond, 3);
    }
}

void logAt(const char* Prefix, const std::string& OutString, bool Urgent = false) {
    // Procedure name and prefix are short texts of at most 255 characters together; the
    // caller's text is never cut.
    const Logger& L = state();
    std::string Line;
    Line.reserve(MaxShortText + OutString.size());
    if (!L.HidePR && L.ProcedureCount > 0) {
        Line += L.ProcedureNames[L.ProcedureCount - 1];
        Line += " :";
        if (Line.size() > MaxShortText) Line.resize(MaxShortText);
    }
    if (!L.HideAT) Line.append(Prefix, std::min(std::strlen(Prefix), MaxShortText));
    if (Line.size() > MaxShortText) Line.resize(MaxShortText);
    Line += OutString;
    // An error is on the file at once, with what came before it: should the program go down
    // next, the log ends with it.
    putLine(Line, Urgent);
}

// A log begun afresh is still written at its end, not at this program's own place in it: a
// second copy refused in the same working folder appends its line to the log, and the first
// copy's next line must come after it, not over it.
void KeepAppending(std::FILE* File) {
    if (File == nullptr) return;
    const int fd = fileno(File);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_APPEND);
}

// Finalization: a log still attached at exit is detached, which flushes and closes it.
struct DetachAtExit {
    ~DetachAtExit() { Detach(); }
} detachAtExit;

} // namespace

void Attach(const std::string& FileName, bool Append) {
    Logger& L = state();
    if (L.LogOpen != LogState::Buffering) return;
    L.LogFileName = FileName;
    // Append on a missing file creates it.
    std::string Why;
    L.LogFile = openLog(FileName, Append, Why);
    KeepAppending(L.LogFile);
    if (L.LogFile == nullptr) {
        L.OpenProblem = FileName + " cannot be written (" + Why + "): the debug log is passed over";
        reportWriteFailure(FileName);
    } else if (!L.LogBuffer.empty()) {
        if (!writeLine(L.LogFile, L.LogBuffer)) reportWriteFailure(FileName);
    }
    L.LogBuffer.clear();
    L.LogBuffer.shrink_to_fit();
    L.LogOpen = LogState::Attached;
}

void Attach(bool Append) {
    Attach(state().DefaultLogFileName, Append);
}

void Detach() {
    Logger& L = state();
    if (L.LogOpen != LogState::Attached) return;
    if (L.LogFile != nullptr) std::fclose(L.LogFile);
    L.LogFile = nullptr;
    L.LogOpen = LogState::Detached;
}

std::string LogFileProblem() {
    return state().OpenProblem;
}

void Trace(const std::string& OutString) {
    if (state().DebugLevel <= 1) logAt("TRACE: ", OutString);
}

void Debug(const std::string& OutString) {
    if (state().DebugLevel <= 2) logAt("DEBUG: ", OutString);
}

void Info(const std::string& OutString) {
    if (state().DebugLevel <= 3) logAt("INFO: ", OutString);
}

void Warn(const std::string& OutString) {
    if (state().DebugLevel <= 4) logAt("WARNING: ", OutString);
}

void Error(const std::string& OutString) {
    logAt("ERROR: ", OutString, true);
}

void Announce(const std::string& OutString) {
    if (state().Announcements) logAt("ANNOUNCE: ", OutString);
}

void PutString(const std::string& OutString) {
    putLine(OutString, false);
}

namespace {

void putLine(const std::string& OutString, bool Urgent) {
    Logger& L = state();
    // The line is put together in one buffer: number, time, text.
    std::string Stamp;
    if (!L.HideDT) {
        Stamp.reserve(32);
        appendTimeStamp(Stamp);
        Stamp += " :";
    }
    ++L.LinesOutput;
    std::string S;
    S.reserve(16 + Stamp.size() + OutString.size());
    if (!L.HideLN) {
        S += '(';
        appendPadded(S, L.LinesOutput, 0);
        S += ')';
    }
    S += Stamp;
    S += OutString;
    switch (L.LogOpen) {
    case LogState::Buffering:
        L.LogBuffer += S;
        L.LogBuffer += '\n';
        break;
    case LogState::Attached:
        if (L.LogFile == nullptr || !writeLine(L.LogFile, S, Urgent || L.Batches == 0))
            reportWriteFailure(L.LogFileName);
        break;
    case LogState::Detached: {
        std::string Why;
        std::FILE* File = openLog(L.LogFileName, true, Why);
        if (File == nullptr) {
            reportWriteFailure(L.LogFileName);
            break;
        }
        if (!writeLine(File, S)) reportWriteFailure(L.LogFileName);
        std::fclose(File);
        break;
    }
    }
}

} // namespace

LogBatch::LogBatch() {
    ++state().Batches;
}

LogBatch::~LogBatch() {
    Logger& L = state();
    if (L.Batches > 0) --L.Batches; // a reset in between started the count afresh
    if (L.Batches > 0 || L.LogOpen != LogState::Attached || L.LogFile == nullptr) return;
    if (std::fflush(L.LogFile) != 0) reportWriteFailure(L.LogFileName);
}

void Enter(const std::string& ProcedureName) {
    Logger& L = state();
    if (L.ProcedureCount >= MaxProcedureNames) {
        ++L.RefusedEnters;
        Error("Procedure stack full, not entering " + ProcedureName);
        return;
    }
    L.ProcedureNames[L.ProcedureCount] = ProcedureName.substr(0, MaxShortText);
    ++L.ProcedureCount;
    Announce("Entering procedure " + L.ProcedureNames[L.ProcedureCount - 1]);
}

void Pop() {
    Logger& L = state();
    if (L.RefusedEnters > 0) {
        --L.RefusedEnters;
        return;
    }
    if (L.ProcedureCount == 0) return;
    Announce("Exiting procedure " + L.ProcedureNames[L.ProcedureCount - 1]);
    --L.ProcedureCount;
    L.ProcedureNames[L.ProcedureCount].clear();
}

int ProcedureDepth() {
    const Logger& L = state();
    return L.ProcedureCount + L.RefusedEnters;
}

void PopToDepth(int Depth) {
    if (Depth < 0) Depth = 0;
    while (ProcedureDepth() > Depth) {
        Logger& L = state();
        if (L.RefusedEnters > 0) {
            --L.RefusedEnters;
            continue;
        }
        --L.ProcedureCount;
        L.ProcedureNames[L.ProcedureCount].clear();
    }
}

std::string CurrentProcedure() {
    const Logger& L = state();
    if (L.HidePR || L.ProcedureCount == 0) return std::string();
    std::string Out = L.ProcedureNames[L.ProcedureCount - 1] + " :";
    if (Out.size() > MaxShortText) Out.resize(MaxShortText);
    return Out;
}

std::string Test(const std::string& TestStr) {
    return state().HideAT ? std::string() : TestStr.substr(0, MaxShortText);
}

void SetDebugLevel(int8_t Arg) {
    state().DebugLevel = Arg;
}
void SetAnnouncements(bool NewAnn) {
    state().Announcements = NewAnn;
}
void SetHideDT(bool Hide) {
    state().HideDT = Hide;
}
void SetHideMS(bool Hide) {
    state().HideMS = Hide;
}
void SetHidePR(bool Hide) {
    state().HidePR = Hide;
}
void SetHideLN(bool Hide) {
    state().HideLN = Hide;
}
void SetHideAT(bool Hide) {
    state().HideAT = Hide;
}

void SetLogClock(LocalClockFn Clock) {
    state().Clock = Clock ? std::move(Clock) : LocalClockFn(SystemLocalNow);
}

void SetDefaultLogFileName(const std::string& FileName) {
    state().DefaultLogFileName = FileName;
}

void ResetLogger() {
    Logger& L = state();
    if (L.LogFile != nullptr) std::fclose(L.LogFile);
    LocalClockFn Clock = std::move(L.Clock);
    std::string DefaultName = std::move(L.DefaultLogFileName);
    L = Logger();
    L.Clock = std::move(Clock);
    L.DefaultLogFileName = std::move(DefaultName);
}
