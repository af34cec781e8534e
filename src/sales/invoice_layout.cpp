// The full-page sales invoice: one design, drawn for A4 and shrunk to A5.

#include "core/report/layout.h"
#include "sales/invoice_print.h"

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::asAmount;
using report::centredText;
using report::framed;
using report::Object;
using report::textObject;

namespace {

constexpr double kA4Width = 190; // between the margins

// The page head: logo, business texts, invoice number, date and time, then the customer below the
// line. Rectangles are x, y, width and height, measured from the top left of the band. Texts in
// brackets are fields filled from the datasets, and memo_Name is left empty because
// pageInvoiceReport sets it by name.
Band title()
{
    Band b{BandKind::ReportTitle, 52, {}, {}};
    Object logo;
    logo.kind = report::ObjectKind::Picture;
    logo.name = u"Picture_logo"_s;
    logo.rect = {0, 0, 30, 24};
    logo.picture = u"[frxDB_Tanzimat.Tanz22]"_s;
    Object business =
        centredText(u"Memo_business"_s, {35, 0, 110, 9}, u"[frxDB_Tanzimat.Tanz02]"_s, true);
    // Its own size replaces the layout's 10 for this object; shrink scales such sizes separately.
    business.fontSize = 15;
    Object heading =
        centredText(u"Memo_invoice_title"_s, {35, 15, 110, 8}, u"[frxDB_Tanzimat.Tanz38]"_s, true);
    heading.fontSize = 13;
    b.objects = {
        logo,
        business,
        centredText(u"Memo_header"_s, {35, 9, 110, 6}, u"[frxDB_Tanzimat.Tanz35]"_s),
        heading,
        textObject(u"mem_num_fact"_s, {148, 0, 42, 7}, u"شماره : [frxDB_sar_fact.SFact01]"_s, true),
        textObject(u"mem_date"_s, {148, 7, 42, 7}, u" تاريخ : [frxDB_sar_fact.SFact03]"_s),
        textObject(u"memo6"_s, {148, 14, 42, 7}, u"ساعت : [Time]"_s),
        textObject(u"Memo_address"_s, {70, 25, 120, 6}, u"آدرس : [frxDB_Tanzimat.Tanz14]"_s),
        textObject(u"Memo_tel"_s, {35, 25, 35, 6}, u"تلفن : [frxDB_Tanzimat.Tanz08]"_s),
        textObject(u"Memo_fax"_s, {0, 25, 35, 6}, u"نمابر : [frxDB_Tanzimat.Tanz09]"_s),
        report::lineObject(u"Line_title"_s, {0, 32.5, kA4Width, 0}),
        textObject(u"Memo_customer_caption"_s, {160, 34, 30, 7}, u"[frxDB_Tanzimat.Tanz36]"_s, true),
        textObject(u"memo_Name"_s, {85, 34, 75, 7}, QString(), true),
        textObject(u"Memo_cust_tel"_s, {0, 34, 85, 7}, u"تلفن : [frxDBDataset1.Cust04]"_s),
        textObject(u"Memo_cust_address"_s, {0, 42, 190, 7}, u"آدرس : [frxDBDataset1.Cust09]"_s),
    };
    return b;
}

// Right to left: row number, food, quantity, unit price, line total.
const double kColumnX[] = {175, 95, 70, 35, 0};
// Each column ends where the one before it in the list begins: 95 + 80 = 175, 70 + 25 = 95, down
// to 0 + 35 = 35, and 175 + 15 reaches the full 190. Change a width together with its neighbours'
// positions, and the total row in summary with them.
const double kColumnWidth[] = {15, 80, 25, 35, 35};

Band columnTitles()
{
    Band b{BandKind::ColumnHeader, 8, {}, {}};
    const QString captions[] = {u"رديف"_s, u"نام غذا"_s, u"تعداد"_s, u"مبلغ واحد"_s, u"مبلغ کل"_s};
    // The index ties captions, positions and widths together, so a new column needs an entry in
    // each array here and in lines(), and a higher bound in both loops.
    for (int i = 0; i < 5; ++i) {
        Object o = framed(centredText(u"Memo_column%1"_s.arg(i + 1),
                                  {kColumnX[i], 0, kColumnWidth[i], 8}, captions[i], true));
        o.fill.style = report::FillStyle::Solid;
        o.fill.start = QColor(0xE8, 0xE8, 0xE8);
        b.objects.append(o);
    }
    return b;
}

Band lines()
{
    // Bound to frxDB_temp, the dataset fillDatasets fills with the user's scratch lines, so the
    // band repeats for them.
    Band b{BandKind::MasterData, 7, u"frxDB_temp"_s, {}};
    // Same order as the captions: row number, name, quantity, unit price, line total. The last
    // four are fields built by linesDataset; Line is not one of them.
    const QString fields[] = {u"[Line]"_s, u"[DTFact10]"_s, u"[DTFact07]"_s, u"[DTFact09]"_s,
                              u"[Price_Total]"_s};
    for (int i = 0; i < 5; ++i) {
        Object o = framed(
            centredText(u"Memo_line%1"_s.arg(i + 1), {kColumnX[i], 0, kColumnWidth[i], 7}, fields[i]));
        // Indexes 3 and 4 are the unit price and the line total; the quantity at index 2 is not
        // shown as an amount.
        if (i >= 3)
            o = asAmount(o);
        b.objects.append(o);
    }
    return b;
}

// The foot of the invoice: totals, amounts, remarks, signatures and two closing texts. The first
// row repeats the edges of the line columns: the caption spans food and row number (95 to 190),
// the count stands under the quantity, a blank under the unit price and the total under the line
// totals.
Band summary()
{
    // The height of 82 leaves room for the last frame, which ends at 71 + 9 = 80.
    Band b{BandKind::Summary, 82, {}, {}};
    Object payableCaption =
        textObject(u"Memo_pardakht_caption"_s, {150, 24, 40, 8}, u"قابل پرداخت : "_s, true);
    // Empty here, as are mem_kol_horof and Memo_sale; pageInvoiceReport fills them by these names.
    Object payable = textObject(u"mem_pardakht"_s, {100, 24, 50, 8}, QString(), true);
    payable.fontSize = 12;
    // Both signature captions, and the two closing texts with their frames, can be hidden by name
    // from the settings row, so a renamed object must be renamed there too.
    Object signBuyer =
        centredText(u"mem_emza_kharid"_s, {110, 47, 80, 8}, u"[frxDB_Tanzimat.Tanz42]"_s, true);
    Object signSeller =
        centredText(u"mem_emza_forosh"_s, {0, 47, 80, 8}, u"[frxDB_Tanzimat.Tanz43]"_s, true);
    b.objects = {
        framed(centredText(u"Memo_sum_caption"_s, {95, 0, 95, 7}, u"جمع کل :"_s, true)),
        framed(centredText(u"Memo_sum_count"_s, {70, 0, 25, 7}, u"[Sum(frxDB_temp.DTFact07)]"_s)),
        framed(centredText(u"Memo_sum_blank"_s, {35, 0, 35, 7}, QString())),
        framed(asAmount(
            centredText(u"Memo_sum_total"_s, {0, 0, 35, 7}, u"[frxDB_sar_fact.SFact05]"_s, true))),
        framed(centredText(u"mem_kol_horof"_s, {0, 8, 190, 7}, QString())),
        asAmount(textObject(u"Memo_kosorat"_s, {143, 16, 47, 7}, u"کسورات : [frxDB_sar_fact.SFact06]"_s)),
        asAmount(textObject(u"Memo_ezafat"_s, {96, 16, 47, 7}, u" اضافات : [frxDB_sar_fact.SFact07]"_s)),
        asAmount(textObject(u"Memo_takhfif"_s, {49, 16, 47, 7}, u"تخفيف : [frxDB_sar_fact.SFact19]"_s)),
        asAmount(textObject(u"Memo_maliat"_s, {0, 16, 49, 7}, u"ماليات : [frxDB_sar_fact.SFact25]"_s)),
        payableCaption,
        payable,
        textObject(u"Memo_sale_caption"_s, {70, 24, 30, 8}, u"مدل فروش :"_s),
        textObject(u"Memo_sale"_s, {0, 24, 70, 8}, QString()),
        textObject(u"Memo_exp"_s, {0, 32, 190, 7}, u"توضيحات : [frxDB_sar_fact.SFact08]"_s),
        textObject(u"Memo_stamp"_s, {0, 39, 190, 6}, u"زمان ثبت فاکتور : [frxDB_sar_fact.SFact09]"_s),
        signBuyer,
        signSeller,
        framed(report::shapeObject(u"shape18"_s, {0, 60, 190, 9})),
        centredText(u"mem_exp_last1"_s, {2, 61, 186, 7}, u"[frxDB_Tanzimat.Tanz46]"_s),
        framed(report::shapeObject(u"shape17"_s, {0, 71, 190, 9})),
        centredText(u"mem_exp_last2"_s, {2, 72, 186, 7}, u"[frxDB_Tanzimat.Tanz47]"_s),
    };
    return b;
}

// The A4 design drawn smaller: every length and font by the ratio of the widths.
void shrink(report::Layout &l, double ratio)
{
    // Scales the default size once for the whole layout. With a ratio of 0.7 the 10 becomes 7, and
    // the title band of 52 becomes 36.4 high.
    l.fontSize *= ratio;
    for (Band &b : l.bands) {
        b.height *= ratio;
        for (Object &o : b.objects) {
            o.rect = QRectF(o.rect.x() * ratio, o.rect.y() * ratio, o.rect.width() * ratio,
                            o.rect.height() * ratio);
            // A size that is not positive is no real length and stays as it is; the default size
            // was already scaled above.
            if (o.fontSize > 0)
                o.fontSize *= ratio;
        }
    }
}

} // namespace

report::Layout pageInvoiceLayout(report::PaperSize paper)
{
    report::Layout l;
    l.title = paper == report::PaperSize::A5 ? u"sales invoice A5"_s : u"sales invoice A4"_s;
    l.page.size = paper;
    l.fontSize = 10;
    l.bands = {title(), columnTitles(), lines(), summary()};
    // Any size other than A5 gets the A4 design at full scale.
    if (paper == report::PaperSize::A5) {
        // The margins are taken off first and are not shrunk themselves, so the design's 190 fits
        // exactly between them: a free width of 133 gives the ratio 0.7.
        const double width = l.page.paperSize().width() - l.page.marginLeft - l.page.marginRight;
        shrink(l, width / kA4Width);
    }
    return l;
}
