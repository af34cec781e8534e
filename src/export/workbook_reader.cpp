/*
 * Turns one worksheet of an Excel file into texts keyed by row and column from 1. readWorksheet
 * picks a reader by the file's first eight bytes, and that reader opens the path again for itself.
 * Both readers fill the same WorksheetTexts and leave cells without a value out of it. They report
 * failure only as false; the message is set in readWorksheet.
 */
#include "export/workbook_reader.h"

#include "export/xlsx_reader.h"

#include <QFile>
#include <QScopeGuard>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace {

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004". From 1e15 upward the text takes exponent form.
    return QString::number(value, 'g', 15);
}

bool readXls(const QString &path, int index, WorksheetTexts &sheet)
{
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
        return false;
    const auto close = qScopeGuard([&] { freexl_close(handle); });
    unsigned int rows = 0;
    unsigned short columns = 0;
    // FreeXL counts sheets from 0, so index 1 selects sheet 0.
    if (freexl_select_active_worksheet(handle, unsigned(index - 1)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return false;
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            default:
                continue;
            }
            sheet.cells.insert({int(r) + 1, int(c) + 1}, text);
            // Rows are visited in ascending order, so the last assignment is the maximum; trailing
            // rows without values do not count.
            sheet.rows = int(r) + 1;
        }
    }
    return true;
}

bool readXlsx(const QString &path, int index, WorksheetTexts &sheet)
{
    XlsxSheet xlsx;
    if (!xlsx.open(path, index))
        return false;
    for (auto it = xlsx.cells.cbegin(); it != xlsx.cells.cend(); ++it) {
        if (it->text.isEmpty())
            continue;
        const QString &ref = it.key();
        const int column = XlsxSheet::columnOf(ref);
        const int row = XlsxSheet::rowOf(ref);
        sheet.cells.insert({row, column}, it->text);
        // Cells keyed by reference do not come in row order ("A10" sorts before "A2"), hence the
        // maximum.
        sheet.rows = qMax(sheet.rows, row);
    }
    return true;
}

} // namespace

bool readWorksheet(const QString &path, int index, WorksheetTexts &sheet, QString &error)
{
    sheet = {};
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(8);
    file.close();
    // A compound document holds the binary workbook; a zip holds the XML one.
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // A file that could not be opened leaves head empty, matches neither signature and fails here
    // too.
    const bool read = head == compound                ? readXls(path, index, sheet)
                      : head.startsWith("PK\x03\x04") ? readXlsx(path, index, sheet)
                                                      : false;
    if (read)
        return true;
    // A reader can fail after storing some cells; they are dropped.
    sheet = {};
    error = u"فايل انتخاب شده يک فايل اکسل سالم نمي باشد"_s + u"\n"_s + path;
    return false;
}
