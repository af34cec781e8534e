// The catalog: food groups, units, warehouses, raw materials, menu items with their
// recipes, and the recipe rows a user is editing.

#include "catalog/register.h"
#include "core/db/schema.h"

void registerCatalogTables()
{

    TableRegistration(
        TableDef("BFoodGroup").identity32("FoodG01").wideText("FoodG02", 100).keptAcrossYears());

    TableRegistration(
        TableDef("BVahed").identity32("Vahed01").wideText("Vahed02", 100).keptAcrossYears());

    // Anbar03 is the storekeeper, a party of role 2.
    TableRegistration(TableDef("BAnbar")
                          .int32("Anbar01")
                          .wideText("Anbar02", 100)
                          .real("Anbar03")
                          .text("Anbar04", 15)
                          .wideText("Anbar05", 300)
                          .wideText("Anbar06", 300)
                          .primaryKey({"Anbar01"})
                          // The storekeeper.
                          .refersTo("Anbar03", "SP_D_Customer")
                          .keptAcrossYears());

    // Raw materials. Kala06 is the opening stock, also the quantity of the material's
    // line on the opening-stock invoice; Kala07 and Kala08 the maximum and minimum stock.
    TableRegistration(TableDef("BKala")
                          .int64("Kala01")
                          .wideText("Kala02", 150)
                          .int32("Kala03")
                          .int32("Kala04")
                          .real("Kala05")
                          .real("Kala06")
                          .real("Kala07")
                          .real("Kala08")
                          .fixedText("Kala09", 10)
                          .fixedText("Kala10", 10)
                          .wideText("Kala11", 300)
                          .primaryKey({"Kala01"})
                          .refersTo("Kala03", "SP_D_Vahed")
                          .refersTo("Kala04", "SP_D_Anbar")
                          .keptAcrossYears());

    // Menu items. The total cost is not stored: lists compute it as Hazine_kol.
    TableRegistration(TableDef("BFoodMenu")
                          .int64("FoodM01")
                          .wideText("FoodM02", 150)
                          .int32("FoodM03")
                          .real("FoodM04")
                          .blob("FoodM05")
                          .int16("FoodM06")
                          .real("FoodM07")
                          .real("FoodM08")
                          .real("FoodM09")
                          .boolean("FoodM10")
                          .text("FoodM11", 500)
                          .primaryKey({"FoodM01"})
                          // The invoice screens' quick entry.
                          .index({"FoodM11"})
                          .refersTo("FoodM03", "SP_D_FoodGrp")
                          .keptAcrossYears());

    // Recipes: a material occurs at most once in an item's recipe.
    TableRegistration(TableDef("BProductFormula")
                          .int64("ProF01")
                          .int64("ProF02")
                          .wideText("ProF03", 150)
                          .int32("ProF04")
                          .real("ProF05")
                          .real("ProF06")
                          .primaryKey({"ProF01", "ProF02"})
                          .refersTo("ProF02", "SP_D_Kala")
                          .refersTo("ProF04", "SP_D_Vahed")
                          .keptAcrossYears());

    // The recipe a user is editing. Each row carries its user's code, so one user's
    // editing never shows in or clears another's.
    TableRegistration(TableDef("BTemp1")
                          .identity64("ProF01")
                          .int64("ProF02")
                          .wideText("ProF03", 150)
                          .int32("ProF04")
                          .real("ProF05")
                          .real("ProF06")
                          .int32("UserID")
                          .unique({"UserID", "ProF02"})
                          .yearlyDocuments());
}
