#pragma once

#include <QString>

// The POS printers (BTanzimatPrinter): which printer prints which list (PrintList) and
// how many copies. A pair of printer and list occurs at most once. Every function runs
// on Tfr_dm's connection with no transaction of the caller open and throws DbError.

enum class PrinterSave { Saved, Duplicate };

// The audit place of a printer row: the form's title without its surrounding blanks,
// the printer's name and the list's text, joined by "/".
QString printerAuditPlace(const QString &formTitle, const QString &printer, int printList);

// Whether the printer already prints the list.
bool PrinterRowExists(const QString &printer, int printList);

// Adds the printer for the list with its copies in one transaction, then writes the
// audit row "ثبت". A pair that is already there, also one another station added a
// moment ago, is refused and changes nothing.
PrinterSave AddPrinterRow(const QString &formTitle, const QString &printer, int printList,
                          int copies);

// Deletes the row of that TanzP01 in one transaction; the audit row "حذف" names the
// row as it was and is written only when the row was deleted. False when no row had
// the key.
bool DeletePrinterRow(const QString &formTitle, int rowId);
