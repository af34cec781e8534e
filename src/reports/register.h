#pragma once

// The reports folder's forms (see core/register.h); registers the folders below it
// whose tables the reports read.
void registerReports();

// The folder's units, each registering its own forms.
void registerChartForms();
void registerMenuListForm();
void registerDailySaleReport();
void registerPartyLedgerReport();
void registerAccountingReport();
void registerCustomerStatusReport();
