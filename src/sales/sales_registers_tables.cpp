// The short lists sales and parties refer to: party groups, workplaces, sale kinds,
// table locations and dining tables. The party card also keeps a mirror row of each
// party's numbers in the payroll folder's phone book.

#include "core/db/schema.h"
#include "sales/register.h"

void registerSalesRegisterTables()
{
TableRegistration(TableDef("BCustomerGroup")
                                           .int32("CustG01")
                                           .wideText("CustG02", 150)
                                           .real("CustG03")
                                           .unique({"CustG01"}).keptAcrossYears());

TableRegistration(TableDef("BJobLoc")
                                    .int32("Job01")
                                    .wideText("Job02", 150)
                                    .unique({"Job01"}).keptAcrossYears());

TableRegistration(TableDef("BSaleTitle")
                                       .int32("SaleT01")
                                       .wideText("SaleT02", 100)
                                       .boolean("SaleT03")
                                       .unique({"SaleT01"}).keptAcrossYears());

TableRegistration(TableDef("BTableLoc")
                                      .identity32("TLoc01")
                                      .wideText("TLoc02", 100).keptAcrossYears());

// A table number is digits only; ten of them is more than any dining room has.
TableRegistration(TableDef("BTable")
                      .identity32("Table01")
                      .text("Table02", 10)
                      .int32("Table03")
                      .index({"Table03"})
                      .refersTo("Table03", "SP_D_LocTB")
                      .keptAcrossYears());
}
