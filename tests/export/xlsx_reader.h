/*
 * Turns the XML parts of a workbook into values that a test can look up by cell reference. open()
 * copies the parts out of the archive, closes it and then parses them from memory. Shared strings
 * have to be parsed before the sheet, because a cell's text is resolved while the sheet is read. A
 * cell's style stays an index and is resolved only when style() is asked for it. The parsers
 * append to the lists they fill, so each file needs a fresh XlsxSheet.
 */
#pragma once

// Reads back the first worksheet of an .xlsx file with its cell values and styles,
// merges, column widths and sheet name, independently of the writer that made it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

// Also serves as a partial record inside readStyles(), where one list fills only the font members
// and another only the four border flags. An xf entry then joins them into a complete style.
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
    // True only for a cell with no type or type "n"; for other cells value stays 0, so check this
    // before using value.
    bool number = false;
    double value = 0;
    // Position in m_xfs, not a style in itself; 0 when the cell names none.
    int style = 0;
};

class XlsxSheet {
public:
    bool open(const QString &path)
    {
        int error = 0;
        zip_t *zip = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
        if (!zip)
            return false;
        const QByteArray workbook = entry(zip, "xl/workbook.xml");
        const QByteArray sheet = entry(zip, "xl/worksheets/sheet1.xml");
        const QByteArray strings = entry(zip, "xl/sharedStrings.xml");
        const QByteArray styles = entry(zip, "xl/styles.xml");
        zip_close(zip);
        // Only these two parts are required. A workbook without shared strings or styles still
        // opens, with empty lists behind it.
        if (workbook.isEmpty() || sheet.isEmpty())
            return false;
        readWorkbook(workbook);
        readStrings(strings);
        readStyles(styles);
        readSheet(sheet);
        return true;
    }

    QString sheetName;
    // The keys sort as text, so "A10" comes before "A2"; filled() returns its references in that
    // order too.
    QMap<QString, XlsxCell> cells; // by A1 reference
    QStringList merges;            // "A1:C1"
    QMap<int, double> widths;      // by column number from 1

    bool has(const QString &ref) const { return cells.contains(ref); }
    QString text(const QString &ref) const { return cells.value(ref).text; }
    XlsxStyle style(const QString &ref) const
    {
        // A reference that is not in the sheet gives index 0 and so the first cell format, not an
        // empty style. Use has() to tell the two apart.
        const int index = cells.value(ref).style;
        return index < m_xfs.size() ? m_xfs.at(index) : XlsxStyle();
    }
    // The width as set, before the padding the file format adds.
    int width(int column) const { return int(widths.value(column)); }
    // Looks at every key because the text order of the map does not put the highest row last.
    // Cells that carry only a format count as well, and a sheet without cells gives 0.
    int lastRow() const
    {
        int last = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            last = qMax(last, rowOf(it.key()));
        return last;
    }
    // The references of the cells that hold a value (not only a format).
    QStringList filled() const
    {
        QStringList refs;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            if (!it->text.isEmpty())
                refs.append(it.key());
        return refs;
    }

    static int rowOf(const QString &ref)
    {
        // Skips the column letters and converts the rest: for "AB12" the loop stops at 2 and "12"
        // becomes 12.
        int i = 0;
        while (i < ref.size() && ref.at(i).isLetter())
            ++i;
        return ref.mid(i).toInt();
    }

private:
    // Returns an unpacked copy, which stays valid after the archive is closed. A missing entry,
    // one that cannot be opened and one read short all come back as an empty array.
    static QByteArray entry(zip_t *zip, const char *name)
    {
        zip_stat_t st;
        if (zip_stat(zip, name, 0, &st) != 0)
            return {};
        zip_file_t *file = zip_fopen(zip, name, 0);
        if (!file)
            return {};
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        return read == zip_int64_t(st.size) ? data : QByteArray();
    }

    void readWorkbook(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"sheet") {
                // Takes the first sheet listed and stops, so the names of later sheets cannot
                // replace it.
                sheetName = r.attributes().value(QLatin1String("name")).toString();
                return;
            }
        }
    }

    void readStrings(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString current;
        bool inItem = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == u"t" && inItem) {
                // Formatted text is split into several runs, each with its own t element, so the
                // pieces are joined until the si element ends.
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == u"si") {
                // Appended even when empty, because cells refer to strings by position and a
                // skipped one would shift all that follow.
                m_strings.append(current);
                inItem = false;
            }
        }
    }

    static QString builtinFormat(int id)
    {
        static const QHash<int, QString> formats{{0, QStringLiteral("General")},
                                                 {1, QStringLiteral("0")},
                                                 {2, QStringLiteral("0.00")},
                                                 {3, QStringLiteral("#,##0")},
                                                 {4, QStringLiteral("#,##0.00")}};
        // Other ids stay recognisable in a failed comparison: 14 gives "builtin 14".
        return formats.value(id, QStringLiteral("builtin %1").arg(id));
    }

    void readStyles(const QByteArray &xml)
    {
        QHash<int, QString> numberFormats;
        QList<XlsxStyle> fonts; // font parts only
        QList<QString> fills;
        QList<XlsxStyle> borders; // border parts only
        QXmlStreamReader r(xml);
        QString section;
        while (!r.atEnd()) {
            r.readNext();
            // Leaving a section ends its meaning for the element names below. Without this, an
            // alignment inside a later differential format would overwrite the last cell style.
            if (r.isEndElement() && (r.name() == u"fonts" || r.name() == u"fills" ||
                                     r.name() == u"borders" || r.name() == u"cellXfs"))
                section.clear();
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            const QStringView n = r.name();
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
                n == u"cellStyleXfs") {
                // cellStyleXfs is tracked so that its xf elements are not taken for cell formats;
                // they would shift the indexes that cells use.
                section = n.toString();
            } else if (n == u"numFmt") {
                numberFormats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                     a.value(QLatin1String("formatCode")).toString());
            } else if (section == u"fonts" && n == u"font") {
                fonts.append(XlsxStyle());
            } else if (section == u"fonts" && n == u"b") {
                // A bare b element means bold; val="0" switches it off.
                fonts.last().bold =
                    !a.hasAttribute(QLatin1String("val")) || a.value(QLatin1String("val")) != u"0";
            } else if (section == u"fonts" && n == u"sz") {
                fonts.last().size = a.value(QLatin1String("val")).toDouble();
            } else if (section == u"fonts" && n == u"name") {
                fonts.last().font = a.value(QLatin1String("val")).toString();
            } else if (section == u"fills" && n == u"fill") {
                fills.append(QString());
            } else if (section == u"fills" && n == u"fgColor") {
                // Drops the leading alpha pair: "FFD8D8D8" becomes "D8D8D8". A colour given
                // without rgb leaves the fill empty.
                fills.last() = a.value(QLatin1String("rgb")).toString().right(6);
            } else if (section == u"borders" && n == u"border") {
                borders.append(XlsxStyle());
            } else if (section == u"borders" &&
                       (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
                // A side without a line is still written as an element, so the style attribute
                // decides, not the element's presence.
                const bool set = !a.value(QLatin1String("style")).isEmpty();
                XlsxStyle &b = borders.last();
                (n == u"left"    ? b.left
                 : n == u"right" ? b.right
                 : n == u"top"   ? b.top
                                 : b.bottom) = set;
            } else if (section == u"cellXfs" && n == u"xf") {
                // Starts from a copy of the font record and adds the other parts to it. An id
                // outside its list gives default values instead of failing.
                XlsxStyle s = fonts.value(a.value(QLatin1String("fontId")).toInt());
                const XlsxStyle b = borders.value(a.value(QLatin1String("borderId")).toInt());
                s.left = b.left;
                s.right = b.right;
                s.top = b.top;
                s.bottom = b.bottom;
                s.fill = fills.value(a.value(QLatin1String("fillId")).toInt());
                const int format = a.value(QLatin1String("numFmtId")).toInt();
                // A format defined in the file wins over the built-in name for the same id.
                s.numberFormat = numberFormats.value(format, builtinFormat(format));
                m_xfs.append(s);
            } else if (section == u"cellXfs" && n == u"alignment") {
                m_xfs.last().horizontal = a.value(QLatin1String("horizontal")).toString();
                m_xfs.last().vertical = a.value(QLatin1String("vertical")).toString();
            }
        }
    }

    void readSheet(const QByteArray &xml)
    {
        QXmlStreamReader r(xml);
        QString ref;
        XlsxCell cell;
        QString type;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == u"c") {
                // Stored at the end tag, when the value has been read. An empty c element also
                // reports an end, so cells with only a format are kept.
                cells.insert(ref, cell);
                continue;
            }
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            if (r.name() == u"c") {
                ref = a.value(QLatin1String("r")).toString();
                type = a.value(QLatin1String("t")).toString();
                // Clears what the previous cell left, as the same variable is reused for each one.
                cell = {};
                cell.style = a.value(QLatin1String("s")).toInt();
            } else if (r.name() == u"v") {
                const QString v = r.readElementText();
                if (type == u"s") {
                    // For type "s" the v element holds a position in the shared strings, not the
                    // text.
                    cell.text = m_strings.value(v.toInt());
                } else if (type.isEmpty() || type == u"n") {
                    cell.number = true;
                    cell.value = v.toDouble();
                    // Fifteen significant digits hide binary rounding: 0.30000000000000004 reads
                    // as "0.3".
                    cell.text = QString::number(cell.value, 'g', 15);
                } else {
                    cell.text = v;
                }
            } else if (r.name() == u"t" && type == u"inlineStr") {
                cell.text += r.readElementText();
            } else if (r.name() == u"mergeCell") {
                merges.append(a.value(QLatin1String("ref")).toString());
            } else if (r.name() == u"col") {
                const int min = a.value(QLatin1String("min")).toInt();
                const int max = a.value(QLatin1String("max")).toInt();
                // One col element can cover a range: min 2 and max 4 set the same width for
                // columns 2, 3 and 4.
                for (int c = min; c <= max; ++c)
                    widths.insert(c, a.value(QLatin1String("width")).toDouble());
            }
        }
    }

    QStringList m_strings;
    QList<XlsxStyle> m_xfs;
};
