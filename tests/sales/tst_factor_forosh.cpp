// The sales invoice screen driven by its controls and keys, its VAT dialog and the
// food picker.
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/dm.h"
#include "core/form_stand_in.h"
#include "core/picker.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "sales/about_customer.h"
#include "sales/factor_forosh.h"
#include "sales/factor_maliat.h"
#include "sales/invoice_totals.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "sales/search_menu.h"
#include "sales/tasvie_peik_store.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUser = 4;
const QString kMessage = u"پيام"_s;

// In forSale, 0 lets a food be sold and 1 keeps it out: food 12 is seeded with 1 and must neither
// become a line nor be listed by the picker. Group 1 is the default, so only a food meant for
// another group has to name it.
void addFood(qint64 code, const QString &name, double price, int forSale, bool kitchen,
             const QString &quick = {}, int group = 1)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06, FoodM10,"
            " FoodM11) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7)"_s,
            {{"p1", code},
             {"p2", name},
             {"p3", group},
             {"p4", price},
             {"p5", forSale},
             {"p6", kitchen},
             {"p7", quick}});
}

// The screen's lines as "code:quantity:price".
QStringList shownLines(Tfr_factor_forosh &form)
{
    // The list comes from the stored scratch lines of kUser, not from the grid. The grid may hold
    // more rows, since it keeps an empty row for typing, but with fewer rows an extra entry is
    // added, which makes any comparison with the expected lines fail.
    QStringList list;
    for (const ScratchLine &line : ScratchLines(Tfr_dm::instance().connection(), kUser).lines())
        list << u"%1:%2:%3"_s.arg(line.item).arg(line.quantity).arg(line.price);
    QTableWidget *grid = form.DBGrid1;
    if (grid->rowCount() < list.size())
        list << u"(grid shows fewer)"_s;
    return list;
}

// Hands a food to the open screen as the picker would, while it lives.
[[nodiscard]] FormStandIn pickFood(qint64 food)
{
    return FormStandIn(u"Tfr_search_menu"_s, [food](const FormRequest &) {
        handChoice(Tfr_search_menu::foodReceivers(), FoodChoice{food}, HandTo::AllOpen);
    });
}

// A line of food 10 and courier 9 at a charge of 1,000 on the open screen.
void courierSale(Tfr_factor_forosh &form)
{
    const FormStandIn food10 = pickFood(10);
    form.btn_new_rowClick();
    form.cmb_sales->setCode(1);
    form.sp_tahvil_factClick();
    form.cmb_peik->setCode(9.0);
    form.ed_hazine_peik->setText(u"1000"_s);
    form.btn_peik_okClick();
}

} // namespace

class tst_factor_forosh : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        registerSales();
        // With the clock fixed, whatever is read through Clock is the same on every run.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(20, 0))));
    }

    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base init returns only from that function, so the failure has
        // to be asked for here before seeding goes on.
        if (QTest::currentTestFailed())
            return;
        auto &dm = Tfr_dm::instance();
        // shownLines reads the scratch lines of kUser, so the screen must work under the same user
        // code or its lines would not be found.
        dm.UserCode = kUser;
        dm.CashierCode = 40;
        dm.CashBoxCode = 2;
        // The 10 in CustG03 is the discount percent that keyboardInvoiceIsSaved expects once the
        // box is ticked; party 1 belongs to this group, while parties 2 and 9 have none.
        sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02, CustG03) VALUES (1, 'g', 10)"_s);
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust03, Cust15, Cust31)"
                " VALUES (1, :n, 1, 0, 0), (2, :m, NULL, 0, 1), (9, :c, NULL, 3, 0)"_s,
                {{"n", u"علي"_s}, {"m", u"شرکت"_s}, {"c", u"پيک"_s}});
        sqlExec(u"UPDATE BCustomer SET Cust22 = 1 WHERE Cust01 = 9"_s);
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, :n)"_s, {{"n", u"سالن"_s}});
        addFood(10, u"کباب"_s, 50000, 0, true, u"k"_s);
        addFood(11, u"نوشابه"_s, 30000, 0, false);
        addFood(12, u"غذاي قديمي"_s, 1000, 1, false, u"old"_s);
        // Party 1 becomes the one a new invoice starts with. refusalsWriteNothing clears this
        // setting to make the screen ask for a party instead.
        dm.setSetting(u"Tanz34"_s, 1.0);
        // Another user's open invoice never shows here.
        ScratchLine theirs;
        theirs.item = 11;
        theirs.quantity = 5;
        ScratchLines(m_db->db(), kUser + 1).add(theirs);
    }

    // The cashier's way to a saved invoice with the keyboard, and the totals on the way.
    void keyboardInvoiceIsSaved()
    {
        Tfr_factor_forosh form;
        form.show();
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        QCOMPARE(form.cmb_customer->code().toDouble(), 1.0);
        QCOMPARE(form.ed_code_cust->text(), u"1"_s);
        // A new invoice starts without discount; ticking the box takes the group's.
        QVERIFY(!form.chb_darsad->isChecked());
        form.chb_darsad->click();
        QVERIFY(form.chb_darsad->isChecked());
        QCOMPARE(form.ed_darsad->text(), u"10"_s);

        // A code typed into the new line completes it with quantity 1.
        form.DBGrid1->item(0, 0)->setText(u"10"_s);
        // QTRY_COMPARE runs the event loop while it polls, so a line completed only after setText
        // has returned is still seen. A plain QCOMPARE could look too early.
        QTRY_COMPARE(shownLines(form), QStringList{u"10:1:50000"_s});
        // Column 2 is the quantity, so after the code the cursor stands where the cashier types
        // next.
        QCOMPARE(form.DBGrid1->currentColumn(), 2);
        form.btn_plus->click();
        // The picker's food becomes a new line.
        const FormStandIn food11 = pickFood(11);
        form.btn_new_rowClick();
        QCOMPARE(shownLines(form), (QStringList{u"10:2:50000"_s, u"11:1:30000"_s}));
        form.ed_ezafat->setText(u"5,000"_s);
        form.ed_kosorat->setText(u"2,000"_s);

        // The VAT dialog starts from the screen's terms and hands its own back.
        form.TaxPercent = 3;
        Tfr_factor_maliat vat(&form);
        // The base is the goods less the discount: 2 x 50,000 + 30,000 = 130,000, less 10 % =
        // 117,000. The addition of 5,000 and the deduction of 2,000 stay out of it.
        vat.BaseAmount = 117000;
        vat.show();
        QCOMPARE(vat.ed_percent->text(), u"3"_s);
        vat.ed_percent->setText(u"9"_s);
        vat.ed_price->setText(u"1000"_s);
        // 9 % of 117,000 is 10,530, and the fixed 1,000 on top gives 11,530.
        QCOMPARE(vat.ed_tax->text(), u"11530"_s);
        // Accepting writes both the percent and the fixed amount back to the screen given to the
        // constructor, and the screen's own totals follow, as the tax box below shows.
        vat.BitBtn2->click();
        QCOMPARE(form.TaxPercent, 9.0);
        QCOMPARE(form.TaxFixed, 1000.0);
        const QStringList totals{form.ed_kol->text(),          form.ed_price_darsad->text(),
                                 form.ed_maliat->text(),       form.ed_pardakht->text(),
                                 form.ed_mande_factor->text(), form.ed_count->text()};
        // The payable is 130,000 - 13,000 + 11,530 + 5,000 - 2,000 = 131,530. Nothing is settled
        // yet, so the remainder equals it, and the count adds up quantities, 2 + 1 = 3, not lines.
        QCOMPARE(totals, (QStringList{u"130,000"_s, u"13,000"_s, u"11,530"_s, u"131,530"_s,
                                      u"131,530"_s, u"3"_s}));
        keepPicture(&form, u"factor_forosh"_s);

        // F2 without a sale kind refuses; with it the invoice is stored and a new one
        // of the same party starts.
        form.cmb_sales->setCode({});
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا مدل فروش را تعيين نمائيد"_s});
        form.cmb_sales->setCode(1);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        // Adding and subtracting the stored parts must give the payable shown before the save,
        // 131,530, so a part stored wrongly or left out shows up here.
        QCOMPARE(sqlValue(u"SELECT SFact05 + SFact07 + SFact25 - SFact06 - SFact19 FROM BSarFact"
                          " WHERE SFact01 = 1"_s)
                     .toDouble(),
                 131530.0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 1"_s).toInt(), 2);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali WHERE Mali16 = 1"_s).toInt(), 4);
        QSqlQuery audit = sqlExec(u"SELECT inus05, inus07 FROM BInOutUser"_s);
        QVERIFY(audit.next());
        QCOMPARE(audit.value(0).toString(), u"فاکتور فروش/1"_s);
        QCOMPARE(audit.value(1).toString(), u"ثبت"_s);
        QCOMPARE(form.Mode, u"Insert"_s);
        QCOMPARE(form.pnl_code->text(), u"2"_s);
        QCOMPARE(shownLines(form), QStringList{});
        QCOMPARE(form.ed_kol->text(), u"0"_s);
        QCOMPARE(form.cmb_customer->code().toDouble(), 1.0);
        QCOMPARE(form.cmb_sales->code().toInt(), 1);
        // The party and the sale kind carry over to the next invoice, but the VAT terms do not: a
        // rate of 9 left behind would tax the next invoice unasked.
        QCOMPARE(form.TaxPercent, 0.0);
        // Saving empties the scratch lines of this user only; the line seeded in init for the
        // other user must survive.
        QCOMPARE(ScratchLines(m_db->db(), kUser + 1).lines().size(), 1);
    }

    // The first day: no sale kind defined yet. The screen says so when it opens, and the
    // kind is defined from the "+" beside its list without losing the typed lines.
    void missingSaleKindNeverCostsTheLines()
    {
        sqlExec(u"DELETE FROM BSaleTitle"_s);
        Tfr_dm::instance().Rights.at(102) = {true, true, true, true};
        Tfr_factor_forosh form;
        form.show();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا مدل فروش را تعيين نمائيد"_s});
        form.DBGrid1->item(0, 0)->setText(u"10"_s);
        QTRY_COMPARE(shownLines(form), QStringList{u"10:1:50000"_s});

        // The click on the "+" does not return while the modal dialog is open, so the steps that
        // drive the dialog are handed over first and the opening step second. run.driven then
        // proves that the dialog really appeared.
        const auto run = withModalDialog(
            [](QDialog &kinds) {
                child<QLineEdit>(kinds, u"ed_title"_s)->setText(u"بيرون بر"_s);
                clickButton(kinds, u"btn_sabt"_s);
                // Closing the dialog lets the click return. The kind was already stored by its
                // save button, so rejecting the dialog does not lose it.
                kinds.reject();
            },
            [&] {
                form.sp_new_sales->click();
                return true;
            });
        QVERIFY(run.driven);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعات با موفقيت ثبت شد"_s});
        // The new kind is already chosen in the list, which is why the save below goes through
        // without the message about a missing sale kind.
        QCOMPARE(form.cmb_sales->currentText(), u"بيرون بر"_s);
        QCOMPARE(shownLines(form), QStringList{u"10:1:50000"_s});
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BDetailFact WHERE DFact01 = 1"_s).toInt(), 1);
    }

    // An invoice whose save fails is told so in the failure's own words: the server
    // stopped after the screen was filled, the ledger held by another station beyond
    // the timeout, the connection cut in the middle of the save. Nothing is saved.
    void failedInvoiceIsTold_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        const QString lost = u"ارتباط با سرور بانک اطلاعاتي قطع شد"_s;
        QTest::newRow("server stopped") << u"stopped"_s << lost;
        QTest::newRow("ledger locked") << u"locked"_s << u"در زمان مقرر پاسخ نداد"_s;
        QTest::newRow("connection cut") << u"cut"_s << lost;
    }
    void failedInvoiceIsTold()
    {
        if (!m_db->isPostgres())
            QSKIP("needs a server to stop, a session to hold the ledger and one to cut");
        QFETCH(QString, failure);
        QFETCH(QString, told);
        Tfr_factor_forosh form;
        form.show();
        form.DBGrid1->item(0, 0)->setText(u"10"_s);
        QTRY_COMPARE(shownLines(form), QStringList{u"10:1:50000"_s});
        form.cmb_sales->setCode(1);

        const QSqlDatabase db = m_db->db();
        const ServerAddress server = m_db->server();
        const QString base = serverDatabaseName(baseDatabaseName());
        // The server process behind the test's connection has to be asked for while that
        // connection still works, as two of the failures end exactly this process.
        const QVariant pid = sqlValue(db, u"SELECT pg_backend_pid()"_s);
        // The admin session uses the postgres database, so barring connections to the test's own
        // database does not touch it. The other session needs that database and must be open
        // before the bar goes up.
        ScratchConnection admin(server, u"postgres"_s);
        ScratchConnection other(server, base);
        QVERIFY2(admin.error().isEmpty() && other.error().isEmpty(), qPrintable(admin.error()));
        std::thread cutter;
        // The order matters for the thread: destroying a std::thread that is still joinable ends
        // the whole program, so it is joined first. The remaining steps suit all three failures,
        // since allowing connections again changes nothing if they were never barred, and a
        // ROLLBACK without a transaction only draws a warning from PostgreSQL.
        const auto undo = [&] {
            if (cutter.joinable())
                cutter.join();
            sqlExec(admin.db(), u"ALTER DATABASE %1 ALLOW_CONNECTIONS true"_s.arg(base));
            QSqlQuery(other.db()).exec(u"ROLLBACK"_s);
        };
        // A failing QVERIFY2 returns from the test at once; the guard then still frees the ledger
        // and opens the database again for the tests that follow.
        auto undoOnFailure = qScopeGuard(undo);
        if (failure == u"stopped"_s) {
            // Connections are barred before the process is ended. The other way round, the screen
            // could reconnect in between and save after all. The bar alone would not do, because
            // it leaves sessions already open untouched.
            sqlExec(admin.db(), u"ALTER DATABASE %1 ALLOW_CONNECTIONS false"_s.arg(base));
            sqlValue(admin.db(), u"SELECT pg_terminate_backend(:p1)"_s, {{"p1", pid}});
        } else {
            sqlExec(other.db(), u"BEGIN"_s);
            // ACCESS EXCLUSIVE conflicts with every other lock, reading included, and lasts until
            // the transaction ends, hence the BEGIN before it. A save that reaches BMali has to
            // wait here.
            sqlExec(other.db(), u"LOCK TABLE BMali IN ACCESS EXCLUSIVE MODE"_s);
            if (failure == u"locked"_s) {
                // One second replaces the usual limit so that the wait for the lock ends soon; the
                // usual limit is put back after the check.
                setStatementTimeout(db, 1000);
            } else {
                // The click below blocks this thread on the locked ledger, so the cut has to come
                // from another one. After 500 ms it ends the waiting process, which puts the cut
                // in the middle of the save. The thread opens its own connection because a Qt
                // database connection may be used only in the thread that created it.
                cutter = std::thread([server, pid] {
                    QThread::msleep(500);
                    ScratchConnection cut(server, u"postgres"_s);
                    sqlValue(cut.db(), u"SELECT pg_terminate_backend(:p1)"_s, {{"p1", pid}});
                });
            }
        }
        form.btn_sabt->click();
        const QStringList messages = m_desktop->takeMessages();
        QVERIFY2(messages.size() == 1 && messages.first().contains(told),
                 qPrintable(messages.join(u" | "_s)));
        // The undo runs here by hand instead of at the end of the scope, because the counts below
        // read BMali and would themselves wait for the lock.
        undoOnFailure.dismiss();
        undo();
        if (failure == u"locked"_s)
            setStatementTimeout(db, StatementTimeoutMs);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toInt(), 0);
    }

    void refusalsWriteNothing()
    {
        Tfr_dm::instance().setSetting(u"Tanz34"_s, QVariant());
        int pickerOpened = 0;
        const FormStandIn picker(u"Tfr_searchCust"_s,
                                 [&](const FormRequest &) { ++pickerOpened; });
        Tfr_factor_forosh form;
        form.show();
        QCOMPARE(pickerOpened, 1);
        QVERIFY(!form.cmb_customer->hasChoice());
        form.btn_sabt->click();
        // One press reports all three missing things together and in this order; the check does
        // not stop at the first.
        QCOMPARE(m_desktop->takeMessages(),
                 (QStringList{u"لطفا نام مشتري را وارد نمائيد"_s, u"کالايي براي ثبت وجود ندارد"_s,
                              u"لطفا مدل فروش را تعيين نمائيد"_s}));
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 0);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt(), 0);
        // The party picker's choice comes into the screen.
        handChoice(QStringList{u"Tfr_factor_forosh"_s}, PartyChoice{2}, HandTo::AllOpen);
        QCOMPARE(form.ed_code_cust->text(), u"2"_s);
        QVERIFY(!form.pnl_sub_cust->isHidden());
    }

    void linesAreChangedAndRefused()
    {
        Tfr_factor_forosh form;
        form.show();
        // A food not for sale, by code or by quick code, never becomes a line.
        form.DBGrid1->item(0, 0)->setText(u"12"_s);
        // An absence cannot be polled for, as the empty list would match at once. The short wait
        // gives a line that is completed late the time to appear.
        QTest::qWait(20);
        QCOMPARE(shownLines(form), QStringList{});
        const FormStandIn food10 = pickFood(10);
        form.btn_new_rowClick();
        // A quantity of 0 typed into the grid is refused once its cell has closed.
        form.DBGrid1->setCurrentCell(0, 2);
        // The key goes to the grid, not to an editor, as it does when a cashier types over a cell.
        // The grid opens the cell's editor itself, and it is fetched below to press Return in it.
        QTest::sendKeyEvent(QTest::Click, form.DBGrid1, Qt::Key_unknown, u"0"_s, Qt::NoModifier);
        QWidget *editor = form.DBGrid1->indexWidget(form.DBGrid1->currentIndex());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(m_desktop->shown.size(), 1);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"تعداد هر سطر بايد بيشتر از صفر باشد"_s});
        QCOMPARE(form.DBGrid1->item(0, 2)->text(), u"1"_s);
        // At a quantity of 1 the minus button leaves the line as it is, so it can neither reach 0
        // nor delete the line.
        form.btn_minClick();
        QCOMPARE(shownLines(form), QStringList{u"10:1:50000"_s});
        form.DBGrid1->item(0, 3)->setText(u"45,000"_s);
        QCOMPARE(shownLines(form), QStringList{u"10:1:45000"_s});
        QCOMPARE(form.ed_kol->text(), u"45,000"_s);

        // The quantity pad: at most six digits, no empty or zero quantity.
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(form.pnl_Count->isVisible());
        clickButton(form, u"btn_count_ok"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عدد را وارد نمائيد"_s});
        // Nine presses leave six digits: the pad ignores the rest.
        for (int i = 0; i < 9; ++i)
            clickButton(form, u"btn_digit9"_s);
        QCOMPARE(form.ed_count_row->text(), u"999999"_s);
        form.ed_count_row->setText(u"0"_s);
        clickButton(form, u"btn_count_ok"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"تعداد هر سطر بايد بيشتر از صفر باشد"_s});
        form.ed_count_row->clear();
        // The pad replaces the quantity and does not add to it: the line goes from 1 to 3, and its
        // changed price of 45,000 stays.
        clickButton(form, u"btn_digit3"_s);
        clickButton(form, u"btn_count_ok"_s);
        QVERIFY(!form.pnl_Count->isVisible());
        QCOMPARE(shownLines(form), QStringList{u"10:3:45000"_s});

        // Deleting asks first.
        m_desktop->answerConfirm(Desktop::No);
        form.btn_del_allClick();
        QCOMPARE(shownLines(form).size(), 1);
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_del_allClick();
        QCOMPARE(shownLines(form), QStringList{});
        QCOMPARE(form.ed_kol->text(), u"0"_s);
        form.btn_del_rowClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي براي حذف کردن وجود ندارد"_s});

        // Esc asks; no keeps the screen open.
        m_desktop->answerConfirm(Desktop::No);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        m_desktop->answerConfirm(Desktop::Yes);
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // A saved invoice opened again: edited and stored under its number.
    void editedInvoice()
    {
        Tfr_factor_forosh first;
        first.show();
        const FormStandIn food10 = pickFood(10);
        first.btn_new_rowClick();
        first.cmb_sales->setCode(1);
        first.sp_tahvil_factClick();
        QVERIFY(first.pnl_peik->isVisible());
        // The courier panel is confirmed with no courier chosen, which is allowed and leaves the
        // save button usable.
        first.btn_peik_okClick();
        QVERIFY(first.btn_sabt->isEnabled());
        first.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        m_desktop->answerConfirm(Desktop::Yes);
        first.reject();

        Tfr_factor_forosh form;
        // The mode and the amount settled by the courier are set before the invoice is loaded, and
        // the screen is shown only after that.
        form.Mode = u"Edit"_s;
        form.CourierSettledAmount = 5000;
        QVERIFY(form.LoadInvoice(1));
        form.show();
        QCOMPARE(form.pnl_code->text(), u"1"_s);
        QCOMPARE(shownLines(form), QStringList{u"10:1:50000"_s});
        // Less what the courier settled.
        QCOMPARE(form.ed_pardakht->text(), u"50,000"_s);
        // Only the remainder falls by the settled 5,000, from 50,000 to 45,000; the payable stays
        // whole.
        QCOMPARE(form.ed_mande_factor->text(), u"45,000"_s);
        form.btn_plusClick();
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        QCOMPARE(sqlValue(u"SELECT SFact05 FROM BSarFact WHERE SFact01 = 1"_s).toDouble(),
                 100000.0);
        // Still one header: with the quantity raised to 2, the same row now holds 100,000 and no
        // second invoice was added.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 1);
        QCOMPARE(
            sqlValue(u"SELECT inus07 FROM BInOutUser ORDER BY inus01 DESC LIMIT 1"_s).toString(),
            u"ويرايش"_s);
        // A number that was never stored is reported by a false result.
        QVERIFY(!form.LoadInvoice(7));
    }

    // With the automatic run asked for, a courier's invoice is settled with the
    // courier in its own save; a settlement the settings cannot make keeps the
    // invoice unsaved and says why.
    void automaticCourierRun_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("percent");
        QTest::addColumn<int>("headers");
        QTest::addColumn<QStringList>("settlement");
        QTest::addColumn<QStringList>("messages");
        const QString text = u"تسويه اتومات"_s + u"فاکتور فروش شماره "_s + u"1"_s;
        QTest::newRow("split 10 %")
            << QVariant(2) << QVariant(10.0) << 1
            // The payable 51,000 (the food and the courier's charge): the courier
            // keeps a tenth, the cash box takes the rest.
            << QStringList{u"45900:"_s + text, u"5100:"_s + text}
            << QStringList{u"اطلاعات با موفقيت ثبت شد"_s};
        // The refusal names the setting the cashier's manager must complete.
        QTest::newRow("no mode set")
            << QVariant() << QVariant() << 0 << QStringList{}
            << QStringList{u"لطفا يک گزينه را انتخاب نمائيد\n"_s + courierSettingCaption()};
        QTest::newRow("split without its percent")
            << QVariant(2) << QVariant() << 0 << QStringList{}
            << QStringList{u"اطلاعات را کامل وارد نمائيد\n"_s + courierSettingCaption()};
    }

    void automaticCourierRun()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, percent);
        QFETCH(int, headers);
        QFETCH(QStringList, settlement);
        QFETCH(QStringList, messages);
        auto &dm = Tfr_dm::instance();
        dm.setSetting(u"Tanz58"_s, mode);
        dm.setSetting(u"Tanz59"_s, percent);
        // The automatic run is asked for in every row; only the mode and the percent vary, and a
        // null value stands for a setting not filled in.
        dm.setSetting(u"Tanz60"_s, 1);
        Tfr_factor_forosh form;
        form.show();
        courierSale(form);
        // headers serves twice: 1 means that the save succeeds and leaves one invoice, 0 that it
        // is refused and leaves none.
        QCOMPARE(form.SaveInvoice(), headers == 1);
        QCOMPARE(m_desktop->takeMessages(), messages);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), headers);
        QStringList rows;
        // Sorting by amount, largest first, fixes the order the expected rows rely on: 45,900
        // before 5,100.
        QSqlQuery q = sqlExec(u"SELECT Mali05, Mali10 FROM BMali WHERE Mali21 = 18"
                              " ORDER BY Mali05 DESC"_s);
        while (q.next())
            rows << q.value(0).toString() + u":"_s + q.value(1).toString();
        QCOMPARE(rows, settlement);
        m_desktop->answerConfirm(Desktop::Yes);
        form.reject();
    }

    // New keeps the courier for the next invoice, but an invoice without lines owes
    // nothing: its payable is 0 until its first line brings the courier's charge back.
    void newInvoiceAfterACourierSaleOwesNothing()
    {
        Tfr_factor_forosh form;
        form.show();
        courierSale(form);
        const QString payable = form.ed_pardakht->text();
        QCOMPARE(invoiceAmountValue(payable), 51000.0);
        QVERIFY(form.SaveInvoice());
        m_desktop->takeMessages();

        form.NewInvoice();
        QCOMPARE(form.cmb_peik->code().toDouble(), 9.0);
        QCOMPARE(form.ed_pardakht->text(), u"0"_s);
        QCOMPARE(form.ed_mande_factor->text(), u"0"_s);
        const FormStandIn food10 = pickFood(10);
        form.btn_new_rowClick();
        // The same food at the same price brings back the same text, 50,000 plus the kept charge
        // of 1,000.
        QCOMPARE(form.ed_pardakht->text(), payable);
        m_desktop->answerConfirm(Desktop::Yes);
        form.reject();
    }

    void foodPicker()
    {
        sqlExec(u"INSERT INTO BFoodGroup (FoodG02) VALUES ('a'), ('b')"_s);
        // The quotes in the name are there for the search below, which must take them as plain
        // text. Group 2 sets this food apart from the seeded ones, which are in group 1.
        addFood(13, u"چاي 'ويژه'"_s, 9000, 0, false, {}, 2);
        Tfr_factor_forosh form;
        form.show();
        Tfr_search_menu picker;
        picker.show();
        // The codes are sorted so that the comparisons do not depend on the order of the grid.
        const auto listed = [&] {
            QStringList codes;
            for (int row = 0; row < picker.DBGrid1->rowCount(); ++row)
                codes << picker.DBGrid1->value(row, u"FoodM01"_s).toString();
            codes.sort();
            return codes;
        };
        QCOMPARE(listed(), (QStringList{u"10"_s, u"11"_s, u"13"_s}));
        picker.ed_name->setText(u"'ويژه'"_s);
        QCOMPARE(listed(), QStringList{u"13"_s});
        picker.ed_name->clear();
        // With the group box ticked and no group chosen, nothing is listed. The letter searched
        // for occurs in the names of foods 10, 11 and 13, so the empty list comes from the group
        // filter and not from the text.
        picker.chb_group->setChecked(true);
        picker.ed_name->setText(u"ا"_s);
        QCOMPARE(listed(), QStringList{});
        picker.cmb_group->setCode(2);
        picker.search();
        QCOMPARE(listed(), QStringList{u"13"_s});
        // Food 10 has this name but belongs to group 1, so name and group must both match.
        picker.ed_name->setText(u"کباب"_s);
        QCOMPARE(listed(), QStringList{});
        picker.ed_name->setText(u"چاي"_s);
        QCOMPARE(listed(), QStringList{u"13"_s});
        // The picker hands over the food of the current row, so one has to be made current before
        // it is accepted.
        picker.DBGrid1->setCurrentIndex(picker.DBGrid1->model()->index(0, 0));
        picker.btn_okClick();
        QVERIFY(!picker.isVisible());
        QCOMPARE(shownLines(form), QStringList{u"13:1:9000"_s});
    }

    // The party history opens on the invoice's party, already searched.
    void partyHistoryOpensOnTheInvoicesParty()
    {
        grantAll();
        Tfr_factor_forosh form;
        form.show();
        const QString party = form.ed_code_cust->text();
        QVERIFY(!party.isEmpty());
        // The values are taken out of the dialog and compared after it has closed, because a
        // failed check inside the lambda would leave only the lambda, before reject, and the
        // dialog would stay open.
        QString shown;
        QString count;
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                auto *history = qobject_cast<Tfr_About_Customer *>(&dialog);
                QVERIFY(history);
                shown = history->ed_code_cust->text();
                count = history->lbl_count->text();
                dialog.reject();
            },
            [&] {
                form.findChild<QAction *>(u"N_about_party"_s)->trigger();
                return true;
            });
        QVERIFY(run.driven);
        QCOMPARE(shown, party);
        // Searched: the count of the party's invoices replaces the empty mark.
        QCOMPARE(count, u"0"_s);
    }
};

QTEST_MAIN(tst_factor_forosh)
#include "tst_factor_forosh.moc"
