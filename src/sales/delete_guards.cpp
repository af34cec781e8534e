// The delete guards of the tables the sales folder owns: the rows that use a code
// and keep it from being deleted.

#include "core/db/delete_guards.h"
#include "core/kinds.h"
#include "sales/register.h"

void registerSalesDeleteGuards()
{
    // A party is in use while an invoice names it (as its party, courier or cashier),
    // while a ledger row carries it on either side (its own opening balance too: the
    // party's delete leaves that row, which would then count for nobody), and while
    // another party names it as referrer.
    DeleteGuardRegistration(DeleteGuard("SP_D_Customer")
                                .use("BSarFact", "SFact04")
                                .use("BSarFact", "SFact14")
                                .use("BSarFact", "SFact15")
                                .use("BMali", "Mali02", "Mali23", kindCode(PartyKind::Party))
                                .use("BMali", "Mali03", "Mali24", kindCode(PartyKind::Party))
                                .use("BMali", "Mali02", "Mali23", kindCode(PartyKind::Courier))
                                .use("BMali", "Mali03", "Mali24", kindCode(PartyKind::Courier))
                                .use("BCustomer", "Cust32"));

    // A party group is in use while a party or a phone-book entry is filed under it.
    DeleteGuardRegistration(
        DeleteGuard("SP_D_CustGrp").use("BCustomer", "Cust03").use("BPhoneBook", "Phone04"));

    // A workplace is named only by the employees' pay bases, whose table comes with the
    // payroll forms; until then nothing uses one.
    DeleteGuardRegistration(DeleteGuard("SP_D_JobLoc"));

    // A sale kind is in use while an invoice carries it or the settings name it as the
    // default kind of new invoices.
    DeleteGuardRegistration(
        DeleteGuard("SP_D_SaleKind").use("BSarFact", "SFact13").use("BTanzimat", "Tanz50"));

    // A location is in use while a table stands in it; a table while an invoice names it.
    DeleteGuardRegistration(DeleteGuard("SP_D_LocTB").use("BTable", "Table03"));
    DeleteGuardRegistration(DeleteGuard("SP_D_Table").use("BSarFact", "SFact22"));
}
