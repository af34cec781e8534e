#pragma once

#include "treasury/money_document.h"
#include "treasury/payment_store.h"

// A cash payment out of a cash box, to a party or for an expense heading.
class Tfr_Pnaghd : public MoneyDocumentForm {
    Q_OBJECT
public:
    Tfr_Pnaghd(MoneyList *list, Payee payee, QWidget *parent = nullptr);

    // "fr_pardakht_cust" or "fr_pardakht_hazine", by the payee.
    const QString PaymentKind;

    DigitEdit *ed_code_sandogh = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    QLabel *lbl_cust = nullptr;
    DigitEdit *ed_code_dar = nullptr;
    CodeCombo *cmb_dar = nullptr;
    QLineEdit *ed_exp = nullptr;
    CodeCombo *cmb_bank = nullptr;
    QLineEdit *ed_shobe = nullptr;
    DigitEdit *ed_fish = nullptr;
    QLabel *lbl_first_mojodi = nullptr;
    QLabel *lbl_now_mojodi = nullptr;

    void cmb_sandoghCloseUp();
    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;

private:
    CashPayment document() const;
    const Payee m_payee;
};
