/*
 * Tests the purchase and return lists from both ends: the query and totals functions, and the
 * forms that show them. addInvoice saves one-line invoices through the scratch lines and
 * savePurchase, so the rows read back are ones the store itself wrote. The filter test takes a
 * form's conditions and compares the grid, purchaseListQuery and purchaseListTotals with one
 * another. The clock and the user's rights are process-wide state, which init sets again before a
 * test runs.
 */
#include "catalog/list_factor_kharid.h"
#include "catalog/purchase_list.h"
#include "catalog/purchase_store.h"
#include "catalog/register.h"
#include "catalog_rows.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "sales/scratch_lines.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

constexpr int kUser = 1;

// A saved invoice of one line at `total`, with the figures given.
qint64 addInvoice(InvoiceKind kind, const QString &date, double supplier, double total,
                  double additions = 0, double deductions = 0, double discount = 0, double vat = 0,
                  const QString &description = {})
{
    ScratchLines lines(mainConnection(), kUser);
    // Lines still in this user's scratch could be saved with the new invoice, so it starts empty.
    lines.clear();
    ScratchLine line;
    line.item = 1;
    line.quantity = 1;
    line.price = total;
    lines.add(line);
    PurchaseInvoice inv{kind};
    inv.date = date;
    inv.supplier = supplier;
    inv.total = total;
    inv.additions = additions;
    inv.deductions = deductions;
    inv.discount = discount;
    inv.vat = vat;
    inv.description = description;
    return savePurchase(mainConnection(), inv, FormMode::Insert, kUser);
}

QList<qint64> numbers(const ListQuery &q)
{
    // The query must end in its WHERE clause, since the order is appended as plain text; its first
    // column is the invoice number.
    QSqlQuery rows = sqlExec(q.sql + u" ORDER BY SFact01"_s, q.params);
    QList<qint64> list;
    while (rows.next())
        list.append(rows.value(0).toLongLong());
    return list;
}

QList<qint64> gridNumbers(StripedGrid *grid)
{
    QList<qint64> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list.append(grid->value(row, u"SFact01"_s).toLongLong());
    // Sorted here so that expectations name which invoices are shown and say nothing about the
    // grid's order.
    std::sort(list.begin(), list.end());
    return list;
}

// No period and no filter: every row of the kind.
ListQuery allDates()
{
    return {};
}

} // namespace

class tst_purchase_list : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // 1 August 2024 is 1403/05/11 in the Jalali calendar, so today's date stays clear of the
        // fixed dates the tests save under.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 8, 1), QTime(9, 0))));
        addParty(70, u"بنکدار"_s, PartyRole::Seller);
        addParty(71, u"پخش"_s, PartyRole::Seller);
        // Rights sit in a shared instance and outlast a test. The full grant follows the loop so
        // that it stands even if the list's own code is among those cleared.
        for (int code : {100, 101, 102, 103, 104, 105, 106, 107})
            Tfr_dm::instance().Rights.at(code) = {};
        Tfr_dm::instance().Rights.at(PurchaseList::MenuCode) = {true, true, true, true};
    }

    void filtersNarrowTheRows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QList<qint64>>("expected");
        // Invoice i is dated 1403/05/0i, has the total i x 100 and belongs to party 70 when i is
        // odd, 71 when even. Bounds are inclusive: payable up to 300 keeps 1, 2 and 3. A ticked
        // party filter with nobody chosen finds nothing.
        QTest::newRow("none") << u"none"_s << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("number from 5") << u"number"_s << QList<qint64>{5, 6};
        QTest::newRow("party") << u"party"_s << QList<qint64>{2, 4, 6};
        QTest::newRow("payable up to 300") << u"payable"_s << QList<qint64>{1, 2, 3};
        QTest::newRow("dates") << u"dates"_s << QList<qint64>{3, 4};
        QTest::newRow("quote in the text") << u"text"_s << QList<qint64>{6};
        QTest::newRow("party ticked, none chosen") << u"partyNone"_s << QList<qint64>{};
    }
    void filtersNarrowTheRows()
    {
        QFETCH(QString, which);
        for (int i = 1; i <= 6; ++i)
            addInvoice(InvoiceKind::Purchase, u"1403/05/0%1"_s.arg(i), i % 2 ? 70 : 71, i * 100, 0,
                       0, 0, 0, i == 6 ? u"it's"_s : QString());
        // A return is numbered separately and becomes number 1 too, so if it leaked into the
        // unfiltered purchase list, 1 would show up twice and the total would be 50 too high.
        addInvoice(InvoiceKind::PurchaseReturn, u"1403/05/01"_s, 70, 50);
        Tfr_list_factor_kharid list;
        list.show();
        // The form opens on today's invoices, so the period is lifted before a filter is set; the
        // dates case then enters its own.
        list.sp_all_dateClick();
        if (which == u"number"_s) {
            list.chb_num->setChecked(true);
            list.ed_num1->setText(u"5"_s);
        } else if (which == u"party"_s) {
            list.chb_customer->setChecked(true);
            typeText(list.ed_code_cust, u"71"_s);
            QCOMPARE(list.cmb_customer->code().toDouble(), 71.0);
        } else if (which == u"partyNone"_s) {
            list.chb_customer->setChecked(true);
        } else if (which == u"payable"_s) {
            list.chb_pardakhti->setChecked(true);
            list.ed_par2->setText(u"300"_s);
        } else if (which == u"dates"_s) {
            list.ed_az->setDate(u"1403/05/03"_s);
            list.ed_ta->setDate(u"1403/05/04"_s);
        } else if (which == u"text"_s) {
            list.chb_exp->setChecked(true);
            list.ed_exp->setText(u"'s"_s);
        }
        // The grid and its totals come from the same conditions.
        list.search();
        QTEST(gridNumbers(list.DBGrid1), "expected");
        QTEST(numbers(purchaseListQuery(InvoiceKind::Purchase, list.conditions())), "expected");
        const PurchaseListTotals totals =
            purchaseListTotals(m_db->db(), InvoiceKind::Purchase, list.conditions());
        double total = 0;
        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            total += list.DBGrid1->value(row, u"SFact05"_s).toDouble();
        QCOMPARE(totals.total, total);
    }

    // The payable column and its total count discount and VAT on a purchase, and
    // neither on a return; the totals are the sums of the rows' columns.
    void totalsFollowThePayableColumn()
    {
        addInvoice(InvoiceKind::Purchase, u"1403/05/10"_s, 70, 1000, 50, 20, 100, 81);
        addInvoice(InvoiceKind::Purchase, u"1403/05/10"_s, 70, 500);
        addInvoice(InvoiceKind::PurchaseReturn, u"1403/05/10"_s, 70, 500, 10, 20);
        addInvoice(InvoiceKind::PurchaseReturn, u"1403/05/10"_s, 70, 300);
        // The conditions are empty, so the one parameter is the kind code, bound here by hand
        // because only the query's text is taken over.
        QSqlQuery row = sqlExec(purchaseListQuery(InvoiceKind::Purchase, allDates()).sql +
                                    u" AND SFact01 = 1"_s,
                                {{"p1", kindCode(InvoiceKind::Purchase)}});
        QVERIFY(row.next());
        // 1000 + 50 - 20 - 100 + 81 = 1011; with the plain 500 of the second invoice the payable
        // total is 1511. The two returns give 500 + 10 - 20 + 300 = 790.
        QCOMPARE(row.value(u"Price_Pardakhti"_s).toDouble(), 1011.0);
        const PurchaseListTotals p =
            purchaseListTotals(m_db->db(), InvoiceKind::Purchase, allDates());
        QCOMPARE(p.payable, 1511.0);
        QCOMPARE(p.vat, 81.0);
        QCOMPARE(p.discount, 100.0);
        const PurchaseListTotals r =
            purchaseListTotals(m_db->db(), InvoiceKind::PurchaseReturn, allDates());
        QCOMPARE(r.payable, 790.0);
        QCOMPARE(r.total, 800.0);
    }

    // Opening shows today's invoices; delete asks about the cash payment and keeps it on
    // no; the export writes the eight columns and the four totals.
    void theListOpensDeletesAndExports()
    {
        const QString today = JalaliToday();
        addInvoice(InvoiceKind::Purchase, u"1403/01/01"_s, 70, 900);
        addInvoice(InvoiceKind::Purchase, today, 71, 1000, 50, 20, 100, 81, u"آرد"_s);
        addInvoice(InvoiceKind::Purchase, today, 70, 400);
        // addInvoice saves without a payment, so the paid amount and its ledger row are written by
        // hand for the delete question further down.
        sqlExec(u"UPDATE BSarFact SET SFact10 = 1011 WHERE SFact01 = 2"_s);
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali05, Mali16, Mali18, Mali21)"
                " VALUES (50, 71, 1, 1011, 2, 2, 17)"_s);

        Tfr_list_factor_kharid list;
        list.show();
        QCOMPARE(gridNumbers(list.DBGrid1), (QList<qint64>{2, 3}));
        QCOMPARE(list.ed_pardakhti->text(), u"1,411"_s);
        QCOMPARE(list.ed_maliat->text(), u"81"_s);
        QVERIFY(list.act_new->isEnabled()); // the invoice form is registered
        keepPicture(&list, u"list_factor_kharid"_s);

        list.act_show_search->trigger();
        // A choice fills in the party code without ticking the filter. Once it is ticked, party 70
        // leaves invoice 3 alone, because invoice 1 lies outside today's period.
        list.receiveChoice({70});
        QCOMPARE(list.ed_code_cust->text(), u"70"_s);
        QVERIFY(!list.chb_customer->isChecked());
        list.chb_customer->setChecked(true);
        list.receiveChoice({70});
        list.search();
        QCOMPARE(gridNumbers(list.DBGrid1), (QList<qint64>{3}));
        list.chb_customer->setChecked(false);
        list.search();

        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        list.act_excel->trigger();
        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/List-Factor-Kharid.xlsx"_s));
        QCOMPARE(sheet.sheetName, u"فاکتور هاي خريد"_s);
        QCOMPARE(sheet.text(u"H4"_s), u"توضيحات"_s);
        // Headings are in row 4 and the two invoices in rows 5 and 6, so the totals land in row 7:
        // payable 1011 + 400, invoice total 1000 + 400.
        QCOMPARE(sheet.text(u"D7"_s), u"1,411"_s);
        QCOMPARE(sheet.text(u"G7"_s), u"1,400"_s);
        QVERIFY(!sheet.has(u"I5"_s));

        for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
            if (list.DBGrid1->value(row, u"SFact01"_s).toLongLong() == 2)
                list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(row, 0));
        // The answers are queued in the order of the questions: yes to the delete, no to removing
        // the cash payment.
        m_desktop->answerConfirm(Desktop::Yes);
        m_desktop->answerConfirm(Desktop::No);
        list.act_del->trigger();
        QCOMPARE(gridNumbers(list.DBGrid1), (QList<qint64>{3}));
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 2 AND Mali18 = 2"_s).toInt(),
                 1);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 2"_s).toInt(), 0);
        m_desktop->takeMessages();

        sqlExec(u"DELETE FROM BSarFact"_s);
        list.search();
        // Triggering a disabled action does nothing, so it is enabled to reach the message for an
        // empty list.
        list.act_edit->setEnabled(true);
        list.act_edit->trigger();
        list.act_del->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList({u"اطلاعاتي براي ويرايش وجود ندارد"_s,
                                                         u"اطلاعاتي براي حذف وجود ندارد"_s}));
    }

    void theReturnListHasNoDiscountOrVat()
    {
        addInvoice(InvoiceKind::PurchaseReturn, JalaliToday(), 70, 500, 10, 20);
        Tfr_list_factor_kharid_b list;
        list.show();
        // 500 + 10 - 20 = 490. The two fields a return lacks are checked in different ways, one as
        // a null member and one as a missing child widget.
        QCOMPARE(list.ed_pardakhti->text(), u"490"_s);
        QVERIFY(list.ed_takhfif == nullptr);
        QVERIFY(list.findChild<QLineEdit *>(u"ed_maliat"_s) == nullptr);
        QCOMPARE(list.title().trimmed(), u"ليست فاکتور هاي برگشت از خريد"_s);
    }
};

QTEST_MAIN(tst_purchase_list)
#include "tst_purchase_list.moc"
