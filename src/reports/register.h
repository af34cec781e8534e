#pragma once

// The reports folder's forms (see core/register.h); registers the folders below it
// whose tables the reports read.
void registerReports();

// The folder's units, each registering its own forms.
void registerChartForms();
void registerMenuListForm();
void registerDailySaleReport();
void registerTakhfifReport();
void registerAdditionalFactorReport();
void registerTasvieFactorReport();
void registerPeikFactorReport();
void registerTasviePeikReport();
void registerPorsantMoarrefReport();
void registerStockReport();
void registerCustomerOrdersReport();
void registerFoodSaleInfoReport();
void registerCashierFoodReport();
void registerReceivedChequesReport(); // rp_check_daryafti.cpp
void registerChequeBookReport();      // rp_check_serial.cpp
void registerPaidChequesReport();     // rp_check_pardakhti.cpp
void registerPartyLedgerReport();
void registerAccountingReport();
void registerCustomerStatusReport();
