/*
 * Shows the treasury's registers and pickers as modal dialogs for other forms. The registers test
 * a right first and return false if it is refused; the pickers test none. Since exec blocks, a
 * caller goes on only after the user has closed the form.
 */
#include "treasury/treasury_forms.h"

#include "core/form_commands.h"
#include "treasury/bank.h"
#include "treasury/BankAcc.h"
#include "treasury/hazine.h"
#include "treasury/listBankAcc.h"
#include "treasury/pos.h"
#include "treasury/sandogh.h"
#include "treasury/Search_Bank.h"
#include "treasury/SearchHazine.h"

using namespace Qt::StringLiterals;

namespace {

// With AccessCheck::No the right is not even looked up, as the second test is skipped.
bool mayEnter(int menuCode, AccessCheck check)
{
    return check == AccessCheck::No || checkFormAccess(menuCode);
}

template <class Form> bool show(QWidget *owner, int menuCode, AccessCheck check)
{
    if (!mayEnter(menuCode, check))
        return false;
    // The form lives on the stack and is gone before its owner, so Qt's parent does not delete it
    // again.
    Form form(owner);
    form.exec();
    return true;
}

} // namespace

bool openCashBoxRegister(QWidget *owner, AccessCheck check)
{
    return show<Tfr_sandogh>(owner, 101, check);
}

bool openExpenseRegister(QWidget *owner)
{
    return show<Tfr_hazine>(owner, 100, AccessCheck::Yes);
}

bool openBankRegister(QWidget *owner, AccessCheck check)
{
    return show<Tfr_bank>(owner, 103, check);
}

bool openPosRegister(QWidget *owner, AccessCheck check)
{
    return show<Tfr_pos>(owner, 110, check);
}

bool openBankAccountList(QWidget *owner)
{
    return show<Tfr_listBankAcc>(owner, 104, AccessCheck::Yes);
}

bool openBankAccountForm(QWidget *owner, bool insertRight)
{
    if (insertRight ? !checkInsertAccess(104) : !mayEnter(104, AccessCheck::Yes))
        return false;
    Tfr_BankAcc form(owner);
    // Set before exec, which returns only when the form is closed.
    form.Mode = u"Insert"_s;
    form.exec();
    return true;
}

void openBankPicker(QWidget *owner)
{
    Tfr_Search_Bank picker(owner);
    picker.exec();
}

void openExpensePicker(QWidget *owner)
{
    Tfr_SearchHazine picker(owner);
    picker.exec();
}
