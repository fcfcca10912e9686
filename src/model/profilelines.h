#pragma once
// Line readers shared by the readers of the profile and of the program's other small text
// files. Lines end at a line feed; carriage returns before it (a file saved by an editor on
// another system) are not part of the line.

#include <istream>
#include <string>

// Reads the next line into Line, without its line end (every carriage return before the line
// feed goes with it). False at the end of the file (Line is then empty). A last line without a
// line feed is still a line.
bool ReadTextLine(std::istream& F, std::string& Line);

// Steps over a UTF-8 byte-order mark at the start of a freshly opened file, which some editors
// put before the first line; anything else stays to be read.
void SkipByteOrderMark(std::istream& F);

// A comment line of the profile: empty, only blanks, or "#" in the very first column. A line
// that begins with blanks and then "#" is not one.
bool IsCommentLine(const std::string& Line);

// Empties PendingComment, then reads lines up to the next setting line, appending every
// comment line read (with a line feed) to PendingComment. S receives the setting line as it
// stands (not trimmed), or the empty text at the end of the file. True when a setting line was
// read. The second form adds the number of lines it consumed to LineNo, so that a caller can
// name the line it complains about.
bool ReadLnOSMValid(std::istream& F, std::string& S);
bool ReadLnOSMValid(std::istream& F, std::string& S, int& LineNo);

// Reads lines up to the first one that is not empty and does not begin with "#" (a line of
// blanks counts as a line) and returns it as it stands in S; the empty text at the end of the
// file. The skipped lines are dropped. True when such a line was read.
bool ReadLnValid(std::istream& F, std::string& S);
bool ReadLnValid(std::istream& F, std::string& S, int& LineNo);

// Where the first control character (any byte below a blank but the tab, and DEL) stands in S,
// or npos. Lines of text that a user writes hold none.
std::size_t FirstControlCharacter(const std::string& S);
// S without its control characters.
std::string WithoutControlCharacters(const std::string& S);
// S as the log can show it: control characters as <NUL>, <CR> or <0x..>.
std::string Printable(const std::string& S);
