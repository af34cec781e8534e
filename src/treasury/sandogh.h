#pragma once

#include "treasury/account_store.h"
#include "treasury/register_form.h"

class AmountEdit;
class DigitEdit;
class QLineEdit;

// The cash-box register: the cash boxes with their balances today, each saved with its
// opening balance; prints and exports the list.
class Tfr_sandogh : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_sandogh(QWidget *parent = nullptr);

    DigitEdit *ed_code = nullptr;
    AmountEdit *ed_amount = nullptr;
    QLineEdit *ed_title = nullptr;
    QLineEdit *ed_total = nullptr;

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    DeleteRequest deleteRequest() override;
    void listChanged() override;
    report::Layout printLayout() const override;
    void exportToExcel() override;

private:
    AccountStore m_store{AccountType::CashBox};
};
