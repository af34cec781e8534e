#pragma once

#include "treasury/account_register_form.h"

// The expense-heading register: the accounts that cash and cheque payments for
// expenses are posted to, each with a standing amount; prints and exports the list.
class Tfr_hazine : public AccountRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_hazine(QWidget *parent = nullptr);

protected:
    void openList() override;
    report::Layout printLayout() const override;
    void exportToExcel() override;
};
