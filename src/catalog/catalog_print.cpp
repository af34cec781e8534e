#include "catalog/catalog_print.h"

#include "core/dates.h"
#include "core/dm.h"
#include "core/report/report.h"

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::Object;

namespace {

constexpr double pageWidth = 190; // A4 portrait inside 10 mm margins
constexpr double lineHeight = 7;

Object text(const QString &name, const QRectF &rect, const QString &content,
            Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    Object o;
    o.name = name;
    o.rect = rect;
    o.text = content;
    o.align = align;
    return o;
}

} // namespace

report::Layout catalogListLayout(const QString &title, const QList<PrintColumn> &columns)
{
    report::Layout layout;
    layout.title = title;

    Band header{BandKind::PageHeader, 24, {}, {}};
    Object business = text(u"Memo_business"_s, {0, 0, pageWidth, 8}, u"[frxDB_Tanzimat.Tanz02]"_s,
                           Qt::AlignCenter);
    business.bold = true;
    business.fontSize = 13;
    Object caption = text(u"Memo_title"_s, {50, 8, 90, 8}, title, Qt::AlignCenter);
    caption.bold = true;
    caption.fontSize = 12;
    header.objects << business << caption
                   << text(u"Memo_date_caption"_s, {168, 8, 22, 5}, u" : تاريخ چاپ"_s)
                   << text(u"Memo_date"_s, {146, 8, 22, 5}, {})
                   << text(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s,
                           Qt::AlignLeft | Qt::AlignVCenter)
                   << text(u"Memo_page"_s, {0, 14, 30, 5}, u"صفحه : [Page]"_s,
                           Qt::AlignLeft | Qt::AlignVCenter);

    Band heads{BandKind::ColumnHeader, lineHeight, {}, {}};
    Band rows{BandKind::MasterData, lineHeight, u"frxDB_report"_s, {}};
    double right = pageWidth;
    const auto cell = [&](const QString &name, double width, const QString &head,
                          const QString &content, bool amount) {
        const QRectF rect(right - width, 0, width, lineHeight);
        Object h = text(u"Memo_head_"_s + name, rect, head, Qt::AlignCenter);
        h.bold = true;
        h.frame = report::FrameAll;
        h.fill = {report::FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
        heads.objects << h;
        Object d = text(u"Memo_"_s + name, rect, content, Qt::AlignCenter);
        d.frame = report::FrameAll;
        if (amount)
            d.format = u"%2.0n"_s;
        rows.objects << d;
        right -= width;
    };
    cell(u"line"_s, 12, u"رديف"_s, u"[Line]"_s, false);
    for (const PrintColumn &c : columns)
        cell(c.field, c.width, c.caption, u"[frxDB_report."_s + c.field + u"]"_s, c.amount);

    Band footer{BandKind::PageFooter, 8, {}, {}};
    footer.objects << text(u"Memo_footer"_s, {0, 1, pageWidth, 6}, u"[frxDB_Tanzimat.Tanz23]"_s,
                           Qt::AlignCenter);
    layout.bands << header << heads << rows << footer;
    return layout;
}

std::unique_ptr<report::Report> catalogListReport(const QString &formName,
                                                  const report::Layout &layout,
                                                  const QAbstractItemModel &rows)
{
    auto report = std::make_unique<report::Report>(formName);
    report->setLayout(layout);
    report->setModel(u"frxDB_report"_s, &rows);
    report->useSettingsRow();
    report->setText(u"Memo_date"_s, JalaliToday());
    return report;
}

void previewCatalogList(QWidget *owner, const QString &formName, const QString &place,
                        const report::Layout &layout, const QAbstractItemModel &rows)
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, u"چاپ"_s);
    catalogListReport(formName, layout, rows)->preview(owner);
}

void designCatalogList(QWidget *owner, const QString &formName, const QString &place,
                       const report::Layout &layout)
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, u"طراحي چاپ"_s);
    report::Report report(formName);
    report.setLayout(layout);
    report.design(owner);
}
