#pragma once
// Line readers shared by the readers of the profile and of the program's other small text
// files. Lines end at a line feed; a carriage return before it (a file saved by an editor on
// another system) is not part of the line.

#include <istream>
#include <string>

// Reads the next line into Line, without its line end. False at the end of the file (Line is
// then empty). A last line without a line feed is still a line.
bool ReadTextLine(std::istream& F, std::string& Line);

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
