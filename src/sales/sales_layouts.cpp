#include "sales/sales_layouts.h"

#include "core/report/layout.h"

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::Object;
using report::textObject;

namespace {

// Business name, title, print date, time and page, as every list of the program has.
Band pageHeader(const QString &title)
{
    // The lowest objects start at 16 and are 6 high, so they end at 22 and leave 2 free before the
    // next band.
    Band b{BandKind::PageHeader, 24, {}, {}};
    Object business = textObject(u"Memo_business"_s, {0, 0, 190, 8}, u"[frxDB_Tanzimat.Tanz02]"_s,
                                 true, Qt::AlignHCenter | Qt::AlignVCenter);
    business.fontSize = 13;
    // The page reads right to left, so a caption sits to the right of its value: the date fills
    // 135 to 160 and its caption 160 to 190. Memo_date holds the report's own [Date] until a form
    // puts another text in it.
    b.objects = {business,
                 textObject(u"Memo_title"_s, {0, 8, 190, 7}, title, true,
                            Qt::AlignHCenter | Qt::AlignVCenter),
                 textObject(u"Memo_date_caption"_s, {160, 16, 30, 6}, u" : تاريخ چاپ"_s),
                 textObject(u"Memo_date"_s, {135, 16, 25, 6}, u"[Date]"_s),
                 textObject(u"Memo_time_caption"_s, {100, 16, 30, 6}, u" :  ساعت چاپ  "_s),
                 textObject(u"Memo_time"_s, {80, 16, 20, 6}, u"[Time]"_s),
                 textObject(u"Memo_page_caption"_s, {20, 16, 15, 6}, u": صفحه"_s),
                 textObject(u"Memo_page"_s, {0, 16, 20, 6}, u"[Page]"_s)};
    return b;
}

Band pageFooter()
{
    Band b{BandKind::PageFooter, 8, {}, {}};
    b.objects = {textObject(u"Memo_footer"_s, {0, 0, 190, 7}, u"[frxDB_Tanzimat.Tanz23]"_s,
                            false, Qt::AlignHCenter | Qt::AlignVCenter)};
    return b;
}

// The title set here names the layout; the heading that gets printed is the one passed to
// pageHeader(). The bands are left for the caller to add.
report::Layout a4(const QString &title)
{
    report::Layout l;
    l.title = title;
    l.page.size = report::PaperSize::A4;
    return l;
}

} // namespace

report::Layout saleKindsLayout()
{
    report::Layout l = a4(u"sale kinds"_s);
    Band columns{BandKind::ColumnHeader, 8, {}, {}};
    // The three boxes meet edge to edge, 0 to 140, 140 to 175 and 175 to 190. The row band below
    // repeats the same positions, so a width changed here must be changed there too.
    for (Object o : {textObject(u"Memo_row_caption"_s, {175, 0, 15, 7}, u"رديف"_s, true),
                     textObject(u"Memo_code_caption"_s, {140, 0, 35, 7}, u"کـد مدل فروش"_s, true),
                     textObject(u"Memo_title_caption"_s, {0, 0, 140, 7}, u"عنوان مدل فروش"_s, true)}) {
        o.frame = report::FrameAll;
        columns.objects.append(o);
    }
    // This band repeats for each row of frxDB_report. Its height equals that of its boxes, 7, so
    // the frames of successive rows touch and form a continuous table.
    Band rows{BandKind::MasterData, 7, u"frxDB_report"_s, {}};
    for (Object o : {textObject(u"Memo_row"_s, {175, 0, 15, 7}, u"[Line]"_s),
                     textObject(u"Memo_code"_s, {140, 0, 35, 7}, u"[frxDB_report.SaleT01]"_s),
                     textObject(u"Memo_name"_s, {0, 0, 140, 7}, u"[frxDB_report.SaleT02]"_s)}) {
        o.frame = report::FrameAll;
        rows.objects.append(o);
    }
    l.bands = {pageHeader(u".:: ليست مدل هاي فروش"_s), columns, rows, pageFooter()};
    return l;
}

// A party has too many fields for one table row, so there is no column header: each party prints
// as a block of six lines with the captions inside it.
report::Layout partiesLayout()
{
    report::Layout l = a4(u"parties"_s);
    // The last line starts at 31 and is 5 high, which fills the 36 exactly; another line needs a
    // taller band and a lower Line_rows.
    Band rows{BandKind::MasterData, 36, u"frxDB_report"_s, {}};
    const double c = 95; // the right half holds the first column of captions
    rows.objects = {
        textObject(u"Memo_code_caption"_s, {160, 0, 30, 6}, u"کد طرف حساب  :"_s, true),
        textObject(u"Memo_code"_s, {c, 0, 65, 6}, u"[frxDB_report.Cust01]"_s, true),
        textObject(u"Memo_name_caption"_s, {60, 0, 35, 6}, u"نام و نام خانوادگي :"_s, true),
        textObject(u"Memo_name"_s, {0, 0, 60, 6}, u"[frxDB_report.Cust02]"_s, true),
        textObject(u"Memo_group_caption"_s, {160, 7, 30, 6}, u"نام گروه :"_s),
        textObject(u"Memo_group"_s, {c, 7, 65, 6}, u"[frxDB_report.CustG02]"_s),
        textObject(u"Memo_balance_caption"_s, {60, 7, 35, 6}, u"مانده ريالي :"_s),
        textObject(u"Memo_balance"_s, {0, 7, 60, 6},
             u"[frxDB_report.Cust11] [frxDB_report.Cust12]"_s),
        textObject(u"Memo_kind_caption"_s, {160, 13, 30, 6}, u"نوع طرف حساب  :"_s),
        textObject(u"Memo_kind"_s, {c, 13, 65, 6}, u"[frxDB_report.Cust15]"_s),
        textObject(u"Memo_tel_caption"_s, {60, 13, 35, 6}, u"تلفن :"_s),
        textObject(u"Memo_tel"_s, {0, 13, 60, 6}, u"[frxDB_report.Cust04]"_s),
        textObject(u"Memo_mobile_caption"_s, {160, 19, 30, 6}, u"همراه :"_s),
        textObject(u"Memo_mobile"_s, {c, 19, 65, 6}, u"[frxDB_report.Cust07]"_s),
        textObject(u"Memo_cost_caption"_s, {60, 19, 35, 6}, u"هزينه پيک :"_s),
        textObject(u"Memo_cost"_s, {0, 19, 60, 6}, u"[frxDB_report.Cust18]"_s),
        textObject(u"Memo_address_caption"_s, {160, 25, 30, 6}, u"آدرس :"_s),
        textObject(u"Memo_address"_s, {0, 25, 160, 6}, u"[frxDB_report.Cust09]"_s),
        textObject(u"Memo_registered_caption"_s, {160, 31, 30, 5}, u"تاريخ ثبت :"_s),
        textObject(u"Memo_registered"_s, {c, 31, 65, 5}, u"[frxDB_report.Cust29]"_s),
        textObject(u"Memo_exp_caption"_s, {60, 31, 35, 5}, u"توضيحات :"_s),
        textObject(u"Memo_exp"_s, {0, 31, 60, 5}, u"[frxDB_report.Cust30]"_s),
    };
    // The number format is attached by object name, so renaming Memo_balance or Memo_cost without
    // changing this test drops the format with no error.
    for (Object &o : rows.objects)
        if (o.name == u"Memo_balance"_s || o.name == u"Memo_cost"_s)
            o.format = u"%2.0n"_s;
    // Lies on the bottom edge of the band, at 36, and so rules off one party from the next.
    rows.objects.append(report::lineObject(u"Line_rows"_s, {0, 36, 190, 0}));
    Band summary{BandKind::Summary, 8, {}, {}};
    // Memo_count starts empty and nothing in the layout counts the rows, so it prints blank unless
    // the form sets it.
    summary.objects = {textObject(u"Memo_count_caption"_s, {160, 0, 30, 7}, u"تعداد افراد :"_s, true),
                       textObject(u"Memo_count"_s, {120, 0, 40, 7}, QString(), true)};
    l.bands = {pageHeader(u".:: ليست اشخاص"_s), rows, summary, pageFooter()};
    return l;
}
