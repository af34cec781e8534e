/*
 * Tests changing an invoice's courier, the checks before a courier's return, and the filters that
 * select and total courier invoices. The sales and treasury registrations happen once; init then
 * runs before each test, fixing the clock and adding two couriers and two sale kinds. The tests
 * put their own rows on top, act through the panel, the dialog or the functions themselves, and
 * compare the resulting tables, query results and messages collected by m_desktop.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "sales/courier_actions.h"
#include "sales/register.h"
#include "sales/tasvie_peik.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void addCourier(double code, const QString &name)
{
    // Cust15 = 3 and Cust22 = 1 are fixed for a courier, and the code is what SFact14 of an
    // invoice refers to.
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22) VALUES (:c, :n, 3, 1)"_s,
            {{"c", code}, {"n", name}});
}

// An invoice of cashier 2 at cash box 4 on 1402/05/01.
void addInvoice(qint64 number, const QVariant &courier, bool sent, int saleKind, double paid)
{
    // The total is 100000 and the other amounts are 0, so the open balance is 100000 less what is
    // paid: 0 leaves it fully open, 100000 settles it. A null courier is stored as NULL in
    // SFact14.
    sqlExec(
        u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact05, SFact06, SFact07,"
        " SFact10, SFact11, SFact12, SFact13, SFact14, SFact15, SFact16, SFact17, SFact19,"
        " SFact23, SFact24) VALUES (:n, 1, '1402/05/01', 100000, 0, 0, :paid, 0, 0, :kind,"
        " :courier, 2, 4, :sent, 0, 0, 0)"_s,
        {{"n", number}, {"paid", paid}, {"kind", saleKind}, {"courier", courier}, {"sent", sent}});
}

// Stands in for a row of the invoice list without running a query. QVariantMap sorts its keys, so
// the fields come out in name order, not as written, and have to be read by name.
QSqlRecord row(const QVariantMap &values)
{
    QSqlRecord r;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        r.append(f);
    }
    return r;
}

} // namespace

class tst_courier_actions : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init returns from that function but not from this one, so the
        // flag is tested before anything more is written.
        if (QTest::currentTestFailed())
            return;
        // 23 July 2023 is 1402/05/01 in the Persian calendar, the day addInvoice puts on its
        // invoices, so they count as today's.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(9, 0))));
        Tfr_dm::instance().UserCode = 1;
        addCourier(9, u"پيک نه"_s);
        addCourier(11, u"پيک يازده"_s);
        // Kind 1 has SaleT03 = 1 and kind 2 has 0. Later tests expect a courier to be allowed on
        // kind 1 and refused on kind 2.
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02, SaleT03) VALUES (1, :a, 1),"
                " (2, :b, 0)"_s,
                {{"a", u"ارسالي"_s}, {"b", u"سالن"_s}});
    }

    void changeOfCourierMovesItsRowsAndIsAudited()
    {
        addInvoice(12, 9.0, true, 1, 0);
        // Courier 9 stands on a different side in each row: in Mali02 with kind 16 in Mali23, then
        // in Mali03 with kind 16 in Mali24. Both rows name invoice 12 in Mali16, so changing its
        // courier has to rewrite both sides.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali05, Mali16, Mali18, Mali21,"
                " Mali23, Mali24) VALUES (1, 9, 5, 120000, 12, 1, 16, 16, 5),"
                " (2, 4, 9, 100000, 12, 1, 18, 1, 16)"_s);
        CourierPanel panel;
        panel.openFor(12, 9.0, u"ليست"_s);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.ed_code_peik->text(), u"9"_s);
        // Setting the code in the edit must move the combo along with it, which the next check
        // confirms before saving.
        panel.ed_code_peik->setText(u"11"_s);
        QCOMPARE(panel.cmb_peik->code().toDouble(), 11.0);
        QSignalSpy saved(&panel, &CourierPanel::saved);
        // The answer is queued before the click, because the question comes up while BitBtn3Click
        // is running.
        m_desktop->answerConfirm(Desktop::Yes);
        panel.BitBtn3Click();
        QCOMPARE(saved.count(), 1);
        QVERIFY(!panel.isVisible());
        QCOMPARE(sqlValue(u"SELECT SFact14 FROM BSarFact WHERE SFact01 = 12"_s).toDouble(), 11.0);
        QCOMPARE(sqlValue(u"SELECT Mali02 FROM BMali WHERE Mali01 = 1"_s).toDouble(), 11.0);
        QCOMPARE(sqlValue(u"SELECT Mali03 FROM BMali WHERE Mali01 = 2"_s).toDouble(), 11.0);
        // One change leaves one audit row, whose inus05 joins the place given to openFor and the
        // invoice number.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT inus05 FROM BInOutUser"_s).toString(), u"ليست/12"_s);

        // No courier chosen: told, nothing changes.
        panel.openFor(12, QVariant(), u"ليست"_s);
        panel.BitBtn3Click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام پيک را انتخاب نمائيد"_s});
    }

    void courierReturnChecks()
    {
        QWidget owner;
        // Three refusals in turn: no invoice at all, a balance of zero, and no courier. The last
        // has a balance of 5, so the zero check cannot be what stops it. The messages are compared
        // together afterwards, which also proves their order.
        QVERIFY(!courierReturn(&owner, true, {}));
        QVERIFY(!courierReturn(&owner, false,
                               row({{u"SFact01"_s, 12},
                                    {u"SFact14"_s, 9.0},
                                    {u"PriceMande"_s, 0.0},
                                    {u"PricePardakhti"_s, 100000.0}})));
        QVERIFY(!courierReturn(&owner, false,
                               row({{u"SFact01"_s, 12},
                                    {u"SFact14"_s, QVariant()},
                                    {u"PriceMande"_s, 5.0},
                                    {u"PricePardakhti"_s, 100000.0}})));
        QCOMPARE(m_desktop->takeMessages(),
                 (QStringList{u"فاکتوري ثبت نشده است"_s, u"مانده فاکتور برابر با صفر مي باشد"_s,
                              u"براي فاکتور مورد نظر پيک انتخاب نشده است"_s}));
        // A negative balance still goes to the courier's return.
        QString shownName;
        // The second function opens the dialog and blocks in it; the first runs meanwhile, reads
        // the label while the form still exists, and closes it.
        const auto run = withModalDialog(
            [&](QDialog &form) {
                shownName = form.findChild<QLabel *>(u"lbl_peik_name"_s)->text();
                form.reject();
            },
            [&] {
                return courierReturn(&owner, false,
                                     row({{u"SFact01"_s, 12},
                                          {u"SFact14"_s, 9.0},
                                          {u"PriceMande"_s, -500.0},
                                          {u"PricePardakhti"_s, 100000.0}}));
            });
        QVERIFY(run.driven);
        // The dialog was rejected, yet the result is true: it tells that the return form was
        // reached, not that anything was saved.
        QVERIFY(run.result);
        QCOMPARE(shownName, u"پيک نه"_s);
    }

    void courierViews()
    {
        addInvoice(1, 9.0, true, 1, 0);         // open, sent
        addInvoice(2, 9.0, true, 1, 100000);    // settled
        addInvoice(3, QVariant(), false, 1, 0); // courier sale without a courier
        addInvoice(4, QVariant(), false, 2, 0); // not a courier sale
        // Of the four invoices just number 1 qualifies: 2 has no balance left, and 3 and 4 have no
        // courier. The second next() proves that nothing else came through.
        const CourierView open = openCourierInvoices(2, 4, u"1402/05/01"_s, u"1402/05/01"_s);
        QSqlQuery q = sqlExec(u"select SFact01 from BSarFact"_s + open.where, open.params);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(!q.next());
        // Invoice 3 is dated 1402/05/01 and must still be found, so a range of 1300/00/00 does not
        // limit this view by date.
        const CourierView without =
            courierSalesWithoutCourier(2, 4, u"1300/00/00"_s, u"1300/00/00"_s);
        QCOMPARE(
            sqlValue(u"select SFact01 from BSarFact"_s + without.where, without.params).toInt(),
            3);
        QSqlQuery t = sqlExec(courierViewTotalsSql(open), open.params);
        QVERIFY(t.next());
        QCOMPARE(t.value(u"MandeFactor"_s).toDouble(), 100000.0);
        // An invoice without a courier leaves its courier amounts empty: the totals of
        // the view still add it up.
        sqlExec(u"UPDATE BSarFact SET SFact23 = NULL, SFact24 = NULL WHERE SFact01 = 3"_s);
        QSqlQuery w = sqlExec(courierViewTotalsSql(without), without.params);
        QVERIFY(w.next());
        const double amount = sqlValue(u"SELECT SFact05 FROM BSarFact WHERE SFact01 = 3"_s).toDouble();
        QCOMPARE(w.value(u"Price_Pardakhti"_s).toDouble(), amount);
        QCOMPARE(w.value(u"MandeFactor"_s).toDouble(), amount);
        // Another day, another cashier: nothing.
        const CourierView other = openCourierInvoices(3, 4, {}, {});
        QVERIFY(sqlValue(u"select SFact01 from BSarFact"_s + other.where, other.params).isNull());
        // A courier may be set when the sale kind allows it and none is set yet: kind 2 fails on
        // the kind, and kind 1 with courier 9 fails because it already has one.
        QVERIFY(courierMayBeSet(1, QVariant()));
        QVERIFY(!courierMayBeSet(2, QVariant()));
        QVERIFY(!courierMayBeSet(1, 9.0));
    }
};

QTEST_MAIN(tst_courier_actions)
#include "tst_courier_actions.moc"
