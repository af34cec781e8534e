#include "core/db/delete_guards.h"
#include "treasury/register.h"

// The delete guards of the tables the treasury owns. What uses a code is declared
// beside the tables that use it (TableDef::refersTo):
// - SP_D_Account is asked with an account's code and its PartyKind: 1 a cash box,
//   2 a bank account, 7 an expense heading (a cash box and a heading may share a
//   code). Ledger rows naming the account on a side of its kind count, the account's
//   own opening-balance row among them (the callers allow it); a cash box also while
//   invoices were settled into it, a received cheque lies in it, or the settings name
//   it for settlements; a bank account while a received cheque lies lodged in it, it
//   has cheque books, or a card terminal pays into it.
// - SP_D_Bank: accounts held with the bank, ledger rows naming it as a cheque's or
//   slip's bank, parties' bank details.
void registerTreasuryDeleteGuards()
{
    DeleteGuardRegistration(DeleteGuard("SP_D_Account"));
    DeleteGuardRegistration(DeleteGuard("SP_D_Bank"));
}
