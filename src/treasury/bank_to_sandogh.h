#pragma once

#include "treasury/money_document.h"
#include "treasury/money_list.h"
#include "treasury/outgoing_boxes.h"
#include "treasury/transfer_store.h"

class QCheckBox;

// Money drawn from one of the business's bank accounts into one of its cash boxes, by
// a cheque of the account or electronically.
class Tfr_bank_to_sandogh : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_bank_to_sandogh(MoneyList *list, QWidget *parent = nullptr);

    DigitEdit *ed_code_hesab = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    DigitEdit *ed_code_sandogh = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    QCheckBox *chb_interneti = nullptr;
    DigitEdit *ed_num = nullptr;
    DateEdit *ed_date_cheque = nullptr;
    QLineEdit *ed_exp = nullptr;
    QLabel *lbl_mojodi_par = nullptr;
    QLabel *lbl_mojodi_dar = nullptr;

    void chb_internetiClick();
    void showBalances();
    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;

private:
    BankTransfer document() const;
    ChequeBoxes m_cheque;
};

// The withdrawals from bank accounts into cash boxes.
class Tfr_list_bank_to_sandogh : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_list_bank_to_sandogh(QWidget *parent = nullptr);

    static MoneyListKind describe();
};
