// Every list print of the program, rendered to PDF over rows of every field it prints:
// each column, caption and sum lies inside the page's printable area; and the coded
// columns print in words.
#include "../core/tst_report_pdf.h"
#include "catalog/anbar.h"
#include "catalog/list_factor_kharid.h"
#include "catalog/listKala.h"
#include "catalog/ListMenu.h"
#include "core/db/query.h"
#include "core/kind_words.h"
#include "core/report/preview.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "database_test.h"
#include "form_testing.h"
#include "payroll/List_Salary.h"
#include "payroll/pay_base_print.h"
#include "payroll/phonebook.h"
#include "sales/list_cust.h"
#include "sales/list_factor_forosh.h"
#include "sales/list_factor_return.h"
#include "sales/sales_layouts.h"
#include "core/form_registry.h"
#include "reports/report_frame.h"
#include "shell/main_menu.h"
#include "shell/program_register.h"
#include "widget_testing.h"
#include "treasury/amaliat_cheque_daryafti.h"
#include "treasury/bank_to_sandogh.h"
#include "treasury/BankToBank.h"
#include "treasury/Cheque.h"
#include "treasury/cheque_reversals.h"
#include "treasury/hazine.h"
#include "treasury/listBankAcc.h"
#include "treasury/ListDCheque.h"
#include "treasury/ListDHavale.h"
#include "treasury/ListDNaghd.h"
#include "treasury/listDPos.h"
#include "treasury/ListPCheque.h"
#include "treasury/ListPnaghd.h"
#include "treasury/sandogh.h"
#include "treasury/sandogh_to_bank.h"
#include "treasury/spend_cheque.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct ListPrint {
    QString name;
    std::function<report::Layout()> layout;
};

// The layout a form prints its list with.
template <class Form> report::Layout reportOf()
{
    Form form;
    return form.listReport().layout();
}

const QList<ListPrint> &listPrints()
{
    static const QList<ListPrint> prints = {
        {u"raw materials"_s, [] { return Tfr_listKala::printLayout(); }},
        {u"food menu"_s, [] { return Tfr_ListMenu::printLayout(); }},
        {u"warehouses"_s, reportOf<Tfr_anbar>},
        {u"purchases"_s, [] { return Tfr_list_factor_kharid().printLayout(); }},
        {u"purchase returns"_s, [] { return Tfr_list_factor_kharid_b().printLayout(); }},
        {u"sales invoices"_s, [] { return Tfr_List_Factor_forosh::printLayout(); }},
        {u"sales returns"_s, [] { return Tfr_list_factor_return::printLayout(); }},
        {u"parties"_s, partiesLayout},
        {u"sale kinds"_s, saleKindsLayout},
        {u"pay bases"_s, payBasesLayout},
        {u"pay slips"_s, reportOf<Tfr_List_Salary>},
        {u"phone book"_s, reportOf<Tfr_phonebook>},
        {u"expenses"_s, reportOf<Tfr_hazine>},
        {u"cash boxes"_s, reportOf<Tfr_sandogh>},
        {u"cheque books"_s, reportOf<Tfr_Cheque>},
        {u"bank accounts"_s, reportOf<Tfr_listBankAcc>},
        {u"cash received"_s, reportOf<Tfr_ListDNaghd>},
        {u"cash paid"_s, reportOf<Tfr_ListPnaghd>},
        {u"cheques received"_s, reportOf<Tfr_ListDCheque>},
        {u"cheques paid"_s, reportOf<Tfr_ListPCheque>},
        {u"transfers received"_s, reportOf<Tfr_ListDHavale>},
        {u"card receipts"_s, reportOf<Tfr_ListDPos>},
        {u"bank to bank"_s, reportOf<Tfr_ListBankToBank>},
        {u"cash box to bank"_s, reportOf<Tfr_List_sandogh_to_bank>},
        {u"bank to cash box"_s, reportOf<Tfr_list_bank_to_sandogh>},
        {u"cheques passed on"_s, reportOf<Tfr_spend_cheque>},
        {u"cheque operations"_s, reportOf<Tfr_amaliat_cheque_daryafti>},
        {u"cheques back from account"_s, reportOf<Tfr_back_from_hesab>},
        {u"cheques back bounced"_s, reportOf<Tfr_back_from_bargashti>},
        {u"cheques back collected"_s, reportOf<Tfr_back_from_vosool>},
    };
    return prints;
}

// Three rows holding a long number in every field the layout prints.
std::unique_ptr<QStandardItemModel> rowsFor(const report::Layout &layout)
{
    static const QRegularExpression field(u"frxDB_report\\.(\\w+)"_s);
    QSet<QString> fields;
    for (const report::Band &band : layout.bands)
        for (const report::Object &o : band.objects)
            for (const auto &m : field.globalMatch(o.text))
                fields.insert(m.captured(1));
    auto model = std::make_unique<QStandardItemModel>(3, int(fields.size()));
    int column = 0;
    for (const QString &name : fields) {
        model->setHeaderData(column, Qt::Horizontal, name);
        for (int row = 0; row < 3; ++row)
            model->setData(model->index(row, column), 123456789.0 + row);
        ++column;
    }
    return model;
}

// The layout a report of the main menu prints in that mode; an empty one for a form
// of the menu that prints on its own (the menu list).
report::Layout reportLayout(const QString &form, int tag)
{
    report::Layout layout;
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            if (auto *frame = qobject_cast<ReportFrame *>(&dialog))
                layout = frame->printedLayout();
            dialog.reject();
        },
        [&] {
            return FormRegistry::open(form, FormRequest{nullptr, tag});
        });
    return run.driven ? layout : report::Layout();
}

// A name as long as a name column takes: a party, a food, a material.
const QString longName = u"\u0631\u0633\u062A\u0648\u0631\u0627\u0646 \u0633\u0646\u062A\u064A "
                         "\u0628\u0627\u063A \u0645\u0644\u06A9 \u06A9\u0628\u0627\u0628 "
                         "\u06A9\u0648\u0628\u064A\u062F\u0647 \u0645\u062E\u0635\u0648\u0635 "
                         "\u0633\u0631\u0622\u0634\u067E\u0632"_s;

// What a field of the rows holds, by how its print shows it: an amount (whole rials),
// a quantity (with its decimals) or anything else.
enum class Figure { Amount, Quantity, Other };

Figure figureOf(const QString &format)
{
    if (format.endsWith(u'q'))
        return Figure::Quantity;
    if (format.endsWith(u'n') || format.endsWith(u'N'))
        return Figure::Amount;
    return Figure::Other;
}

// Three rows of a restaurant's busy year in every field the layout prints: amounts up
// to 999,999,999,999,999 rials and one with a fraction, kilograms with decimals, a
// document number past a million, an opening row's negative number and a long name.
// The figures the print must read back whole go to `expected`.
std::unique_ptr<QStandardItemModel> figureRows(const report::Layout &layout, QStringList &expected)
{
    static const QRegularExpression field(u"frxDB_report\\.(\\w+)"_s);
    QMap<QString, Figure> fields;
    for (const report::Band &band : layout.bands)
        for (const report::Object &o : band.objects)
            for (const auto &m : field.globalMatch(o.text))
                if (!fields.contains(m.captured(1)) || !o.text.contains(u"Sum("_s))
                    fields.insert(m.captured(1), figureOf(o.format));
    const QHash<Figure, QVariantList> values{
        {Figure::Amount, {999999999999999.0, 250000248333.0, 1234.5}},
        {Figure::Quantity, {2500000.5, 29.2, 0.8}},
        {Figure::Other, {9000001.0, longName, -7.0}}};
    const QHash<Figure, QStringList> shown{
        {Figure::Amount, {u"999,999,999,999,999"_s, u"250,000,248,333"_s, u"1,235"_s}},
        {Figure::Quantity, {u"2,500,000.5"_s, u"29.2"_s, u"0.8"_s}},
        {Figure::Other, {u"9000001"_s, u"-7"_s}}};
    auto model = std::make_unique<QStandardItemModel>(3, int(fields.size()));
    int column = 0;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it, ++column) {
        model->setHeaderData(column, Qt::Horizontal, it.key());
        for (int row = 0; row < 3; ++row)
            model->setData(model->index(row, column), values[it.value()][row]);
        for (const QString &text : shown[it.value()])
            if (!expected.contains(text))
                expected << text;
    }
    // An amount column's sum: past a quadrillion rials, a half rounded up.
    expected << u"1,000,250,000,249,567"_s;
    return model;
}

// The characters of a text, blanks left out, each with the number of times it stands
// there: PDF readers give Persian text glyph by glyph, without its order.
QHash<QChar, int> characters(const QString &text)
{
    QHash<QChar, int> count;
    for (const QChar c : pdf::readable(text))
        if (!c.isSpace())
            ++count[c];
    return count;
}

// Each text the print lays down, read back from the PDF inside its own box: every
// character of it drawn there, none cut off by the box or running out of it. The
// texts that are not are returned, each with its object's name.
QStringList textsNotWhole(const QList<report::RenderedPage> &pages, const QString &pdfPath)
{
    const QList<pdf::Word> words = pdf::wordBoxes(pdfPath);
    constexpr double pointsPerMm = 72 / 25.4;
    constexpr double slack = 1; // points
    QStringList notWhole;
    for (int p = 0; p < pages.size(); ++p) {
        for (const report::PlacedObject &o : pages[p].objects) {
            if (o.object.kind != report::ObjectKind::Text || o.object.text.trimmed().isEmpty())
                continue;
            const QRectF box(o.rect.x() * pointsPerMm, o.rect.y() * pointsPerMm,
                             o.rect.width() * pointsPerMm, o.rect.height() * pointsPerMm);
            QString inside;
            for (const pdf::Word &w : words)
                if (w.page == p + 1 && w.box.left() >= box.left() - slack &&
                    w.box.right() <= box.right() + slack && w.box.center().y() >= box.top() &&
                    w.box.center().y() <= box.bottom())
                    inside += w.text;
            const QHash<QChar, int> drawn = characters(inside);
            const QHash<QChar, int> wanted = characters(o.object.text);
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                if (drawn.value(it.key()) < it.value()) {
                    notWhole << o.object.name + u": "_s + o.object.text;
                    break;
                }
        }
    }
    return notWhole;
}

} // namespace

class tst_list_prints : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerProgram(); }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
    }

    void everythingLiesInsideThePage_data()
    {
        QTest::addColumn<int>("print");
        for (int i = 0; i < listPrints().size(); ++i)
            QTest::newRow(qPrintable(listPrints().at(i).name)) << i;
    }

    void everythingLiesInsideThePage()
    {
        QFETCH(int, print);
        const report::Layout layout = listPrints().at(print).layout();
        QVERIFY(!layout.bands.isEmpty());
        const auto rows = rowsFor(layout);
        report::Report report(u"fr_test"_s);
        report.setLayout(layout);
        report.setModel(u"frxDB_report"_s, rows.get());
        report.useSettingsRow();
        const QString pdf = m_db->folder() + u"/print.pdf"_s;
        QVERIFY(report.exportPdf(pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Kept to be looked at, as the forms' pictures are.
        const QString kept = qEnvironmentVariable("NARVEK_SCREENSHOTS");
        if (!kept.isEmpty())
            QVERIFY(report.exportPdf(kept + u'/' + QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s));

        const QList<report::RenderedPage> pages = report.pages();
        QVERIFY(!pages.isEmpty());
        const report::Page &page = layout.page;
        const double slack = 0.01;
        bool summed = false;
        for (const report::RenderedPage &p : pages) {
            const QRectF printable(page.marginLeft, page.marginTop,
                                   p.size.width() - page.marginLeft - page.marginRight,
                                   p.size.height() - page.marginTop - page.marginBottom);
            for (const report::PlacedObject &o : p.objects) {
                const QRectF r = o.rect;
                QVERIFY2(r.left() >= printable.left() - slack &&
                             r.right() <= printable.right() + slack &&
                             r.top() >= printable.top() - slack &&
                             r.bottom() <= printable.bottom() + slack,
                         qPrintable(o.object.name + u" lies outside the page"_s));
                summed = summed || o.object.text.contains(u"370,370,370"_s) ||
                         o.object.text.contains(u"370370370"_s);
            }
        }
        // A print with a total shows the sum of the three rows.
        bool hasSum = false;
        for (const report::Band &band : layout.bands)
            for (const report::Object &o : band.objects)
                hasSum = hasSum || o.text.contains(u"Sum("_s);
        QCOMPARE(summed, hasSum);
    }

    // Every report the main menu opens, in each of its modes, prints inside the page:
    // its layout laid out over long numbers in every field, as the lists' above.
    void everyReportLiesInsideThePage_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("tag");
        QSet<QString> seen;
        for (const MenuItemDef &item : mainMenuItems()) {
            const QString key = item.form + u'/' + QString::number(item.tag);
            if (!item.form.startsWith(u"Tfr_rp_"_s) || seen.contains(key))
                continue;
            seen.insert(key);
            QTest::newRow(qPrintable(key)) << item.form << item.tag;
        }
    }

    void everyReportLiesInsideThePage()
    {
        QFETCH(QString, form);
        QFETCH(int, tag);
        report::Layout layout;
        bool isReport = true;
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                if (auto *frame = qobject_cast<ReportFrame *>(&dialog))
                    layout = frame->printedLayout();
                else
                    isReport = false;
                dialog.reject();
            },
            [&] { return FormRegistry::open(form, FormRequest{nullptr, tag}); });
        QVERIFY(run.driven);
        if (!isReport)
            QSKIP("a print of its own (the menu list), checked with it");
        QVERIFY(!layout.bands.isEmpty());
        const auto rows = rowsFor(layout);
        report::Report report(u"fr_test"_s);
        report.setLayout(layout);
        report.setModel(u"frxDB_report"_s, rows.get());
        report.useSettingsRow();
        const report::Page &page = layout.page;
        const double slack = 0.01;
        for (const report::RenderedPage &p : report.pages()) {
            const QRectF printable(page.marginLeft, page.marginTop,
                                   p.size.width() - page.marginLeft - page.marginRight,
                                   p.size.height() - page.marginTop - page.marginBottom);
            for (const report::PlacedObject &o : p.objects)
                QVERIFY2(printable.adjusted(-slack, -slack, slack, slack).contains(o.rect),
                         qPrintable(o.object.name + u" lies outside the page"_s));
        }
    }

    // Every list print and every report's print over figures of a busy year: each
    // caption, cell and sum reads back from the PDF whole and inside its own box, and
    // the figures read as the grid shows them (whole rials, quantities with their
    // decimals, numbers without an exponent, a sign before its digits).
    void everyFigureAndCaptionReadsWhole_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("tag");
        for (int i = 0; i < listPrints().size(); ++i)
            QTest::newRow(qPrintable(listPrints().at(i).name)) << i << QString() << 0;
        QSet<QString> seen;
        for (const MenuItemDef &item : mainMenuItems()) {
            const QString key = item.form + u'/' + QString::number(item.tag);
            if (!item.form.startsWith(u"Tfr_rp_"_s) || seen.contains(key))
                continue;
            seen.insert(key);
            QTest::newRow(qPrintable(key)) << -1 << item.form << item.tag;
        }
    }

    void everyFigureAndCaptionReadsWhole()
    {
        QFETCH(int, list);
        QFETCH(QString, form);
        QFETCH(int, tag);
        const report::Layout layout =
            list >= 0 ? listPrints().at(list).layout() : reportLayout(form, tag);
        if (layout.bands.isEmpty())
            QSKIP("a print of its own (the menu list), checked with it");
        QStringList expected;
        const auto rows = figureRows(layout, expected);
        report::Report report(u"fr_test"_s);
        report.setLayout(layout);
        report.setModel(u"frxDB_report"_s, rows.get());
        report.useSettingsRow();
        const QString path = m_db->folder() + u"/figures.pdf"_s;
        QVERIFY(report.exportPdf(path));
        const QString kept = qEnvironmentVariable("NARVEK_SCREENSHOTS");
        if (!kept.isEmpty())
            QVERIFY(report.exportPdf(
                kept + u"/figures-"_s +
                QString::fromUtf8(QTest::currentDataTag()).replace(u'/', u'-') + u".pdf"_s));

        const QStringList notWhole = textsNotWhole(report.pages(), path);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole.join(u"\n"_s)));
        // The figures themselves, as the user reads them.
        QStringList read;
        for (const pdf::Word &w : pdf::wordBoxes(path))
            read << w.text;
        bool summed = false;
        for (const report::Band &band : layout.bands)
            for (const report::Object &o : band.objects)
                summed = summed || o.text.contains(u"Sum("_s);
        for (const QString &figure : expected)
            if (summed || !figure.startsWith(u"1,000,250"_s))
                QVERIFY2(read.contains(figure),
                         qPrintable(figure + u" not read back from the print"_s));
    }

    // A coded column the party list prints shows its word, also one the grid does
    // not show.
    void codedColumnsPrintInWords_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::newRow("balance side") << int(CodeColumn::BalanceSide) << 1;
        QTest::newRow("party role") << int(CodeColumn::PartyRole) << 1;
    }

    void codedColumnsPrintInWords()
    {
        QFETCH(int, column);
        QFETCH(int, code);
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust11, Cust12, Cust15)"
                " VALUES (5, 'x', 2500, :p1, :p1)"_s,
                {{"p1", code}});
        Tfr_listCust list;
        list.show();
        const QString path = m_db->folder() + u"/parties.pdf"_s;
        m_desktop->answerPath(path);
        bool saved = false;
        QTimer::singleShot(0, this, [&] {
            auto *preview =
                qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            saved = preview->savePdf();
            preview->reject();
        });
        list.act_print->trigger();
        QVERIFY(saved);
        const QString word = codeWord(CodeColumn(column), code);
        QVERIFY(!word.isEmpty());
        QVERIFY2(pdf::text(path).contains(word.normalized(QString::NormalizationForm_KC)),
                 qPrintable(word));
    }
};

QTEST_MAIN(tst_list_prints)
#include "tst_list_prints.moc"
