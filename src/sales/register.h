#pragma once

// The sales folder's tables and forms (see core/register.h); registers the core too.
void registerSales();

// The folder's units, each registering its own tables or forms.
void registerCustomerTable();
void registerSalesDeleteGuards();
void registerInvoiceTables();
void registerSalesRegisterTables();
void registerSalesRegisterForms();
void registerCustomerForm();
void registerPartyListForm();
void registerPartyPickerForm();
void registerPartyHistoryForm();
void registerVatDialog();
void registerFoodPickerForm();
void registerSaleInvoiceForm();
void registerSaleScreenServices();
void registerReturnForms();
void registerCashierPickerForm();
void registerSalesListForm();
void registerCourierRun();
void registerTouchSaleForm();
