/*
 * Unpacks one worksheet of an .xlsx file and keeps its cells, merges, column widths and resolved
 * styles in memory. open() reads the XML parts out of the zip in turn: the workbook and its
 * relations give the sheet's name and part, then come the shared strings, the styles and the sheet
 * itself. The strings must be loaded before the sheet, because its cells name them by index and
 * are resolved while they are read. Styles are joined later: a cell keeps only an index, which
 * style() looks up in m_xfs.
 */
#include "export/xlsx_reader.h"

#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The archive is only read, so it is released with zip_discard(), which closes it without writing
// anything back, on every return path of open().
struct ZipCloser {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// The part's bytes; empty when it is missing or cannot be read whole.
QByteArray entry(zip_t *zip, const QString &name)
{
    const QByteArray path = name.toUtf8();
    zip_stat_t st;
    // The size must be known before reading, since it sets the buffer's length and is what the
    // read count is compared with.
    if (zip_stat(zip, path.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return {};
    zip_file_t *file = zip_fopen(zip, path.constData(), 0);
    if (!file)
        return {};
    // The buffer starts uninitialized, so it is handed out only if the read filled it to the last
    // byte; a short or failed read gives an empty array instead.
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    return read == zip_int64_t(st.size) ? data : QByteArray();
}

// Built-in number formats have an id but no code in the file. An id not listed here comes back as
// a label, so 14 gives "builtin 14" and stays distinguishable from General.
QString builtinFormat(int id)
{
    static const QHash<int, QString> formats{
        {0, u"General"_s}, {1, u"0"_s}, {2, u"0.00"_s}, {3, u"#,##0"_s}, {4, u"#,##0.00"_s}};
    return formats.value(id, u"builtin %1"_s.arg(id));
}

} // namespace

// Starts from an empty sheet, so a second open() on the same object keeps nothing of the first.
// Only the workbook and the sheet part are required; without shared strings or styles the sheet is
// still read, with empty texts for shared strings and default styles.
bool XlsxSheet::open(const QString &path, int index)
{
    *this = XlsxSheet();
    int error = 0;
    Zip zip(zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip)
        return false;
    QString part;
    if (!readWorkbook(entry(zip.get(), u"xl/workbook.xml"_s),
                      entry(zip.get(), u"xl/_rels/workbook.xml.rels"_s), index, part))
        return false;
    const QByteArray sheet = entry(zip.get(), part);
    if (sheet.isEmpty())
        return false;
    readStrings(entry(zip.get(), u"xl/sharedStrings.xml"_s));
    readStyles(entry(zip.get(), u"xl/styles.xml"_s));
    readSheet(sheet);
    return true;
}

// A reference without a cell gives style index 0, so it reports the first cell format of the file,
// or the default style if the file has none.
XlsxStyle XlsxSheet::style(const QString &ref) const
{
    const int index = cells.value(ref).style;
    return index < m_xfs.size() ? m_xfs.at(index) : XlsxStyle();
}

// The map is sorted by the reference as text, where "A10" comes before "A2", so the last key need
// not be in the last row and each key is checked.
int XlsxSheet::lastRow() const
{
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        last = qMax(last, rowOf(it.key()));
    return last;
}

// The references come in the map's text order ("A1", "A10", "A2"), not row by row.
QStringList XlsxSheet::filled() const
{
    QStringList refs;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (!it->text.isEmpty())
            refs.append(it.key());
    return refs;
}

// Skips the letters and reads the rest as the row: "AB12" gives 12, and a reference without digits
// gives 0.
int XlsxSheet::rowOf(const QString &ref)
{
    int i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        ++i;
    return ref.mid(i).toInt();
}

// Reads the letters as a base 26 number whose digits run from A = 1 to Z = 26. For "AB12", A gives
// 1 and B makes it 1 * 26 + 2 = 28.
int XlsxSheet::columnOf(const QString &ref)
{
    int column = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        column = column * 26 + (ch.toUpper().unicode() - u'A' + 1);
    }
    return column;
}

// The reverse of columnOf(). As there is no zero digit, 1 is taken off before each division: 28
// gives B, then 27 / 26 = 1 gives A, so "AB"; 26 gives Z and ends.
QString XlsxSheet::reference(int row, int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

bool XlsxSheet::readWorkbook(const QByteArray &workbook, const QByteArray &relations, int index,
                             QString &part)
{
    if (workbook.isEmpty())
        return false;
    QString relation;
    int seen = 0;
    QXmlStreamReader r(workbook);
    while (!r.atEnd() && relation.isEmpty()) {
        r.readNext();
        // The count goes up only on sheet elements, so index means the position in the workbook,
        // not the sheetId. The attribute is compared by its local name, which finds r:id whatever
        // prefix the file uses.
        if (r.isStartElement() && r.name() == u"sheet" && ++seen == index) {
            sheetName = r.attributes().value("name"_L1).toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                if (a.name() == u"id")
                    relation = a.value().toString();
        }
    }
    if (r.hasError() || seen < index)
        return false;
    // The sheet's part is named by the workbook's relations; files written without
    // them keep the usual name.
    part = u"xl/worksheets/sheet%1.xml"_s.arg(index);
    QXmlStreamReader rels(relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship" &&
            rels.attributes().value("Id"_L1) == relation) {
            // A target with a leading slash counts from the root of the zip, another from the xl
            // folder: "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
            const QString target = rels.attributes().value("Target"_L1).toString();
            part = target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
        }
    }
    return true;
}

// Cells refer to a shared string by its position, so each si adds exactly one entry, even an empty
// one. Formatted text is split into several t runs, which are joined here.
void XlsxSheet::readStrings(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == u"rPh") {
            ++phonetic; // a reading aid above the text, not part of it
        } else if (r.isEndElement() && r.name() == u"rPh") {
            --phonetic;
        } else if (r.isStartElement() && r.name() == u"t" && inItem && !phonetic) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == u"si") {
            m_strings.append(current);
            inItem = false;
        }
    }
}

// Fonts, fills and borders are collected into lists first, because each xf in cellXfs names them
// by index; this relies on their standing before cellXfs in the part.
void XlsxSheet::readStyles(const QByteArray &xml)
{
    QHash<int, QString> numberFormats;
    QList<XlsxStyle> fonts; // font parts only
    QList<QString> fills;
    QList<XlsxStyle> borders; // border parts only
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        // Clearing the section keeps the fonts and fills of later elements, such as conditional
        // formats, out of the lists, where they would not belong to any index.
        if (r.isEndElement() && (r.name() == u"fonts" || r.name() == u"fills" ||
                                 r.name() == u"borders" || r.name() == u"cellXfs"))
            section.clear();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        const QStringView n = r.name();
        // cellStyleXfs also holds xf elements. Giving it a section of its own keeps them out of
        // m_xfs, whose positions must match the cells' s attribute.
        if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" ||
            n == u"cellStyleXfs") {
            section = n.toString();
        } else if (n == u"numFmt") {
            numberFormats.insert(a.value("numFmtId"_L1).toInt(),
                                 a.value("formatCode"_L1).toString());
        } else if (section == u"fonts" && n == u"font") {
            fonts.append(XlsxStyle());
        } else if (section == u"fonts" && n == u"b" && !fonts.isEmpty()) {
            // A bare b element means bold; val="0" turns it off.
            fonts.last().bold = !a.hasAttribute("val"_L1) || a.value("val"_L1) != u"0";
        } else if (section == u"fonts" && n == u"sz" && !fonts.isEmpty()) {
            fonts.last().size = a.value("val"_L1).toDouble();
        } else if (section == u"fonts" && n == u"name" && !fonts.isEmpty()) {
            fonts.last().font = a.value("val"_L1).toString();
        } else if (section == u"fills" && n == u"fill") {
            fills.append(QString());
        } else if (section == u"fills" && n == u"fgColor" && !fills.isEmpty()) {
            // The colour is stored as alpha and RGB, so "FFD8D8D8" is cut to "D8D8D8". A colour
            // given without rgb leaves the fill empty.
            fills.last() = a.value("rgb"_L1).toString().right(6);
        } else if (section == u"borders" && n == u"border") {
            borders.append(XlsxStyle());
        } else if (section == u"borders" && !borders.isEmpty() &&
                   (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
            // A side element without a style stands for no line.
            const bool set = !a.value("style"_L1).isEmpty();
            XlsxStyle &b = borders.last();
            (n == u"left"    ? b.left
             : n == u"right" ? b.right
             : n == u"top"   ? b.top
                             : b.bottom) = set;
        } else if (section == u"cellXfs" && n == u"xf") {
            XlsxStyle s = fonts.value(a.value("fontId"_L1).toInt());
            const XlsxStyle b = borders.value(a.value("borderId"_L1).toInt());
            s.left = b.left;
            s.right = b.right;
            s.top = b.top;
            s.bottom = b.bottom;
            s.fill = fills.value(a.value("fillId"_L1).toInt());
            const int format = a.value("numFmtId"_L1).toInt();
            // A code defined in the file wins over the built-in one of the same id.
            s.numberFormat = numberFormats.value(format, builtinFormat(format));
            m_xfs.append(s);
        } else if (section == u"cellXfs" && n == u"alignment" && !m_xfs.isEmpty()) {
            // The alignment element is a child of its xf, so it belongs to the entry appended
            // last.
            m_xfs.last().horizontal = a.value("horizontal"_L1).toString();
            m_xfs.last().vertical = a.value("vertical"_L1).toString();
        }
    }
}

void XlsxSheet::readSheet(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    QString ref;
    XlsxCell cell;
    QString type;
    int row = 0;
    int column = 0;
    while (!r.atEnd()) {
        r.readNext();
        // A cell is stored at its end tag, once its value has been read. One with only a format is
        // stored too, with empty text, so has() finds it and filled() leaves it out.
        if (r.isEndElement() && r.name() == u"c") {
            cells.insert(ref, cell);
            continue;
        }
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"row") {
            row = a.hasAttribute("r"_L1) ? a.value("r"_L1).toInt() : row + 1;
            column = 0;
        } else if (r.name() == u"c") {
            // A cell without its reference follows the one before it.
            ++column;
            ref = a.value("r"_L1).toString();
            if (ref.isEmpty())
                ref = reference(row, column);
            else
                column = columnOf(ref);
            type = a.value("t"_L1).toString();
            cell = {};
            cell.style = a.value("s"_L1).toInt();
        } else if (r.name() == u"v") {
            const QString v = r.readElementText();
            if (type == u"s") {
                // The value is an index into the shared strings; one out of range gives an empty
                // text.
                cell.text = m_strings.value(v.toInt());
            } else if (type.isEmpty() || type == u"n") {
                cell.number = true;
                cell.value = v.toDouble();
                // Fifteen digits hide the rounding of binary fractions: 0.30000000000000004 is
                // shown as "0.3". From 1e15 on the text turns to exponent form, while value keeps
                // the full number.
                cell.text = QString::number(cell.value, 'g', 15);
            } else {
                cell.text = v;
            }
        } else if (r.name() == u"t" && type == u"inlineStr") {
            cell.text += r.readElementText();
        } else if (r.name() == u"mergeCell") {
            merges.append(a.value("ref"_L1).toString());
        } else if (r.name() == u"col") {
            // One col element covers a range: min 2 and max 4 set the same width for columns 2, 3
            // and 4.
            const int min = a.value("min"_L1).toInt();
            const int max = a.value("max"_L1).toInt();
            for (int c = min; c <= max; ++c)
                widths.insert(c, a.value("width"_L1).toDouble());
        }
    }
}
