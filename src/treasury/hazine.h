#pragma once

#include "treasury/account_store.h"
#include "treasury/register_form.h"

class AmountEdit;
class DigitEdit;
class QLineEdit;

// The expense-heading register: the accounts that cash and cheque payments for
// expenses are posted to, each with a standing amount; prints and exports the list.
class Tfr_hazine : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_hazine(QWidget *parent = nullptr);

    DigitEdit *ed_code = nullptr;
    AmountEdit *ed_amount = nullptr;
    QLineEdit *ed_title = nullptr;

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    DeleteRequest deleteRequest() override;
    report::Layout printLayout() const override;
    void exportToExcel() override;

private:
    AccountStore m_store{AccountType::ExpenseHeading};
};
