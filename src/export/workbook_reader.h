#pragma once

#include <QHash>
#include <QString>

#include <utility>

// The cell texts of one worksheet, by row and column from 1, as a spreadsheet import
// shows them: a text cell as written, a number in its shortest form ("12000",
// "2.5"), a date as the file keeps it.
struct WorksheetTexts {
    // The last row that holds a cell; 0 for an empty sheet.
    int rows = 0;
    QHash<std::pair<int, int>, QString> cells;

    QString text(int row, int column) const { return cells.value({row, column}); }
};

// Reads the worksheet at `index` (from 1) of a workbook: the old binary format
// (".xls") or the zipped XML format (".xlsx"), told apart by the file's content, not
// its name. False when the file is neither, is damaged or has no such sheet; then
// `error` holds what to tell the user and `sheet` is empty.
bool readWorksheet(const QString &path, int index, WorksheetTexts &sheet, QString &error);
