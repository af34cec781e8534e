#pragma once

#include "treasury/money_document.h"

class QRadioButton;

// A cheque received from a party: it moves the amount from the party to the received
// documents and waits, outstanding, in the first cash box. Tag 1 writes a cheque of
// the year, Tag 2 one in hand at the start of the year.
class Tfr_Dcheque : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_Dcheque(MoneyList *list, QWidget *parent = nullptr);

    CodeCombo *cmb_bank = nullptr;
    QLineEdit *ed_hesab = nullptr;
    DigitEdit *ed_num = nullptr;
    DateEdit *ed_date_cheque = nullptr;
    QLineEdit *ed_shobe = nullptr;
    QRadioButton *rb_other = nullptr;
    QRadioButton *rb_shakhsi = nullptr;
    QLineEdit *ed_exp = nullptr;

    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;
    MaliColumns insertOnlyColumns() const override;
};

// The number after a cheque number, digit by digit (any length); empty for a text
// that is not a number.
QString nextChequeNumber(const QString &number);
