/*
 * Registers the sales and treasury folders first, then the catalog's own units.
 */
#include "catalog/register.h"

#include "sales/register.h"
#include "treasury/register.h"

#include <QtGlobal>

void registerCatalog()
{
    // The initializer of a static local runs once, so a repeated call registers nothing twice.
    static const bool registered = [] {
        registerSales();
        registerTreasury();
        registerCatalogTables();
        registerCatalogDeleteGuards();
        registerCatalogForms();
        registerImportForms();
        registerPurchaseLists();
        registerPurchaseForm();
        return true;
    }();
    Q_UNUSED(registered);
}
