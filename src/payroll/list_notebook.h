#pragma once

#include "core/listframe.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The notes of every user, over the reminder period when its check box is ticked,
// with an edit panel for a note's text and the delete.
class Tfr_List_NoteBook : public ListFrame {
    Q_OBJECT
public:
    explicit Tfr_List_NoteBook(QWidget *parent = nullptr);

    static constexpr int MenuCode = 163;

    QCheckBox *chb_date = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_del = nullptr;

    QFrame *pnl_edit = nullptr;
    QLineEdit *ed_note_date = nullptr;
    QPlainTextEdit *mm_edit = nullptr;
    QPushButton *btn_edit_save = nullptr;
    QPushButton *btn_edit_cancel = nullptr;

    void btn_edit_saveClick();
    void sp_all_dateClick() override;

public slots:
    // Esc closes the edit panel first, the list only when the panel is closed.
    void reject() override;

protected:
    void editDocument() override;
    void deleteDocument() override;
    void FormShow() override;

private:
    void runQuery();
};
