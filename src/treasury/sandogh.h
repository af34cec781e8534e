#pragma once

#include "treasury/account_register_form.h"

class QLineEdit;

// The cash-box register: the cash boxes with their balances today, each saved with its
// opening balance; prints and exports the list.
class Tfr_sandogh : public AccountRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_sandogh(QWidget *parent = nullptr);

    QLineEdit *ed_total = nullptr;

protected:
    void openList() override;
    void listChanged() override;
    report::Layout printLayout() const override;
    void exportToExcel() override;
};
