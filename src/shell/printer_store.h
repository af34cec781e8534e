#pragma once

#include <QString>

#include <optional>

// The POS printers (BTanzimatPrinter): which printer prints which list (PrintList) and
// how many copies. A pair of printer and list occurs at most once. Every function runs
// on Tfr_dm's connection with no transaction of the caller open, throws DbError, and
// writes no audit row: the form does that after the transaction.

struct PrinterRow {
    QString printer;   // TanzP02
    int printList = 0; // TanzP03
};

enum class PrinterSave { Saved, Duplicate };

// The audit place of a printer row: the form's title without its surrounding blanks,
// the printer's name and the list's words, joined by "/".
QString printerAuditPlace(const QString &formTitle, const PrinterRow &row);

// Whether the printer already prints the list.
bool PrinterRowExists(const PrinterRow &row);

// Adds the printer for the list with its copies in one transaction. A pair that is
// already there, also one another station added a moment ago, is refused and changes
// nothing.
PrinterSave AddPrinterRow(const PrinterRow &row, int copies);

// Deletes the row of that TanzP01 in one transaction and gives back what it held;
// nothing when no row had the key.
std::optional<PrinterRow> DeletePrinterRow(int rowId);
