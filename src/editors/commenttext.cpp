/*
 * Converts between a stored comment and the memo text by dropping or adding one leading "#".
 */
#include "editors/commenttext.h"

std::string CommentMemoText(const std::string& comment) {
    if (!comment.empty() && comment.front() == '#') return comment.substr(1);
    return comment;
}

std::string CommentFromMemo(const std::string& memo) {
    return "#" + memo;
}
