#pragma once
// Every question a settings or history window asks goes through one asker, so that tests answer
// them without a window and the texts stay exactly as the windows give them.
#include <deque>
#include <string>
#include <vector>

enum class ResetScope { Current, All, Cancel };

class Asker {
public:
    virtual ~Asker() = default;
    // Yes/No message box with the question icon; true for Yes.
    virtual bool YesNo(const std::string& text, const std::string& caption) = 0;
    // The "Reset Scope" question: buttons "Current", "All", "Cancel" in that order; closing the
    // dialog answers Cancel.
    virtual ResetScope AskResetScope(const std::string& text) = 0;
    // A plain information message with an OK button.
    virtual void Inform(const std::string& text, const std::string& caption) = 0;
};

// The asker the windows use now: dialogs, unless a test installed its own.
Asker& CurrentAsker();
// Installs an asker (not owned); nullptr puts the dialogs back.
void SetAsker(Asker* asker);

// Shorthands over CurrentAsker().
bool AskYesNo(const std::string& text, const std::string& caption);
ResetScope AskResetScope(const std::string& text);
void Inform(const std::string& text, const std::string& caption = "Information");

// An asker for tests: records every question and gives the scripted answers in order. A question
// with no answer left is answered No / Cancel, and counted in Unanswered.
class ScriptedAsker : public Asker {
public:
    struct Question {
        std::string Kind; // "YesNo", "ResetScope" or "Inform"
        std::string Text;
        std::string Caption;
    };

    ScriptedAsker() { SetAsker(this); }
    ~ScriptedAsker() override { SetAsker(nullptr); }
    ScriptedAsker(const ScriptedAsker&) = delete;
    ScriptedAsker& operator=(const ScriptedAsker&) = delete;

    void AnswerYes() { yesNo_.push_back(true); }
    void AnswerNo() { yesNo_.push_back(false); }
    void AnswerScope(ResetScope s) { scopes_.push_back(s); }

    bool YesNo(const std::string& text, const std::string& caption) override;
    ResetScope AskResetScope(const std::string& text) override;
    void Inform(const std::string& text, const std::string& caption) override;

    std::vector<Question> Asked;
    int Unanswered = 0;

private:
    std::deque<bool> yesNo_;
    std::deque<ResetScope> scopes_;
};
