#pragma once

#include "core/report/layout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printed list of a register: the business name, the list's title, the print
// date (the memo Memo_date, which the form fills), time and page over the column
// captions; one line per row of the dataset frxDB_report with its line number; the
// footer text of the settings (Tanz23) on every page; optionally a line of totals under
// the last row, each sum under its own column. The form hands the grid's rows as frxDB_report and the settings row as
// frxDB_Tanzimat, so the print follows the grid's sort.
struct ListPrintColumn {
    QString caption;
    QString field;         // a field of frxDB_report
    double width = 30;     // mm
    bool amount = false;   // thousands separators, no decimals
    bool quantity = false; // thousands separators, up to three decimals
};

struct ListPrintTotal {
    QString caption;
    QString field;      // summed over the rows; empty: no total line
    QStringList others; // further fields summed on the same line
};

// How the page is laid: across an A4 (landscape) for wide lists, and with the
// period of a document list under the title (the memos Memo_date1 and Memo_date2,
// which the form fills).
struct ListPrintPage {
    bool landscape = false;
    bool period = false;
};

report::Layout listPrintLayout(const QString &title, const QList<ListPrintColumn> &columns,
                               const ListPrintTotal &total = {}, const ListPrintPage &page = {});

// The printed list of a register as cards, one per row of frxDB_report: each field
// under its caption ("caption : value"), two to a line, a wide field (an address, a
// description) on a line of its own; the same page header and footer as the columns'
// list above, and a rule under each card.
struct ListCardField {
    QString caption;
    QString field;        // a field of frxDB_report
    bool wide = false;    // a line of its own
    bool amount = false;  // thousands separators, no decimals
};

report::Layout listCardLayout(const QString &title, const QList<ListCardField> &fields);
