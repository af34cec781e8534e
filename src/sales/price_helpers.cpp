/*
 * Forwards to the invoice procedures over the main connection; the three price lookups turn an
 * absent price into 0.0, so a caller cannot tell "no earlier line" from a stored price of zero.
 */
#include "sales/price_helpers.h"

#include "core/db/connection.h"
#include "sales/price_procedures.h"

#include <QSqlDatabase>

double GetLastCustomerSalePrice(double food, double party)
{
    return SP_last_cust_Price_forosh(mainConnection(), food, party).value_or(0.0);
}

double GetLastInvoicePrice(int item, int invoiceKind)
{
    return SP_Last_Price_Factor(mainConnection(), item, invoiceKind).value_or(0.0);
}

double GetLastCustomerBuyPrice(int material, int supplier)
{
    return SP_Last_Price_Buy_Customer(mainConnection(), material, supplier).value_or(0.0);
}

int GetOpeningStockRecNo()
{
    return SP_Max_recno_fact_mojodi_first(mainConnection());
}
