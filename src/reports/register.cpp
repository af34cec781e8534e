/*
 * Fills the form registry for the reports: the core, treasury, sales, catalog and payroll
 * registrations run first, then each report unit's own.
 */
#include "reports/register.h"

#include "catalog/register.h"
#include "core/register.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QtGlobal>

void registerReports()
{
    // The lambda runs when control first reaches this static, so later calls register nothing
    // again. A new report unit needs its call in this list, or its form is not registered from
    // here.
    static const bool registered = [] {
        registerCore();
        registerTreasury();
        registerSales();
        registerCatalog();
        registerPayroll();
        registerChartForms();
        registerMenuListForm();
        registerDailySaleReport();
        registerTakhfifReport();
        registerAdditionalFactorReport();
        registerTasvieFactorReport();
        registerPeikFactorReport();
        registerTasviePeikReport();
        registerPorsantMoarrefReport();
        registerStockReport();
        registerCustomerOrdersReport();
        registerFoodSaleInfoReport();
        registerCashierFoodReport();
        registerReceivedChequesReport();
        registerChequeBookReport();
        registerPaidChequesReport();
        registerPartyLedgerReport();
        registerAccountingReport();
        registerCustomerStatusReport();
        return true;
    }();
    Q_UNUSED(registered);
}
