#include "catalog/register.h"

#include "sales/register.h"

#include <QtGlobal>

void registerCatalog()
{
    static const bool registered = [] {
        registerSales();
        registerCatalogTables();
        registerCatalogDeleteGuards();
        return true;
    }();
    Q_UNUSED(registered);
}
