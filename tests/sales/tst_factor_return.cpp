/*
 * Exercises the sales-return entry form and its list window as a user would, by clicking, typing
 * and answering dialogs, then compares widget text, database rows and recorded messages with fixed
 * figures. The fixture gives the tests one customer, three foods, a cash box holding 40,000 and a
 * clock fixed at 1402/05/01. Some tests enter their return through the form; others have
 * saveReturn put it straight into the database and then open a window on it. Answers to
 * confirmations are queued before the click that asks for them, and messages are taken afterwards.
 */
#include "export/xlsx_reader.h"
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/report/layout.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "sales/factor_return.h"
#include "sales/factor_return_store.h"
#include "sales/list_factor_return.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// For COUNT queries. A value that cannot be read as a number comes back as 0, so a mistyped
// non-numeric column would look like "no rows".
int count(const QString &sql)
{
    return sqlValue(sql).toInt();
}

// A status of 0 makes a food the form accepts. Food 12 is added with status 1, and linesAndTotals
// expects the form to refuse it.
void addFood(qint64 code, double price, int status = 0)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06, FoodM10)"
            " VALUES (:c, :n, 1, :p, :s, 0)"_s,
            {{"c", code}, {"n", u"غذا %1"_s.arg(code)}, {"p", price}, {"s", status}});
}

// The box gets its money from an opening ledger row that debits it, so a balance of 40000 is what
// the refund check later reports as 40,000. The row number is the negated code, which keeps the
// rows of two boxes apart.
void addCashBox(int code, double balance)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (:p1, :p2, 1)"_s,
            {{"p1", code}, {"p2", u"صندوق"_s}});
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali23, Mali24)"
            " VALUES (:n, :box, 3, '1402/01/01', :a, 1, 3)"_s,
            {{"n", -code}, {"box", code}, {"a", balance}});
}

// Entries come back oldest first as "subject | action". Tests compare the full list where they
// also want to prove that nothing else was logged.
QStringList audit()
{
    QSqlQuery q = sqlExec(u"SELECT inus05, inus07 FROM BInOutUser ORDER BY inus01"_s);
    QStringList rows;
    while (q.next())
        rows.append(q.value(0).toString() + u" | "_s + q.value(1).toString());
    return rows;
}

// A return saved straight through the store, dated today.
qint64 saveReturn(double price, bool refund)
{
    // The store takes the lines from the scratch table of the user it is given, not from the
    // SalesReturn. Lines and save therefore both use user 1, who is also the signed-in user set in
    // init().
    const QSqlDatabase db = Tfr_dm::instance().connection();
    ScratchLines lines(db, 1);
    lines.clear();
    ScratchLine line;
    line.item = 10;
    line.quantity = 1;
    line.price = price;
    line.name = u"غذا 10"_s;
    lines.add(line);
    SalesReturn r;
    r.date = u"1402/05/01"_s;
    r.party = 7;
    if (refund)
        refundSalesReturn(db, r, 1, 1);
    else
        saveSalesReturn(db, r, 1);
    // Emptied again so that the next return or form of user 1 does not start with this line.
    lines.clear();
    // The number is not set by this function; the save fills it in.
    return r.number;
}

} // namespace

// Qt Test runs initTestCase() once and init() before each test, so the fixture rows are laid down
// afresh for each one and return numbers can be expected to start at 1.
class tst_factor_return : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog();
    }

    void init()
    {
        // A failed check in the base class only returns from the base function. Without the test
        // below, setup would carry on with a database that may not be ready.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // 23 July 2023 is 1402/05/01 in the Persian calendar, the date the form proposes and
        // saveReturn writes. The two have to change together.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(12, 0))));
        auto &dm = Tfr_dm::instance();
        dm.UserCode = 1;
        dm.Rights.clear();
        // Entry 178 opens new, edit and delete in the list; rightsOf178 clears it again to see
        // them disabled.
        dm.Rights.at(178) = {true, true, true, true};
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust09) VALUES (7, :n, :a)"_s,
                {{"n", u"مشتري"_s}, {"a", u"خيابان"_s}});
        sqlExec(u"UPDATE BTanzimat SET Tanz34 = 7, Tanz33 = 1"_s);
        addFood(10, 20000);
        addFood(11, 10000);
        addFood(12, 5000, 1);
        addCashBox(1, 40000);
    }

    // Follows the grid from food codes to totals, including a line that is refused.
    void linesAndTotals()
    {
        Tfr_factor_return form;
        form.show();
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        QCOMPARE(form.cmb_customer->code().toDouble(), 7.0);
        QCOMPARE(form.ed_date->date(), u"1402/05/01"_s);
        form.AddFoodLine(10);
        // The new line opens the food picker; closed unused, the line waits for a code.
        QVERIFY(withModalDialog([](QDialog &picker) { picker.reject(); },
                                [&] {
                                    form.btn_new_rowClick();
                                    return true;
                                })
                    .driven);
        // A code typed into the new line's code cell brings its food.
        form.DBGrid1->item(1, 0)->setText(u"11"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->item(1, 1)->text(), u"غذا 11"_s);
        form.btn_plusClick();
        QCOMPARE(form.DBGrid1->item(1, 2)->text(), u"2"_s);
        form.btn_minClick();
        // The quantity goes from 2 to 1 and the second click leaves it there: minus stops at 1 and
        // does not remove the line.
        form.btn_minClick();
        QCOMPARE(form.DBGrid1->item(1, 2)->text(), u"1"_s);
        // A food not for sale takes the current line away without a word.
        // The new line opens the food picker; closed unused, the line waits for a code.
        QVERIFY(withModalDialog([](QDialog &picker) { picker.reject(); },
                                [&] {
                                    form.btn_new_rowClick();
                                    return true;
                                })
                    .driven);
        form.DBGrid1->item(2, 0)->setText(u"12"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        typeText(form.ed_ezafat, u"5000"_s);
        typeText(form.ed_kosorat, u"2000"_s);
        // One of food 10 at 20,000 and one of food 11 at 10,000 make 30,000. Payable adds the
        // 5,000 and takes off the 2,000, giving 33,000.
        QCOMPARE(form.ed_kol->text(), u"30,000"_s);
        QCOMPARE(form.ed_pardakht->text(), u"33,000"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        keepPicture(&form, u"factor_return"_s);
    }

    // Saves a new return, then reopens it for editing. The first click finds no lines and must end
    // in a message; the audit check further down also shows that this refused attempt logged
    // nothing.
    void saveAndEdit()
    {
        Tfr_factor_return form;
        form.show();
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"رکوردي براي ثبت وجود ندارد"_s});
        form.AddFoodLine(10);
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي فاکتور شماره   1   ثبت گرديد"_s});
        QCOMPARE(audit(), QStringList{u"فاکتور برگشت از فروش/1 | ثبت"_s});
        // After a save the form stays open, empties its grid and moves on to the next number.
        QCOMPARE(form.pnl_code->text(), u"2"_s);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 1 AND Mali18 = 4"_s), 1);

        Tfr_factor_return edit;
        edit.Mode = u"Edit"_s;
        QVERIFY(edit.LoadInvoice(1));
        edit.show();
        QCOMPARE(edit.DBGrid1->rowCount(), 1);
        // The loaded line is already current after show(), so plus works on it without a selection
        // and brings the quantity to 2.
        edit.btn_plusClick();
        typeText(edit.ed_kosorat, u"1000"_s);
        m_desktop->answerConfirm(Desktop::Yes);
        edit.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"طي فاکتور شماره   1  تغييرات درخواستي ثبت گرديد"_s});
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        // The header keeps the sum of the lines, 2 x 20,000, before the deduction of 1,000. That
        // deduction has a ledger row of its own, which is why the count below rises from 1 to 2.
        QCOMPARE(sqlValue(u"SELECT SFact05 FROM BSarFact WHERE SFact02 = 4"_s).toDouble(),
                 40000.0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 1 AND Mali18 = 4"_s), 2);
    }

    // Refunds from the form: first more than the box holds, then an amount it can pay, then the
    // same return again.
    void refund()
    {
        Tfr_factor_return form;
        form.show();
        form.AddFoodLine(10);
        form.btn_plusClick();
        typeText(form.ed_ezafat, u"5000"_s);
        // 45,000 from a box holding 40,000.
        form.Button1Click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"موجودي کافي نمي باشد\rموجودي :  40,000"_s});
        // The refusal comes before anything is stored, so no header may remain.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact"_s), 0);
        form.ed_ezafat->clear();
        form.ed_kosorat->setText(u"5000"_s);
        // Two of food 10 make 40,000; less 5,000 that is 35,000, which the box can cover.
        QCOMPARE(form.ed_pardakht->text(), u"35,000"_s);
        m_desktop->answerConfirm(Desktop::Yes);
        form.Button1Click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        QCOMPARE(sqlValue(u"SELECT SFact10 FROM BSarFact WHERE SFact02 = 4"_s).toDouble(),
                 35000.0);
        // The refund debits customer 7 and credits box 1 with the amount paid, not with the 40,000
        // of the lines.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali21 = 19 AND Mali05 = 35000"
                       " AND Mali02 = 7 AND Mali03 = 1 AND Mali06 = 4"_s),
                 1);
        QCOMPARE(form.pnl_code->text(), u"2"_s);

        // A second refund of what was refunded already.
        Tfr_factor_return again;
        again.Mode = u"Edit"_s;
        QVERIFY(again.LoadInvoice(1));
        again.show();
        // The loaded return already carries 35,000 as refunded against a payable of 35,000, so
        // nothing is left to pay.
        again.Button1Click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"مبلغ نقدي پرداخت شده مخالف صفر مي باشد"_s});
    }

    // Both returns count towards total and payable, 30,000 + 12,000, while the cash sum takes in
    // just the refunded one.
    void listShowsTodayWithTotals()
    {
        addCashBox(2, 0);
        saveReturn(30000, true);
        saveReturn(12000, false);
        Tfr_list_factor_return list;
        list.show();
        QCOMPARE(list.title().trimmed(), u"ليست فاکتور هاي برگشت از فروش"_s);
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        QCOMPARE(list.ed_kol->text(), u"42,000"_s);
        QCOMPARE(list.ed_pardakhti->text(), u"42,000"_s);
        QCOMPARE(list.ed_naghd->text(), u"30,000"_s);
        QVERIFY(list.act_new->isEnabled() && list.act_edit->isEnabled() &&
                list.act_del->isEnabled());
        keepPicture(&list, u"list_factor_return"_s);

        list.chb_customer->setChecked(true);
        list.search();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        // A ticked customer filter with no customer chosen matches nothing, and the sum of no rows
        // shows as blank, not as 0.
        QCOMPARE(list.ed_kol->text(), QString());
        // Sent as key presses because the code box picks its customer from typing, not from text
        // set by code.
        QTest::keyClicks(list.ed_code_cust, u"7"_s);
        list.search();
        QCOMPARE(list.DBGrid1->rowCount(), 2);

        // Changing the start date reloads the list by itself; no search() is needed.
        list.ed_az->setDate(u"1402/05/02"_s);
        QCOMPARE(list.DBGrid1->rowCount(), 0);
    }

    void rightsOf178()
    {
        Tfr_dm::instance().Rights.clear();
        Tfr_list_factor_return list;
        list.show();
        QVERIFY(!list.act_new->isEnabled());
        QVERIFY(!list.act_edit->isEnabled());
        QVERIFY(!list.act_del->isEnabled());
        // Printing does not depend on this right.
        QVERIFY(list.btn_print->isEnabled());
    }

    // Answers are used in the order they are queued: Yes to deleting the return, No to deleting
    // its refund. Header and sale posting go, while the cash row of kind 19 stays.
    void deleteAsksAboutTheRefund()
    {
        const qint64 refunded = saveReturn(30000, true);
        Tfr_list_factor_return list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        m_desktop->answerConfirm(Desktop::Yes);
        m_desktop->answerConfirm(Desktop::No);
        list.act_del->trigger();
        QCOMPARE(m_desktop->shown.size(), 2);
        QCOMPARE(m_desktop->shown.at(1).text, u"آيا اطلاعات مربوط به تسويه نقدي نيز حذف شود؟؟"_s);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 4 AND Mali21 = 19"_s), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BMali WHERE Mali18 = 4 AND Mali21 = 16"_s), 0);
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        Q_UNUSED(refunded);

        // An empty list has nothing to delete, edit or print.
        list.act_del->trigger();
        list.act_edit->trigger();
        list.btn_print_pos->click();
        QCOMPARE(m_desktop->takeMessages(), (QStringList{u"اطلاعاتي براي حذف وجود ندارد"_s,
                                                         u"اطلاعاتي براي ويرايش وجود ندارد"_s,
                                                         u"اطلاعاتي براي چاپ وجود ندارد"_s}));
    }

    // With a single return the data sits in row 5, under the headings of row 4, and the totals
    // follow in row 6. A second return would push the totals down a row.
    void exportWritesTheListWithItsTotals()
    {
        saveReturn(30000, true);
        Tfr_list_factor_return list;
        list.show();
        list.N2->trigger();
        QCOMPARE(m_desktop->opened.size(), 1);
        const QString path = m_desktop->opened.at(0);
        QVERIFY(path.endsWith(u"List-Factor-Return.xlsx"_s));
        XlsxSheet sheet;
        QVERIFY(sheet.open(path));
        QCOMPARE(sheet.sheetName, u"فاکتور هاي مرجوعي"_s);
        QCOMPARE(sheet.text(u"A2"_s), u"ليست فاکتورهاي مرجوعي"_s);
        QCOMPARE(sheet.text(u"A4"_s), u"شماره فاکتور"_s);
        QCOMPARE(sheet.text(u"I4"_s), u"توضيحات"_s);
        QCOMPARE(sheet.text(u"A5"_s), u"1"_s);
        QCOMPARE(sheet.text(u"C5"_s), u"مشتري"_s);
        QCOMPARE(sheet.text(u"D6"_s), u"30,000"_s);
        QCOMPARE(sheet.text(u"H6"_s), u"30,000"_s);
        QCOMPARE(audit().last(), u"ليست فاکتور هاي برگشت از فروش | اکسل"_s);
    }

    // Prints from a form that is loaded but never shown.
    void printsAReturnUnseen()
    {
        saveReturn(30000, false);
        Tfr_factor_return form;
        form.Tag = 1;
        QVERIFY(form.LoadInvoice(1));
        for (auto paper : {Tfr_factor_return::Paper::A4, Tfr_factor_return::Paper::A5,
                           Tfr_factor_return::Paper::Pos}) {
            // The three papers have separate layouts, and each must contain these named objects.
            // QVERIFY2 reports the name that is absent.
            const report::Layout layout = Tfr_factor_return::returnLayout(paper);
            for (const char *name : {"mem_num_fact", "mem_exp_last1", "mem_exp_last2",
                                     "mem_kol_horof", "mem_pardakht"})
                QVERIFY2(layout.object(QLatin1String(name)), name);
        }
        const auto run = withModalDialog([](QDialog &preview) { preview.reject(); },
                                         [&] {
                                             form.btn_print_a4Click();
                                             return true;
                                         });
        QVERIFY(run.driven);
        // The entry is written even though the preview was closed. It is also the sole entry, so
        // saving through the store logs nothing itself.
        QCOMPARE(audit(), QStringList{u"فاکتور برگشت از فروش | (A4)چاپ فاکتور"_s});
        QCOMPARE(count(u"SELECT COUNT(*) FROM BSarFact"_s), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(tst_factor_return)
#include "tst_factor_return.moc"
