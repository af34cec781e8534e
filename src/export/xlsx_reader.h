#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The style of a cell as an .xlsx file states it.
struct XlsxStyle {
    QString font;
    double size = 0;
    bool bold = false;
    QString horizontal; // "", "left", "center", "right"
    QString vertical;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    QString fill; // the solid fill's RGB ("D8D8D8"), or empty
    QString numberFormat = QStringLiteral("General");
};

struct XlsxCell {
    QString text; // the cell's value as text (a number in its shortest form)
    bool number = false;
    double value = 0;
    int style = 0;
};

// One worksheet of an .xlsx file (a zip of XML parts) read with its cell values and
// styles, merges, column widths and sheet name. The spreadsheet import reads the
// cells the user chose from it; the export tests read back what the writer made.
class XlsxSheet {
public:
    // Reads the worksheet at `index` (from 1) in the workbook's order of sheets.
    // False when the file is no readable .xlsx or has no such sheet.
    bool open(const QString &path, int index = 1);

    QString sheetName;
    QMap<QString, XlsxCell> cells; // by A1 reference
    QStringList merges;            // "A1:C1"
    QMap<int, double> widths;      // by column number from 1

    bool has(const QString &ref) const { return cells.contains(ref); }
    QString text(const QString &ref) const { return cells.value(ref).text; }
    // The text of the cell in row and column, both from 1.
    QString text(int row, int column) const { return text(reference(row, column)); }
    XlsxStyle style(const QString &ref) const;
    // The width as set, before the padding the file format adds.
    int width(int column) const { return int(widths.value(column)); }
    // The last row that has a cell; 0 for an empty sheet.
    int lastRow() const;
    // The references of the cells that hold a value (not only a format).
    QStringList filled() const;

    static int rowOf(const QString &ref);
    static int columnOf(const QString &ref);
    // "B3" for row 3, column 2.
    static QString reference(int row, int column);

private:
    bool readWorkbook(const QByteArray &workbook, const QByteArray &relations, int index,
                      QString &part);
    void readStrings(const QByteArray &xml);
    void readStyles(const QByteArray &xml);
    void readSheet(const QByteArray &xml);

    QStringList m_strings;
    QList<XlsxStyle> m_xfs;
};
