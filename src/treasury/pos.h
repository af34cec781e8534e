#pragma once

#include "treasury/pos_store.h"
#include "treasury/register_form.h"

class CodeCombo;
class DigitEdit;
class QCheckBox;
class QLineEdit;
class QToolButton;

// The card-terminal register: each terminal pays into one bank account and settles at
// once or later.
class Tfr_pos : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_pos(QWidget *parent = nullptr);

    DigitEdit *ed_code = nullptr;
    DigitEdit *ed_bank_acc = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *ed_name = nullptr;
    QLineEdit *ed_terminal = nullptr;
    QCheckBox *chb_active = nullptr;
    QCheckBox *chb_ani = nullptr;

    // "+": the bank-account form, for a new account.
    void SpeedButton1Click();

protected:
    void FormShow() override;
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override;
    DeleteRequest deleteRequest() override;

private:
    void fillBankAccounts();

    PosStore m_store;
};
