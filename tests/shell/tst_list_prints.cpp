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
