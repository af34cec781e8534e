#include "../core/tst_report_pdf.h"
#include "core/amounts.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "form_testing.h"
#include "reports/rp_porsant_moarref.h"
#include "sales/sale_invoice_store.h"
#include "sales/tasvie_peik_store.h"
#include "shell/program_register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString today = u"1403/02/10"_s;

// Boxes of the search panel and the texts typed into them.
using Typed = QList<QPair<QString, QString>>;
// Cells of a sheet and what they hold.
using Cells = QList<QPair<QString, QString>>;

// Saves a sales invoice through the invoice store, the way the invoice screen does:
// its header, its postings and (with a courier cost) the courier's debt. What the
// screen would show as payable is worked out when the test leaves it at 0.
qint64 sale(SaleInvoice invoice)
{
    if (invoice.date.isEmpty())
        invoice.date = today;
    if (invoice.party.isNull())
        invoice.party = 70;
    if (invoice.saleKind.isNull())
        invoice.saleKind = 1;
    if (invoice.cashier == 0)
        invoice.cashier = 50;
    if (invoice.cashBox == 0)
        invoice.cashBox = 2;
    if (invoice.payable == 0)
        invoice.payable = invoice.total + invoice.additions + invoice.courierCost + invoice.vat -
                          invoice.deductions - invoice.discount;
    return SaleInvoiceStore(Tfr_dm::instance().connection(), 1).save(invoice, FormMode::Insert);
}

// The courier settlement form's save for an invoice: all to the cash box (0), all the
// courier's (1), or the courier's percent of it (2).
void settle(qint64 invoice, double amount, double courier, int mode, double percent = 0)
{
    CourierSettlement s;
    s.invoice = invoice;
    s.amount = amount;
    s.courier = courier;
    s.cashBox = 2;
    s.mode = mode;
    const CourierSplit split = splitByPercent(amount, percent);
    s.courierAmount = split.courierAmount;
    s.cashBoxAmount = split.cashBoxAmount;
    saveCourierSettlement(Tfr_dm::instance().connection(), s);
}

QList<double> column(const StripedGrid *grid, const QString &field)
{
    QList<double> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list << grid->value(row, field).toDouble();
    return list;
}

QList<qint64> numbers(const StripedGrid *grid, const QString &field = u"SFact01"_s)
{
    QList<qint64> list;
    for (double value : column(grid, field))
        list << qint64(value);
    return list;
}

// The sum of a grid's column as a total box shows it.
QString sumText(const StripedGrid *grid, const QString &field)
{
    double sum = 0;
    for (double value : column(grid, field))
        sum += value;
    return GroupDigits(QString::number(qint64(sum)));
}

// Opens a report the way the main menu does and drives it while it is open.
void withReport(const QString &form, const std::function<void(ReportFrame &)> &drive)
{
    const auto run = withModalDialog(
        [&](QDialog &dialog) {
            auto *report = qobject_cast<ReportFrame *>(&dialog);
            QVERIFY(report);
            QCOMPARE(QString::fromLatin1(report->metaObject()->className()), form);
            drive(*report);
            dialog.reject();
        },
        [&] { return FormRegistry::open(form, FormRequest{}); });
    QVERIFY(run.driven);
    QVERIFY(run.result);
}

void tickAndType(ReportFrame &r, const QStringList &ticks, const Typed &typed)
{
    r.act_show_search->trigger();
    for (const QString &tick : ticks)
        r.filters()->check(tick)->setChecked(true);
    for (const auto &[box, text] : typed) {
        auto *edit = child<QLineEdit>(r, box);
        edit->setFocus();
        typeText(edit, text);
    }
}

// The referrer report lists nothing until its referrer is chosen; the others have
// searched when they open.
void chooseReferrer(ReportFrame &r, double referrer = 80)
{
    if (auto *porsant = qobject_cast<Tfr_rp_porsant_moarref *>(&r)) {
        porsant->referrer()->setCode(referrer);
        r.act_search->trigger();
    }
}

// One invoice of a referred customer sent with a courier at no cost and paid in cash,
// and one of another referred customer whose courier hands the money in to the cash
// box: two rows in each of the six reports.
void twoOfEach()
{
    sale({.party = 72,
          .total = 100000,
          .discount = 10000,
          .discountPercent = u"10"_s,
          .vat = 10000,
          .paidCash = 100000,
          .courier = 9});
    const qint64 sent = sale({.party = 73,
                              .total = 50000,
                              .deductions = 1000,
                              .additions = 2000,
                              .courier = 11,
                              .courierCost = 3000});
    settle(sent, 54000, 11, 0);
}

} // namespace

class tst_invoice_reports : public DatabaseTest {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        registerProgram();
        pdf::keepWhenAsked(m_dir);
    }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // 1403/02/10
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 4, 29), QTime(10, 0))));
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22, Cust32, Cust33) VALUES"
                " (70, 'Party A', 0, 0, NULL, NULL), (72, 'Party C', 0, 0, 80, 10),"
                " (73, 'Party D', 0, 0, 80, NULL), (74, 'Party E', 0, 0, 81, 5),"
                " (80, 'Referrer R', 0, 0, NULL, NULL), (81, 'Referrer S', 0, 0, NULL, NULL),"
                " (50, 'Cashier X', 4, 0, NULL, NULL), (9, 'Courier One', 3, 1, NULL, NULL),"
                " (11, 'Courier Two', 3, 1, NULL, NULL), (12, 'Staff', 3, 0, NULL, NULL)"_s);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (2, 'Box 2', 1),"
                " (3, 'Heading 3', 0)"_s);
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, 'Hall')"_s);
    }

    // Every sales invoice of the period, with or without a discount; the discount
    // filter's ends each alone; the totals cover exactly the rows shown.
    void discounts_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QList<qint64>>("rows");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::newRow("all") << Typed{} << QList<qint64>{1, 2, 3} << u"180,000"_s << u"13,000"_s;
        QTest::newRow("from 3,000 alone") << Typed{{u"ed_takh1"_s, u"3000"_s}}
                                          << QList<qint64>{1, 3} << u"130,000"_s << u"13,000"_s;
        QTest::newRow("to 3,000 alone") << Typed{{u"ed_takh2"_s, u"3000"_s}} << QList<qint64>{2, 3}
                                        << u"80,000"_s << u"3,000"_s;
    }

    void discounts()
    {
        QFETCH(Typed, typed);
        QFETCH(QList<qint64>, rows);
        QFETCH(QString, total);
        QFETCH(QString, discount);
        sale({.total = 100000, .discount = 10000, .discountPercent = u"10"_s});
        sale({.total = 50000});
        sale({.total = 30000, .discount = 3000, .discountPercent = u"10"_s});
        // A purchase of the same day is no sale.
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact05, SFact19)"
                " VALUES (1, 2, :p1, 70000, 7000)"_s,
                {{"p1", today}});
        withReport(u"Tfr_rp_takhfif"_s, [&](ReportFrame &r) {
            if (!typed.isEmpty()) {
                tickAndType(r, {u"chb_takhifi"_s}, typed);
                r.act_search->trigger();
            }
            QCOMPARE(numbers(r.DBGrid1), rows);
            QCOMPARE(r.totalBox(u"ed_sum_kol"_s)->text(), total);
            QCOMPARE(r.totalBox(u"ed_sum_takhfi"_s)->text(), discount);
            QCOMPARE(r.totalBox(u"ed_sum_takhfi"_s)->text(), sumText(r.DBGrid1, u"SFact19"_s));
        });
    }

    // The deductions' "to" edit alone keeps the invoices of at most that much, whatever
    // their additions; the five boxes are the sums of the five columns.
    void additions_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QList<qint64>>("rows");
        QTest::newRow("all") << Typed{} << QList<qint64>{1, 2, 3};
        QTest::newRow("deductions to 2,000")
            << Typed{{u"ed_kasr2"_s, u"2000"_s}} << QList<qint64>{1, 2};
    }

    void additions()
    {
        QFETCH(Typed, typed);
        QFETCH(QList<qint64>, rows);
        sale({.total = 80000, .additions = 9000});
        sale({.total = 60000, .deductions = 2000, .courier = 9, .courierCost = 1500});
        sale({.total = 40000, .deductions = 5000, .discount = 1000});
        withReport(u"Tfr_rp_additional_factor"_s, [&](ReportFrame &r) {
            if (!typed.isEmpty()) {
                tickAndType(r, {u"chb_kosorat"_s}, typed);
                r.act_search->trigger();
                keepPicture(&r, u"additions_search"_s);
            }
            QCOMPARE(numbers(r.DBGrid1), rows);
            const QList<QPair<QString, QString>> boxes{{u"ed_kol"_s, u"SFact05"_s},
                                                       {u"ed_ezafat"_s, u"SFact07"_s},
                                                       {u"ed_kosorat"_s, u"SFact06"_s},
                                                       {u"ed_takhfif"_s, u"SFact19"_s},
                                                       {u"ed_hazine"_s, u"SFact23"_s}};
            for (const auto &[box, field] : boxes)
                QCOMPARE(r.totalBox(box)->text(), sumText(r.DBGrid1, field));
            QCOMPARE(r.totalBox(u"ed_ezafat"_s)->text(), u"9,000"_s);
        });
    }

    // A courier's amount left empty on an invoice sent without a courier counts as 0 in
    // the amount filters, as it does in the sums under the grid: "to" keeps the invoice,
    // "from 1" leaves it out. Invoices 1 and 3 went without a courier; 2 went with one,
    // whose 1,500 and share of 61,500 it took.
    void courierAmountsLeftEmpty_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("check");
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QList<qint64>>("rows");
        QTest::newRow("courier cost to 5,000")
            << u"Tfr_rp_additional_factor"_s << u"chb_hazine"_s
            << Typed{{u"ed_hazine2"_s, u"5000"_s}} << QList<qint64>{1, 2, 3};
        QTest::newRow("courier cost from 1")
            << u"Tfr_rp_additional_factor"_s << u"chb_hazine"_s << Typed{{u"ed_hazine1"_s, u"1"_s}}
            << QList<qint64>{2};
        QTest::newRow("courier's share to 1,000")
            << u"Tfr_rp_tasvie_factor"_s << u"chb_peik"_s << Typed{{u"ed_peik2"_s, u"1000"_s}}
            << QList<qint64>{1, 3};
        QTest::newRow("courier's share 0 to 0")
            << u"Tfr_rp_tasvie_factor"_s << u"chb_peik"_s
            << Typed{{u"ed_peik1"_s, u"0"_s}, {u"ed_peik2"_s, u"0"_s}} << QList<qint64>{1, 3};
        QTest::newRow("courier's share from 61,500")
            << u"Tfr_rp_tasvie_factor"_s << u"chb_peik"_s << Typed{{u"ed_peik1"_s, u"61500"_s}}
            << QList<qint64>{2};
        QTest::newRow("couriers only, whatever the cost")
            << u"Tfr_rp_peik_factor"_s << u"chb_hazine"_s << Typed{{u"ed_hazine2"_s, u"5000"_s}}
            << QList<qint64>{2};
    }

    void courierAmountsLeftEmpty()
    {
        QFETCH(QString, form);
        QFETCH(QString, check);
        QFETCH(Typed, typed);
        QFETCH(QList<qint64>, rows);
        sale({.total = 80000});
        const qint64 sent = sale({.total = 60000, .courier = 9, .courierCost = 1500});
        sale({.total = 40000});
        settle(sent, 61500, 9, 1);
        withReport(form, [&](ReportFrame &r) {
            tickAndType(r, {check}, typed);
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), rows);
        });
    }

    // What is still open leaves the VAT out and takes the courier's share in; an
    // invoice whose cash box is no cash box is listed all the same.
    void settlement()
    {
        sale({.total = 150000,
              .vat = 1000,
              .paidCash = 100000,
              .paidCheque = 30000,
              .paidCard = 20000});
        sale({.total = 40000, .discount = 4000, .vat = 2000, .cashBox = 3});
        const qint64 sent = sale({.total = 50000, .courier = 9, .courierCost = 5000});
        settle(sent, 55000, 9, 1);
        withReport(u"Tfr_rp_tasvie_factor"_s, [&](ReportFrame &r) {
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{1, 2, 3}));
            QCOMPARE(column(r.DBGrid1, u"MandeFactor"_s), (QList<double>{0, 36000, 0}));
            QCOMPARE(r.DBGrid1->value(0, u"Acct02"_s).toString(), u"Box 2"_s);
            QCOMPARE(r.DBGrid1->value(1, u"Acct02"_s).toString(), QString());
            const QList<QPair<QString, QString>> boxes{{u"ed_kol"_s, u"SFact05"_s},
                                                       {u"ed_naghd"_s, u"SFact10"_s},
                                                       {u"ed_cheque"_s, u"SFact11"_s},
                                                       {u"ed_pos"_s, u"SFact12"_s},
                                                       {u"ed_peik"_s, u"SFact24"_s}};
            for (const auto &[box, field] : boxes)
                QCOMPARE(r.totalBox(box)->text(), sumText(r.DBGrid1, field));
            QCOMPARE(r.totalBox(u"ed_kol"_s)->text(), u"240,000"_s);
            QCOMPARE(r.totalBox(u"ed_peik"_s)->text(), u"55,000"_s);
        });
    }

    // Only invoices that name a courier; the VAT is in the row's paid amount and the
    // printed sum, not in the total box nor in the paid-amount filter; a courier chosen
    // without its box ticked filters nothing.
    void courierInvoices()
    {
        sale({.total = 10000});
        sale({.total = 100000, .vat = 500, .courier = 9, .courierCost = 5000});
        sale({.total = 30000, .courier = 11, .courierCost = 2000});
        const QString path = m_dir.filePath(u"couriers.pdf"_s);
        withReport(u"Tfr_rp_peik_factor"_s, [&](ReportFrame &r) {
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{2, 3}));
            QCOMPARE(column(r.DBGrid1, u"pardakhti"_s), (QList<double>{105500, 32000}));
            QCOMPARE(r.DBGrid1->value(0, u"peikName"_s).toString(), u"Courier One"_s);
            QCOMPARE(r.totalBox(u"ed_pardakhti"_s)->text(), u"137,000"_s);
            QCOMPARE(r.totalBox(u"ed_hazine"_s)->text(), u"7,000"_s);
            QCOMPARE(r.totalBox(u"ed_peik"_s)->text(), u"0"_s);
            const auto shown = withModalDialog([](QDialog &p) { p.reject(); },
                                               [&] {
                                                   r.btn_print->click();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            QVERIFY(r.lastReport()->exportPdf(path));

            // The combo lists the couriers only.
            auto *couriers = child<CodeCombo>(r, u"cmb_peik"_s);
            QCOMPARE(couriers->count(), 2);
            tickAndType(r, {}, {{u"ed_code_peik"_s, u"9"_s}});
            QVERIFY(couriers->hasChoice());
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{2, 3}));
            r.filters()->check(u"chb_peik"_s)->setChecked(true);
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{2}));
            QCOMPARE(r.totalBox(u"ed_pardakhti"_s)->text(), u"105,000"_s);

            // The paid amount the filter compares leaves the VAT out.
            r.filters()->check(u"chb_peik"_s)->setChecked(false);
            tickAndType(r, {u"chb_pardakhti"_s}, {{u"ed_par1"_s, u"105500"_s}});
            r.act_search->trigger();
            QCOMPARE(numbers(r.DBGrid1), QList<qint64>{});
            QCOMPARE(r.totalBox(u"ed_pardakhti"_s)->text(), u"0"_s);
        });
        QVERIFY(pdf::text(path).contains(u"137,500"_s));
    }

    // The ledger rows between couriers and the others of the period's sales invoices,
    // the rows of one invoice together in one order: the courier's debt, the courier's
    // share, the money handed in. The cash box is named only when it is one.
    void courierSettlement_data()
    {
        QTest::addColumn<int>("accountType");
        QTest::addColumn<QString>("box");
        QTest::newRow("cash box") << 1 << u"Box 2"_s;
        QTest::newRow("expense heading") << 0 << QString();
    }

    void courierSettlement()
    {
        QFETCH(int, accountType);
        QFETCH(QString, box);
        sqlExec(u"UPDATE BAccount SET Acct04 = :p1 WHERE Acct01 = 2"_s, {{"p1", accountType}});
        sale({.total = 5000});
        const qint64 split = sale({.total = 195000, .courier = 9, .courierCost = 5000});
        const qint64 handedIn =
            sale({.party = 72, .total = 40000, .courier = 11, .courierCost = 2000});
        settle(handedIn, 42000, 11, 0);
        // The split writes the cash box's row before the courier's share.
        settle(split, 200000, 9, 2, 10);
        // A purchase that names the courier is none of the report's.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali16, Mali18,"
                " Mali23, Mali24) VALUES (900, 9, 70, :p1, 999, :p2, 2, 16, 5)"_s,
                {{"p1", today}, {"p2", split}});
        const QString share = u"هزينه مربوط به پيک"_s;
        const QString number = QString::number(split);
        const QString other = QString::number(handedIn);
        const QStringList expected{
            number + u"|Courier One|Party A|200000"_s,
            number + u"|Courier One|"_s + share + u"|20000"_s,
            number + u"|"_s + box + u"|Courier One|180000"_s,
            other + u"|Courier Two|Party C|42000"_s,
            other + u"|"_s + box + u"|Courier Two|42000"_s,
        };
        withReport(u"Tfr_rp_tasvie_peik"_s, [&](ReportFrame &r) {
            QStringList rows;
            for (int row = 0; row < r.DBGrid1->rowCount(); ++row) {
                QStringList cells;
                for (const QString &field : {u"Mali16"_s, u"Bedehkar"_s, u"bestankar"_s})
                    cells << r.DBGrid1->value(row, field).toString();
                cells << QString::number(r.DBGrid1->value(row, u"Mali05"_s).toDouble(), 'f', 0);
                rows << cells.join(u'|');
            }
            QCOMPARE(rows, expected);
            QCOMPARE(r.DBGrid1->value(1, u"Cust01"_s).toInt(), 17);

            // No panel: its key searches, as a change of the period does.
            QSignalSpy searches(&r, &ReportFrame::searched);
            r.act_show_search->trigger();
            QCOMPARE(searches.count(), 1);
            QVERIFY(!r.pnl_search->isVisible());
            r.ed_az->setDate(u"1403/02/11"_s);
            QCOMPARE(searches.count(), 2);
            QCOMPARE(r.DBGrid1->rowCount(), 0);
        });
    }

    // The commission of each invoice of the referrer's customers counts its VAT; a
    // customer without a percent earns nothing; the total is the column's sum.
    void referrerCommission()
    {
        const qint64 first = sale({.party = 72, .total = 100000, .vat = 10000});
        const qint64 second = sale({.party = 73, .total = 50000});
        sale({.party = 74, .total = 70000});
        sale({.party = 70, .total = 20000});
        withReport(u"Tfr_rp_porsant_moarref"_s, [&](ReportFrame &r) {
            chooseReferrer(r);
            QCOMPARE(numbers(r.DBGrid1), (QList<qint64>{first, second}));
            QCOMPARE(column(r.DBGrid1, u"PricePardakhti"_s), (QList<double>{110000, 50000}));
            QCOMPARE(column(r.DBGrid1, u"PricePorsant"_s), (QList<double>{11000, 0}));
            QCOMPARE(r.totalBox(u"ed_sum_porsant"_s)->text(), u"11,000"_s);
            QCOMPARE(r.totalBox(u"ed_sum_porsant"_s)->text(),
                     sumText(r.DBGrid1, u"PricePorsant"_s));
            // The printed summary names what it sums.
            const auto shown = withModalDialog([](QDialog &p) { p.reject(); },
                                               [&] {
                                                   r.act_print->trigger();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            QVERIFY(pagesText(*r.lastReport()).contains(u"مجموع مبلغ پورسانت :"_s));
            chooseReferrer(r, 81);
            QCOMPARE(column(r.DBGrid1, u"PricePorsant"_s), (QList<double>{3500}));
        });
    }

    // Nothing runs without a referrer: not at opening, not on a change of the period,
    // not on the search command, which says so and keeps the grid as it was.
    void referrerIsRequired()
    {
        sale({.party = 72, .total = 100000});
        withReport(u"Tfr_rp_porsant_moarref"_s, [&](ReportFrame &r) {
            auto &porsant = static_cast<Tfr_rp_porsant_moarref &>(r);
            QVERIFY(r.pnl_search->isVisible());
            QVERIFY(!r.sp_search->isVisible());
            // The referrer is a caption over its boxes, with no check box to tick.
            QVERIFY(r.pnl_search->findChildren<QCheckBox *>().isEmpty());
            const QList<QLabel *> labels = r.pnl_search->findChildren<QLabel *>();
            QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
                return label->text() == u"نام معرف :"_s && label->isVisible();
            }));
            QCOMPARE(r.DBGrid1->rowCount(), 0);
            QCOMPARE(r.totalBox(u"ed_sum_porsant"_s)->text(), u"0"_s);
            r.act_print->trigger();
            r.act_excel->trigger();
            QCOMPARE(m_desktop->takeMessages(), QStringList(2, u"اطلاعاتي وجود ندارد"_s));

            QSignalSpy searches(&r, &ReportFrame::searched);
            r.ed_az->setDate(u"1403/02/01"_s);
            QCOMPARE(searches.count(), 0);
            QCOMPARE(m_desktop->takeMessages(), QStringList{});
            r.act_search->trigger();
            QCOMPARE(searches.count(), 0);
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام معرف را وارد نمائيد"_s});

            auto *code = child<QLineEdit>(r, u"ed_code_cust"_s);
            code->setFocus();
            typeText(code, u"80"_s);
            QVERIFY(porsant.referrer()->hasChoice());
            r.ed_az->setDate(u"1403/02/02"_s);
            QCOMPARE(searches.count(), 1);
            QCOMPARE(r.DBGrid1->rowCount(), 1);

            porsant.referrer()->setEditText(QString());
            QVERIFY(!porsant.referrer()->hasChoice());
            r.act_search->trigger();
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا نام معرف را وارد نمائيد"_s});
            QCOMPARE(searches.count(), 1);
            QCOMPARE(r.DBGrid1->rowCount(), 1);
        });
        QCOMPARE(audits(), QStringList{});
    }

    // While the report is open the combo and the party picker offer the referrers only,
    // and the picker's choice comes back into the report's boxes.
    void referrerPicker()
    {
        withReport(u"Tfr_rp_porsant_moarref"_s, [&](ReportFrame &r) {
            auto &porsant = static_cast<Tfr_rp_porsant_moarref &>(r);
            QCOMPARE(porsant.referrer()->count(), 2);
            QList<qint64> offered;
            const auto picked = withModalDialog(
                [&](QDialog &picker) {
                    auto *grid = child<StripedGrid>(picker, u"DBGrid1"_s);
                    offered = numbers(grid, u"Cust01"_s);
                    grid->setCurrentIndex(grid->model()->index(offered.indexOf(81), 0));
                    clickButton(picker, u"btn_edit"_s);
                },
                [&] {
                    child<QToolButton>(r, u"SpeedButton1"_s)->click();
                    return true;
                });
            QVERIFY(picked.driven);
            std::sort(offered.begin(), offered.end());
            QCOMPARE(offered, (QList<qint64>{80, 81}));
            QCOMPARE(child<QLineEdit>(r, u"ed_code_cust"_s)->text(), u"81"_s);
            QCOMPARE(porsant.referrer()->code().toInt(), 81);
        });
    }

    // Each report opens from its menu item, prints its rows on its page with its help
    // list behind Ctrl+F1.
    void prints_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("help");
        QTest::newRow("discounts")
            << u"Tfr_rp_takhfif"_s << u".:: گزارش تخفيف هاي فاکتورهاي فروش"_s << false << 154;
        QTest::newRow("additions") << u"Tfr_rp_additional_factor"_s
                                   << u".:: گزارش اضافات و کسورات فاکتورهاي فروش"_s << true << 155;
        QTest::newRow("settlement") << u"Tfr_rp_tasvie_factor"_s
                                    << u".:: گزارش اطلاعات تسويه فاکتورهاي فروش"_s << true << 156;
        QTest::newRow("couriers") << u"Tfr_rp_peik_factor"_s
                                  << u".:: گزارش فاکتور هاي ارسالي با پيک"_s << true << 157;
        QTest::newRow("courier settlement")
            << u"Tfr_rp_tasvie_peik"_s << u".:: گزارش تسويه فاکتور ها با پيک"_s << false << 158;
        QTest::newRow("referrer") << u"Tfr_rp_porsant_moarref"_s << u".:: گزارش پورسانت معرفين"_s
                                  << false << 143;
    }

    void prints()
    {
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(bool, landscape);
        QFETCH(int, help);
        twoOfEach();
        const QString path = m_dir.filePath(form + u".pdf"_s);
        QString place;
        withReport(form, [&](ReportFrame &r) {
            place = r.title().trimmed();
            chooseReferrer(r);
            QCOMPARE(r.DBGrid1->rowCount(), 2);
            keepPicture(&r, form);
            const auto shown = withModalDialog([](QDialog &p) { p.reject(); },
                                               [&] {
                                                   r.act_print->trigger();
                                                   return true;
                                               });
            QVERIFY(shown.driven);
            QVERIFY(r.lastReport()->exportPdf(path));
            QCOMPARE(audits(), QStringList{place + u" چاپ"_s});

            QCOMPARE(r.N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
            int code = 0;
            const auto helped = withModalDialog(
                [&](QDialog &dialog) {
                    if (auto *list = qobject_cast<Tfr_shortcut *>(&dialog))
                        code = list->FormCode;
                    dialog.reject();
                },
                [&] {
                    r.N5->trigger();
                    return true;
                });
            QVERIFY(helped.driven);
            QCOMPARE(code, help);
        });
        const QString text = pdf::text(path);
        QVERIFY2(text.contains(title.mid(4)), qPrintable(text));
        QVERIFY(text.contains(today));
        const QSizeF page = pdf::pageSize(path);
        QCOMPARE(page.width() > page.height(), landscape);
    }

    // Each export on two rows: its file, title, sheet, the headers that are its own,
    // the data cells' plain numbers and each total text as the form shows it.
    void exports_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<Cells>("headers");
        QTest::addColumn<Cells>("numbers"); // column letter, grid field
        QTest::addColumn<Cells>("totals");  // column letter, total box
        QTest::newRow("discounts")
            << u"Tfr_rp_takhfif"_s << u"takhfif"_s << u"تخفيف فاکتور فروش"_s
            << u"گزارش تخفيف فاکتورهاي فروش"_s
            << Cells{{u"C4"_s, u"کد مشتري"_s}, {u"I4"_s, u"مبلغ تخفيف"_s}}
            << Cells{{u"C"_s, u"Cust01"_s}, {u"G"_s, u"SFact05"_s}, {u"I"_s, u"SFact19"_s}}
            << Cells{{u"G"_s, u"ed_sum_kol"_s}, {u"I"_s, u"ed_sum_takhfi"_s}};
        QTest::newRow("additions")
            << u"Tfr_rp_additional_factor"_s << u"Additional"_s << u"اضافات و کسورات فاکتور"_s
            << u"گزارش اضافات و کسورات فاکتور ها"_s << Cells{{u"K4"_s, u"هزينه پيک"_s}}
            << Cells{{u"H"_s, u"SFact07"_s}, {u"I"_s, u"SFact06"_s}, {u"K"_s, u"SFact23"_s}}
            << Cells{{u"G"_s, u"ed_kol"_s},
                     {u"H"_s, u"ed_ezafat"_s},
                     {u"I"_s, u"ed_kosorat"_s},
                     {u"J"_s, u"ed_takhfif"_s},
                     {u"K"_s, u"ed_hazine"_s}};
        QTest::newRow("settlement")
            << u"Tfr_rp_tasvie_factor"_s << u"Tasvie"_s << u"اطلاعات تسويه فاکتورها"_s
            << u"اطلاعات تسويه فاکتورها"_s
            << Cells{{u"H4"_s, u"مبلغ پايانه"_s},
                     {u"I4"_s, u"مبلغ پيک"_s},
                     {u"J4"_s, u"مبلغ مانده"_s}}
            << Cells{{u"F"_s, u"SFact10"_s}, {u"I"_s, u"SFact24"_s}, {u"J"_s, u"MandeFactor"_s}}
            << Cells{{u"E"_s, u"ed_kol"_s},
                     {u"F"_s, u"ed_naghd"_s},
                     {u"G"_s, u"ed_cheque"_s},
                     {u"H"_s, u"ed_pos"_s},
                     {u"I"_s, u"ed_peik"_s}};
        // The paid-amount column holds the lines total.
        QTest::newRow("couriers")
            << u"Tfr_rp_peik_factor"_s << u"Factor_Peik"_s << u"فاکتور هاي ارسالي"_s
            << u"گزارش فاکتورهاي ارسالي با پيک"_s << Cells{{u"I4"_s, u"مبلغ پرداختي"_s}}
            << Cells{{u"C"_s, u"CodePeik"_s}, {u"I"_s, u"SFact05"_s}, {u"J"_s, u"SFact23"_s}}
            << Cells{
                   {u"I"_s, u"ed_pardakhti"_s}, {u"J"_s, u"ed_hazine"_s}, {u"K"_s, u"ed_peik"_s}};
        QTest::newRow("courier settlement")
            << u"Tfr_rp_tasvie_peik"_s << u"Tasvie-Peik"_s << u"تسويه فاکتور با پيک"_s
            << u"گزارش تسويه فاکتورها با پيک"_s
            << Cells{{u"C4"_s, u"بدهکار"_s}, {u"F4"_s, u"توضيحات"_s}}
            << Cells{{u"A"_s, u"Mali16"_s}, {u"E"_s, u"Mali05"_s}} << Cells{};
        QTest::newRow("referrer") << u"Tfr_rp_porsant_moarref"_s << u"Porsant_Moarref"_s
                                  << u"گزارش پورسانت معرفين"_s << u"گزارش پورسانت معرفين"_s
                                  << Cells{{u"B4"_s, u"شماره فاكتور"_s}}
                                  << Cells{{u"E"_s, u"PricePardakhti"_s},
                                           {u"F"_s, u"PricePorsant"_s}}
                                  << Cells{{u"F"_s, u"ed_sum_porsant"_s}};
    }

    void exports()
    {
        QFETCH(QString, form);
        QFETCH(QString, stem);
        QFETCH(QString, title);
        QFETCH(QString, sheetName);
        QFETCH(Cells, headers);
        QFETCH(Cells, numbers);
        QFETCH(Cells, totals);
        twoOfEach();
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        QString place;
        withReport(form, [&](ReportFrame &r) {
            place = r.title().trimmed();
            chooseReferrer(r);
            QCOMPARE(r.DBGrid1->rowCount(), 2);
            r.act_excel->trigger();
            XlsxSheet sheet;
            QVERIFY(sheet.open(folder + u"/"_s + stem + u".xlsx"_s));
            QCOMPARE(sheet.text(u"A2"_s), title);
            QCOMPARE(sheet.sheetName, sheetName);
            for (const auto &[cell, text] : headers)
                QCOMPARE(sheet.text(cell), text);
            for (int row = 0; row < 2; ++row)
                for (const auto &[letter, field] : numbers) {
                    const XlsxCell cell = sheet.cells.value(letter + QString::number(5 + row));
                    QVERIFY2(cell.number, qPrintable(letter));
                    QCOMPARE(cell.value, r.DBGrid1->value(row, field).toDouble());
                }
            for (const auto &[letter, box] : totals) {
                QVERIFY(!r.totalBox(box)->text().isEmpty());
                QCOMPARE(sheet.text(letter + u"7"_s), r.totalBox(box)->text());
            }
            QCOMPARE(sheet.lastRow(), totals.isEmpty() ? 6 : 7);
        });
        QCOMPARE(audits(), QStringList{place + u" اکسل"_s});
    }

    // The discount export swallowed its failures once: now a failed write is logged
    // and writes no audit row.
    void failedExportIsLogged()
    {
        twoOfEach();
        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        // The workbook is built in the scratch folder first; a scratch folder that cannot
        // be made (a file stands in its place) fails the write.
        const QString blocked = folder + u"/blocked"_s;
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        withReport(u"Tfr_rp_takhfif"_s, [&](ReportFrame &r) {
            const QByteArray tmp = qgetenv("TMPDIR");
            qputenv("TMPDIR", blocked.toUtf8());
            r.act_excel->trigger();
            qputenv("TMPDIR", tmp);
            m_desktop->takeMessages();
        });
        QCOMPARE(audits(), QStringList{});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'fr_rp_takhfif'"_s).toInt(),
                 1);
    }
};

QTEST_MAIN(tst_invoice_reports)
#include "tst_invoice_reports.moc"
