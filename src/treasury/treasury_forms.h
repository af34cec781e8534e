#pragma once

class QWidget;

// How other forms open the treasury's registers: the "+" beside a cash-box, bank,
// bank-account, card-terminal or expense combo, and the bank and expense pickers.
//
// A "+" first tests the user's access right to the register's menu code (else
// "اجازه ورود به اين فرم را نداريد"), unless its form opens the register without
// that test (the invoice settlement); then the register is shown modally. The result
// says whether it was shown, so the caller re-reads its combo's list afterwards.
enum class AccessCheck { Yes, No };

bool openCashBoxRegister(QWidget *owner, AccessCheck check = AccessCheck::Yes);
bool openExpenseRegister(QWidget *owner);
bool openBankRegister(QWidget *owner, AccessCheck check = AccessCheck::Yes);
bool openPosRegister(QWidget *owner, AccessCheck check = AccessCheck::Yes);
// The bank-account list.
bool openBankAccountList(QWidget *owner);
// The bank-account form for a new account; with insertRight the insert right of the
// bank accounts is required too, refused as the access is (checkInsertAccess).
bool openBankAccountForm(QWidget *owner, bool insertRight = false);

// The pickers: modal lists whose choice goes to the open forms that take it.
void openBankPicker(QWidget *owner);
void openExpensePicker(QWidget *owner);
