#include "treasury/list_print.h"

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

} // namespace

report::Layout listPrintLayout(const QString &title, const QList<ListPrintColumn> &columns,
                               const ListPrintTotal &total, const ListPrintPage &page)
{
    report::Layout layout;
    layout.title = title;
    const double pageWidth = page.landscape ? landscapeWidth : portraitWidth;
    if (page.landscape)
        layout.page.orientation = report::Orientation::Landscape;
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
    if (page.period)
        header.objects << textObject(u"Memo_from_caption"_s, {middle + 25, 17, 20, 5}, u"از تاريخ :"_s)
                       << textObject(u"Memo_date1"_s, {middle + 3, 17, 22, 5}, {})
                       << textObject(u"Memo_to_caption"_s, {middle - 20, 17, 20, 5}, u"تا تاريخ :"_s)
                       << textObject(u"Memo_date2"_s, {middle - 42, 17, 22, 5}, {});

    Band captions{BandKind::ColumnHeader, lineHeight, {}, {}};
    Band rows{BandKind::MasterData, lineHeight, u"frxDB_report"_s, {}};
    // Right to left: the line number at the right edge, the columns leftwards.
    double right = pageWidth;
    const auto cell = [&](const QString &name, double width, const QString &head,
                          const QString &content, bool amount) {
        const QRectF rect(right - width, 0, width, lineHeight);
        Object h = textObject(u"Memo_head_"_s + name, rect, head, false, Qt::AlignCenter);
        h.bold = true;
        h.frame = report::FrameAll;
        h.fill = {report::FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
        captions.objects << h;
        Object d = textObject(u"Memo_"_s + name, rect, content, false, Qt::AlignCenter);
        d.frame = report::FrameAll;
        if (amount)
            d.format = amountFormat;
        rows.objects << d;
        right -= width;
    };
    cell(u"line"_s, 12, u"رديف"_s, u"[Line]"_s, false);
    for (const ListPrintColumn &c : columns)
        cell(c.field, c.width, c.caption, u"[frxDB_report."_s + c.field + u"]"_s, c.amount);

    layout.bands << header << captions << rows;
    if (!total.field.isEmpty()) {
        Band summary{BandKind::Summary, lineHeight + 2, {}, {}};
        Object label = textObject(u"Memo_total_caption"_s,
                            {right + 40, 2, pageWidth - right - 40, lineHeight}, total.caption);
        label.bold = true;
        Object sum = textObject(u"Memo_total"_s, {right, 2, 40, lineHeight},
                          u"[Sum(frxDB_report."_s + total.field + u")]"_s, false, Qt::AlignCenter);
        sum.format = amountFormat;
        sum.bold = true;
        sum.frame = report::FrameAll;
        summary.objects << label << sum;
        layout.bands << summary;
    }
    Band footer{BandKind::PageFooter, 8, {}, {}};
    footer.objects << textObject(u"Memo_footer"_s, {0, 1, pageWidth, 6}, u"[frxDB_Tanzimat.Tanz23]"_s, false,
                           Qt::AlignCenter);
    layout.bands << footer;
    return layout;
}
