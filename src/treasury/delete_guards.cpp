// The delete guards of the tables the treasury owns: the rows that use a code and
// keep it from being deleted.

#include "core/db/delete_guards.h"
#include "core/kinds.h"
#include "treasury/register.h"

void registerTreasuryDeleteGuards()
{
    // Asked with an account's code and its PartyKind: 1 a cash box, 2 a bank account,
    // 7 an expense heading (a cash box and a heading may share a code). The account's
    // own opening-balance row is among the ledger rows counted; the callers allow it.
    // A bank account is also in use while a received cheque lies lodged in it, while
    // it has cheque books, and while a card terminal pays into it.
    DeleteGuardRegistration(DeleteGuard("SP_D_Account")
                                .useOfKind("BMali", "Mali02", "Mali23")
                                .useOfKind("BMali", "Mali03", "Mali24")
                                .use("BSarFact", "SFact16")
                                .forKind(kindCode(PartyKind::CashBox))
                                .use("BMali", "Mali17", "Mali23", kindCode(PartyKind::BankAccount))
                                .forKind(kindCode(PartyKind::BankAccount))
                                .use("BChequeSerial", "ChequeS02")
                                .forKind(kindCode(PartyKind::BankAccount))
                                .use("BDevicePos", "Pos02")
                                .forKind(kindCode(PartyKind::BankAccount)));

    // A bank is in use while an account is held with it, a ledger row names it as a
    // cheque's or slip's bank, or a party's bank details point to it.
    DeleteGuardRegistration(DeleteGuard("SP_D_Bank")
                                .use("BBankAccount", "BAcc02")
                                .use("BMali", "Mali11")
                                .use("BCustomer", "Cust27"));
}
