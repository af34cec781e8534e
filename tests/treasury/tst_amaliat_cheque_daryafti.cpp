// The cheque operations screen, driven as a user would: what each mode lists, the
// operation on the chosen cheque with its message and audit row, the refusals, the
// search and the print.

#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/look.h"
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
#include "treasury/amaliat_cheque_daryafti.h"
#include "treasury/cheque_cycle.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

// This is 17 December 2026 in the Persian calendar, the day init() fixes the clock at. The two
// must change together: the form's opening date comes from the clock, the rows' due dates from
// here.
const QString today = u"1405/09/26"_s;

// A received cheque from party 12 (its number also its cheque number's digits),
// lying where `where` says: kind 6 for a cash box, 2 for a bank account.
void addReceived(double number, const QString &chequeNumber, double amount, int where,
                 double place, const QString &due = today)
{
    // Every received cheque starts in state 2 (Mali07). Mali23 and Mali17 only make sense as a
    // pair: 6 with 3 is cash box 3, 2 with 3 is bank account 3.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05, Mali06,"
            " Mali07, Mali08, Mali09, Mali11, Mali12, Mali17, Mali19, Mali21)"
            " VALUES (:p1, 6, :p2, 12, 5, '1405/09/01', :p3, 1, 2, :p4, :p5, 1, 'مرکزي', :p6,"
            " :p7, 4)"_s,
            {{"p1", number},
             {"p2", where},
             {"p3", amount},
             {"p4", chequeNumber},
             {"p5", due},
             {"p6", place},
             {"p7", u"AC"_s + chequeNumber}});
}

// A paid cheque out of bank account 9 to party 20 (kind 5) or expense heading 12
// (kind 7); an electronic one is collected from the start.
void addPaid(double number, const QString &chequeNumber, int payeeKind, bool electronic = false)
{
    // Mali17 is not filled, which is why where() ends in 0 for a paid cheque, as in 1/5/0 once it
    // is collected.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05, Mali06,"
            " Mali07, Mali08, Mali09, Mali21, Mali22) VALUES (:p1, :p2, :p3, 9, 2, '1405/09/10',"
            " 500, 3, :p4, :p5, :p6, 12, :p7)"_s,
            {{"p1", number},
             {"p2", payeeKind == 5 ? 20 : 12},
             {"p3", payeeKind},
             {"p4", electronic ? 1 : 2},
             {"p5", chequeNumber},
             {"p6", today},
             {"p7", electronic}});
}

// State, Mali23 and Mali17 of a ledger row.
QString where(double number)
{
    QSqlQuery q = sqlExec(u"SELECT Mali07, Mali23, Mali17 FROM BMali WHERE Mali01 = :p1"_s,
                          {{"p1", number}});
    if (!q.next())
        return u"missing"_s;
    return QStringList{q.value(0).toString(), q.value(1).toString(),
                       QString::number(q.value(2).toDouble())}
        .join(u'/');
}

QStringList listed(const Tfr_amaliat_cheque_daryafti &form)
{
    QStringList numbers;
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        numbers << form.DBGrid1->value(row, u"Mali08"_s).toString();
    // Sorting leaves the grid's own order out of the comparison, so expected lists must be written
    // in sorted order: L3 before R1.
    numbers.sort();
    return numbers;
}

QRadioButton *modeButton(Tfr_amaliat_cheque_daryafti &form, const QString &name)
{
    return child<QRadioButton>(form, name);
}

void chooseMode(Tfr_amaliat_cheque_daryafti &form, const QString &name)
{
    // A click, unlike setChecked(), also runs whatever is connected to clicked, as a user's choice
    // would.
    modeButton(form, name)->click();
}

// Makes the cheque's row the grid's current one, which btn_ok then works on. The cheque must
// already be in the loaded list; if it is not, QFAIL marks the test failed but leaves only this
// helper, and the caller runs on.
void standOn(Tfr_amaliat_cheque_daryafti &form, const QString &chequeNumber)
{
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        if (form.DBGrid1->value(row, u"Mali08"_s).toString() == chequeNumber) {
            form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(row, 0));
            return;
        }
    QFAIL("cheque not listed");
}

} // namespace

// The tests work the form's controls and read the outcome from the grid, the recorded messages,
// the audit rows and the ledger. init() sets up the same eight cheques and a new form before each
// test function and data row, so the fixed document numbers hold whichever test runs first.
class tst_amaliat_cheque_daryafti : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        // The program's font, direction and button padding, so the picture shows what
        // users see.
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void init()
    {
        // The clock goes in before the form is built, because the form takes its opening date from
        // it.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check inside the base init() only returns from there, so the flag has to be
        // asked before building on it.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        addParty(12, u"رضا کريمي"_s);
        addParty(20, u"سارا احمدي"_s);
        addCashBox(1, u"صندوق اصلي"_s);
        addCashBox(3, u"صندوق دوم"_s);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (12, 'اجاره', 0)"_s);
        const int bank = addBank(u"ملت"_s);
        addBankAccount(3, bank, u"جاري ملت"_s);
        addBankAccount(6, bank, u"سپرده ملت"_s);
        addBankAccount(9, bank, u"پرداخت ملت"_s);
        // In cash box 1, in cash box 3, lodged in bank account 3 (the same code as the
        // cash box), in cash box 1 due next month, passed on to party 20; paid to a
        // party, for an expense, and electronically.
        addReceived(1, u"R1"_s, 1000, 6, 1);
        // The amounts double from cheque to cheque, so a total shows exactly which ones were
        // summed: 23,000 can only be 1,000 + 2,000 + 4,000 + 16,000.
        addReceived(2, u"R3"_s, 2000, 6, 3);
        addReceived(3, u"L3"_s, 4000, 2, 3);
        addReceived(4, u"RF"_s, 8000, 6, 1, u"1405/10/20"_s);
        addReceived(5, u"R5"_s, 16000, 6, 1);
        addPaid(6, u"PP"_s, 5);
        addPaid(7, u"PE"_s, 7);
        addPaid(8, u"PX"_s, 5, true);
        // R5 is passed on through ChequeCycle, so it carries what the program itself writes. After
        // numbers 1 to 8 and this step, the tests expect the next document to be 10.
        if (!ChequeCycle(Tfr_dm::instance().connection()).passOn(5, {false, 20}, today, {}).done())
            QFAIL("passing refused");
        // Built after the rights, since a form opened without the insert right has its operation
        // switched off.
        m_form = std::make_unique<Tfr_amaliat_cheque_daryafti>();
        m_form->show();
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the form goes while the database and the
        // clock it was built on are still there.
        m_form.reset();
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // Each mode lists the cheques its operation applies to, due today at opening.
    void lists_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");      // cmb_p_kind
        QTest::addColumn<QVariant>("box");  // cmb_sandogh's choice
        QTest::addColumn<QVariant>("bank"); // cmb_bank_acc's choice, the filter ticked
        QTest::addColumn<bool>("allDates");
        QTest::addColumn<QStringList>("cheques");
        QTest::addColumn<QString>("total");

        const QVariant none;
        // PX is paid to a party as well but is already in state 1, so the total is 500 and not
        // 1,000.
        QTest::newRow("paid to parties")
            << u"rb_p"_s << 0 << none << none << false << QStringList{u"PP"_s} << u"500"_s;
        QTest::newRow("paid for expenses")
            << u"rb_p"_s << 1 << none << none << false << QStringList{u"PE"_s} << u"500"_s;
        // The paid cheques are all drawn on account 9, so a filter on account 3 leaves none, and
        // the total must read 0 rather than stay blank.
        QTest::newRow("paid from another account")
            << u"rb_p"_s << 0 << none << QVariant(3) << false << QStringList{} << u"0"_s;
        // No box is chosen, yet R3 in box 3 must not appear. RF lies in box 1 too but is due next
        // month; it joins only in the next case, 1,000 + 8,000 = 9,000.
        QTest::newRow("cash, the first box")
            << u"rb_d_naghd"_s << 0 << none << none << false << QStringList{u"R1"_s} << u"1,000"_s;
        QTest::newRow("cash, all dates") << u"rb_d_naghd"_s << 0 << none << none << true
                                         << QStringList{u"R1"_s, u"RF"_s} << u"9,000"_s;
        // Bank account 3 shares the code of cash box 3: its cheque stays out.
        QTest::newRow("cash, box 3") << u"rb_d_naghd"_s << 0 << QVariant(3) << none << false
                                     << QStringList{u"R3"_s} << u"2,000"_s;
        // In this mode the bank account is where the cheque will go, not where it lies, so ticking
        // account 6 must not hide R3.
        QTest::newRow("lodging, box 3, bank filter ignored")
            << u"rb_d_hesab"_s << 0 << QVariant(3) << QVariant(6) << false << QStringList{u"R3"_s}
            << u"2,000"_s;
        QTest::newRow("bank collection") << u"rb_d_vosol"_s << 0 << QVariant(3) << none << false
                                         << QStringList{u"L3"_s} << u"4,000"_s;
        // Here the account does filter: L3 lies in account 3, so asking for 6 finds nothing.
        QTest::newRow("bank collection, another account")
            << u"rb_d_vosol"_s << 0 << none << QVariant(6) << false << QStringList{} << u"0"_s;
        // A bounce can reach a cheque in a box, in a bank or passed on, whatever account is
        // ticked. Only RF is absent, not being due yet.
        QTest::newRow("bounce") << u"rb_bargasht"_s << 0 << none << QVariant(6) << false
                                << QStringList{u"L3"_s, u"R1"_s, u"R3"_s, u"R5"_s} << u"23,000"_s;
    }
    void lists()
    {
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(QVariant, box);
        QFETCH(QVariant, bank);
        QFETCH(bool, allDates);
        QFETCH(QStringList, cheques);
        QFETCH(QString, total);
        Tfr_amaliat_cheque_daryafti &f = *m_form;
        // The data rows count on this opening state: the paid mode and today's date, before a
        // control is touched.
        QVERIFY(f.rb_p->isChecked());
        QCOMPARE(f.ma_az->date(), today);
        chooseMode(f, mode);
        f.cmb_p_kind->setCurrentIndex(kind);
        f.cmb_sandogh->setCode(box);
        if (!bank.isNull()) {
            f.cmb_bank_acc->setCode(bank);
            f.chb_bank_acc->setChecked(true);
        }
        if (allDates)
            QTest::mouseClick(f.sp_all_date, Qt::LeftButton);
        QTest::mouseClick(f.btn_search, Qt::LeftButton);
        QCOMPARE(listed(f), cheques);
        QCOMPARE(f.ed_kol->text(), total);
        QCOMPARE(f.ed_count->text(), QString::number(cheques.size()));
    }

    // The operation on the chosen cheque: the cheque moves, the user is told, the
    // audit row names the document, and the cheque leaves the mode's list.
    void operations_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("audit");
        QTest::addColumn<QString>("after"); // state/Mali23/Mali17

        // Messages and audit rows are compared whole, so the runs of spaces in these pieces
        // matter. Only the caption's trailing ones are cut, before the backslash.
        const QString t = u"عمليات مربوط به چک ها               "_s;
        const QString where = t.trimmed() + u"\\"_s;
        // The cheque's own row goes from state 2 to 1, and the audit row carries its own number,
        // 6.
        QTest::newRow("collect a paid cheque")
            << u"rb_p"_s << u"PP"_s << 6.0 << u"عمليات با موفقيت انجام شد"_s
            << where + u"6 "_s + u"وصول چک"_s << u"1/5/0"_s;
        // The cheque keeps its row and place and turns to state 8; the collection is a document of
        // its own, number 10.
        QTest::newRow("collect in cash into box 3")
            << u"rb_d_naghd"_s << u"R3"_s << 2.0
            << u"طي سند شماره   "_s + u"10  "_s + u" ثبت گرديد"_s
            << where + u"10 "_s + u"وصول نقدي چک"_s << u"8/6/3"_s;
        // Lodging moves the cheque without changing its state: 2/6/3 becomes 2/2/6, and the audit
        // row names the cheque's number, 2.
        QTest::newRow("lodge into account 6")
            << u"rb_d_hesab"_s << u"R3"_s << 2.0
            << u" چک به حساب  "_s + u"سپرده ملت"_s + u" خوابانده شد"_s
            << where + u"2 "_s + u"به حساب خواباندن"_s << u"2/2/6"_s;
        QTest::newRow("collect through the bank")
            << u"rb_d_vosol"_s << u"L3"_s << 3.0
            << u"طي سند شماره   "_s + u"10  "_s + u" ثبت گرديد"_s
            << where + u"10 "_s + u"واريز به بانک"_s << u"7/2/3"_s;
        // R3 from a cash box and R5 from party 20 end alike at 6/6/12, where 12 is the number in
        // the cheque's Mali03. Only the audit wording tells the two cases apart.
        QTest::newRow("bounce an outstanding cheque")
            << u"rb_bargasht"_s << u"R3"_s << 2.0
            << u"طي سند شماره   "_s + u"10  "_s + u" ثبت گرديد"_s
            << where + u"10 "_s + u"برگشت چک"_s << u"6/6/12"_s;
        QTest::newRow("bounce a passed-on cheque")
            << u"rb_bargasht"_s << u"R5"_s << 5.0
            << u"طي سند شماره   "_s + u"10  "_s + u" ثبت گرديد"_s
            << where + u"10 "_s + u"چک خرج شده"_s << u"6/6/12"_s;
    }
    void operations()
    {
        QFETCH(QString, mode);
        QFETCH(QString, cheque);
        QFETCH(double, number);
        QFETCH(QString, message);
        QFETCH(QString, audit);
        QFETCH(QString, after);
        Tfr_amaliat_cheque_daryafti &f = *m_form;
        chooseMode(f, mode);
        QCOMPARE(f.btn_ok->text(), modeCaption(mode));
        // Both are chosen whatever the mode. Box 3 is needed for R3 to be listed for cash and for
        // lodging; account 6 stays unticked as a filter, so PP of account 9 and L3 of account 3
        // remain listed.
        f.cmb_sandogh->setCode(3);
        f.cmb_bank_acc->setCode(6);
        QTest::mouseClick(f.btn_search, Qt::LeftButton);
        // One day after the clock's day, so a collection row dated from the clock instead of this
        // field would fail below.
        f.ed_date_sanad->setDate(u"1405/09/27"_s);
        standOn(f, cheque);
        // The answer is queued first because the question comes up inside the click on btn_ok.
        m_desktop->answerConfirm(Desktop::Yes);
        f.btn_ok->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        QCOMPARE(audits(), QStringList{audit});
        QCOMPARE(where(number), after);
        QVERIFY(!listed(f).contains(cheque));
        if (mode == u"rb_d_naghd"_s) {
            // The collection row debits the chosen cash box on the operation date.
            QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali04 FROM BMali WHERE Mali01 = 10"_s);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDouble(), 3.0);
            QCOMPARE(q.value(1).toInt(), kindCode(PartyKind::CashBox));
            QCOMPARE(q.value(2).toString(), u"1405/09/27"_s);
        }
    }

    // What stops an operation before it writes, and a cheque another station moved.
    void refusals()
    {
        Tfr_amaliat_cheque_daryafti &f = *m_form;
        // Compared again after the last attempt, so one count covers every refusal in between.
        const qint64 rows = ledgerCount();
        // An empty list.
        chooseMode(f, u"rb_p"_s);
        f.cmb_p_kind->setCurrentIndex(1);
        f.ma_az->setDate(u"1405/12/01"_s);
        // No search is clicked: changing the date must empty the list by itself. PE, the one
        // expense cheque, is due 1405/09/26.
        QCOMPARE(f.DBGrid1->rowCount(), 0);
        f.btn_ok->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"ركوردي براي ويرايش  وجود ندارد"_s});
        // Opens the list to all dates again, so the next refusals come from the missing choice and
        // not from an empty list.
        QTest::mouseClick(f.sp_all_date, Qt::LeftButton);

        // No cash box, no bank account.
        chooseMode(f, u"rb_d_naghd"_s);
        f.btn_ok->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام صندوق را وارد نمائيد."_s});
        chooseMode(f, u"rb_d_hesab"_s);
        f.btn_ok->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام حساب بانکي را وارد نمائيد"_s});

        // A "no" to the question.
        f.cmb_bank_acc->setCode(6);
        m_desktop->answerConfirm(Desktop::No);
        f.btn_ok->click();
        QCOMPARE(m_desktop->shown.last().text, u"آيا از ثبت يا تغيير اين سند اطمينان داريد؟"_s);
        QCOMPARE(where(1), u"2/6/1"_s);

        // The cheque was collected elsewhere since the list was read.
        QVERIFY(ChequeCycle(Tfr_dm::instance().connection()).lodge(1, 3).done());
        // The form has not read the list again since the direct lodging, so R1 still stands in it
        // and can be chosen.
        m_desktop->answerConfirm(Desktop::Yes);
        standOn(f, u"R1"_s);
        f.btn_ok->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{ChequeCycle::notAllowedText()});
        // R1 stays in account 3, where the other station put it, and is not moved to the chosen
        // account 6. The refused attempt also reads the list again, which drops it.
        QCOMPARE(where(1), u"2/2/3"_s);
        QVERIFY(!listed(f).contains(u"R1"_s));
        // The count holds although R1 was lodged meanwhile, because lodging changes the cheque's
        // row and adds none.
        QCOMPARE(ledgerCount(), rows);
        QCOMPARE(audits(), QStringList{});

        // Without the insert right the operation is off.
        Tfr_dm::instance().Rights.at(127).insert = false;
        // The right was withdrawn after m_form was built, so a second form is opened to see it
        // take effect on the button and the action alike.
        Tfr_amaliat_cheque_daryafti other;
        other.show();
        QVERIFY(!other.btn_ok->isEnabled());
        QVERIFY(!other.act_ok->isEnabled());
    }

    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cheques");
        QTest::newRow("cheque number") << 0 << u"R3"_s << QStringList{u"R3"_s};
        // Taken as a wildcard, R% would find the four cheques whose numbers begin with R.
        QTest::newRow("cheque number, \"%\" is no wildcard") << 0 << u"R%"_s << QStringList{};
        QTest::newRow("account number") << 1 << u"ACL3"_s << QStringList{u"L3"_s};
        QTest::newRow("amount") << 2 << u"16000"_s << QStringList{u"R5"_s};
        // Text that is no number must find nothing, rather than be dropped as a condition and
        // leave all five cheques listed. The empty date below follows the same rule.
        QTest::newRow("amount not a number") << 2 << u"abcd"_s << QStringList{};
        QTest::newRow("cheque date") << 3 << u"1405/10/20"_s << QStringList{u"RF"_s};
        QTest::newRow("cheque date left empty") << 3 << u"1300/00/00"_s << QStringList{};
    }
    void search()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, cheques);
        Tfr_amaliat_cheque_daryafti &f = *m_form;
        chooseMode(f, u"rb_bargasht"_s);
        QTest::mouseClick(f.sp_all_date, Qt::LeftButton);
        QCOMPARE(f.ed_count->text(), u"5"_s);
        f.cmb_kind->setCurrentIndex(kind);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so
        // it is sent by hand.
        emit f.cmb_kind->activated(kind);
        // isHidden() looks at the field's own state, so the check does not depend on whether its
        // parents are on screen.
        QCOMPARE(f.mask_data->isHidden(), kind != 3);
        if (kind == 3) {
            f.mask_data->setDate(text);
        } else {
            f.ed_search->setFocus();
            typeText(f.ed_search, text);
            QTest::keyRelease(f.ed_search, Qt::Key_0);
        }
        // The amount is grouped while it is typed, so the search has to read 16,000 back as 16000
        // to find R5.
        if (kind == 2 && text == u"16000"_s)
            QCOMPARE(f.ed_search->text(), u"16,000"_s);
        QTest::mouseClick(f.btn_search, Qt::LeftButton);
        QCOMPARE(listed(f), cheques);
    }

    // The print follows the mode: its title is the mode's caption, its columns the
    // mode's layout; printing is audited.
    void print()
    {
        Tfr_amaliat_cheque_daryafti &f = *m_form;
        // The choice of all dates must outlast the change of mode below: the 31,000 there includes
        // the 8,000 of RF.
        QTest::mouseClick(f.sp_all_date, Qt::LeftButton);
        QString text = pagesText(f.listReport());
        QVERIFY2(text.contains(u"  .:: "_s + u"ليست چک هاي پرداختي جهت اعلام وصول"_s),
                 qPrintable(text));
        QVERIFY(text.contains(u"پرداخت ملت"_s));
        QVERIFY(text.contains(u"PP"_s));
        // This column heading belongs to the bounce layout alone of the two printed here, so it
        // shows that the columns changed and not just the title.
        QVERIFY(!text.contains(u"توضيحات"_s));
        keepPicture(&f, u"amaliat_cheque_daryafti_paid"_s);

        chooseMode(f, u"rb_bargasht"_s);
        text = pagesText(f.listReport());
        QVERIFY(text.contains(u"  .:: "_s +
                              u"ليست چک هاي دريافتي وصول نشده و خرج شده جهت اعلام برگشت"_s));
        QVERIFY(text.contains(u"توضيحات"_s));
        QVERIFY(text.contains(u"R5"_s) && text.contains(u"L3"_s));
        QVERIFY(text.contains(u"31,000"_s));
        // Lets the event loop lay out the controls of the new mode before their sizes are checked.
        QTest::qWait(20);
        QVERIFY2(clippedControls(&f).isEmpty(), qPrintable(clippedControls(&f).join(u',')));
        keepPicture(&f, u"amaliat_cheque_daryafti_bounce"_s);
        const QString pdf = qEnvironmentVariable("NARVEK_SCREENSHOTS");
        // The PDF is written only when the variable names a folder, so an ordinary run leaves no
        // file behind.
        if (!pdf.isEmpty())
            QVERIFY(f.listReport().exportPdf(pdf + u"/amaliat_cheque_daryafti.pdf"_s));
    }

private:
    // The captions are written out here instead of being read from the form, so a changed caption
    // fails. An unknown mode gives an empty string.
    static QString modeCaption(const QString &mode)
    {
        const QHash<QString, QString> captions{{u"rb_p"_s, u"وصول چک پرداختي  F2"_s},
                                               {u"rb_d_naghd"_s, u"وصول نقدي  F2"_s},
                                               {u"rb_d_hesab"_s, u"به حساب خواباندن  F2"_s},
                                               {u"rb_d_vosol"_s, u"واريز به حساب  F2"_s},
                                               {u"rb_bargasht"_s, u"برگشت چک  F2"_s}};
        return captions.value(mode);
    }

    std::unique_ptr<Tfr_amaliat_cheque_daryafti> m_form;
};

// QTEST_MAIN creates the QApplication that initTestCase() casts to. The .moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_amaliat_cheque_daryafti)
#include "tst_amaliat_cheque_daryafti.moc"
