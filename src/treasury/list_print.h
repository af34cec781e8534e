#pragma once

#include "core/report/layout.h"

#include <QList>
#include <QString>

// The printed list of a register: the business name, the list's title, the print
// date (the memo Memo_date, which the form fills), time and page over the column
// captions; one line per row of the dataset frxDB_report with its line number; the
// footer text of the settings (Tanz23) on every page; optionally a total under the
// last row. The form hands the grid's rows as frxDB_report and the settings row as
// frxDB_Tanzimat, so the print follows the grid's sort.
struct ListPrintColumn {
    QString caption;
    QString field;       // a field of frxDB_report
    double width = 30;   // mm
    bool amount = false; // thousands separators, no decimals
};

struct ListPrintTotal {
    QString caption;
    QString field; // summed over the rows; empty: no total line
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
