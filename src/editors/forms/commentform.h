#pragma once
// The comment editor: a memo with one setting's comment, left by Save or Back. The windows with
// "#" buttons beside their boxes call EditComment; each marks its own window changed when its
// text says so, around the call.
#include "editors/kit/formbase.h"

#include <string>

class QLabel;
class QPlainTextEdit;

class TCForm : public FormBase {
    Q_OBJECT
public:
    explicit TCForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* lFieldName;
    QLabel* Label3;
    QPlainTextEdit* mFieldVal;
    QPushButton* btnBack;
    QPushButton* btnSave;

protected:
    void Back() override;

private:
    void btnSaveClick();
};

extern TCForm* CForm;
extern bool Saved; // the last showing was left by Save

// Shows the editor for the comment C under the caption Name; when the user saves, C becomes the
// edited comment. Returns Saved.
bool EditComment(const std::string& Name, std::string& C);
