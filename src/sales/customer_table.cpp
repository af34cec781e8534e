// The party register BCustomer: buyers, sellers, storekeepers, employees (couriers
// among them) and cashiers. Cust01 is the code every other table points to.

#include "core/db/schema.h"
#include "sales/party_store.h"
#include "sales/register.h"

// Registers BCustomer in one chained expression: the columns, the unique party code, the
// references and the carry to the next year. Cust01 is a real, so the code that reads it takes
// codes as doubles. Two of the names passed to refersTo, SP_D_Customer and SP_D_CustGrp, are
// guards set up in registerSalesDeleteGuards, and the spellings must agree. Cust32 points back
// into this same table.
void registerCustomerTable()
{
    // The sales screens read these columns by name, so a rename here breaks their SQL. Cust15
    // holds the role and Cust22 the employee kind that select cashiers and couriers, Cust18 a
    // party's own delivery cost, and Cust31 the flag that shows the sub-customer box.
    TableRegistration(TableDef("BCustomer")
                          .real("Cust01")
                          .wideText("Cust02", 150)
                          .int32("Cust03")
                          .text("Cust04", 15)
                          .text("Cust05", 15)
                          .text("Cust06", 15)
                          .text("Cust07", 15)
                          .text("Cust08", 15)
                          .wideText("Cust09", 500)
                          .text("Cust10", 50)
                          .real("Cust11")
                          .int16("Cust12")
                          .int16("Cust13")
                          .blob("Cust14")
                          .int16("Cust15")
                          .fixedText("Cust16", 10)
                          .wideText("Cust17", 100)
                          .real("Cust18")
                          .wideText("Cust19", 100)
                          .wideText("Cust20", 15)
                          .wideText("Cust21", 15)
                          .int16("Cust22")
                          .fixedText("Cust23", 10)
                          .wideText("Cust24", 100)
                          .wideText("Cust25", 150)
                          .wideText("Cust26", 50)
                          .int32("Cust27")
                          .wideText("Cust28", 150)
                          .fixedText("Cust29", 10)
                          .wideText("Cust30", 300)
                          .boolean("Cust31")
                          .real("Cust32")
                          .real("Cust33")
                          .unique({"Cust01"})
                          // The referrer, the group and the bank of the account details.
                          .refersTo("Cust32", "SP_D_Customer")
                          .refersTo("Cust03", "SP_D_CustGrp")
                          .refersTo("Cust27", "SP_D_Bank")
                          .keptAcrossYears(carryPartyBalances));
}
