#pragma once

#include "core/report/layout.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

class QWidget;

namespace report {
class Report;
}

// The prints of a sales invoice as its screen holds it: the three slips of the till
// (the bill with prices, a copy without prices and the kitchen ticket), sent to their
// printers without a dialog, and the full-page invoice on A4 or A5 in the preview.
// The screen hands what it shows; the lines are the printing user's scratch lines,
// the header and the party are read by the invoice's number and party code.

// The print lists of the printer rows (TanzP03), one per slip.
enum class PosSlip : int { Bill = 0, Copy = 1, Kitchen = 2 };

// The slip's layout beside the program: ReportPos1 (bill), ReportPos3 (copy),
// ReportPos2 (kitchen ticket).
QString posLayoutName(PosSlip slip);

struct PosPrinter {
    QString name; // empty: the slip is not printed
    int copies = 0;
};

// The printer of each slip: for each print list the first printer row (in the order
// the rows were added) gives the printer and its copies. Reads Tfr_dm's connection;
// throws DbError.
struct PosPrinters {
    std::array<PosPrinter, 3> slips;
    const PosPrinter &operator[](PosSlip slip) const { return slips.at(int(slip)); }
};
PosPrinters LoadPrinters();

// What the invoice screen shows, as the prints take it.
struct InvoiceOnScreen {
    qint64 number = 0;              // pnl_code
    QVariant party;                 // the party's code; null when none is chosen
    QString partyName;              // the party combo's text
    std::optional<QString> subName; // ed_sub_name while its panel is shown
    QString table;                  // the table combo's text
    QString description;            // ed_exp
    QString saleKind;               // the sale kind's text
    QString guests;                 // ed_nafarat
    QString totalText;              // ed_kol as shown
    QString payableText;            // ed_pardakht as shown
    double total = 0;               // L
    double discount = 0;            // D
    double deductions = 0;          // K
    double balance = 0;             // ed_mande_factor
};

// Who prints: the screen's form name (error log) and the audit place (its title
// without the surrounding blanks).
struct PrintOwner {
    QString formName;
    QString place;
};

enum class PrintOutcome {
    Printed,   // every slip with a printer went out
    NoLines,   // nothing to print; the user was told
    Failed,    // a slip was refused or could not be made; the user was told
    NoPrinter, // the bill or the kitchen ticket has no printer; the user was told which
};

// What the till's print does with an invoice without lines.
enum class EmptyInvoice { Refuse, Print };

// The till's print: no lines is told and stops (unless `empty` says to print the
// slips without lines); the user's kitchen lines are copied to his kitchen ticket (a
// database error there is logged and stops the print); then bill, copy and kitchen
// ticket, each on its printer with its copies, the kitchen ticket only when the
// invoice has kitchen food. A bill or a kitchen ticket without a printer row is told
// by its name, with the menu entry where printers are assigned; the copy without
// prices is optional: without a printer it is told the same way, but only while
// `copyTold` (the screen's own flag, which this sets) is false, so a cashier who keeps
// no copy printer is told once and not at every invoice. A refused job is told and
// the remaining slips still print. The audit row "چاپ فاکتور" is written only when a
// slip went out, so the activity report never shows a print that did not happen.
PrintOutcome printPosSlips(const InvoiceOnScreen &invoice, const PosPrinters &printers,
                           const PrintOwner &owner, EmptyInvoice empty = EmptyInvoice::Refuse,
                           bool *copyTold = nullptr);

// One slip made ready to print: its layout file loaded, its datasets and named texts
// filled. Null when the layout file cannot be read (logged).
std::unique_ptr<report::Report> posSlipReport(PosSlip slip, const InvoiceOnScreen &invoice,
                                              const QString &formName);

// The full-page invoice on A4 or A5, filled from the stored header and the user's
// lines, with the settings' choices of what shows.
std::unique_ptr<report::Report> pageInvoiceReport(report::PaperSize paper,
                                                  const InvoiceOnScreen &invoice,
                                                  const QString &formName);
// The A4/A5 print command: no lines is told; otherwise the preview, and its audit
// row when the preview closes.
PrintOutcome previewPageInvoice(report::PaperSize paper, const InvoiceOnScreen &invoice,
                                const PrintOwner &owner, QWidget *parent);
// The built-in layout of the full-page invoice.
report::Layout pageInvoiceLayout(report::PaperSize paper);

// The print designer on the slip's layout file, saving back to it; no audit row.
void designPosSlip(PosSlip slip, const QString &formName, QWidget *parent);
// Puts the factory copy in the slip layout's place when the user confirms. The
// success is told only when the copy was made; a failure is logged and told.
// True when the layout was restored.
bool restorePosSlip(PosSlip slip, const QString &formName);
