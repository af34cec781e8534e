#pragma once

#include "treasury/money_document.h"
#include "treasury/outgoing_boxes.h"
#include "treasury/payment_store.h"

class QCheckBox;

// A payment out of a bank account by cheque or electronically: to a party, for an
// expense heading, or one of the cheques paid before the year's books were opened.
class Tfr_Pcheque : public MoneyDocumentForm {
    Q_OBJECT
public:
    Tfr_Pcheque(MoneyList *list, Payee payee, QWidget *parent = nullptr);

    // "fr_pardakht_cust", "fr_pardakht_hazine" or "fr_pardakht_first", by the payee.
    const QString PaymentKind;

    DigitEdit *ed_code_hesab = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    QLabel *lbl_cust = nullptr;
    DigitEdit *ed_code_dar = nullptr;
    CodeCombo *cmb_dar = nullptr;
    QCheckBox *chk_InternetiPar = nullptr;
    DateEdit *ed_date_cheque = nullptr;
    DigitEdit *ed_num = nullptr;
    QLineEdit *ed_exp = nullptr;

    void chk_InternetiParClick();
    void SpeedButton3Click();
    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;

private:
    ChequePayment document() const;
    const Payee m_payee;
    ChequeBoxes m_cheque;
};
