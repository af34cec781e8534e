// The money-document list and its document-form contract, worked on the cash
// receipts.

#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/session.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/picker.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "money_fixture.h"
#include "sales/party_choice.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/Dnaghd.h"
#include "treasury/ledger_helpers.h"
#include "treasury/ListDNaghd.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <QToolButton>
#include <thread>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

// Gives the document numbers shown in the grid, independent of the grid's own order. They are
// sorted as text, so 10 and 100 come before 9, and expected lists have to be written in that
// order.
QStringList listedNumbers(const MoneyList &list)
{
    QStringList numbers;
    for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
        numbers << QString::number(list.DBGrid1->record(row).value(u"Mali01"_s).toDouble());
    numbers.sort();
    return numbers;
}

} // namespace

// Drives the list and the form as a user would and then checks the grid, the stored row, the
// messages and the audit lines. The init and cleanup here take the place of the base class's slots
// of the same name, so each has to call the base itself.
class tst_money_list : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerTreasury();
        registerSales();
    }

    void init()
    {
        // Set before the base prepares the database, so that work sees the fixed time too. The
        // time of day matters here: it is stored with each document as 1405/09/26 09:30:00.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check inside the base's init only returns from that function, so without this
        // test the fixtures would go on without a usable database.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        addParty(7, u"حسن رضايي"_s);
        addParty(8, u"مريم کريمي"_s);
        // The opening amount of 500 is kept outside the ledger: it adds no row to BMali, and
        // GetRemainAmount does not include it.
        addCashBox(2, u"صندوق اصلي"_s, 500);
        addCashBox(3, u"صندوق دوم"_s);
    }

    void cleanup()
    {
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // A receipt whose save fails is told so in the failure's own words: the server
    // stopped after the form was filled, the ledger held by another station beyond
    // the timeout, the connection cut in the middle of the save. Nothing is saved,
    // and the next save goes through.
    void failedReceiptIsTold_data()
    {
        // The first column chooses how the save is broken, the second is a part of the message
        // that must appear.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("told");
        const QString lost = u"ارتباط با سرور بانک اطلاعاتي قطع شد"_s;
        QTest::newRow("server stopped") << u"stopped"_s << lost;
        QTest::newRow("ledger locked") << u"locked"_s << u"در زمان مقرر پاسخ نداد"_s;
        QTest::newRow("connection cut") << u"cut"_s << lost;
    }
    void failedReceiptIsTold()
    {
        // Without a server there is no session to end and no second one to hold a lock.
        if (!m_db->isPostgres())
            QSKIP("needs a server to stop, a session to hold the ledger and one to cut");
        QFETCH(QString, failure);
        QFETCH(QString, told);
        Tfr_ListDNaghd list;
        list.show();
        Tfr_Dnaghd form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
        typeText(form.ed_code_bed, u"2"_s);
        form.ed_price->setAmount(1000);

        const QSqlDatabase db = m_db->db();
        const ServerAddress server = m_db->server();
        const QString base = serverDatabaseName(baseDatabaseName());
        // Asked while the connection is still alive; the number lets another session end exactly
        // this one.
        const QVariant pid = sqlValue(db, u"SELECT pg_backend_pid()"_s);
        // Connected to another database, because the one under test is about to refuse
        // connections, and this session must still be able to open it again.
        ScratchConnection admin(server, u"postgres"_s);
        // A lock on a table can only be taken from inside its own database, so this session is
        // opened there before anything is blocked.
        ScratchConnection other(server, base);
        QVERIFY2(admin.error().isEmpty() && other.error().isEmpty(), qPrintable(admin.error()));
        std::thread cutter;
        // The checks below leave the function on failure, so the repair hangs on a guard. It has
        // to be declared after the thread and both connections: it then runs before they are
        // destroyed, and destroying a thread that is still joinable would end the program.
        auto undo = qScopeGuard([&] {
            if (cutter.joinable())
                cutter.join();
            sqlExec(admin.db(), u"ALTER DATABASE %1 ALLOW_CONNECTIONS true"_s.arg(base));
            // Run directly so that its result is ignored; in the stopped case no transaction is
            // open and there is nothing to roll back.
            QSqlQuery(other.db()).exec(u"ROLLBACK"_s);
        });
        // New connections are refused before the session is ended. In the other order the program
        // could connect again in between and the save would succeed.
        if (failure == u"stopped"_s) {
            sqlExec(admin.db(), u"ALTER DATABASE %1 ALLOW_CONNECTIONS false"_s.arg(base));
            sqlValue(admin.db(), u"SELECT pg_terminate_backend(:p1)"_s, {{"p1", pid}});
        } else {
            // The lock lasts until the transaction ends, so it stays in place while the form tries
            // to save.
            sqlExec(other.db(), u"BEGIN"_s);
            // This mode conflicts even with plain reads, so the save waits at its first use of the
            // ledger, whether that is a SELECT or an INSERT.
            sqlExec(other.db(), u"LOCK TABLE BMali IN ACCESS EXCLUSIVE MODE"_s);
            if (failure == u"locked"_s) {
                // One second instead of the usual limit, to keep the wait short; it is put back
                // before the second save.
                setStatementTimeout(db, 1000);
            } else {
                // The click below blocks this thread, so the cut has to come from another one. It
                // opens its own connection, since a Qt database connection may be used only in the
                // thread that created it.
                cutter = std::thread([server, pid] {
                    // Gives the save time to reach the lock, so the session is ended while a
                    // statement is waiting.
                    QThread::msleep(500);
                    ScratchConnection cut(server, u"postgres"_s);
                    sqlValue(cut.db(), u"SELECT pg_terminate_backend(:p1)"_s, {{"p1", pid}});
                });
            }
        }
        form.btn_sabt->click();
        const QStringList messages = m_desktop->takeMessages();
        // One message and no more: the failure may not be reported a second time on its way up.
        QVERIFY2(messages.size() == 1 && messages.first().contains(told),
                 qPrintable(messages.join(u" | "_s)));
        // The second save needs a working server before the function ends, so the steps of the
        // guard are done here by hand.
        undo.dismiss();
        if (cutter.joinable())
            cutter.join();
        sqlExec(admin.db(), u"ALTER DATABASE %1 ALLOW_CONNECTIONS true"_s.arg(base));
        QSqlQuery(other.db()).exec(u"ROLLBACK"_s);
        if (failure == u"locked"_s)
            setStatementTimeout(db, StatementTimeoutMs);
        // Nothing of the broken save is left in the ledger.
        QCOMPARE(ledgerCount(), 0);
        // The form is not filled again, so it must have kept the input, and the document still
        // gets number 1.
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
    }

    // The worked case: 1,000 into cash box 2 from party 7, typed as a user would.
    void cashReceiptMovesBothBalances()
    {
        Tfr_ListDNaghd list;
        list.show();
        QCOMPARE(list.title().trimmed(), u"دريافت (نقد) - طرف حساب"_s);
        // The period starts at the first day of the current month, here the month of 1405/09/26.
        QCOMPARE(list.ed_az->date(), u"1405/09/01"_s);
        Tfr_Dnaghd form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        QCOMPARE(form.ed_sanad->text(), u"1"_s);
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
        typeText(form.ed_code_bed, u"2"_s);
        // Typing a code also selects the entry in the combo box beside it.
        QCOMPARE(child<CodeCombo>(form, u"cmb_customer"_s)->code().toDouble(), 7.0);
        QCOMPARE(form.cmb_sandogh->code().toInt(), 2);
        // Shows the opening amount given to the cash box in init.
        QCOMPARE(form.lbl_first_mojodi->text(), u"500"_s);
        form.ed_price->setFocus();
        // With the old amount selected, typing replaces it instead of adding digits to it.
        form.ed_price->selectAll();
        typeText(form.ed_price, u"1000"_s);
        QTest::keyRelease(form.ed_price, Qt::Key_0);
        QCOMPARE(form.ed_price->text(), u"1,000"_s);
        QVERIFY(!child<QLabel>(form, u"lbl_horoof"_s)->text().isEmpty());
        typeText(form.ed_exp, u"پيش پرداخت"_s);
        form.btn_sabt->click();

        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        // Only the receipt counts: 1,000 and not 1,500, because the opening 500 is not in the
        // ledger.
        QCOMPARE(GetRemainAmount(2, u"1405/09/26"_s, kindCode(PartyKind::CashBox)), 1000.0);
        QCOMPARE(GetRemainAmount(7, u"1405/09/26"_s, kindCode(PartyKind::Party)), -1000.0);
        // The values below are read by position in this list, so a column added in the middle
        // moves all the checks after it.
        QSqlQuery row = sqlExec(u"SELECT Mali01, Mali02, Mali03, Mali04, Mali06, Mali07, Mali10,"
                                " Mali20, Mali21, Mali23, Mali24, Mali08 FROM BMali"_s);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDouble(), 1.0);
        QCOMPARE(row.value(1).toDouble(), 2.0);
        QCOMPARE(row.value(2).toDouble(), 7.0);
        QCOMPARE(row.value(3).toString(), u"1405/09/26"_s);
        // The codes are written as numbers and not through kindCode, so a changed code, which
        // would misread rows already stored, fails here.
        QCOMPARE(row.value(4).toInt(), 2);
        QCOMPARE(row.value(5).toInt(), 1);
        QCOMPARE(row.value(6).toString(), u"پيش پرداخت"_s);
        QCOMPARE(row.value(7).toString(), u"1405/09/26 09:30:00"_s);
        QCOMPARE(row.value(8).toInt(), 3);
        QCOMPARE(row.value(9).toInt(), 1);
        QCOMPARE(row.value(10).toInt(), 5);
        // Mali08 holds the cheque number, which a cash receipt leaves NULL.
        QVERIFY(row.value(11).isNull());
        QCOMPARE(audits(), QStringList{u"دريافت (نقد) - طرف حساب/1 ثبت"_s});

        // The list shows it at once, and the form is ready for the next receipt.
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.DBGrid1->currentIndex().row(), 0);
        QCOMPARE(list.ed_kol->text(), u"1,000"_s);
        // After an insert the form stays open with the next number, a zero amount and no cash box,
        // so a second click cannot repeat the same receipt.
        QCOMPARE(form.ed_sanad->text(), u"2"_s);
        QCOMPARE(form.ed_price->text(), u"0"_s);
        QVERIFY(!form.cmb_sandogh->hasChoice());
        keepPicture(&form, u"Dnaghd"_s);
        keepPicture(&list, u"ListDNaghd"_s);
    }

    // Each case spoils one field and leaves the others valid, so the message can only come from
    // that field.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("party");
        QTest::addColumn<int>("cashBox");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no date") << u"1300/00/00"_s << 7.0 << 2 << u"10"_s
                                 << u"لطفا تاريخ سند را وارد نمائيد"_s;
        // A party or cash box of 0 is the sign for the test to leave the field untouched.
        QTest::newRow("no party") << u"1405/09/26"_s << 0.0 << 2 << u"10"_s
                                  << u"لطفا نام طرف حساب را انتخاب نمائيد"_s;
        // A code that was typed but belongs to no party is refused like a missing one.
        QTest::newRow("unknown party")
            << u"1405/09/26"_s << 99.0 << 2 << u"10"_s << u"لطفا نام طرف حساب را انتخاب نمائيد"_s;
        QTest::newRow("no cash box")
            << u"1405/09/26"_s << 7.0 << 0 << u"10"_s << u"لطفا نام صندوق را انتخاب نمائيد"_s;
        QTest::newRow("zero") << u"1405/09/26"_s << 7.0 << 2 << u"0"_s
                              << u"لطفا مبلغ را وارد نمائيد"_s;
        // The text is not empty and not "0", so the amount has to be judged by its value.
        QTest::newRow("zeros") << u"1405/09/26"_s << 7.0 << 2 << u"00"_s
                               << u"لطفا مبلغ را وارد نمائيد"_s;
    }

    void saveRefusals()
    {
        QFETCH(QString, date);
        QFETCH(double, party);
        QFETCH(int, cashBox);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Tfr_ListDNaghd list;
        list.show();
        Tfr_Dnaghd form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        form.ed_date_sanad->setDate(date);
        if (party != 0)
            typeText(child<QLineEdit>(form, u"ed_code_bes"_s), QString::number(party));
        if (cashBox != 0)
            typeText(form.ed_code_bed, QString::number(cashBox));
        // Set as text, because an amount given as a number could not bring "00" into the field.
        form.ed_price->setText(amount);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        QCOMPARE(ledgerCount(), 0);
        // A refused save leaves no audit line either.
        QVERIFY(audits().isEmpty());
    }

    void editRewritesTheDocumentAndCloses()
    {
        // The last two arguments are the debit and credit codes: cash box 2 receives from party 7.
        addDocument(5, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/10"_s, 300, u"قبلي"_s, 2, 7);
        Tfr_ListDNaghd list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        Tfr_Dnaghd form(&list, &list);
        // Loading a row is what turns the form to editing; the test does not set Mode itself here.
        form.loadRow(list.DBGrid1->currentRecord());
        form.show();
        QCOMPARE(form.Mode, u"Edit"_s);
        QCOMPARE(form.ed_sanad->text(), u"5"_s);
        QCOMPARE(child<QLineEdit>(form, u"ed_code_bes"_s)->text(), u"7"_s);
        QCOMPARE(form.ed_code_bed->text(), u"2"_s);
        // The one ledger row of cash box 2 gives 300; its opening 500 is not part of this figure.
        QCOMPARE(form.lbl_now_mojodi->text(), u"300"_s);
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"\b"_s);
        // Makes sure the old code is gone, or the 8 would be typed next to the 7 and give another
        // code.
        child<QLineEdit>(form, u"ed_code_bes"_s)->clear();
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"8"_s);
        form.ed_price->setAmount(450);
        form.ed_exp->setText(u"اصلاح"_s);
        form.btn_sabt->click();

        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"طي سند شماره   5  تغييرات درخواستي ثبت گرديد"_s});
        // An edit closes the form when it is saved, while an insert leaves it open for the next
        // document.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QSqlQuery row = sqlExec(u"SELECT Mali01, Mali03, Mali05, Mali10, Mali20, Mali23, Mali24"
                                " FROM BMali"_s);
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDouble(), 5.0);
        QCOMPARE(row.value(1).toDouble(), 8.0);
        QCOMPARE(row.value(2).toDouble(), 450.0);
        QCOMPARE(row.value(3).toString(), u"اصلاح"_s);
        // The stored time is that of the edit, although the document keeps its number.
        QCOMPARE(row.value(4).toString(), u"1405/09/26 09:30:00"_s);
        QCOMPARE(row.value(5).toInt(), 1);
        QCOMPARE(row.value(6).toInt(), 5);
        // The row was changed in place; a second one would mean that the edit had added a
        // document.
        QVERIFY(!row.next());
        QCOMPARE(audits(), QStringList{u"دريافت (نقد) - طرف حساب/5 ويرايش"_s});
        QCOMPARE(list.ed_kol->text(), u"450"_s);
    }

    // Filters bind what the user typed and compare numbers as numbers.
    void searchFilters_data()
    {
        QTest::addColumn<QString>("check");
        // Boxes and texts go together by position, one text typed into each box.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        // As numbers 9 to 10 holds both documents; as text "9" sorts after "10" and the range
        // would be empty.
        QTest::newRow("number range")
            << u"chb_code"_s << QStringList{u"ed_code1"_s, u"ed_code2"_s}
            << QStringList{u"9"_s, u"10"_s} << QStringList{u"10"_s, u"9"_s};
        QTest::newRow("number from") << u"chb_code"_s << QStringList{u"ed_code1"_s}
                                     << QStringList{u"10"_s} << QStringList{u"10"_s, u"100"_s};
        // A filter that is switched on with empty boxes does not limit the list.
        QTest::newRow("number empty") << u"chb_code"_s << QStringList{} << QStringList{}
                                      << QStringList{u"10"_s, u"100"_s, u"9"_s};
        QTest::newRow("description with a quote")
            << u"chb_exp"_s << QStringList{u"ed_exp"_s} << QStringList{u"O'Br"_s}
            << QStringList{u"100"_s};
        // The separator has to be read as part of the number: 1,500 is below 2,000, while 3,000
        // and 15,000 are above. As text "15000" would come before "2000" and let document 10
        // through.
        QTest::newRow("amount to") << u"chb_price"_s << QStringList{u"ed_price2"_s}
                                   << QStringList{u"2,000"_s} << QStringList{u"9"_s};
        QTest::newRow("party") << u"chb_cust"_s << QStringList{u"ed_code_cust"_s}
                               << QStringList{u"8"_s} << QStringList{u"10"_s};
        QTest::newRow("cash box") << u"chb_sandogh"_s << QStringList{u"ed_code_sandogh"_s}
                                  << QStringList{u"3"_s} << QStringList{u"100"_s};
    }

    void searchFilters()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        addDocument(9, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/02"_s, 1500, u"نقد"_s, 2, 7);
        addDocument(10, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/03"_s, 15000, {}, 2, 8);
        addDocument(100, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/04"_s, 3000, u"O'Brien"_s, 3, 7);
        Tfr_ListDNaghd list;
        list.show();
        // All three documents lie in the current month, so the list starts with all of them and
        // the filter alone accounts for what disappears.
        QCOMPARE(listedNumbers(list).size(), 3);
        list.filterCheck(check)->setChecked(true);
        for (int i = 0; i < boxes.size(); ++i)
            typeText(child<QLineEdit>(list, boxes[i]), texts[i]);
        list.act_search->trigger();
        QCOMPARE(listedNumbers(list), expected);
        // A period chosen after the search lists the period alone again.
        list.cmb_kind_date->setCurrentIndex(ListFrame::ThisMonth);
        // Called directly because the test never opens the drop-down list whose closing would lead
        // here.
        list.cmb_kind_dateCloseUp();
        QCOMPARE(listedNumbers(list).size(), 3);
    }

    void allTimeNeverShowsOpeningRows()
    {
        addDocument(1, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1390/01/05"_s, 100, {}, 2, 7);
        addDocument(2, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/05"_s, 200, {}, 2, 7);
        // Same kind and same month as document 2, so its negative number is what sets it apart as
        // an opening row.
        addDocument(-2, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/05"_s, 900, {}, 2, 3);
        // A payment: it is a money document too, but of another kind, and belongs to a different
        // list.
        addDocument(3, DocumentKind::CashPaidToParty, ChequeState::Collected,
                    MovementKind::OutOfCashBox, u"1405/09/05"_s, 50, {}, 7, 2);
        Tfr_ListDNaghd list;
        list.show();
        QCOMPARE(listedNumbers(list), QStringList{u"2"_s});
        list.sp_all_date->click();
        QCOMPARE(list.cmb_kind_date->currentIndex(), int(ListFrame::AllTime));
        QCOMPARE(listedNumbers(list), (QStringList{u"1"_s, u"2"_s}));
        // 100 + 200 from the two listed receipts; the opening row would raise it to 1,200.
        QCOMPARE(list.ed_kol->text(), u"300"_s);
    }

    void deleteRemovesTheCurrentRowById()
    {
        addDocument(4, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/05"_s, 200, {}, 2, 7);
        addDocument(6, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/06"_s, 300, {}, 2, 7);
        Tfr_ListDNaghd list;
        list.show();
        // Moves to document 6 in the second row, so a delete that took the first row would be
        // noticed.
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(1, 0));
        // The answer is set before the command, since the question is asked and answered while
        // trigger runs.
        m_desktop->answerConfirm(Desktop::No);
        list.act_del->trigger();
        QCOMPARE(ledgerCount(), 2);
        m_desktop->answerConfirm(Desktop::Yes);
        list.act_del->trigger();
        QCOMPARE(listedNumbers(list), QStringList{u"4"_s});
        QCOMPARE(list.ed_kol->text(), u"200"_s);
        // One line only: the delete that was answered with No is not recorded.
        QCOMPARE(audits(), QStringList{u"دريافت (نقد) - طرف حساب/شماره سند :6 حذف"_s});
    }

    void exportOfAnEmptyListWritesNothing()
    {
        Tfr_ListDNaghd list;
        list.show();
        // The empty list is noticed before anything is written, so there is a message but neither
        // a file nor an attempt to open one.
        list.act_excel->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
        QVERIFY(m_desktop->opened.isEmpty());
        QVERIFY(!QFileInfo::exists(m_db->folder() + u"/Excel/DNaghd-Cust.xlsx"_s));
    }

    void exportAndPrintsOfAList()
    {
        addDocument(4, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/05"_s, 1200, u"اول"_s, 2, 7);
        Tfr_ListDNaghd list;
        list.show();
        list.act_excel->trigger();
        QCOMPARE(m_desktop->opened.size(), 1);
        QVERIFY(m_desktop->opened.first().endsWith(u"DNaghd-Cust.xlsx"_s));
        QVERIFY(QFileInfo::exists(m_desktop->opened.first()));

        report::Report &print = list.listReport();
        const QString printed = pagesText(print);
        // Asked after the pages have been rendered, so problems met on the way are included.
        QVERIFY2(print.problems().isEmpty(), qPrintable(print.problems().join(u'\n')));
        QVERIFY(printed.contains(u".:: ليست دريافت نقدي - طرف حساب"_s));
        QVERIFY(printed.contains(u"1405/09/01"_s));
        QVERIFY(printed.contains(u"حسن رضايي"_s));

        // The voucher: the party credited first, then the cash box debited.
        QVERIFY(list.prepareReceipt());
        report::Report &receipt = list.receiptReport();
        const QString voucher = pagesText(receipt);
        QVERIFY2(receipt.problems().isEmpty(), qPrintable(receipt.problems().join(u'\n')));
        const qsizetype party = voucher.indexOf(u"حسن رضايي"_s);
        const qsizetype box = voucher.indexOf(u"صندوق اصلي"_s);
        // If the cash box were not found, its position of -1 could not be greater than the
        // party's, so this also checks that both names are printed.
        QVERIFY2(party >= 0 && box > party, qPrintable(voucher));
        QVERIFY(voucher.contains(u"1405/09/05"_s));
        // The PDF files are written only when the environment names a folder for them; an ordinary
        // run skips this.
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(print.exportPdf(folder + u"/ListDNaghd.pdf"_s));
            QVERIFY(receipt.exportPdf(folder + u"/ListDNaghd-resid.pdf"_s));
        }
    }

    void partyPickerFillsTheListAndTheForm()
    {
        Tfr_ListDNaghd list;
        list.show();
        Tfr_Dnaghd form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        // The choice goes to every open receiver, here the list and the form, which makes the
        // count 2.
        QCOMPARE(handChoice(partyReceivers(), PartyChoice{8}, HandTo::AllOpen), 2);
        QCOMPARE(child<QLineEdit>(form, u"ed_code_bes"_s)->text(), u"8"_s);
        QCOMPARE(child<QLineEdit>(list, u"ed_code_cust"_s)->text(), u"8"_s);
        QCOMPARE(child<CodeCombo>(list, u"cmb_cust"_s)->code().toDouble(), 8.0);
    }

    // A receipt opened from a report shows the document and offers no save.
    void showOnlyOffersNoSave()
    {
        addDocument(4, DocumentKind::CashReceived, ChequeState::Collected,
                    MovementKind::IntoCashBox, u"1405/09/05"_s, 200, {}, 2, 7);
        Tfr_ListDNaghd list;
        list.show();
        // The form gets no list, as when it is opened from somewhere else, so it must manage
        // without one.
        Tfr_Dnaghd form(nullptr);
        form.loadRow(list.DBGrid1->currentRecord());
        form.showOnly();
        form.show();
        // Checked after show, because a widget in a window that is not shown is never visible and
        // the check would pass for nothing.
        QVERIFY(!form.btn_new->isVisible());
        QVERIFY(!form.btn_sabt->isVisible());
        // Hiding the buttons is not enough: the shortcut keys must not start a new document or a
        // save either, so the number stays 4 and no message appears.
        QTest::keyClick(&form, Qt::Key_F2);
        QTest::keyClick(&form, Qt::Key_F4);
        QCOMPARE(form.ed_sanad->text(), u"4"_s);
        QVERIFY(m_desktop->takeMessages().isEmpty());
        QCOMPARE(form.lbl_now_mojodi->text(), u"200"_s);
    }

    void rightsSwitchTheCommands()
    {
        // Set before the list is created, so the list starts with these rights. They are kept in a
        // shared object, and init grants all of them again before the next test.
        Tfr_dm::instance().Rights.at(116) = {
            .access = true, .remove = false, .edit = true, .insert = false};
        Tfr_ListDNaghd list;
        list.show();
        QVERIFY(!list.btn_new->isEnabled());
        QVERIFY(list.btn_edit->isEnabled());
        QVERIFY(!list.btn_del->isEnabled());
        // Printing stays available although inserting and deleting are refused.
        QVERIFY(list.btn_print->isEnabled());
    }
};

// The forms are real widgets, so this test needs a full GUI application, unlike the tests of the
// ledger helpers.
QTEST_MAIN(tst_money_list)
#include "tst_money_list.moc"
