#pragma once

#include <QPixmap>

// The pictures a report in several modes shows at the right end of its title bar, one
// per mode, drawn in white for the bar's dark gradient: the accounting report's bank
// account, cash box and expense heading, the customer status's debtors, creditors and
// settled parties.
enum class TitlePicture { BankAccount, CashBox, ExpenseHeading, Debtors, Creditors, Settled };

QPixmap titlePicture(TitlePicture picture, int size = 32);
