#pragma once
// The debug log "debug.txt". Lines below the level are dropped before any formatting; lines
// logged before Attach wait in memory; after Detach each line is appended by opening and closing
// the file again. The log never stops the program: when the file cannot be written, its lines
// are dropped and standard error says so once. Something other than a regular file in its place
// (a named pipe, a folder, a device) is never written to nor waited on.
//
// A line: "(" line number ")" + "YYYY-MM-DD @ HH:MM:SS.mmm :" + innermost procedure + " :" +
// level prefix + text, e.g. "(7)2019-05-01 @ 10:20:30.045 :INFO: Initializing".

#include "support/localclock.h"

#include <cstdint>
#include <string>

inline constexpr const char* DebugLogFileName = "debug.txt";

// Only before the first Attach: open FileName (kept when Append, emptied or created otherwise),
// write the lines buffered so far. Later calls do nothing.
void Attach(const std::string& FileName, bool Append);
// Attach on the default log file name ("debug.txt" in the current folder).
void Attach(bool Append);
void Detach();
// Why the first Attach could not open its file, for the window to show ("debug.txt cannot be
// written (it is a named pipe): the debug log is passed over"); empty when it could, and before
// it.
std::string LogFileProblem();

void Trace(const std::string& OutString);    // "TRACE: ", level <= 1
void Debug(const std::string& OutString);    // "DEBUG: ", level <= 2
void Info(const std::string& OutString);     // "INFO: ", level <= 3
void Warn(const std::string& OutString);     // "WARNING: ", level <= 4
void Error(const std::string& OutString);    // "ERROR: ", always
void Announce(const std::string& OutString); // "ANNOUNCE: ", while announcements are on

// Adds line number and time stamp to a line that already holds procedure name and prefix.
void PutString(const std::string& OutString);

// While a batch stands, the lines logged go to the file together when the last one ends, in one
// write instead of one each (a picture's step logs dozens); an error line is written at once, with
// the lines before it.
class LogBatch {
public:
    LogBatch();
    ~LogBatch();
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;
};

// Procedure-name stack of 100 names. An Enter on a full stack is refused with an error line;
// the Pop that pairs with it then does nothing, so Enter/Pop pairs stay matched.
void Enter(const std::string& ProcedureName);
void Pop();
std::string CurrentProcedure();
// Depth of the stack, refused Enters included; an operation that ends early through an
// exception goes back to the depth it started at, so later lines carry the right name.
int ProcedureDepth();
void PopToDepth(int Depth);
std::string Test(const std::string& TestStr);

void SetDebugLevel(int8_t Arg);
void SetAnnouncements(bool NewAnn);
void SetHideDT(bool Hide);
void SetHideMS(bool Hide);
void SetHidePR(bool Hide);
void SetHideLN(bool Hide);
void SetHideAT(bool Hide);

// For tests: the clock of the time stamps (an empty function puts back the system clock), the
// file that Attach(Append) opens, and a return to the start-up state (file closed, buffer,
// stack, counters and switches as at program start; clock and default name kept).
void SetLogClock(LocalClockFn Clock);
void SetDefaultLogFileName(const std::string& FileName);
void ResetLogger();
