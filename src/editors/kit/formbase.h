#pragma once
// The base of every settings and history window. Such a window is created once at program start
// and keeps its state between openings; it is shown modally; Esc and the frame's close button go
// through the same code as its Back button, so edits are never dropped without the window's own
// question; Return in a box presses no button.
#include <QDialog>
#include <QPushButton>

#include <string>

class FormBase : public QDialog {
    Q_OBJECT
public:
    // formName becomes the object name, caption the window title.
    FormBase(const char* formName, const std::string& caption, QWidget* parent = nullptr);

    // Shows the window modally and returns when it is closed.
    void ShowModal();
    // Closes the window from its own code (Back answered, Save that closes): no question.
    void CloseForm();

    // Runs a handler so that an error ends only the handler: logged, and told in a message box.
    static bool Guarded(const std::string& handler, const std::function<void()>& body);

    // True while the window fills its boxes from code (a FillingBoxes of it lives): the boxes'
    // exit checks are skipped then, and so are the handlers that look at it.
    bool Filling() const { return filling_; }
    const bool* FillingFlag() const { return &filling_; }

protected:
    // Esc or the frame's close button. The default runs Back; a window whose frame close differs
    // from its Back overrides this.
    virtual void FrameClose() { Back(); }
    // The window's Back command (its btnBack handler).
    virtual void Back() { CloseForm(); }
    // Runs once per opening, before the window shows: fill the boxes here, not on activation (a
    // return from a question activates the window again and must not overwrite what was typed).
    virtual void Opening() {}

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class FillingBoxes;
    bool closingFromCode_ = false;
    bool filling_ = false;
};

// Marks its window as filling its boxes from code for as long as it lives; nested fillings end
// with the outermost one.
class FillingBoxes {
public:
    explicit FillingBoxes(FormBase& form) : flag_(form.filling_), was_(form.filling_) {
        flag_ = true;
    }
    ~FillingBoxes() { flag_ = was_; }
    FillingBoxes(const FillingBoxes&) = delete;
    FillingBoxes& operator=(const FillingBoxes&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Makes every push button inside w not auto-default, so Return in a box presses nothing.
void MakeButtonsNotDefault(QWidget* w);
// A button's caption colour (and boldness) the way the windows colour their main buttons.
void SetButtonColour(QPushButton* button, const char* colour, bool bold = false);
