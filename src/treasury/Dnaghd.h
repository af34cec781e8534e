#pragma once

#include "treasury/money_document.h"

class QLabel;

// A receipt of cash from a party into a cash box.
class Tfr_Dnaghd : public MoneyDocumentForm {
    Q_OBJECT
public:
    explicit Tfr_Dnaghd(MoneyList *list, QWidget *parent = nullptr);

    DigitEdit *ed_code_bed = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    QLineEdit *ed_exp = nullptr;
    QLabel *lbl_first_mojodi = nullptr;
    QLabel *lbl_now_mojodi = nullptr;

    // Shows the chosen cash box's opening amount and its balance today.
    void cmb_sandoghCloseUp();
    void loadRow(const QSqlRecord &row) override;

protected:
    void clearDocument() override;
    Refusable check() const override;
    MaliColumns columns() const override;
    MaliColumns insertOnlyColumns() const override;
};
