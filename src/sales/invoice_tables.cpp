// Invoices of every kind: headers (BSarFact) and lines (BDetailFact), with the
// scratch lines of open invoice forms and the kitchen-ticket lines. An invoice is
// the pair (number, kind); numbers restart for each kind.

#include "core/db/schema.h"
#include "core/kinds.h"
#include "sales/register.h"

void registerInvoiceTables()
{
    TableRegistration(
        TableDef("BSarFact")
            .int64("SFact01")
            .int16("SFact02")
            .text("SFact03", 10)
            .real("SFact04")
            .real("SFact05")
            .real("SFact06")
            .real("SFact07")
            .wideText("SFact08", 150)
            .wideText("SFact09", 50)
            .real("SFact10")
            .real("SFact11")
            .real("SFact12")
            .int32("SFact13")
            .real("SFact14")
            .real("SFact15")
            .int32("SFact16")
            .boolean("SFact17")
            .real("SFact18")
            .real("SFact19")
            .int32("SFact20")
            .wideText("SFact21", 500)
            .int32("SFact22")
            .real("SFact23")
            .real("SFact24")
            .real("SFact25")
            .real("SFact26")
            .real("SFact27")
            // The key (number, kind), kind first so that
            // the largest number of a kind is one seek.
            .primaryKey({"SFact02", "SFact01"})
            // Lists and reports: one kind over a period.
            .index({"SFact02", "SFact03"})
            // A party's invoices from the latest (last
            // prices, history).
            .index({"SFact04", "SFact02", "SFact03", "SFact01"})
            // The party, courier and cashier; the sale kind, the table, the cash box.
            .refersTo("SFact04", "SP_D_Customer")
            .refersTo("SFact14", "SP_D_Customer")
            .refersTo("SFact15", "SP_D_Customer")
            .refersTo("SFact13", "SP_D_SaleKind")
            .refersTo("SFact22", "SP_D_Table")
            .refersTo("SFact16", "SP_D_Account")
            .forKind(kindCode(PartyKind::CashBox))
            .yearlyDocuments());
    // The invoice's number and kind have the header's types, so that PostgreSQL joins
    // a line to its header through the header's key (a database made before keeps
    // the floating-point number and the 32-bit kind; both hold the same values).
    TableRegistration(
        TableDef("BDetailFact")
            .int64("DFact01")
            .int16("DFact02")
            .text("DFact03", 10)
            .int32("DFact04")
            .int32("DFact05")
            .int64("DFact06")
            .real("DFact07")
            .int32("DFact08")
            .real("DFact09")
            .wideText("DFact10", 150)
            // An invoice's lines, and one item on it.
            .index({"DFact02", "DFact01", "DFact06"})
            // An item's lines in date order (last prices).
            .index({"DFact06", "DFact02", "DFact03", "DFact01", "DFact04"})
            // A day's lines of one kind (the day's charts and food sales).
            .index({"DFact02", "DFact03"})
            // Lines of purchases, opening stock and purchase returns name raw materials, units
            // and warehouses; lines of sales and sales returns name menu items.
            .refersTo("DFact06", "SP_D_Kala", "DFact02", kindCode(InvoiceKind::Purchase))
            .refersTo("DFact06", "SP_D_Kala", "DFact02", kindCode(InvoiceKind::OpeningStock))
            .refersTo("DFact06", "SP_D_Kala", "DFact02", kindCode(InvoiceKind::PurchaseReturn))
            .refersTo("DFact08", "SP_D_Vahed", "DFact02", kindCode(InvoiceKind::Purchase))
            .refersTo("DFact08", "SP_D_Vahed", "DFact02", kindCode(InvoiceKind::OpeningStock))
            .refersTo("DFact08", "SP_D_Vahed", "DFact02", kindCode(InvoiceKind::PurchaseReturn))
            .refersTo("DFact05", "SP_D_Anbar", "DFact02", kindCode(InvoiceKind::Purchase))
            .refersTo("DFact05", "SP_D_Anbar", "DFact02", kindCode(InvoiceKind::OpeningStock))
            .refersTo("DFact05", "SP_D_Anbar", "DFact02", kindCode(InvoiceKind::PurchaseReturn))
            .refersTo("DFact06", "SP_D_Food", "DFact02", kindCode(InvoiceKind::Sale))
            .refersTo("DFact06", "SP_D_Food", "DFact02", kindCode(InvoiceKind::SalesReturn))
            .yearlyDocuments());
    // The lines of the invoice a user has open; each user sees only his own rows.
    TableRegistration(TableDef("BTempDetailFact")
                          .identity64("DTFact01")
                          .int32("DTFact05")
                          .int64("DTFact06")
                          .real("DTFact07")
                          .int32("DTFact08")
                          .real("DTFact09")
                          .wideText("DTFact10", 150)
                          .boolean("DTFact11")
                          .int32("UserID")
                          .index({"UserID"})
                          .yearlyDocuments());
    // The kitchen ticket being printed. It carries the printing user's code so that
    // two stations printing at once never empty or print each other's lines.
    TableRegistration(TableDef("BTempPrint2Fact")
                          .identity64("DTFact01")
                          .real("DTFact07")
                          .wideText("DTFact10", 150)
                          .boolean("DTFact11")
                          .int32("UserID")
                          .index({"UserID"})
                          .yearlyDocuments());
}
