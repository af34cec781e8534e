#pragma once

#include "core/kinds.h"
#include "core/TemplateBig.h"

class CodeCombo;
class QRadioButton;
class QTableWidget;
class QToolButton;

// The rights form: a manager gives a user his rows of BUserTool (every right granted)
// and turns single rights on and off with the space bar, one group of menu codes at
// a time. A change is written at once; the user meets it at his next login, and the
// logged-in user himself at once in the main window's menu.
class Tfr_TakhsisMenu : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_TakhsisMenu(QWidget *parent = nullptr);

    CodeCombo *cmb_UserName = nullptr;
    QRadioButton *rb_editor = nullptr;
    QRadioButton *rb_report = nullptr;
    QRadioButton *rb_emkanat1 = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QToolButton *btn_takhsis = nullptr;

    // Shows the chosen user's rows of the chosen kind.
    void Choose();
    void btn_takhsisClick();
    // Turns the right of the grid's current cell on or off.
    void ToggleCurrent();
    void btn_sabtClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuKind kind() const;
    void rightsChanged(int user);
};
