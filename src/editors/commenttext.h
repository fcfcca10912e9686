#pragma once
// A setting's comment as the comment editor shows and stores it. A comment made in the editor is
// "#" followed by the memo's text; one read from the profile is its block of "#" lines. The memo
// shows the comment without its leading "#", and a Save stores "#" and the memo's text as they
// stand (the profile writer adds what the file format needs).
#include <string>

// The memo's text for a stored comment: without its first character when that is "#" (a
// comment that does not begin with "#" is shown whole, so nothing of it is lost).
std::string CommentMemoText(const std::string& comment);
// The comment stored for the memo's text.
std::string CommentFromMemo(const std::string& memo);
