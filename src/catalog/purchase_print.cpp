/*
 * Composes the printed purchase invoice and fills it with data. The built-in A4 layout is made of
 * four bands, and a layout file kept on disk takes its place when it loads. For a print, the
 * header, supplier and settings rows and a model of the user's scratch lines are attached under
 * the dataset names that the layout's bracketed fields use; then objects are hidden or given their
 * text by name. These dataset and object names tie the layout to purchaseInvoicePrint() and have
 * to change on both sides together.
 */
#include "catalog/purchase_print.h"

#include "core/amounts.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/paths.h"
#include "core/report/layout.h"
#include "core/report/poslayouts.h"
#include "sales/scratch_lines.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using report::Band;
using report::BandKind;
using report::asAmount;
using report::centredText;
using report::framed;
using report::Object;
using report::textObject;

namespace {

constexpr double kWidth = 190; // between the margins

// Rectangles are left, top, width, height: the number's box starts at 148 and is 42 wide, which
// ends at 190, the full width. purchaseInvoicePrint() finds mem_num_fact, mem_date, memo6 and
// Memo_invoice_title by name, so renaming one here cuts it off from its setting or its title.
Band title()
{
    Band b{BandKind::ReportTitle, 52, {}, {}};
    // The business name and the heading are built ahead of the list because their font sizes
    // differ from the layout's default of 10.
    Object business =
        centredText(u"Memo_business"_s, {35, 0, 110, 9}, u"[frxDB_Tanzimat.Tanz02]"_s, true);
    business.fontSize = 15;
    Object heading =
        centredText(u"Memo_invoice_title"_s, {35, 15, 110, 8}, u"[frxDB_Tanzimat.Tanz37]"_s, true);
    heading.fontSize = 13;
    b.objects = {
        business,
        centredText(u"Memo_header"_s, {35, 9, 110, 6}, u"[frxDB_Tanzimat.Tanz35]"_s),
        heading,
        textObject(u"mem_num_fact"_s, {148, 0, 42, 7}, u"شماره : [frxDB_sar_fact.SFact01]"_s, true),
        textObject(u"memo6"_s, {148, 7, 42, 7}, u"ساعت چاپ : [Time]"_s),
        textObject(u"mem_date"_s, {148, 14, 42, 7}, u" تاريخ : [frxDB_sar_fact.SFact03]"_s),
        textObject(u"Memo_address"_s, {95, 25, 95, 6}, u"آدرس : [frxDB_Tanzimat.Tanz14]"_s),
        textObject(u"Memo_tel"_s, {60, 25, 35, 6}, u"تلفن : [frxDB_Tanzimat.Tanz08]"_s),
        textObject(u"Memo_fax"_s, {30, 25, 30, 6}, u"نمابر : [frxDB_Tanzimat.Tanz09]"_s),
        textObject(u"Memo_mobile"_s, {0, 25, 30, 6}, u"همراه : [frxDB_Tanzimat.Tanz10]"_s),
        report::lineObject(u"Line_title"_s, {0, 32.5, kWidth, 0}),
        textObject(u"Memo_customer_caption"_s, {160, 34, 30, 7}, u"[frxDB_Tanzimat.Tanz36]"_s, true),
        textObject(u"memo_Name"_s, {100, 34, 60, 7}, u"[frxDBDataset1.Cust02]"_s, true),
        textObject(u"Memo_cust_tel"_s, {50, 34, 50, 7}, u"تلفن : [frxDBDataset1.Cust04]"_s),
        textObject(u"Memo_cust_mobile"_s, {0, 34, 50, 7}, u"همراه : [frxDBDataset1.Cust07]"_s),
        textObject(u"Memo_cust_address"_s, {0, 42, 190, 7}, u"آدرس : [frxDBDataset1.Cust09]"_s),
    };
    return b;
}

// Right to left: row, code, name, quantity, unit, unit price, line total.
const double kColumnX[] = {180, 160, 100, 80, 60, 30, 0};
// Runs parallel to kColumnX, and the loops below read seven entries from both. The widths add up
// to 190, and each column ends where the one before it in the array starts: the code column covers
// 160 to 180, where the row column begins. Changing one width means moving the neighbours too.
const double kColumnWidth[] = {10, 20, 60, 20, 20, 30, 30};

// Shares the column arrays with lines(), which keeps each caption above its values; the captions
// must therefore stay in the order of the fields there.
Band columnTitles()
{
    Band b{BandKind::ColumnHeader, 8, {}, {}};
    const QString captions[] = {u"رديف"_s, u"کد كالا"_s,   u"نام كالا"_s, u"تعداد"_s,
                                u"واحد"_s, u"مبلغ واحد"_s, u"مبلغ کل"_s};
    for (int i = 0; i < 7; ++i) {
        Object o = framed(centredText(u"Memo_column%1"_s.arg(i + 1),
                                  {kColumnX[i], 0, kColumnWidth[i], 8}, captions[i], true));
        o.fill.style = report::FillStyle::Solid;
        o.fill.start = QColor(0xE8, 0xE8, 0xE8);
        b.objects.append(o);
    }
    return b;
}

// Bound to frxDB_temp, the model that purchaseInvoicePrint() attaches under that name. [Line] is
// not a column of that model; the other six fields are its header labels and must match them
// exactly.
Band lines()
{
    Band b{BandKind::MasterData, 7, u"frxDB_temp"_s, {}};
    const QString fields[] = {u"[Line]"_s,      u"[DTFact06]"_s, u"[DTFact10]"_s,  u"[DTFact07]"_s,
                              u"[VahedName]"_s, u"[DTFact09]"_s, u"[PriceTotal]"_s};
    for (int i = 0; i < 7; ++i) {
        Object o = framed(
            centredText(u"Memo_line%1"_s.arg(i + 1), {kColumnX[i], 0, kColumnWidth[i], 7}, fields[i]));
        // Columns 5 and 6 are the unit price and the line total, the two that hold money.
        if (i >= 5)
            o = asAmount(o);
        b.objects.append(o);
    }
    return b;
}

// mem_kol_horof and mem_pardakht start out empty because their text is computed for each print and
// set by name. Each closing remark sits inside a frame of its own: shape18 covers 52 to 61 and
// mem_exp_last1 covers 53 to 60, so moving one means moving the other.
Band summary()
{
    Band b{BandKind::Summary, 74, {}, {}};
    Object payable = textObject(u"mem_pardakht"_s, {100, 24, 50, 8}, QString(), true);
    payable.fontSize = 12;
    b.objects = {
        framed(centredText(u"Memo_sum_caption"_s, {100, 0, 90, 7}, u"جمع کل :"_s, true)),
        framed(centredText(u"Memo_sum_count"_s, {80, 0, 20, 7}, u"[Sum(frxDB_temp.DTFact07)]"_s)),
        framed(centredText(u"Memo_sum_blank"_s, {30, 0, 50, 7}, QString())),
        framed(asAmount(
            centredText(u"Memo_sum_total"_s, {0, 0, 30, 7}, u"[frxDB_sar_fact.SFact05]"_s, true))),
        framed(centredText(u"mem_kol_horof"_s, {0, 8, 190, 7}, QString())),
        asAmount(textObject(u"Memo_kosorat"_s, {143, 16, 47, 7}, u"کسورات : [frxDB_sar_fact.SFact06]"_s)),
        asAmount(textObject(u"Memo_ezafat"_s, {96, 16, 47, 7}, u" اضافات : [frxDB_sar_fact.SFact07]"_s)),
        asAmount(textObject(u"Memo_takhfif"_s, {49, 16, 47, 7}, u"تخفيف : [frxDB_sar_fact.SFact19]"_s)),
        asAmount(textObject(u"Memo_maliat"_s, {0, 16, 49, 7}, u"ماليات : [frxDB_sar_fact.SFact25]"_s)),
        textObject(u"Memo_pardakht_caption"_s, {150, 24, 40, 8}, u"قابل پرداخت : "_s, true),
        payable,
        textObject(u"Memo_exp"_s, {0, 32, 190, 7}, u"توضيحات : [frxDB_sar_fact.SFact08]"_s),
        centredText(u"mem_emza_kharid"_s, {110, 41, 80, 8}, u"[frxDB_Tanzimat.Tanz42]"_s, true),
        centredText(u"mem_emza_forosh"_s, {0, 41, 80, 8}, u"[frxDB_Tanzimat.Tanz43]"_s, true),
        framed(report::shapeObject(u"shape18"_s, {0, 52, 190, 9})),
        centredText(u"mem_exp_last1"_s, {2, 53, 186, 7}, u"[frxDB_Tanzimat.Tanz46]"_s),
        framed(report::shapeObject(u"shape17"_s, {0, 63, 190, 9})),
        centredText(u"mem_exp_last2"_s, {2, 64, 186, 7}, u"[frxDB_Tanzimat.Tanz47]"_s),
    };
    return b;
}

// The kept layout when there is one that reads, else the built-in one.
void useKeptLayout(report::Report &r)
{
    const QString path = purchaseLayoutPath();
    if (!QFileInfo::exists(path) || !r.load(path))
        r.setLayout(purchaseInvoiceLayout());
}

// Without a matching row the record is empty, and reading a column of it by name gives a null
// value, so callers need no separate check for a missing row.
QSqlRecord firstRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    QSqlQuery q = sqlExec(db, sql, params);
    return q.next() ? q.record() : QSqlRecord();
}

} // namespace

report::Layout purchaseInvoiceLayout()
{
    report::Layout l;
    l.title = u"purchase invoice"_s;
    l.page.size = report::PaperSize::A4;
    l.fontSize = 10;
    l.bands = {title(), columnTitles(), lines(), summary()};
    return l;
}

QString purchaseLayoutPath()
{
    return ProgramPath(u"Reports/ReportKharid"_s + report::kLayoutExtension);
}

void designPurchaseInvoice(const QString &formName, QWidget *parent)
{
    const QString path = purchaseLayoutPath();
    // The designer saves back into the file it opened, so a first design starts
    // from the built-in layout written there.
    if (!QFileInfo::exists(path)) {
        // A failed write is logged and does not stop the designer: with no file to load,
        // useKeptLayout() falls back to the built-in layout.
        QString error;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            !purchaseInvoiceLayout().save(path, &error))
            Tfr_dm::instance().Log(formName, path + u": "_s + error);
    }
    report::Report r(formName);
    useKeptLayout(r);
    r.design(parent);
}

// The header and the supplier come from the stored tables but the lines come from the user's
// scratch rows, so those rows must hold this same invoice when it is called. payableText is
// printed as given and not computed again.
PurchasePrint purchaseInvoicePrint(const QSqlDatabase &db, qint64 number, InvoiceKind kind,
                                   int user, const QString &payableText, const QString &formName)
{
    PurchasePrint print;
    print.report = std::make_unique<report::Report>(formName);
    report::Report &r = *print.report;
    useKeptLayout(r);
    const QSqlRecord header =
        firstRow(db, u"SELECT * FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                 {{"p1", number}, {"p2", int(kind)}});
    r.setRow(u"frxDB_sar_fact"_s, header);
    // SFact04 is the supplier's code. If no header was found it is null, the comparison matches
    // nothing, and the supplier's record is empty as well.
    r.setRow(u"frxDBDataset1"_s, firstRow(db, u"SELECT * FROM BCustomer WHERE Cust01 = :p1"_s,
                                          {{"p1", header.value(u"SFact04"_s)}}));
    r.useSettingsRow();

    // These labels are the names by which the line band refers to the columns. The values added
    // for each line below follow the same order.
    const QStringList fields = {u"DTFact06"_s,  u"DTFact10"_s, u"DTFact07"_s,
                                u"VahedName"_s, u"DTFact09"_s, u"PriceTotal"_s};
    print.lines = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    print.lines->setHorizontalHeaderLabels(fields);
    double total = 0;
    for (const ScratchLine &line : ScratchLines(db, user).lines()) {
        // A line without a unit prints an empty text and needs no lookup.
        const QString unit =
            line.unit ? sqlValue(db, u"SELECT Vahed02 FROM BVahed WHERE Vahed01 = :p1"_s,
                                 {{"p1", *line.unit}})
                            .toString()
                      : QString();
        QList<QStandardItem *> row;
        for (const QVariant &v :
             {QVariant(line.item), QVariant(line.name), QVariant(line.quantity), QVariant(unit),
              QVariant(line.price), QVariant(line.quantity * line.price)}) {
            auto *item = new QStandardItem;
            // Setting the variant itself keeps quantities and prices as numbers instead of text;
            // the summary band sums DTFact07.
            item->setData(v, Qt::DisplayRole);
            row.append(item);
        }
        // The model takes ownership of the row's items, so they are not deleted here.
        print.lines->appendRow(row);
        total += line.quantity * line.price;
    }
    // The report is handed a plain pointer to the model. PurchasePrint declares lines before
    // report, so the report is destroyed first and does not outlive the model.
    r.setModel(u"frxDB_temp"_s, print.lines.get());

    const QSqlRecord settings = Tfr_dm::instance().settingsRow();
    const auto shownBy = [&](const QString &column) {
        // Only a stored 1 shows the object. A null or a missing column reads as 0 and hides it.
        return settings.value(column).toInt() == 1;
    };
    r.setVisible(u"mem_num_fact"_s, shownBy(u"Tanz39"_s));
    r.setVisible(u"mem_date"_s, shownBy(u"Tanz40"_s));
    r.setVisible(u"memo6"_s, shownBy(u"Tanz41"_s));
    r.setVisible(u"mem_emza_kharid"_s, shownBy(u"Tanz44"_s));
    r.setVisible(u"mem_emza_forosh"_s, shownBy(u"Tanz45"_s));
    // The remark and its frame are switched together, or an empty box would stay on the page.
    for (const QString &o : {u"mem_exp_last1"_s, u"shape18"_s})
        r.setVisible(o, shownBy(u"Tanz48"_s));
    for (const QString &o : {u"mem_exp_last2"_s, u"shape17"_s})
        r.setVisible(o, shownBy(u"Tanz49"_s));
    // The stored total is the amount spelled out in words, before additions, deductions, discount
    // and VAT. The sum of the lines replaces it only when SFact05 is null, which is also the case
    // when no header was found.
    const double stored =
        header.value(u"SFact05"_s).isNull() ? total : header.value(u"SFact05"_s).toDouble();
    r.setText(u"mem_kol_horof"_s, NumberToPersianWords(wholeRials(stored)) + u"ريال"_s);
    r.setText(u"mem_pardakht"_s, payableText);
    // A return is titled by the program, not by the settings.
    if (kind == InvoiceKind::PurchaseReturn)
        r.setText(u"Memo_invoice_title"_s, u"فاکتور برگشت از خريد"_s);
    return print;
}
