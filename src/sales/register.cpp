/*
 * Runs the core's registration and then each sales unit's, in a fixed order, inside the
 * initialiser of a function-local static: the first call does the work, later calls do nothing,
 * and a concurrent first call waits until it is done.
 */
#include "sales/register.h"

#include "core/register.h"

#include <QtGlobal>

void registerSales()
{
    static const bool registered = [] {
        registerCore();
        registerCustomerTable();
        registerInvoiceTables();
        registerSalesRegisterTables();
        registerSalesDeleteGuards();
        registerSalesRegisterForms();
        registerCustomerForm();
        registerPartyListForm();
        registerPartyPickerForm();
        registerPartyHistoryForm();
        registerVatDialog();
        registerFoodPickerForm();
        registerSaleInvoiceForm();
        registerSaleScreenServices();
        registerReturnForms();
        registerCashierPickerForm();
        registerSalesListForm();
        registerCourierRun();
        registerTouchSaleForm();
        return true;
    }();
    Q_UNUSED(registered);
}
