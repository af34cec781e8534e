/*
 * Checks the storage of sales returns below the forms: numbering, ledger postings, cash refunds,
 * reloading, deletion and the list's filter queries. A test puts lines into the scratch table of
 * one user, passes a SalesReturn to the save or refund call, and reads back the header (BSarFact),
 * the lines (BDetailFact) and the postings (BMali). Postings are turned into one string per row,
 * so a whole set can be compared at once, order included. The last test uses the list form too,
 * but just to build the filter from its widgets.
 */
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "sales/factor_return_store.h"
#include "sales/list_factor_return.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Scratch lines belong to a user, so the calls that add, save and load must all use this same
// number or the return would find no lines.
const int kUser = 3;

void addParty(double code, const QString &name)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (:p1, :p2)"_s,
            {{"p1", code}, {"p2", name}});
}

// A balance of 0 writes no ledger row at all, which gives a box that exists but has never been
// used.
void addCashBox(int code, double balance)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (:p1, :p2, 1)"_s,
            {{"p1", code}, {"p2", u"صندوق %1"_s.arg(code)}});
    if (balance > 0)
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali23, Mali24)"
                " VALUES (:n, :box, 3, '1402/01/01', :a, 1, 3)"_s,
                {{"n", -code}, {"box", code}, {"a", balance}});
}

// Calls add up: lines stay in the scratch table until cleared, and saving does not clear them.
// secondRefundReplacesTheFirst relies on this, while listFilters has to clear between returns.
void addLine(qint64 food, double quantity, double price)
{
    ScratchLine line;
    line.item = food;
    line.quantity = quantity;
    line.price = price;
    line.name = u"غذا %1"_s.arg(food);
    line.kitchen = false;
    ScratchLines(mainConnection(), kUser).add(line);
}

// The return's ledger rows as "kind:debit(kind)>credit(kind):amount:movement:text",
// in the order written.
QStringList ledger(qint64 number)
{
    // "19:7(5)>1(1):50000:4:..." reads as a posting of kind 19 that debits 7 of kind 5 and credits
    // 1 of kind 1 with 50000, movement 4. Sorting by Mali00 makes the order of writing part of the
    // expectation.
    QSqlQuery q = sqlExec(u"SELECT Mali21, Mali02, Mali23, Mali03, Mali24, Mali05, Mali06,"
                          " Mali10 FROM BMali WHERE Mali16 = :n AND Mali18 = 4"
                          " ORDER BY Mali00"_s,
                          {{"n", number}});
    QStringList rows;
    // Amounts are formatted with six significant digits, so 50000 prints as such but 1000000 would
    // become 1e+06. Keep test amounts below a million. The free text goes in last, so a percent
    // sign in it cannot be taken for a placeholder.
    while (q.next())
        rows.append(u"%1:%2(%3)>%4(%5):%6:%7:%8"_s.arg(q.value(0).toInt())
                        .arg(q.value(1).toDouble())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toDouble())
                        .arg(q.value(6).toInt())
                        .arg(q.value(7).toString()));
    return rows;
}

// The deductions posting has its own wording, which differs by one letter and a second space
// before the number. Comparisons are exact, so keep both strings as they are.
QString text(qint64 number, bool deductions = false)
{
    return (deductions ? u"فاکتور برگست از فروش شماره  "_s : u"فاکتور برگشت از فروش شماره "_s) +
           QString::number(number);
}

} // namespace

class tst_factor_return_store : public DatabaseTest {
    Q_OBJECT

private:
    // Number, total and refunded amount stay at their defaults. Saving gives the return its number
    // and works out the total from the scratch lines.
    SalesReturn newReturn(double party = 7)
    {
        SalesReturn r;
        r.date = u"1402/05/01"_s;
        r.party = party;
        return r;
    }

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog();
    }

    // Adds two parties but no cash box, so that each test can choose its own boxes and balances;
    // refundRefusals needs to start with none.
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(10, 0))));
        addParty(7, u"مشتري"_s);
        addParty(8, u"ديگري"_s);
    }

    void numbersStartAtOneAndFollowTheLargest()
    {
        // Proposing does not reserve a number: the save that follows still gets 1, and the
        // proposal moves to 2 once that return exists.
        QCOMPARE(proposeReturnNumber(m_db->db()), 1);
        addLine(10, 1, 1000);
        SalesReturn r = newReturn();
        saveSalesReturn(m_db->db(), r, kUser);
        QCOMPARE(r.number, 1);
        QCOMPARE(proposeReturnNumber(m_db->db()), 2);
    }

    // The lines always come to 50000, and the rows vary what is added or taken off. Deductions are
    // posted the other way round, debiting the party, so in the second row party 7 is credited
    // 50000 + 5000 and debited 2000, which is the payable of 53000. An amount of 0 gets no
    // posting.
    void postingLegs_data()
    {
        QTest::addColumn<double>("deductions");
        QTest::addColumn<double>("additions");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no deductions or additions")
            << 0.0 << 0.0 << QStringList{u"16:19(19)>7(5):50000:5:"_s + text(1)};
        QTest::newRow("both") << 2000.0 << 5000.0
                              << QStringList{u"16:19(19)>7(5):50000:5:"_s + text(1),
                                             u"16:7(5)>20(20):2000:5:"_s + text(1, true),
                                             u"16:21(21)>7(5):5000:5:"_s + text(1)};
    }

    void postingLegs()
    {
        QFETCH(double, deductions);
        QFETCH(double, additions);
        QFETCH(QStringList, rows);
        // 2 x 20000 + 1 x 10000 = 50000, the total the save has to work out, since r.total is not
        // set here.
        addLine(10, 2, 20000);
        addLine(11, 1, 10000);
        SalesReturn r = newReturn();
        r.deductions = deductions;
        r.additions = additions;
        saveSalesReturn(m_db->db(), r, kUser);
        QCOMPARE(ledger(r.number), rows);
        QCOMPARE(r.total, 50000.0);
        QCOMPARE(r.payable(), 50000 + additions - deductions);
        QSqlQuery h = sqlExec(u"SELECT SFact05, SFact06, SFact07, SFact10 FROM BSarFact"
                              " WHERE SFact01 = 1 AND SFact02 = 4"_s);
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toDouble(), 50000.0);
        QCOMPARE(h.value(1).toDouble(), deductions);
        QCOMPARE(h.value(2).toDouble(), additions);
        // A plain save pays nothing out, so the refunded amount in the header stays 0.
        QCOMPARE(h.value(3).toDouble(), 0.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 1 AND DFact02 = 4"_s)
                     .toInt(),
                 2);
    }

    // A second save replaces lines and postings; the refund row stays with its amount
    // and follows a new party.
    void resaveReplacesPostingsAndMovesTheRefund()
    {
        // The refund is 30000 - 1000 = 29000. Once the deduction is dropped the payable is 30000,
        // yet the cash row must still say 29000, because that is what left the box.
        addCashBox(1, 100000);
        addLine(10, 1, 30000);
        SalesReturn r = newReturn();
        r.deductions = 1000;
        refundSalesReturn(m_db->db(), r, kUser, 1);
        QCOMPARE(r.refunded, 29000.0);
        SalesReturn loaded;
        QVERIFY(loadSalesReturn(m_db->db(), r.number, kUser, loaded));
        QCOMPARE(loaded.refunded, 29000.0);
        // Loading puts the stored lines back into the user's scratch table in place of what was
        // there. The line from addLine is still around at this point, so appending would give 2.
        QCOMPARE(ScratchLines(m_db->db(), kUser).lines().size(), 1);
        loaded.party = 8;
        loaded.deductions = 0;
        saveSalesReturn(m_db->db(), loaded, kUser);
        // The refund row comes first because it was kept and just moved to party 8, while the sale
        // posting was deleted and written again after it.
        QCOMPARE(ledger(r.number), (QStringList{u"19:8(5)>1(1):29000:4:"_s + text(1),
                                                u"16:19(19)>8(5):30000:5:"_s + text(1)}));
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact02 = 4"_s).toInt(), 1);
    }

    // The limit itself is allowed: a box holding exactly the payable of 50000 can pay it, and
    // 40000 cannot.
    void refund_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("short") << 40000.0 << u"موجودي کافي نمي باشد\rموجودي :  40,000"_s;
        QTest::newRow("equal") << 50000.0 << QString();
    }

    void refund()
    {
        QFETCH(double, balance);
        QFETCH(QString, refusal);
        addCashBox(1, balance);
        addLine(10, 1, 50000);
        SalesReturn r = newReturn();
        // Set by hand because refundRefusal looks at the return as passed in, before any save has
        // summed the lines.
        r.total = 50000;
        QCOMPARE(refundRefusal(m_db->db(), r, 1), refusal);
        // Taken after the opening balance row, so the comparison in the catch block shows whether
        // the refused refund left postings behind.
        const int before = sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt();
        try {
            refundSalesReturn(m_db->db(), r, kUser, 1);
            // Reached when no exception was thrown, which is right just for the row without a
            // refusal text. In the "short" row this line fails the test.
            QVERIFY(refusal.isEmpty());
        } catch (const RefundRefused &e) {
            // If the "equal" row were refused, its empty expected text would not match and the
            // test would fail here.
            QCOMPARE(e.message(), refusal);
            QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), before);
            QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
            return;
        }
        QCOMPARE(ledger(r.number), (QStringList{u"16:19(19)>7(5):50000:5:"_s + text(1),
                                                u"19:7(5)>1(1):50000:4:"_s + text(1)}));
        QCOMPARE(sqlValue(u"SELECT SFact10 FROM BSarFact WHERE SFact02 = 4"_s).toDouble(),
                 50000.0);
        // Nothing left to refund.
        r.refunded = 50000;
        QCOMPARE(refundRefusal(m_db->db(), r, 1), u"مبلغ نقدي پرداخت شده مخالف صفر مي باشد"_s);
    }

    // Covers choosing a box as well as refusing. With -1 as the wanted box the result is 0 while
    // none exists, and 2 once boxes 5 and 2 do, although 5 was added first. A wanted box that
    // exists is returned as it is.
    void refundRefusals()
    {
        addLine(10, 1, 10000);
        SalesReturn r = newReturn();
        r.total = 10000;
        // No cash box at all: refused, not refunded from a box 0.
        QCOMPARE(refundCashBox(m_db->db(), -1), 0.0);
        QCOMPARE(refundRefusal(m_db->db(), r, 0), u"لطفا صندوق را انتخاب نمائيد"_s);
        addCashBox(5, 0);
        addCashBox(2, 0);
        QCOMPARE(refundCashBox(m_db->db(), -1), 2.0);
        QCOMPARE(refundCashBox(m_db->db(), 5), 5.0);
        // A payable of 0 with nothing refunded has nothing to refund either.
        SalesReturn empty = newReturn();
        QCOMPARE(refundRefusal(m_db->db(), empty, 2), u"مبلغ نقدي پرداخت شده مخالف صفر مي باشد"_s);
    }

    // A second refund after the lines changed replaces the first.
    void secondRefundReplacesTheFirst()
    {
        // The second refund pays 20000 + 5000 anew and replaces the first row; it does not add a
        // row for the difference of 5000. Unlike a plain save after a refund, the cash row ends up
        // behind the sale posting.
        addCashBox(1, 100000);
        addLine(10, 1, 20000);
        SalesReturn r = newReturn();
        refundSalesReturn(m_db->db(), r, kUser, 1);
        addLine(11, 1, 5000);
        refundSalesReturn(m_db->db(), r, kUser, 1);
        QCOMPARE(ledger(r.number), (QStringList{u"16:19(19)>7(5):25000:5:"_s + text(1),
                                                u"19:7(5)>1(1):25000:4:"_s + text(1)}));
    }

    void deleteKeepsTheRefundWhenAsked_data()
    {
        QTest::addColumn<bool>("withRefund");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("refund kept") << false << 1;
        QTest::newRow("refund deleted") << true << 0;
    }

    // The return has three postings: the lines, the additions of 1000 and the cash refund of
    // 21000. Keeping the refund leaves 1 of them, otherwise 0. Header and lines go in both cases.
    // The box's opening row is not counted, as it is not marked with Mali18 = 4.
    void deleteKeepsTheRefundWhenAsked()
    {
        QFETCH(bool, withRefund);
        QFETCH(int, rowsLeft);
        addCashBox(1, 100000);
        addLine(10, 1, 20000);
        SalesReturn r = newReturn();
        r.additions = 1000;
        refundSalesReturn(m_db->db(), r, kUser, 1);
        deleteSalesReturn(m_db->db(), r.number, withRefund);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 4"_s).toInt(), rowsLeft);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact"_s).toInt(), 0);
    }

    // The list's date bar and search panel, filled as the user fills them: the rows
    // found and the payable summed over the same rows.
    void listFilters_data()
    {
        // The expectations rest on the three returns saved in listFilters, whose payables are
        // 34000, 30000 and 20000, together 84000. "check" is the object name of the checkbox to
        // tick, and "values" go into its input boxes from first to last.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QString>("payableSum");
        // As either end of the date range this value means no limit.
        const QString open = u"1300/00/00"_s;
        QTest::newRow("all") << open << open << QString() << QStringList{}
                             << QList<qint64>{1, 2, 3} << u"84000"_s;
        QTest::newRow("one day") << u"1402/05/02"_s << u"1402/05/02"_s << QString()
                                 << QStringList{} << QList<qint64>{2} << u"30000"_s;
        QTest::newRow("from a day") << u"1402/05/02"_s << open << QString() << QStringList{}
                                    << QList<qint64>{2, 3} << u"50000"_s;
        QTest::newRow("party") << open << open << u"chb_customer"_s << QStringList{u"8"_s}
                               << QList<qint64>{3} << u"20000"_s;
        // Must find nothing instead of ignoring the filter. The sum is then NULL, expected here as
        // an empty string.
        QTest::newRow("party ticked, none chosen")
            << open << open << u"chb_customer"_s << QStringList{} << QList<qint64>{} << QString();
        // The range applies to the payable, not to the lines: return 1 has lines of 30000 but is
        // matched as 34000, and 34000 + 30000 = 64000. The limits are typed with thousands
        // separators, which the form has to strip.
        QTest::newRow("payable range")
            << open << open << u"chb_pardakhti"_s << QStringList{u"25,000"_s, u"35,000"_s}
            << QList<qint64>{1, 2} << u"64000"_s;
        // One value for two boxes: the upper limit stays blank and so sets no bound.
        QTest::newRow("number from") << open << open << u"chb_num"_s << QStringList{u"2"_s}
                                     << QList<qint64>{2, 3} << u"50000"_s;
        QTest::newRow("description") << open << open << u"chb_exp"_s << QStringList{u"سوخته"_s}
                                     << QList<qint64>{2} << u"30000"_s;
        // The text has to be searched for literally. Were it made part of the SQL, the condition
        // would hold for each return, and all three would be listed.
        QTest::newRow("quote in a filter")
            << open << open << u"chb_exp"_s << QStringList{u"' or 1=1 --"_s} << QList<qint64>{}
            << QString();
        // As a LIKE wildcard this would match descriptions in general; taken literally it matches
        // none of the three.
        QTest::newRow("percent found as itself")
            << open << open << u"chb_exp"_s << QStringList{u"%"_s} << QList<qint64>{} << QString();
    }

    void listFilters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, check);
        QFETCH(QStringList, values);
        QFETCH(QList<qint64>, numbers);
        QFETCH(QString, payableSum);
        // Saved in this order, the returns get the numbers 1, 2 and 3 that the data rows refer to.
        const struct {
            QString date;
            double party, price, additions;
            QString description;
        } returns[] = {{u"1402/05/01"_s, 7, 30000, 4000, u"سرد"_s},
                       {u"1402/05/02"_s, 7, 30000, 0, u"غذا سوخته بود"_s},
                       {u"1402/05/03"_s, 8, 20000, 0, QString()}};
        for (const auto &x : returns) {
            // Without this the second return would also take in the first one's line, and the sums
            // would no longer hold.
            ScratchLines(m_db->db(), kUser).clear();
            addLine(10, 1, x.price);
            SalesReturn r = newReturn(x.party);
            r.date = x.date;
            r.additions = x.additions;
            r.description = x.description;
            saveSalesReturn(m_db->db(), r, kUser);
        }
        Tfr_list_factor_return form;
        form.ed_az->setDate(from);
        form.ed_ta->setDate(to);
        if (!check.isEmpty()) {
            QCheckBox *box = form.findChild<QCheckBox *>(check);
            // Stops a renamed checkbox from being used as a null pointer.
            QVERIFY(box);
            box->setChecked(true);
        }
        // The order within a list matters, as the first value goes into the lower limit. A data
        // row must not have more values than its list has boxes, because value(i) past the end
        // gives a null pointer.
        const QHash<QString, QList<QLineEdit *>> boxes{
            {u"chb_customer"_s, {form.ed_code_cust}},
            {u"chb_pardakhti"_s, {form.ed_par1, form.ed_par2}},
            {u"chb_num"_s, {form.ed_num1, form.ed_num2}},
            {u"chb_exp"_s, {form.ed_exp}}};
        // Gives the combo its parties, so that typing 8 has an entry to choose.
        form.cmb_customer->fill(u"select Cust01, Cust02 from BCustomer"_s, u"Cust01"_s,
                                u"Cust02"_s);
        // Typed, as the party's code box chooses its party only when typed in.
        for (int i = 0; i < values.size(); ++i)
            typeText(boxes.value(check).value(i), values.at(i));
        // One filter feeds both queries; that is what ties the sum shown under the list to the
        // rows in it.
        const ListQuery filter = form.conditions();
        const ReturnQuery list = returnListQuery(filter);
        QSqlQuery q = sqlExec(list.sql, list.params);
        // Pins the payable to the fourth column of the list. Lower-casing makes the check
        // independent of how the name is capitalised.
        QCOMPARE(q.record().fieldName(3).toLower(), u"price_pardakhti"_s);
        QList<qint64> got;
        while (q.next())
            got.append(q.value(0).toLongLong());
        // Compares order as well, so the list has to come in ascending number.
        QCOMPARE(got, numbers);
        const ReturnQuery totals = returnTotalsQuery(filter);
        QSqlQuery t = sqlExec(totals.sql, totals.params);
        QVERIFY(t.next());
        const QVariant sum = t.value(u"Price_Pardakhti"_s);
        // NULL is kept apart from 0, so "nothing found" cannot pass for returns that add up to
        // nothing.
        QCOMPARE(sum.isNull() ? QString() : QString::number(sum.toDouble()), payableSum);
    }
};

// Builds the QApplication needed by the list form and runs the slots; each data row counts as a
// separate run with its own init().
QTEST_MAIN(tst_factor_return_store)
#include "tst_factor_return_store.moc"
