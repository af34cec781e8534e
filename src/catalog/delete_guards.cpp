#include "core/db/delete_guards.h"
#include "catalog/register.h"

// The delete guards of the catalog's tables. What uses a code is declared beside the
// tables that use it (TableDef::refersTo): invoice lines of purchases, opening stock
// and purchase returns name raw materials, units and warehouses; lines of sales and
// sales returns name menu items; materials name their unit and warehouse, recipes
// their material and unit, menu items their group. A material's own opening-stock
// line counts too; its delete allows that one use. A menu item's recipe goes with it.
void registerCatalogDeleteGuards()
{
    for (const char *name : {"SP_D_FoodGrp", "SP_D_Vahed"})
        DeleteGuardRegistration(DeleteGuard(name));
    DeleteGuardRegistration(DeleteGuard("SP_D_Anbar").rows("BAnbar", "Anbar01"));
    DeleteGuardRegistration(DeleteGuard("SP_D_Kala").rows("BKala", "Kala01"));
    DeleteGuardRegistration(DeleteGuard("SP_D_Food").rows("BFoodMenu", "FoodM01"));
}
