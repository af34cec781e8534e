/*
 * Builds the page descriptions for printed registers, either as a table of columns or as cards,
 * without reading a row itself. Both builders take their page header and footer from the same two
 * helpers and return a finished layout by value. What changes from print to print stays open:
 * bracketed expressions name fields of frxDB_report and frxDB_Tanzimat, and the date memos are
 * empty until the caller fills them by name. Table columns and card fields are both placed from
 * the right edge leftwards.
 */
#include "treasury/list_print.h"

#include <QHash>

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::Object;
using report::textObject;

namespace {

constexpr double portraitWidth = 190; // A4 inside 10 mm margins
constexpr double landscapeWidth = 277;
constexpr double lineHeight = 7;
const QString amountFormat = u"%2.0n"_s;
const QString quantityFormat = u"%2.3q"_s;

// How a column's values print: amounts whole, quantities with their decimals, both
// grouped; anything else as it stands.
QString formatOf(const ListPrintColumn &column)
{
    // Amount wins when a column has both flags set.
    if (column.amount)
        return amountFormat;
    return column.quantity ? quantityFormat : QString();
}

// The page header of a printed list: the business name, the title, print date, time
// and page, and the period when asked.
Band listHeader(const QString &title, double pageWidth, bool period)
{
    // Title and period are placed from the middle, so both page widths use the same offsets: on
    // 190 mm the middle is 95 and the title spans 50 to 140, on 277 mm it is 138.5 and the title
    // spans 93.5 to 183.5.
    const double middle = pageWidth / 2;
    Band header{BandKind::PageHeader, 24, {}, {}};
    Object business = textObject(u"Memo_business"_s, {0, 0, pageWidth, 8}, u"[frxDB_Tanzimat.Tanz02]"_s, false,
                           Qt::AlignCenter);
    business.bold = true;
    business.fontSize = 13;
    header.objects << business;
    Object caption = textObject(u"Memo_title"_s, {middle - 45, 8, 90, 8}, title, false, Qt::AlignCenter);
    caption.bold = true;
    caption.fontSize = 12;
    header.objects << caption;
    header.objects << textObject(u"Memo_date_caption"_s, {pageWidth - 22, 8, 22, 5}, u" : تاريخ چاپ"_s)
                   << textObject(u"Memo_date"_s, {pageWidth - 44, 8, 22, 5}, {})
                   << textObject(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s, false,
                           Qt::AlignLeft | Qt::AlignVCenter)
                   << textObject(u"Memo_page"_s, {0, 14, 30, 5}, u"صفحه : [Page]"_s, false,
                           Qt::AlignLeft | Qt::AlignVCenter);
    // The period line ends at 22 mm, inside the band's fixed 24, so the header is equally high
    // with and without it. Memo_date1 and Memo_date2 exist only when the period is asked for.
    if (period)
        header.objects << textObject(u"Memo_from_caption"_s, {middle + 25, 17, 20, 5}, u"از تاريخ :"_s)
                       << textObject(u"Memo_date1"_s, {middle + 3, 17, 22, 5}, {})
                       << textObject(u"Memo_to_caption"_s, {middle - 20, 17, 20, 5}, u"تا تاريخ :"_s)
                       << textObject(u"Memo_date2"_s, {middle - 42, 17, 22, 5}, {});
    return header;
}

Band listFooter(double pageWidth)
{
    Band footer{BandKind::PageFooter, 8, {}, {}};
    footer.objects << textObject(u"Memo_footer"_s, {0, 1, pageWidth, 6}, u"[frxDB_Tanzimat.Tanz23]"_s, false,
                           Qt::AlignCenter);
    return footer;
}

} // namespace

report::Layout listPrintLayout(const QString &title, const QList<ListPrintColumn> &columns,
                               const ListPrintTotal &total, const ListPrintPage &page)
{
    report::Layout layout;
    layout.title = title;
    const double pageWidth = page.landscape ? landscapeWidth : portraitWidth;
    if (page.landscape)
        layout.page.orientation = report::Orientation::Landscape;
    const Band header = listHeader(title, pageWidth, page.period);
    Band captions{BandKind::ColumnHeader, lineHeight, {}, {}};
    Band rows{BandKind::MasterData, lineHeight, u"frxDB_report"_s, {}};
    // Right to left: the line number at the right edge, the columns leftwards.
    double right = pageWidth;
    QHash<QString, QRectF> placed; // each field's column
    // Gives the caption and the value of one column the same rectangle, so heads and rows line up,
    // then moves right on to the column's left edge. On a portrait page the 12 mm line number
    // takes 178 to 190 and a 30 mm column after it 148 to 178. Widths are not scaled, so together
    // with the line number they have to fit the page.
    const auto cell = [&](const QString &name, double width, const QString &head,
                          const QString &content, const QString &format) {
        const QRectF rect(right - width, 0, width, lineHeight);
        Object h = textObject(u"Memo_head_"_s + name, rect, head, false, Qt::AlignCenter);
        h.bold = true;
        h.frame = report::FrameAll;
        h.fill = {report::FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
        captions.objects << h;
        Object d = textObject(u"Memo_"_s + name, rect, content, false, Qt::AlignCenter);
        d.frame = report::FrameAll;
        d.format = format;
        rows.objects << d;
        placed.insert(name, rect);
        right -= width;
    };
    cell(u"line"_s, 12, u"رديف"_s, u"[Line]"_s, {});
    for (const ListPrintColumn &c : columns)
        cell(c.field, c.width, c.caption, u"[frxDB_report."_s + c.field + u"]"_s, formatOf(c));

    layout.bands << header << captions << rows;
    if (!total.field.isEmpty()) {
        Band summary{BandKind::Summary, lineHeight + 2, {}, {}};
        // Each sum under its own column; a field the list does not print sums at its
        // left end.
        double captionEdge = right + 40;
        // By now right is the left edge of the last column. A field missing from placed gets 40 mm
        // from there, which is why captionEdge starts at right + 40. With an amount column last,
        // at 118 to 148, its sum stands under it, captionEdge stays 158 and the label takes 158 to
        // 190.
        const auto sumOf = [&](const QString &name, const QString &field) {
            const QRectF column = placed.value(field, QRectF(right, 0, 40, lineHeight));
            Object sum = textObject(name, {column.x(), 2, column.width(), lineHeight},
                                    u"[Sum(frxDB_report."_s + field + u")]"_s, false,
                                    Qt::AlignCenter);
            sum.format = amountFormat;
            sum.bold = true;
            sum.frame = report::FrameAll;
            summary.objects << sum;
            captionEdge = qMax(captionEdge, column.right());
        };
        sumOf(u"Memo_total"_s, total.field);
        for (const QString &field : total.others)
            sumOf(u"Memo_total_"_s + field, field);
        Object label = textObject(u"Memo_total_caption"_s,
                                  {captionEdge, 2, pageWidth - captionEdge, lineHeight},
                                  total.caption);
        label.bold = true;
        summary.objects.prepend(label);
        layout.bands << summary;
    }
    layout.bands << listFooter(pageWidth);
    return layout;
}

// Walks the fields with top as the current line and rightHalf telling which half is free next.
// Narrow, narrow, wide, narrow land at 1, 1, 7 and 13 mm; the open last line is then closed at 19,
// the rule drawn at 20 and the card made 21 high.
report::Layout listCardLayout(const QString &title, const QList<ListCardField> &fields)
{
    report::Layout layout;
    layout.title = title;
    const double pageWidth = portraitWidth;
    const double half = pageWidth / 2;
    const double captionWidth = 32;
    const double height = 6;
    Band card{BandKind::MasterData, 0, u"frxDB_report"_s, {}};
    // Right to left: a field in the right half, then one in the left half.
    double top = 1;
    bool rightHalf = true;
    for (const ListCardField &f : fields) {
        // A wide field cannot share a line, so a left half that is still free stays empty.
        if (f.wide && !rightHalf) {
            top += height;
            rightHalf = true;
        }
        const double edge = rightHalf ? pageWidth : half;
        // A narrow value gets 95 - 32 = 63 mm, a wide one 190 - 32 = 158.
        const double valueWidth = (f.wide ? pageWidth : half) - captionWidth;
        Object caption = textObject(u"Memo_caption_"_s + f.field,
                                    {edge - captionWidth, top, captionWidth, height}, f.caption);
        caption.bold = true;
        Object value = textObject(u"Memo_"_s + f.field,
                                  {edge - captionWidth - valueWidth, top, valueWidth, height},
                                  u"[frxDB_report."_s + f.field + u"]"_s);
        if (f.amount)
            value.format = amountFormat;
        card.objects << caption << value;
        if (f.wide || !rightHalf)
            top += height;
        // A narrow field hands over to the other half; after a wide one the next field starts at
        // the right again.
        rightHalf = !rightHalf || f.wide;
    }
    // A single narrow field on the last line has not moved top yet; without this step the rule
    // would run through its text.
    if (!rightHalf)
        top += height;
    card.objects << report::lineObject(u"Line_card"_s, {0, top + 1, pageWidth, 0});
    // The band starts with height 0 because the height is known only after the last field is
    // placed.
    card.height = top + 2;
    layout.bands << listHeader(title, pageWidth, false) << card << listFooter(pageWidth);
    return layout;
}
