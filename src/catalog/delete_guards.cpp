// The delete guards of the catalog's tables. Invoice lines of kinds 2, 3 and 5
// (purchase, opening stock, purchase return) name raw materials, units and
// warehouses; lines of kinds 1 and 4 (sale, sales return) name menu items.

#include "core/db/delete_guards.h"
#include "catalog/register.h"
#include "core/kinds.h"

namespace {

constexpr int purchase = kindCode(InvoiceKind::Purchase);
constexpr int openingStock = kindCode(InvoiceKind::OpeningStock);
constexpr int purchaseReturn = kindCode(InvoiceKind::PurchaseReturn);

} // namespace

void registerCatalogDeleteGuards()
{
    DeleteGuardRegistration(DeleteGuard("SP_D_FoodGrp").use("BFoodMenu", "FoodM03"));

    DeleteGuardRegistration(DeleteGuard("SP_D_Vahed")
                                .use("BKala", "Kala03")
                                .use("BProductFormula", "ProF04")
                                .use("BDetailFact", "DFact08", "DFact02", purchase)
                                .use("BDetailFact", "DFact08", "DFact02", openingStock)
                                .use("BDetailFact", "DFact08", "DFact02", purchaseReturn));

    DeleteGuardRegistration(DeleteGuard("SP_D_Anbar")
                                .use("BKala", "Kala04")
                                .use("BDetailFact", "DFact05", "DFact02", purchase)
                                .use("BDetailFact", "DFact05", "DFact02", openingStock)
                                .use("BDetailFact", "DFact05", "DFact02", purchaseReturn));

    // A material's own opening-stock line counts too; its delete allows that one use.
    DeleteGuardRegistration(DeleteGuard("SP_D_Kala")
                                .use("BProductFormula", "ProF02")
                                .use("BDetailFact", "DFact06", "DFact02", purchase)
                                .use("BDetailFact", "DFact06", "DFact02", openingStock)
                                .use("BDetailFact", "DFact06", "DFact02", purchaseReturn));

    // A menu item is in use while a sale or a sales return names it; its recipe goes
    // with it.
    DeleteGuardRegistration(
        DeleteGuard("SP_D_Food")
            .use("BDetailFact", "DFact06", "DFact02", kindCode(InvoiceKind::Sale))
            .use("BDetailFact", "DFact06", "DFact02", kindCode(InvoiceKind::SalesReturn)));
}
