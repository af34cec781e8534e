#pragma once

#include "treasury/money_document.h"
#include "treasury/money_list.h"
#include "treasury/transfer_store.h"

// Cash paid from one of the business's cash boxes into one of its bank accounts, with
// the bank's paying-in slip.
class Tfr_sandogh_to_bank : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_sandogh_to_bank(MoneyList *list, QWidget *parent = nullptr);

    DigitEdit *ed_code_sandogh = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    DigitEdit *ed_code_hesab = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    DigitEdit *ed_fish = nullptr;
    QLineEdit *ed_exp = nullptr;
    QLabel *lbl_first_mojodi = nullptr;
    QLabel *lbl_now_mojodi = nullptr;

    void cmb_sandoghCloseUp();
    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;

private:
    CashDeposit document() const;
};

// The deposits from cash boxes into bank accounts.
class Tfr_List_sandogh_to_bank : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_List_sandogh_to_bank(QWidget *parent = nullptr);

    static MoneyListKind describe();
};
