// A setting's comment as the comment editor shows it and stores it back: what the memo shows
// for each kind of stored comment, and what Save without editing stores.
#include "editors/commenttext.h"

#include <gtest/gtest.h>

TEST(CommentText, MemoAndSaveWithoutEditing) {
    struct Case {
        const char* what;
        const char* stored;
        const char* memo;
        const char* saved; // Save with the memo as shown
    };
    const Case cases[] = {
        {"empty", "", "", "#"},
        {"made in the editor", "#A word", "A word", "#A word"},
        {"two lines from the file", "#first\n#second\n", "first\n#second\n", "#first\n#second\n"},
        {"a lone hash", "#", "", "#"},
        // Only a leading "#" is taken off for the memo: a comment that begins otherwise (its
        // first line blank) is shown whole, so none of its text is lost; Save then puts the
        // editor's "#" in front.
        {"first line blank", "\n#next\n", "\n#next\n", "#\n#next\n"},
        {"no hash at all", "plain text", "plain text", "#plain text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentMemoText(c.stored), c.memo) << c.what;
        EXPECT_EQ(CommentFromMemo(CommentMemoText(c.stored)), c.saved) << c.what;
    }
}

TEST(CommentText, ASecondRoundChangesNothingMore) {
    for (const char* stored : {"", "\n#next\n", "plain", "#a\n#b\n"}) {
        const std::string once = CommentFromMemo(CommentMemoText(stored));
        EXPECT_EQ(CommentFromMemo(CommentMemoText(once)), once) << stored;
    }
}
