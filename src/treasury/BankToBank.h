#pragma once

#include "treasury/money_document.h"
#include "treasury/money_list.h"
#include "treasury/outgoing_boxes.h"
#include "treasury/transfer_store.h"

class QCheckBox;

// Money moved from one of the business's bank accounts to another, by a cheque of the
// paying account or electronically.
class Tfr_BankToBank : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_BankToBank(MoneyList *list, QWidget *parent = nullptr);

    DigitEdit *ed_code_az = nullptr;
    CodeCombo *cmb_bank_az = nullptr;
    DigitEdit *ed_code_be = nullptr;
    CodeCombo *cmb_bank_be = nullptr;
    DigitEdit *ed_num = nullptr;
    DateEdit *ed_date_cheque = nullptr;
    QCheckBox *chb_interneti = nullptr;
    QLineEdit *ed_exp = nullptr;
    QLabel *lbl_mojodi_par = nullptr;
    QLabel *lbl_mojodi_dar = nullptr;

    void chb_internetiClick();
    // The balances of the two accounts, for information.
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

// The transfers from bank account to bank account.
class Tfr_ListBankToBank : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListBankToBank(QWidget *parent = nullptr);

    static MoneyListKind describe();
};
