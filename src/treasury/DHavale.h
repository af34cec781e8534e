#pragma once

#include "treasury/money_document.h"

// A bank transfer a party made into one of the business's bank accounts.
class Tfr_DHavale : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_DHavale(MoneyList *list, QWidget *parent = nullptr);

    DigitEdit *ed_code_hesab = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    CodeCombo *cmb_bank = nullptr;
    QLineEdit *ed_shobe = nullptr;
    DigitEdit *ed_fish = nullptr;
    QLineEdit *ed_exp = nullptr;

    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;
};
