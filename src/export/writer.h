#pragma once

#include "core/kind_words.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// One column of an exported list: the dataset field it shows, its header in row 4,
// its width in the spreadsheet's character unit, the number format of its data cells
// (empty: none), and for a coded column its words (codeWords()): the cell shows the
// word of the field's value, and stays empty for a value the table does not list.
struct ExportColumn {
    QString field;
    QString header;
    int width = 10;
    QString numberFormat;
    CodeWords words;
};

// Everything by which one list's spreadsheet differs from another's. Every list
// export of the program is one of these handed to exportSheet(); the sheet layout
// itself (business name, title, date and time, headers, framed data rows, totals)
// is the same for all.
struct ExportDescription {
    enum class DateAlignment { Centre, Left };

    QString title;     // cell A2
    QString sheetName; // the worksheet's name
    // Two to twenty-four columns, lettered from A.
    QList<ExportColumn> columns;
    // The column letter that receives each total text, in the order the texts come.
    QList<char> totalColumns;
    DateAlignment dateAlignment = DateAlignment::Centre;
    // With labels, "تاريخ :" and "ساعت :" stand in the next-to-last column and the
    // date and time in the last; a two-column sheet has no room for them and puts the
    // date and time in column B.
    bool dateLabels = true;
};

// Writes the rows of the model, in its current order, into a new workbook saved as
// fileName, in the description's layout, with the business name in A1 and each total
// text, unchanged, in its column of the row after the data. Fields are found by name
// (the record of a QSqlQueryModel, or the horizontal header of another model; a proxy
// that keeps its source's columns reads the source's names). The wait form shows the
// rows written of how many meanwhile, and its cancel stops the export between two rows.
// An existing file of that name is replaced only by a complete new one, so a failure or
// a cancel leaves it as it was, or no file where there was none. On failure the user is
// told which file and why; a cancel is told nothing. Either way false comes back.
bool writeSheet(const ExportDescription &description, QAbstractItemModel &model,
                const QString &fileName, const QStringList &totals, const QString &businessName);

// As writeSheet(), with the business name from the settings row.
bool exportSheet(const ExportDescription &description, QAbstractItemModel &model,
                 const QString &fileName, const QStringList &totals = {});
