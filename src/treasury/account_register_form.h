#pragma once

#include "treasury/account_store.h"
#include "treasury/register_form.h"

class AmountEdit;
class DigitEdit;
class QLineEdit;

// The register of one kind of account (cash boxes, expense headings): a code, a title
// and an amount per account, saved and deleted through the account store. The derived
// form gives the captions, the grid's columns, the list and the print.
class AccountRegisterForm : public RegisterForm {
    Q_OBJECT
public:
    DigitEdit *ed_code = nullptr;
    AmountEdit *ed_amount = nullptr;
    QLineEdit *ed_title = nullptr;

protected:
    AccountRegisterForm(int menuCode, AccountType type, QWidget *parent);

    // The three boxes of an account, in this order, at the top of the body.
    void addAccountBoxes(const QString &codeCaption, const QString &amountCaption,
                         const QString &titleCaption);

    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    DeleteRequest deleteRequest() override;

private:
    AccountStore m_store;
};
