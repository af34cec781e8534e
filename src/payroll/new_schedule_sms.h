#pragma once

#include "core/picker.h"
#include "core/TemplateSmall.h"
#include "payroll/office_store.h"
#include "payroll/search_draft_sms.h"

#include <QList>

class CodeCombo;
class DateEdit;
class DigitEdit;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class StripedGrid;

// A new text message for one number, for a party group, or for chosen phone-book
// entries one at a time; its text typed or taken from a draft. The rows wait in the
// schedule for a sender outside the program.
class Tfr_NewScheduleSMS : public Tfr_TemplateSmall, public ChoiceReceiver<DraftChoice> {
    Q_OBJECT
public:
    explicit Tfr_NewScheduleSMS(QWidget *parent = nullptr);

    DateEdit *ed_date = nullptr;
    QCheckBox *chb_flash = nullptr;
    QCheckBox *chb_balance = nullptr;
    QRadioButton *rb_number = nullptr;
    CodeCombo *cmb_phone = nullptr;
    DigitEdit *ed_number = nullptr;
    QRadioButton *rb_group = nullptr;
    CodeCombo *cmb_group = nullptr;
    QRadioButton *rb_select = nullptr;
    CodeCombo *cmb_select = nullptr;
    QPushButton *btn_add = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPlainTextEdit *mm_text = nullptr;
    QLineEdit *ed_count = nullptr;
    DateEdit *ed_reg_date = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_del_row = nullptr;
    QPushButton *btn_draft = nullptr;

    void receiveChoice(const DraftChoice &choice) override;

    void radioClick();
    void cmb_phoneChoose();
    void btn_sabtClick();
    void btn_addClick();
    void btn_del_rowClick();
    void btn_draftClick();
    void mm_textChange();

protected:
    void FormShow() override;

private:
    ScheduleTerms terms() const;
    bool tellRefusal(const ScheduleSave &saved);
    void showAdded();

    QButtonGroup *m_lines = nullptr;
    QList<qint64> m_added; // the rows added here that the grid shows
};
