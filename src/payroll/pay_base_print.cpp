/*
 * Builds the print layout of the pay-base list from three bands: a page header, a data block
 * repeated for each row of frxDB_report, and a page footer. The texts hold bracketed placeholders
 * that are filled when the report is printed, so nothing is read from the database here. Inside
 * the block a running top moves down from the identity rows to the rates and additions and then to
 * the deductions, so these sections have to be built in that order.
 */
#include "payroll/pay_base_print.h"

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::Object;
using report::textObject;

namespace {

constexpr double width = 190;
constexpr double line = 6;
const QString amountFormat = u"%2.0n"_s;

QString field(const QString &name)
{
    // Base10 becomes [frxDB_report.Base10], so the name has to be a column of the report's rows.
    return u"[frxDB_report."_s + name + u"]"_s;
}

} // namespace

report::Layout payBasesLayout()
{
    report::Layout layout;
    layout.title = u".:: ليست اطلاعات پايه حقوقي"_s;

    Band header{BandKind::PageHeader, 20, {}, {}};
    Object business = textObject(u"Memo_business"_s, {0, 0, width, 8},
                                 u"[frxDB_Tanzimat.Tanz02]"_s, true, Qt::AlignCenter);
    business.fontSize = 13;
    Object title =
        textObject(u"Memo_title"_s, {50, 8, 90, 8}, layout.title, true, Qt::AlignCenter);
    title.fontSize = 12;
    header.objects << business << title
                   << textObject(u"Memo_date_caption"_s, {width - 22, 8, 22, 5}, u"تاريخ :"_s)
                   << textObject(u"Memo_date"_s, {width - 44, 8, 22, 5}, {})
                   << textObject(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s, false,
                                 Qt::AlignLeft | Qt::AlignVCenter)
                   << textObject(u"Memo_page"_s, {0, 14, 30, 5}, u"صفحه : [Page]"_s, false,
                                 Qt::AlignLeft | Qt::AlignVCenter);

    // The frame ends at 93 of the band's 96, and the second row of deductions ends at 83, which
    // leaves room for one more line inside the frame.
    Band block{BandKind::MasterData, 96, u"frxDB_report"_s, {}};
    Object frame = report::shapeObject(u"Shape_block"_s, {0, 1, width, 92});
    frame.frame = report::FrameAll;
    block.objects << frame;
    // Captions at the right of each half, their values to the left of them.
    const auto pair = [&](const QString &name, double right, double top, const QString &caption,
                          const QString &content, double valueWidth, bool amount = false) {
        // With right at 188 and a value width of 60, the caption spans 158 to 188 and the value 98
        // to 158. The column name also forms the object names, so using a column twice would give
        // two objects one name.
        block.objects << textObject(u"Memo_cap_"_s + name, {right - 30, top, 30, line}, caption,
                                    true);
        Object value = textObject(u"Memo_"_s + name,
                                  {right - 30 - valueWidth, top, valueWidth, line}, content);
        if (amount)
            value.format = amountFormat;
        block.objects << value;
    };
    // Each row holds caption and column for the right half, then for the left half. Cust02 and
    // Job02 lie outside the Base columns, so the report's rows must carry them too.
    const QList<std::array<QString, 4>> identity{
        {u"نام کارمند :"_s, u"Cust02"_s, u"وضعيت :"_s, u"Base05"_s},
        {u"مدرک :"_s, u"Base07"_s, u"وضعيت تاهل :"_s, u"Base09"_s},
        {u"شماره پرسنلي :"_s, u"Base02"_s, u"پست :"_s, u"Base06"_s},
        {u"سابقه بيمه :"_s, u"Base04"_s, u"تعداد فرزندان :"_s, u"Base08"_s},
        {u"شماره بيمه :"_s, u"Base03"_s, u"محل کار :"_s, u"Job02"_s}};
    double top = 3;
    for (const auto &row : identity) {
        pair(row[1], width - 2, top, row[0], field(row[1]), 60);
        pair(row[3], width / 2 - 2, top, row[2], field(row[3]), 60);
        top += line;
    }

    // The rates at the right, the additions at the left.
    top += 2;
    block.objects << textObject(u"Memo_head_day"_s, {width - 62, top, 30, line},
                                u"(( نرخ روزانه ))"_s, true, Qt::AlignCenter)
                  << textObject(u"Memo_head_hour"_s, {width - 94, top, 30, line},
                                u"(( نرخ ساعتي ))"_s, true, Qt::AlignCenter);
    const QStringList work{u"کار عادي :"_s, u"اضافه کار :"_s, u"کسر کار :"_s, u"ماموريت :"_s};
    // Rates come in pairs from Base10: the first line prints Base10 and Base11, the last Base16
    // and Base17. The captions must keep the order of WorkLine.
    for (int i = 0; i < work.size(); ++i) {
        const double y = top + line * (i + 1);
        const QString daily = u"Base%1"_s.arg(10 + 2 * i);
        const QString hourly = u"Base%1"_s.arg(11 + 2 * i);
        pair(daily, width - 2, y, work[i], field(daily), 30, true);
        // The hourly value shares the caption of its line, so it is placed directly, under its own
        // heading at 96 to 126.
        Object h = textObject(u"Memo_"_s + hourly, {width - 94, y, 30, line}, field(hourly), false,
                              Qt::AlignCenter);
        h.format = amountFormat;
        block.objects << h;
    }
    const QStringList additions{u"اضافات :"_s, u"حق مسکن :"_s, u"حق عائله :"_s, u"بن نقدي :"_s,
                                u"سنوات :"_s};
    // Base18 to Base22, starting level with the rate headings, so the fifth addition ends level
    // with the fourth kind of work.
    for (int i = 0; i < additions.size(); ++i) {
        const QString name = u"Base%1"_s.arg(18 + i);
        pair(name, width / 2 - 12, top + line * i, additions[i], field(name), 40, true);
    }

    // The deductions: amount + percent %.
    top += line * 6;
    const QStringList deductions{u"بيمه :"_s, u"ماليات :"_s, u"بيمه حوادث :"_s,
                                 u"بيمه تکميلي :"_s};
    // Amount and percent alternate from Base23, so tax, at index 1, prints Base25 and Base26. Even
    // indexes go to the right half and odd ones to the left, two to a row.
    for (int i = 0; i < deductions.size(); ++i) {
        const QString amount = u"Base%1"_s.arg(23 + 2 * i);
        const QString percent = u"Base%1"_s.arg(24 + 2 * i);
        const double right = i % 2 == 0 ? width - 2 : width / 2 - 2;
        const double y = top + line * (i / 2);
        pair(amount, right, y, deductions[i], field(amount), 30, true);
        block.objects << textObject(u"Memo_"_s + percent, {right - 90, y, 30, line},
                                    u"+ "_s + field(percent) + u" %"_s, false, Qt::AlignCenter);
    }

    Band footer{BandKind::PageFooter, 8, {}, {}};
    footer.objects << textObject(u"Memo_footer"_s, {0, 1, width, 6}, u"[frxDB_Tanzimat.Tanz23]"_s,
                                 false, Qt::AlignCenter);
    layout.bands << header << block << footer;
    return layout;
}
