#pragma once

// The invoice price helpers many forms share, over the program's main connection;
// they read the invoice tables this folder owns, so a form includes this header
// itself. Database failures are thrown (DbError) to the form that called.

// The last unit price of a food sold to a party; 0 when there is none.
double GetLastCustomerSalePrice(double food, double party);
// The last unit price of an item in invoices of a kind (1 sale, 2 purchase); 0
// when there is none.
double GetLastInvoicePrice(int item, int invoiceKind);
// The last unit price of a raw material bought from a supplier; 0 when there is none.
double GetLastCustomerBuyPrice(int material, int supplier);
// The line number for a new opening-stock line.
int GetOpeningStockRecNo();
