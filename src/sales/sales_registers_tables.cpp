// The short lists sales and parties refer to: party groups, workplaces, sale kinds,
// table locations and dining tables; and the phone book, which the party card keeps a
// mirror row of each party's numbers in.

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
                                   .index({"Table03"}).keptAcrossYears());

// Phone03 is the party an entry mirrors (empty for entries typed into the book).
// The key on Phone01 lets a second station saving at the same moment retry under
// a fresh number.
TableRegistration(TableDef("BPhoneBook")
                                       .int32("Phone01")
                                       .wideText("Phone02", 150)
                                       .real("Phone03")
                                       .int32("Phone04")
                                       .text("Phone05", 15)
                                       .text("Phone06", 15)
                                       .text("Phone07", 15)
                                       .text("Phone08", 15)
                                       .wideText("Phone09", 500)
                                       .text("Phone10", 50)
                                       .text("Phone11", 50)
                                       .text("Phone12", 15)
                                       .fixedText("Phone13", 10)
                                       .unique({"Phone01"})
                                       .index({"Phone03"}).keptAcrossYears());

}
