#include "sales/register.h"

#include "core/register.h"

#include <QtGlobal>

void registerSales()
{
    static const bool registered = [] {
        registerCore();
        registerCustomerTable();
        registerInvoiceTables();
        registerSalesDeleteGuards();
        return true;
    }();
    Q_UNUSED(registered);
}
