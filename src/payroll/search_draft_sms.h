#pragma once

#include "core/TemplateSmall.h"

class DigitEdit;
class QLineEdit;
class QPushButton;
class StripedGrid;

// A draft's text, handed to the form that opened the draft picker.
struct DraftChoice {
    QString text;
};

// The draft picker: drafts found by a part of their text or the first digits of their
// code; the confirmed draft's text goes to the new-schedule form.
class Tfr_SearchDraftSMS : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_SearchDraftSMS(QWidget *parent = nullptr);

    QLineEdit *ed_text = nullptr;
    DigitEdit *ed_code = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_ok = nullptr;
    QAction *act_ok = nullptr;

    void ed_textChange();
    void ed_codeChange();
    void btn_okClick();

protected:
    void FormShow() override;
};
