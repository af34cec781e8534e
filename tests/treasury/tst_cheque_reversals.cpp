// The three forms that take back an operation made on a cheque, driven as a user
// would: the list each offers, the undo after the question, the refusals.

#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "money_fixture.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/cheque_cycle.h"
#include "treasury/cheque_reversals.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

constexpr double received = 1; // a received cheque of 1000 from party 12, in cash box 3
constexpr double paid = 2;     // a paid cheque of 500 to party 20 out of bank account 9
const QString opDate = u"1391/03/01"_s;
// The message a form shows after a successful undo.
const QString done = u"عمليات با موفقيت انجام شد"_s;

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// The cheque's state/Mali23/Mali17/Mali14/Mali15/Mali04, "-" for an empty column.
QString chequeColumns(double cheque)
{
    QSqlQuery q = sqlExec(u"SELECT Mali07, Mali23, Mali17, Mali14, Mali15, Mali04 FROM BMali"
                          " WHERE Mali01 = :p1"_s,
                          {{"p1", cheque}});
    if (!q.next())
        return u"missing"_s;
    QStringList v;
    // Columns 4 and 5 are dates and stay text; converted to a number, "1391/02/10" would become 0.
    // The other columns go through double so that 3 and 3.0 read alike.
    for (int i = 0; i < 6; ++i) {
        const QVariant x = q.value(i);
        v << (x.isNull() || x.toString().isEmpty() ? u"-"_s
              : i == 4 || i == 5                   ? x.toString()
                                                   : QString::number(x.toDouble()));
    }
    return v.join(u'/');
}

// Moves the cheques through the engine as the operations forms would have.
void prepare(const QStringList &steps)
{
    // The steps go straight to the engine, so they show no message and leave no audit entry that a
    // case would have to discount.
    ChequeCycle cycle(db());
    for (const QString &step : steps) {
        const QStringList w = step.split(u' ');
        // The argument is a bank account for "lodge", a cash box for "cash" and a party for
        // "pass"; steps without one get 0 and do not use it.
        const double arg = w.size() > 1 ? w.at(1).toDouble() : 0;
        ChequeResult r;
        if (w.at(0) == u"lodge")
            r = cycle.lodge(received, arg);
        else if (w.at(0) == u"bank")
            r = cycle.collectThroughBank(received, opDate);
        else if (w.at(0) == u"cash")
            r = cycle.collectInCash(received, arg, opDate);
        else if (w.at(0) == u"bounce")
            r = cycle.bounce(received, opDate);
        else if (w.at(0) == u"pass")
            r = cycle.passOn(received, {false, arg}, opDate, u"x"_s);
        else if (w.at(0) == u"paid")
            r = cycle.collectPaid(paid, opDate);
        else
            qFatal("unknown step");
        // A refused step would leave the cheque in another state than the case assumes, so the run
        // stops here.
        if (!r.done())
            qFatal("step %s refused", qPrintable(step));
    }
}

std::unique_ptr<ChequeReversalForm> makeForm(const QString &name)
{
    if (name == u"hesab")
        return std::make_unique<Tfr_back_from_hesab>();
    if (name == u"bargashti")
        return std::make_unique<Tfr_back_from_bargashti>();
    // Any name but the two above gives the third form, so data rows have to spell the names
    // exactly.
    return std::make_unique<Tfr_back_from_vosool>();
}

// Chooses what the form lists: a bank account on the first form, the paid cheques
// to parties ("par"), for expenses ("expense") or the received ones ("dar") on the
// third; the second lists at once.
void choose(ChequeReversalForm &form, const QString &choice)
{
    if (auto *hesab = qobject_cast<Tfr_back_from_hesab *>(&form)) {
        hesab->cmb_bank_acc->setCode(choice.toInt());
        // A combo box emits activated only when a user picks an entry, not when code sets it. The
        // signal is therefore sent by hand, and the form reads its list as it would after a real
        // choice.
        emit hesab->cmb_bank_acc->activated(hesab->cmb_bank_acc->currentIndex());
    } else if (auto *vosool = qobject_cast<Tfr_back_from_vosool *>(&form)) {
        if (choice == u"dar") {
            vosool->rb_dar->click();
        } else {
            // For "par" the kind box is left alone and a new form starts on parties; entry 1 is
            // the expenses.
            vosool->rb_par->click();
            if (choice == u"expense") {
                vosool->cmb_kind->setCurrentIndex(1);
                emit vosool->cmb_kind->activated(1);
            }
        }
    }
}

QStringList listed(const ChequeReversalForm &form, const QString &field)
{
    QStringList v;
    // Values come by field name in the order shown, and an empty grid gives an empty list.
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        v << form.DBGrid1->value(row, field).toString();
    return v;
}

} // namespace

class tst_cheque_reversals : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        // The clock is fixed before the base setup, so whatever reads it from here on sees the
        // same moment on every run.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check inside the base init only returns from that function. Without this test
        // the inserts below would run on a database that may not be set up.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        addParty(12, u"رضا"_s);
        addParty(20, u"سارا"_s);
        addCashBox(1, u"صندوق اول"_s);
        addCashBox(3, u"صندوق سوم"_s);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (12, 'اجاره', 0)"_s);
        const int bank = addBank(u"ملت"_s);
        addBankAccount(3, bank, u"حساب سه"_s);
        addBankAccount(6, bank, u"حساب شش"_s);
        addBankAccount(9, bank, u"حساب نه"_s);
        // The due date (Mali09), account number (Mali19), cheque number (Mali08) and amount
        // (Mali05) are what searchPanel filters on, so changing them here changes its expected
        // rows.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali09, Mali11, Mali12, Mali17, Mali19, Mali21, Mali25)"
                " VALUES (1, 6, 6, 12, 5, '1391/01/15', 1000, 1, 2, '555', '1391/04/01', :p1,"
                " 'br', 3, '77', 4, 1)"_s,
                {{"p1", bank}});
        // The payee is party 20, which exists, because the list of paid cheques shows the payee's
        // name.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali09, Mali21, Mali22) VALUES (2, 20, 5, 9, 2,"
                " '1391/02/10', 500, 3, 2, '900', '1391/05/01', 12, :p1)"_s,
                {{"p1", false}});
    }

    void cleanup()
    {
        // The base cleanup still runs under the fixed clock, which is taken out only afterwards so
        // that it does not outlive the case.
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    void undo_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<double>("cheque");
        QTest::addColumn<QString>("after"); // state/Mali23/Mali17/Mali14/Mali15/Mali04
        QTest::addColumn<QString>("audit"); // after the trimmed title
        QTest::addColumn<qint64>("rows");   // in the ledger after the undo

        // The cheque came from box 3 but Mali17 ends as 1, because lodging had replaced the box
        // with the account.
        QTest::newRow("lodged from box 3 comes back to the first box")
            << u"hesab"_s << QStringList{u"lodge 3"_s} << u"3"_s << received
            << u"2/6/1/-/-/1391/01/15"_s << u"/1 عودت چک"_s << qint64(2);
        QTest::newRow("bounce from box 3")
            << u"bargashti"_s << QStringList{u"bounce"_s} << QString() << received
            << u"2/6/3/-/-/1391/01/15"_s << u"\\1 عودت از حالت برگشتي"_s << qint64(2);
        // Three rows remain: the two of the fixture and the passing row. Only the bounce row was
        // deleted, so the cheque is with party 20 again.
        QTest::newRow("bounce of a cheque passed on to party 20")
            << u"bargashti"_s << QStringList{u"pass 20"_s, u"bounce"_s} << QString() << received
            << u"5/6/20/3/-/1391/01/15"_s << u"\\1 عودت از حالت برگشتي"_s << qint64(3);
        QTest::newRow("cash collection")
            << u"vosool"_s << QStringList{u"cash 3"_s} << u"dar"_s << received
            << u"2/6/3/-/-/1391/01/15"_s << u"\\سند:1 عودت از حالت وصول"_s << qint64(2);
        // The collection row goes, but Mali23 2 and Mali17 6 stay: the cheque is back in account
        // 6, not in a cash box.
        QTest::newRow("bank collection is lodged again")
            << u"vosool"_s << QStringList{u"lodge 6"_s, u"bank"_s} << u"dar"_s << received
            << u"2/2/6/-/-/1391/01/15"_s << u"\\سند:1 عودت از حالت وصول"_s << qint64(2);
        // Mali15 gives the issue date back to Mali04 and is emptied. The row count is 2
        // throughout, as this collection wrote no row.
        QTest::newRow("paid cheque gets its issue date back")
            << u"vosool"_s << QStringList{u"paid"_s} << u"par"_s << paid
            << u"2/5/-/-/-/1391/02/10"_s << u"\\سند:2 عودت از حالت وصول"_s << qint64(2);
    }

    // The cheque is listed with its total, the undo asks, moves it back and the list
    // no longer holds it; a "no" first writes nothing.
    void undo()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, steps);
        QFETCH(QString, choice);
        QFETCH(double, cheque);
        QFETCH(QString, after);
        QFETCH(QString, audit);
        QFETCH(qint64, rows);
        // The cheque is moved before the form exists, because the form for bounced cheques reads
        // its list as soon as it is shown.
        prepare(steps);
        const QString before = chequeColumns(cheque);
        auto f = makeForm(form);
        f->show();
        choose(*f, choice);
        QCOMPARE(listed(*f, u"Mali01"_s), QStringList{QString::number(cheque)});
        // Delivers the events still waiting, so that the picture shows the filled list.
        QCoreApplication::sendPostedEvents();
        keepPicture(f.get(), u"back_from_"_s + form + u"_"_s + choice);
        QCOMPARE(f->ed_kol->text(), cheque == paid ? u"500"_s : u"1,000"_s);

        // The answer is set up first, because the question comes up while trigger() is still
        // running.
        m_desktop->answerConfirm(Desktop::No);
        f->act_ok->trigger();
        QCOMPARE(chequeColumns(cheque), before);
        // Comparing the columns alone would miss an audit entry written before the question was
        // answered.
        QCOMPARE(audits(), QStringList());

        m_desktop->answerConfirm(Desktop::Yes);
        f->act_ok->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{done});
        QCOMPARE(chequeColumns(cheque), after);
        QCOMPARE(ledgerCount(), rows);
        // The entry starts with the form's title without its outer blanks, followed by the
        // document number and the text from the data row.
        QCOMPARE(audits(), QStringList{f->title().trimmed() + audit});
        // The form reads its list again after the undo, and the total falls to 0 with it.
        QCOMPARE(f->DBGrid1->rowCount(), 0);
        QCOMPARE(f->ed_kol->text(), u"0"_s);
        // On an empty list the undo asks nothing (an unexpected question would throw).
        f->act_ok->trigger();
        QCOMPARE(audits().size(), 1);
    }

    // What each list leaves out.
    void listsLeaveOut()
    {
        Tfr_back_from_hesab hesab;
        hesab.show();
        // This form lists nothing until a bank account is chosen, and searching without one only
        // brings the message below.
        QCOMPARE(hesab.DBGrid1->rowCount(), 0);
        hesab.btn_searchClick();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"لطفا نام حساب بانکي را انتخاب نمائيد"_s});
        // The cheque is lodged while the form is open; each choice that follows makes the form
        // read the list again and so see it.
        prepare({u"lodge 6"_s});
        choose(hesab, u"3"_s);
        QCOMPARE(hesab.DBGrid1->rowCount(), 0);
        QCOMPARE(hesab.ed_kol->text(), u"0"_s);
        choose(hesab, u"6"_s);
        QCOMPARE(hesab.DBGrid1->rowCount(), 1);

        // Bounced while lodged: not taken back.
        prepare({u"bounce"_s});
        // Created after the bounce, since this form fills its list when shown and would otherwise
        // be empty for the wrong reason.
        Tfr_back_from_bargashti bargashti;
        bargashti.show();
        QCOMPARE(bargashti.DBGrid1->rowCount(), 0);

        // An electronic payment is collected from the start and never listed.
        sqlExec(u"UPDATE BMali SET Mali07 = 1, Mali22 = :p1 WHERE Mali01 = 2"_s, {{"p1", true}});
        Tfr_back_from_vosool vosool;
        vosool.show();
        QCOMPARE(vosool.DBGrid1->rowCount(), 0);
        QVERIFY(m_desktop->takeMessages().isEmpty());
    }

    // A paid cheque shows its payee (party or expense heading) and the paying bank
    // account; the print follows the choice.
    void paidCheques()
    {
        prepare({u"paid"_s});
        // Inserted as already collected: state 1, Mali04 with the collection date and Mali15 with
        // the issue date. It is paid to expense heading 12 (kind 7) out of bank account 6, so it
        // belongs in the expense list only.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali15, Mali21, Mali22) VALUES (3, 12, 7, 6, 2,"
                " '1391/03/05', 700, 3, 1, '901', '1391/02/20', 13, :p1)"_s,
                {{"p1", false}});
        Tfr_back_from_vosool form;
        form.show();
        QVERIFY(form.cmb_kind->isVisible());
        QCOMPARE(listed(form, u"Bed"_s), QStringList{u"سارا"_s});
        // Despite its name, Cust02 carries the paying bank account here; the payee is in Bed.
        QCOMPARE(listed(form, u"Cust02"_s), QStringList{u"حساب نه"_s});
        QVERIFY(pagesText(form.listReport()).contains(u"چک هاي پرداختي به طرف حساب"_s));
        keepPicture(&form, u"back_from_vosool_par"_s);
        choose(form, u"expense"_s);
        // Code 12 is also a party, رضا, so this name shows that the payee was looked up by its
        // kind as well.
        QCOMPARE(listed(form, u"Bed"_s), QStringList{u"اجاره"_s});
        QCOMPARE(listed(form, u"Cust02"_s), QStringList{u"حساب شش"_s});
        QCOMPARE(form.ed_kol->text(), u"700"_s);
        const QString print = pagesText(form.listReport());
        QVERIFY(print.contains(u"چک هاي پرداختي بابت هزينه ها"_s));
        QVERIFY(print.contains(u" .:: ليست چک هاي پرداختي وصول شده"_s));
        choose(form, u"dar"_s);
        // Received cheques have no payee kind to choose, so the box disappears with them.
        QVERIFY(!form.cmb_kind->isVisible());
        QVERIFY(pagesText(form.listReport()).contains(u" .:: ليست چک هاي دريافتي وصول شده"_s));
    }

    // The search panel's filters narrow the bounced list.
    void searchPanel_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("found"); // cheque numbers (Mali08)
        QTest::newRow("none") << QString() << QStringList{} << QStringList{u"555"_s, u"556"_s};
        // "1300/00/00" is the empty date and sets no limit. Of the due dates 1391/04/01 and
        // 1391/04/09, only the second is on or after 1391/04/02.
        QTest::newRow("due date from")
            << u"chb_date_check"_s << QStringList{u"1391/04/02"_s, u"1300/00/00"_s}
            << QStringList{u"556"_s};
        // The limit itself is included: cheque 555 falls due on exactly 1391/04/01.
        QTest::newRow("due date up to")
            << u"chb_date_check"_s << QStringList{u"1300/00/00"_s, u"1391/04/01"_s}
            << QStringList{u"555"_s};
        // Part of a number is enough: "8" finds account 88 and leaves out 77.
        QTest::newRow("account number")
            << u"chb_hesab"_s << QStringList{u"8"_s} << QStringList{u"556"_s};
        QTest::newRow("cheque number")
            << u"chb_num"_s << QStringList{u"55"_s} << QStringList{u"555"_s, u"556"_s};
        QTest::newRow("amount between")
            << u"chb_price"_s << QStringList{u"1,500"_s, u"3,000"_s} << QStringList{u"556"_s};
        // An empty lower box sets no limit, and the upper one is included: 1,000 keeps the cheque
        // of 1000 and drops the one of 2000.
        QTest::newRow("amount up to")
            << u"chb_price"_s << QStringList{QString(), u"1,000"_s} << QStringList{u"555"_s};
    }
    void searchPanel()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, found);
        prepare({u"bounce"_s});
        // A second bounced cheque, written directly in state 6 without a bounce row of its own. It
        // differs from the first in due date, account number, cheque number and amount, so each
        // filter has something to tell apart.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali09, Mali17, Mali19, Mali21)"
                " VALUES (7, 6, 6, 20, 5, '1391/01/20', 2000, 1, 6, '556', '1391/04/09', 20,"
                " '88', 4)"_s);
        Tfr_back_from_bargashti form;
        form.show();
        QVERIFY(!form.pnl_search->isVisible());
        form.sp_search->click();
        QVERIFY(form.pnl_search->isVisible());
        if (!check.isEmpty()) {
            child<QCheckBox>(form, check)->setChecked(true);
            // The edits stand in the order of the data row's boxes. They are indexed by box, so a
            // row must not give more texts than its filter has edits.
            const QList<QLineEdit *> edits{
                check == u"chb_date_check"
                    ? QList<QLineEdit *>{form.ed_date_check1, form.ed_date_check2}
                : check == u"chb_hesab" ? QList<QLineEdit *>{form.ed_hesab}
                : check == u"chb_num"   ? QList<QLineEdit *>{form.ed_num}
                                        : QList<QLineEdit *>{form.ed_price1, form.ed_price2}};
            for (int i = 0; i < boxes.size(); ++i)
                edits[i]->setText(boxes[i]);
        }
        form.btn_search->click();
        QCOMPARE(listed(form, u"Mali08"_s), found);
        if (check == u"chb_date_check") {
            // Unticked, the dates go back to the empty date.
            form.chb_date_check->setChecked(false);
            QCOMPARE(form.ed_date_check1->text(), u"1300/00/00"_s);
        }
        // One picture is enough, so it is kept for a single data row.
        if (QLatin1StringView(QTest::currentDataTag()) == "amount between"_L1)
            keepPicture(&form, u"back_from_bargashti"_s);
    }

    // Without the insert right nothing is undone; a cheque that another station moved
    // on after the list was read is refused and the list read again.
    void rightsAndRace()
    {
        prepare({u"lodge 3"_s});
        // The right is taken away before the form is built, because the form enables its button by
        // it.
        Tfr_dm::instance().Rights.at(129).insert = false;
        {
            Tfr_back_from_hesab form;
            form.show();
            choose(form, u"3"_s);
            QVERIFY(!form.btn_edit->isEnabled());
            // The handler is called directly, past the disabled button, to show that it checks the
            // right itself.
            form.btn_editClick();
            QCOMPARE(chequeColumns(received), u"2/2/3/-/-/1391/01/15"_s);
        }
        Tfr_dm::instance().Rights.at(129).insert = true;
        Tfr_back_from_hesab form;
        form.show();
        choose(form, u"3"_s);
        // The print: the rows shown, with their line numbers and total.
        const QString print = pagesText(form.listReport());
        QVERIFY(print.contains(u" .:: عودت از به حساب خواباندن چک"_s));
        QVERIFY(print.contains(u"مجموع :"_s));
        QVERIFY(print.contains(u"1,000"_s));
        // The PDF is written only when the environment variable names a folder; an ordinary run
        // leaves no file.
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(form.listReport().exportPdf(folder + u"/back_from_hesab.pdf"_s));
        // Plays the other station: the engine moves the cheque while the open form still shows it
        // as lodged.
        QVERIFY(ChequeCycle(db()).undoLodging(received).done());
        m_desktop->answerConfirm(Desktop::Yes);
        // The user agrees, but the engine refuses, since the cheque is no longer lodged. The form
        // passes that message on, reads an empty list and writes no audit entry.
        form.btn_edit->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{ChequeCycle::notAllowedText()});
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(audits(), QStringList());
    }
};

QTEST_MAIN(tst_cheque_reversals)
#include "tst_cheque_reversals.moc"
