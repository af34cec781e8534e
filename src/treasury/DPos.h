#pragma once

#include "treasury/money_document.h"

// An amount a party paid through a card terminal into the terminal's bank account:
// collected at once when the terminal settles at once, else waiting for collection.
class Tfr_DPos : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_DPos(MoneyList *list, QWidget *parent = nullptr);

    CodeCombo *cmb_device_pos = nullptr;
    CodeCombo *cmb_bank = nullptr;
    DigitEdit *ed_fish = nullptr;
    QLineEdit *ed_exp = nullptr;

    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;
    MaliAtWrite editAtWrite() const override;

private:
    bool terminalSettlesAtOnce() const;
};
