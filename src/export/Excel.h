#pragma once

#include <QString>

class QAbstractItemModel;

// The spreadsheet exports of the lists: each writes the rows of the list's model, in
// the order the list shows them, to the workbook fileName in the shared sheet layout,
// with the list's total texts under their columns. The model's fields are read by
// name. True when the workbook was saved; on failure the user has been told why.

// The full path of an export file named stem: in the folder of setting Tanz24, or in
// "Excel" beside the program when that setting is empty; the folder is created when
// missing. Export commands write ExportFilePath(u"Hazine"_s) for "Hazine.xlsx".
QString ExportFilePath(const QString &stem);

// Master-data lists.
bool ExportExpensesToExcel(QAbstractItemModel &model, const QString &fileName);
bool ExportCashBoxesToExcel(QAbstractItemModel &model, const QString &fileName,
                            const QString &total1);
bool ExportSaleModelsToExcel(QAbstractItemModel &model, const QString &fileName);
bool ExportBankAccountsToExcel(QAbstractItemModel &model, const QString &fileName);
bool ExportPartiesToExcel(QAbstractItemModel &model, const QString &fileName);
bool ExportRawMaterialsToExcel(QAbstractItemModel &model, const QString &fileName);
bool ExportFoodMenuToExcel(QAbstractItemModel &model, const QString &fileName);
// The phone book: twelve columns, no totals.
bool ExportPhoneBookToExcel(QAbstractItemModel &model, const QString &fileName);

// Receipt and payment lists; total1 is the text of the list's total box.
bool ExportCashReceiptsToExcel(QAbstractItemModel &model, const QString &fileName,
                               const QString &total1);
bool ExportReceivedChequesToExcel(QAbstractItemModel &model, const QString &fileName,
                                  const QString &total1);
bool ExportPosReceiptsToExcel(QAbstractItemModel &model, const QString &fileName,
                              const QString &total1);
bool ExportReceivedTransfersToExcel(QAbstractItemModel &model, const QString &fileName,
                                    const QString &total1);
bool ExportBankToBankToExcel(QAbstractItemModel &model, const QString &fileName,
                             const QString &total1);
bool ExportCashPaymentsToExcel(QAbstractItemModel &model, const QString &fileName,
                               const QString &total1);

// Purchase and purchase-return lists (the same sheet for both); the totals are the
// texts of the list's payable, additions, deductions and total boxes.
bool ExportPurchaseInvoicesToExcel(QAbstractItemModel &model, const QString &fileName,
                                   const QString &total1, const QString &total2,
                                   const QString &total3, const QString &total4);
// The sales-return list; the totals are the texts of its payable, additions,
// deductions, lines-total and cash boxes, written under those columns.
bool ExportReturnedInvoicesToExcel(QAbstractItemModel &model, const QString &fileName,
                                   const QString &total1, const QString &total2,
                                   const QString &total3, const QString &total4,
                                   const QString &total5);
// Transfer and paid-cheque lists; total1 is the text of the list's total box.
bool ExportCashBoxToBankToExcel(QAbstractItemModel &model, const QString &fileName,
                                const QString &total1);
bool ExportBankToCashBoxToExcel(QAbstractItemModel &model, const QString &fileName,
                                const QString &total1);
bool ExportPaidChequesToExcel(QAbstractItemModel &model, const QString &fileName,
                              const QString &total1);
// The list of received cheques on the form that passes them on (in hand or passed on):
// the state in the words that form shows, no totals.
bool ExportSpentChequesToExcel(QAbstractItemModel &model, const QString &fileName);
// The pay-slip list: the four work amounts but not the net pay, whose total (the text
// of the list's total box) stands under the description.
bool ExportSalaryListToExcel(QAbstractItemModel &model, const QString &fileName,
                             const QString &total1);
// The sales-invoice list: eleven columns, no totals.
bool ExportSalesInvoicesToExcel(QAbstractItemModel &model, const QString &fileName);
