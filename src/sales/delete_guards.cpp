#include "core/db/delete_guards.h"
#include "sales/register.h"

// The delete guards of the tables the sales folder owns. What uses a code is declared
// beside the tables that use it (TableDef::refersTo):
// - a party: invoices (party, courier, cashier), ledger rows on either side as a
//   party or a courier (its own opening balance too: the party's delete leaves that
//   row, which would then count for nobody), another party naming it as referrer,
//   pay bases and pay slips, a warehouse's storekeeper, the default party of the
//   settings;
// - a party group: parties and phone-book entries filed under it;
// - a workplace: the employees' pay bases;
// - a sale kind: invoices and the default kind of the settings;
// - a location: the tables standing in it; a table: the invoices naming it.
void registerSalesDeleteGuards()
{
    DeleteGuardRegistration(DeleteGuard("SP_D_Customer").rows("BCustomer", "Cust01"));
    for (const char *name :
         {"SP_D_CustGrp", "SP_D_JobLoc", "SP_D_SaleKind", "SP_D_LocTB", "SP_D_Table"})
        DeleteGuardRegistration(DeleteGuard(name));
}
