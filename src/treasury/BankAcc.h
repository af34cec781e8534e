#pragma once

#include "core/choices.h"
#include "core/picker.h"
#include "core/TemplateSmall.h"
#include "treasury/bank_account_store.h"

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QToolButton;

// The bank-account form: adds an account ("Insert") or changes the one its opener
// loaded ("Edit"), together with its opening balance. Its openers check the rights.
class Tfr_BankAcc : public Tfr_TemplateSmall, public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    explicit Tfr_BankAcc(QWidget *parent = nullptr);

    // "Insert" or "Edit", set by the opener before showing the form.
    QString Mode = QStringLiteral("Insert");

    DigitEdit *ed_code = nullptr;
    CodeCombo *cmb_bank = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *ed_account = nullptr;
    QLineEdit *ed_shobe = nullptr;
    DigitEdit *ed_shobe_code = nullptr;
    QLineEdit *ed_card = nullptr;
    AmountEdit *ed_amount = nullptr;
    QLineEdit *ed_name = nullptr;
    DigitEdit *ed_tel = nullptr;
    DigitEdit *ed_fax = nullptr;
    QLineEdit *ed_address = nullptr;
    QLineEdit *ed_exp = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;

    // Fills the boxes from a row of the bank-account list, for "Edit".
    void loadRow(const QSqlRecord &row);

    void btn_newClick();
    void btn_sabtClick();
    // "+": the bank register.
    void SpeedButton1Click();
    // The bank picker's choice.
    void receiveChoice(const BankChoice &choice) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillBanks();

    BankAccountStore m_store;
};
