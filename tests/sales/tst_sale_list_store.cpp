// The sales-invoice list's rows (dates, time window, filters), its totals and the
// delete of one invoice.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/search_panel.h"
#include "core/widgets/codecombo.h"
#include "database_test.h"
#include "sales/register.h"
#include "sales/sale_list_store.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Both the default of a test invoice and the choice in base(), so a row falls out of the list just
// by setting another cashier or cash box.
constexpr double Cashier = 100;
constexpr int CashBox = 1;

// One BSarFact row with defaults for what a case does not care about. The rows are written with
// designated initializers, which must follow the order of these members; moving one breaks the
// calls.
struct Invoice {
    qint64 number = 0;
    QString date;
    QString time;
    double total = 0;
    double party = 7;
    int saleKind = 1;
    double discount = 0;
    double deductions = 0;
    double additions = 0;
    double vat = 0;
    // The part already paid. It lowers the balance but not the payable: invoice 7 has 131530 to
    // pay, 31530 here and 100000 open.
    double cash = 0;
    QString description;
    double cashier = Cashier;
    int cashBox = CashBox;
    // 1 is a sale and 2 a purchase. The two kinds are numbered separately, so a number alone does
    // not identify an invoice.
    int kind = 1;
};

// Date and time are stored together in SFact09 as "1402/05/01--09:00:00", besides the plain date
// in SFact03. The time window and FactorTime depend on this form.
void addInvoice(const Invoice &i)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact06,"
            " SFact07, SFact08, SFact09, SFact10, SFact13, SFact15, SFact16, SFact19, SFact25)"
            " VALUES (:n, :k, :d, :p, :t, :ded, :add, :desc, :stamp, :cash, :sk, :c, :b, :disc,"
            " :vat)"_s,
            {{"n", i.number},
             {"k", i.kind},
             {"d", i.date},
             {"p", i.party},
             {"t", i.total},
             {"ded", i.deductions},
             {"add", i.additions},
             {"desc", i.description},
             {"stamp", i.date + u"--"_s + i.time + u":00"_s},
             {"cash", i.cash},
             {"sk", i.saleKind},
             {"c", i.cashier},
             {"b", i.cashBox},
             {"disc", i.discount},
             {"vat", i.vat}});
}

// Runs the list's real query under the given conditions. The numbers are sorted, so the cases
// check which invoices are found and not the order of the list; duplicates are kept and would fail
// the comparison.
QList<qint64> numbers(const ListQuery &conditions)
{
    const ListQuery q = saleListQuery(conditions);
    QSqlQuery rows = sqlExec(q.sql, q.params);
    QList<qint64> found;
    while (rows.next())
        found << rows.record().value(u"SFact01"_s).toLongLong();
    std::sort(found.begin(), found.end());
    return found;
}

// Leaves dates and times at their defaults, which do not narrow the list: with this filter alone,
// invoices 1 to 7 are found.
SaleListFilter base()
{
    SaleListFilter f;
    f.cashier = Cashier;
    f.cashBox = CashBox;
    return f;
}

// The list's search panel, its combos filled as the list fills them.
SearchPanel *searchPanel()
{
    // Created without a parent, so the caller owns the panel; filters() puts it into a unique_ptr.
    auto *panel =
        new SearchPanel(saleListFilters(),
                        {.fill =
                             [](CodeCombo *combo, FilterLookup lookup) {
                                 // Any lookup other than the party is filled with the sale kinds,
                                 // so a new lookup in the list needs a branch of its own here.
                                 if (lookup == FilterLookup(SaleListLookup::Party))
                                     combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer"_s,
                                                 u"Cust01"_s, u"Cust02"_s);
                                 else
                                     combo->fill(u"SELECT SaleT01, SaleT02 FROM BSaleTitle"_s,
                                                 u"SaleT01"_s, u"SaleT02"_s);
                             }},
                        nullptr);
    // The combos need their rows before a case can choose a code such as 8 in them.
    panel->fillLookups();
    return panel;
}

qint64 count(const QString &sql)
{
    return sqlValue(sql).toLongLong();
}

} // namespace

class tst_sale_list_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        // This slot hides the one of the base class, so the database is set up only through this
        // call. A failed check in there returns from the base method alone, and the test below it
        // keeps the inserts from running without a database.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // Party 7 and sale kind 1 are the defaults of Invoice. Party 8 and kind 2 are for the few
        // rows that the filters have to tell apart.
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (7, :a), (8, :b)"_s,
                {{"a", u"علي"_s}, {"b", u"رضا"_s}});
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, :a), (2, :b)"_s,
                {{"a", u"سالن"_s}, {"b", u"بيرون بر"_s}});
        addInvoice({.number = 1, .date = u"1402/05/01"_s, .time = u"09:00"_s, .total = 100000});
        // The quote would break SQL put together as text, and the percent sign is a LIKE wildcard;
        // the description filter has to cope with both.
        addInvoice({.number = 2,
                    .date = u"1402/05/01"_s,
                    .time = u"12:30"_s,
                    .total = 200000,
                    .party = 8,
                    .saleKind = 2,
                    .description = u"O'Brien 50%"_s});
        // This invoice and the next lie on either side of midnight, an hour apart but on different
        // dates.
        addInvoice({.number = 3, .date = u"1402/05/01"_s, .time = u"23:30"_s, .total = 50000});
        addInvoice({.number = 4, .date = u"1402/05/02"_s, .time = u"00:30"_s, .total = 60000});
        addInvoice({.number = 5,
                    .date = u"1402/05/02"_s,
                    .time = u"12:00"_s,
                    .total = 70000,
                    .party = 8});
        // Early on the first day, before the evening begins. It shows whether a window across
        // midnight is one continuous span or a time of day applied to each date.
        addInvoice({.number = 6, .date = u"1402/05/01"_s, .time = u"00:15"_s, .total = 10000});
        // 130,000 less 10 % discount, with additions, deductions and VAT: 131,530 to pay,
        // 100,000 of it still open.
        addInvoice({.number = 7,
                    .date = u"1402/05/01"_s,
                    .time = u"10:00"_s,
                    .total = 130000,
                    .discount = 13000,
                    .deductions = 2000,
                    .additions = 5000,
                    .vat = 11530,
                    .cash = 31530});
        // Another cashier's, another cash box's, and a purchase of the same day.
        addInvoice({.number = 8,
                    .date = u"1402/05/01"_s,
                    .time = u"09:30"_s,
                    .total = 1000,
                    .cashier = 101});
        // Like the row before it, this one differs from base() in a single value, so each of the
        // two conditions is tested by itself.
        addInvoice({.number = 9,
                    .date = u"1402/05/01"_s,
                    .time = u"09:30"_s,
                    .total = 1000,
                    .cashBox = 2});
        // Has the number of sale 7. If the list did not filter by kind, 7 would turn up twice.
        addInvoice(
            {.number = 7, .date = u"1402/05/01"_s, .time = u"09:30"_s, .total = 1000, .kind = 2});
    }

    void dateAndTimeWindow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("timeFrom");
        QTest::addColumn<QString>("timeTo");
        QTest::addColumn<QList<qint64>>("expected");
        // This date leaves an end of the range open; it is no real day, having month and day zero.
        const QString open = u"1300/00/00"_s;
        const QString d1 = u"1402/05/01"_s;
        const QString d2 = u"1402/05/02"_s;
        // 00:00 to 00:00 means the whole day and not the single minute: invoice 3 at 23:30 is
        // found.
        QTest::newRow("one day") << d1 << d1 << u"00:00"_s << u"00:00"_s
                                 << QList<qint64>{1, 2, 3, 6, 7};
        // Both ends belong to the window: invoice 1 is at 09:00 sharp and invoice 7 at 10:00
        // sharp.
        QTest::newRow("one morning")
            << d1 << d1 << u"09:00"_s << u"10:00"_s << QList<qint64>{1, 7};
        // From 23:00 or until 01:00, on either date. That takes 3 at 23:30, 4 at 00:30 and also 6,
        // at 00:15 on the first day, though it lies long before that evening.
        QTest::newRow("across midnight")
            << d1 << d2 << u"23:00"_s << u"01:00"_s << QList<qint64>{3, 4, 6};
        QTest::newRow("two days, whole")
            << d1 << d2 << u"00:00"_s << u"00:00"_s << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
        // Without dates the times are ignored; 23:00 to 01:00 would otherwise leave only 3, 4 and
        // 6.
        QTest::newRow("open dates, no window")
            << open << open << u"23:00"_s << u"01:00"_s << QList<qint64>{1, 2, 3, 4, 5, 6, 7};
        // One open end is enough to drop the window: invoice 4 is found at 00:30, outside 10:00 to
        // 13:00.
        QTest::newRow("start only, no window")
            << d2 << open << u"10:00"_s << u"13:00"_s << QList<qint64>{4, 5};
        QTest::newRow("end only") << open << d1 << u"00:00"_s << u"00:00"_s
                                  << QList<qint64>{1, 2, 3, 6, 7};
        // Reversed dates are not swapped; the range is simply empty.
        QTest::newRow("dates reversed") << d2 << d1 << u"09:00"_s << u"10:00"_s << QList<qint64>{};
    }

    // Only the chosen cashier's sales at the chosen cash box, in the range and window.
    void dateAndTimeWindow()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, timeFrom);
        QFETCH(QString, timeTo);
        QFETCH(QList<qint64>, expected);
        SaleListFilter f = base();
        f.dateFrom = from;
        f.dateTo = to;
        f.timeFrom = timeFrom;
        f.timeTo = timeTo;
        // The time check has to accept every row here, also the window across midnight and the
        // reversed dates, since it refuses only a backward window within one day.
        QVERIFY(saleListTimesValid(f));
        QCOMPARE(numbers(saleListConditions(f)), expected);
    }

    void timesOfOneDay()
    {
        SaleListFilter f = base();
        // On a single day, 23:00 to 01:00 runs backwards and is refused. With the end a day later
        // the same times are accepted.
        f.dateFrom = f.dateTo = u"1402/05/01"_s;
        f.timeFrom = u"23:00"_s;
        f.timeTo = u"01:00"_s;
        QVERIFY(!saleListTimesValid(f));
        f.dateTo = u"1402/05/02"_s;
        QVERIFY(saleListTimesValid(f));
        // The two open dates are equal as text but are not one day, so the check must not compare
        // them as such.
        f.dateFrom = f.dateTo = u"1300/00/00"_s;
        QVERIFY(saleListTimesValid(f));
    }

    void filters_data()
    {
        // The name of the filter's check box, then what is entered: from and to for a range, one
        // code for a choice, one text for the description.
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<qint64>>("expected");
        const QList<qint64> all{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("number range")
            << u"chb_num"_s << QStringList{u"2"_s, u"3"_s} << QList<qint64>{2, 3};
        QTest::newRow("number from") << u"chb_num"_s << QStringList{u"6"_s} << QList<qint64>{6, 7};
        QTest::newRow("number to")
            << u"chb_num"_s << QStringList{QString(), u"1"_s} << QList<qint64>{1};
        // An empty range sets no limit, although the box is ticked. A choice behaves the other way
        // round, as the next rows show.
        QTest::newRow("number, both empty") << u"chb_num"_s << QStringList{} << all;
        QTest::newRow("party") << u"chb_customer"_s << QStringList{u"8"_s} << QList<qint64>{2, 5};
        QTest::newRow("party not chosen") << u"chb_customer"_s << QStringList{} << QList<qint64>{};
        QTest::newRow("sale kind") << u"chb_sale"_s << QStringList{u"2"_s} << QList<qint64>{2};
        // A ticked choice with nothing chosen finds nothing, as every list's does.
        QTest::newRow("sale kind not chosen") << u"chb_sale"_s << QStringList{} << QList<qint64>{};
        QTest::newRow("description, quote and percent")
            << u"chb_exp"_s << QStringList{u"O'Brien 50%"_s} << QList<qint64>{2};
        // "n 5" stands in the middle of "O'Brien 50%", so the text may be found anywhere in the
        // description.
        QTest::newRow("description, part")
            << u"chb_exp"_s << QStringList{u"n 5"_s} << QList<qint64>{2};
        // As a wildcard the underscore would match the space in "O'Brien 50%" and find invoice 2.
        QTest::newRow("description, underscore as itself")
            << u"chb_exp"_s << QStringList{u"n_5"_s} << QList<qint64>{};
        // The payable as the grid shows it, VAT included, compared as a number.
        QTest::newRow("payable") << u"chb_pardakhti"_s << QStringList{u"121000"_s, u"140000"_s}
                                 << QList<qint64>{7};
        // Compared as text, 10000 sorts before 9000 and invoice 6 would be missed.
        QTest::newRow("payable, digits of different length")
            << u"chb_pardakhti"_s << QStringList{u"9000"_s, u"20000"_s} << QList<qint64>{6};
        // Invoice 1 is unpaid at 100000. Invoice 7 has a payable of 131530 but 100000 left after
        // what was paid, so it belongs here too.
        QTest::newRow("balance") << u"chb_mande"_s << QStringList{u"90000"_s, u"110000"_s}
                                 << QList<qint64>{1, 7};
        QTest::newRow("total from")
            << u"chb_kol"_s << QStringList{u"100000"_s} << QList<qint64>{1, 2, 7};
        // The same value at both ends finds exactly that amount, so the limits are inclusive.
        QTest::newRow("deductions")
            << u"chb_kosorat"_s << QStringList{u"2000"_s, u"2000"_s} << QList<qint64>{7};
        QTest::newRow("additions to") << u"chb_ezafat"_s << QStringList{QString(), u"0"_s}
                                      << QList<qint64>{1, 2, 3, 4, 5, 6};
    }

    // Each filter of the search panel ticked and filled as the user fills it, its
    // values bound; the totals add up exactly the rows found.
    void filters()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, values);
        QFETCH(QList<qint64>, expected);
        const std::unique_ptr<SearchPanel> panel(searchPanel());
        // Guards the next line, which uses the pointer: a misspelt name in the data fails here
        // instead of crashing.
        QVERIFY(panel->check(check));
        panel->check(check)->setChecked(true);
        // The filter's description tells whether the values are a choice in a combo or text for
        // its boxes.
        const auto described = std::ranges::find(panel->filters(), check, &SearchFilter::check);
        if (described->kind == SearchFilter::Lookup) {
            // With no value the combo is left without a choice while its box stays ticked, the
            // case of "party not chosen".
            if (!values.isEmpty())
                panel->setChoice(described->lookup, values.first().toDouble());
        } else {
            for (int i = 0; i < values.size(); ++i)
                typeText(panel->boxes(check).value(i), values.at(i));
        }
        ListQuery conditions = saleListConditions(base());
        // Adds to the conditions of base() instead of replacing them, so cashier and cash box
        // still apply.
        panel->addConditions(conditions);
        QCOMPARE(numbers(conditions), expected);

        // The same conditions feed the rows and the totals. Adding up the rows here gives a
        // second, independent result to hold the totals against.
        const ListQuery q = saleListQuery(conditions);
        QSqlQuery rows = sqlExec(q.sql, q.params);
        double total = 0, payable = 0, balance = 0, discount = 0, deductions = 0, additions = 0;
        while (rows.next()) {
            const QSqlRecord r = rows.record();
            total += r.value(u"SFact05"_s).toDouble();
            payable += r.value(u"PricePardakhti"_s).toDouble();
            balance += r.value(u"PriceMande"_s).toDouble();
            discount += r.value(u"SFact19"_s).toDouble();
            deductions += r.value(u"SFact06"_s).toDouble();
            additions += r.value(u"SFact07"_s).toDouble();
        }
        const SaleListTotals sums = saleListTotals(m_db->db(), conditions);
        QCOMPARE(sums.total.isNull(), expected.isEmpty());
        QCOMPARE(sums.total.toDouble(), total);
        QCOMPARE(sums.payable.toDouble(), payable);
        QCOMPARE(sums.balance.toDouble(), balance);
        QCOMPARE(sums.discount.toDouble(), discount);
        QCOMPARE(sums.deductions.toDouble(), deductions);
        QCOMPARE(sums.additions.toDouble(), additions);
    }

    // The row's payable, balance and time of day as the grid shows them.
    void computedFields()
    {
        const ListQuery q = saleListQuery(saleListConditions(base()));
        QSqlQuery rows = sqlExec(q.sql, q.params);
        QSqlRecord r;
        // Stops at the first match, as a filled record is no longer empty. Should invoice 7 be
        // absent, the record stays empty and the check after the loop fails.
        while (r.isEmpty() && rows.next())
            if (rows.value(u"SFact01"_s).toLongLong() == 7)
                r = rows.record();
        QVERIFY(!r.isEmpty());
        // 130000 - 13000 - 2000 + 5000 + 11530 = 131530; less the 31530 already paid, 100000 is
        // left as the balance.
        QCOMPARE(r.value(u"PricePardakhti"_s).toDouble(), 131530.0);
        QCOMPARE(r.value(u"PriceMande"_s).toDouble(), 100000.0);
        // The time is cut out of the stamp "1402/05/01--10:00:00", without the seconds.
        QCOMPARE(r.value(u"FactorTime"_s).toString(), u"10:00"_s);
        QCOMPARE(r.value(u"Cust02"_s).toString(), u"علي"_s);
        QCOMPARE(r.value(u"SaleT02"_s).toString(), u"سالن"_s);
        // The positions of these columns are fixed too: a column put in before SFact23 changes its
        // index and fails here.
        QCOMPARE(r.indexOf(u"SFact01"_s), 0);
        QCOMPARE(r.indexOf(u"SFact23"_s), 10);
    }

    void deleteInvoice_data()
    {
        QTest::addColumn<bool>("settlements");
        QTest::newRow("settlement rows kept") << false;
        QTest::newRow("settlement rows too") << true;
    }

    // Lines, postings and header go; the settlement rows only when asked; the purchase
    // of the same number keeps everything.
    void deleteInvoice()
    {
        QFETCH(bool, settlements);
        // Two lines each for sale 7 and purchase 7, alike but for the kind, so a delete by number
        // alone would be noticed.
        for (int kind : {1, 2})
            sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact04, DFact06, DFact07)"
                    " VALUES (7, :k, 1, 5, 1), (7, :k, 2, 6, 2)"_s,
                    {{"k", kind}});
        // Counts through both loops, which gives all twelve rows a document number of their own.
        int row = 0;
        for (int kind : {1, 2})
            for (int document : {16, 16, 3, 4, 5, 18})
                sqlExec(u"INSERT INTO BMali (Mali01, Mali05, Mali16, Mali18, Mali21)"
                        " VALUES (:r, 1000, 7, :k, :d)"_s,
                        {{"r", ++row}, {"k", kind}, {"d", document}});

        // The delete covers several tables and runs in the caller's transaction, so it takes
        // effect as a whole with the commit.
        Transaction transaction(m_db->db());
        deleteSaleInvoice(m_db->db(), 7, settlements);
        transaction.commit();

        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = 7 AND SFact02 = 1"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 7 AND DFact02 = 1"_s),
                 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 1 AND Mali21 = 16"_s), 0);
        // Of the sale's six rows the two postings go in either case; the other four remain unless
        // the settlements were to be deleted too.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 1"_s), settlements ? 0 : 4);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact02 = 2"_s), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = 2"_s), 2);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 2"_s), 6);
        // init() adds nine sales, numbers 1 to 9, so eight are left when the delete takes number 7
        // alone.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact WHERE SFact02 = 1"_s), 8);
    }
};

// The search panel consists of widgets, so these cases need a full GUI application.
QTEST_MAIN(tst_sale_list_store)
#include "tst_sale_list_store.moc"
