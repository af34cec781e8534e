// The form that passes received cheques on and undoes a passing, driven as a user
// would; the rows themselves are the cheque cycle's (tst_cheque_cycle).

#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "export/xlsx_reader.h"
#include "money_fixture.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/register.h"
#include "treasury/spend_cheque.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

// The messages are compared whole with what the form shows, so the spelling and the letter forms
// must match it exactly.
const QString inHand = u"فقط چک هاي موجود(وصول نشده) را ميتوان خرج کرد"_s;
const QString noReceiver = u"نام طرف حساب را وارد نمائيد"_s;
const QString sameAccount = u"حساب پرداخت کننده و دريافت کننده يکسان است"_s;

// A received cheque from party 12 lying in a cash box, as the received-cheque form
// saves it.
void addCheque(double number, double box, const QString &chequeNumber, const QString &due,
               const QString &account = u"77-1"_s)
{
    // State 2 in Mali07 is a cheque in hand, Mali03 is party 12 who gave it, and Mali17 is the
    // cash box it lies in. Each cheque is worth 1000, which the printed sum relies on.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
            " Mali06, Mali07, Mali08, Mali09, Mali11, Mali12, Mali17, Mali19, Mali21, Mali25)"
            " VALUES (:p1, 6, 6, 12, 5, '1405/09/02', 1000, 1, 2, :p2, :p3, 1, 'br', :p4, :p5,"
            " 4, 1)"_s,
            {{"p1", number}, {"p2", chequeNumber}, {"p3", due}, {"p4", box}, {"p5", account}});
}

// State, where it lies and the operation row it names, "-" for an empty column.
QString chequeColumns(double number)
{
    // Cheque 1 reads "2/3/-" while it lies in box 3, and "5/20/3" once document 3 has passed it on
    // to party 20.
    QSqlQuery q = sqlExec(u"SELECT Mali07, Mali17, Mali14 FROM BMali WHERE Mali01 = :p1"_s,
                          {{"p1", number}});
    // A word that no real row can produce, so a deleted row can be told from one whose columns are
    // empty.
    if (!q.next())
        return u"missing"_s;
    QStringList v;
    for (int i = 0; i < 3; ++i)
        v << (q.isNull(i) ? u"-"_s : QString::number(q.value(i).toDouble()));
    return v.join(u'/');
}

// Debit, its kind, date, description and document kind of a ledger row.
QString passingRow(double number)
{
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali04, Mali10, Mali21 FROM BMali"
                          " WHERE Mali01 = :p1"_s,
                          {{"p1", number}});
    if (!q.next())
        return u"missing"_s;
    return QStringList{QString::number(q.value(0).toDouble()), q.value(1).toString(),
                       q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}
        .join(u'|');
}

QStringList listedCheques(const Tfr_spend_cheque &form)
{
    // The cheque numbers come in the grid's own order, so comparing this list checks the sorting
    // as well as the contents.
    QStringList rows;
    for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
        rows << form.DBGrid1->record(row).value(u"Mali08"_s).toString();
    return rows;
}

// What the grid shows in a row under a field.
QString shown(const Tfr_spend_cheque &form, int row, const QString &field)
{
    // The column is found by field name in the row's record, which relies on the grid's model
    // keeping its columns in the order of the record's fields.
    const int column = form.DBGrid1->record(row).indexOf(field);
    return form.DBGrid1->model()->index(row, column).data().toString();
}

void clickRow(Tfr_spend_cheque &form, int row)
{
    QTableView *grid = form.DBGrid1;
    const int column = form.DBGrid1->record(row).indexOf(u"Cust02"_s);
    // The click is a real one because the form reacts to the row last clicked. The cell's
    // rectangle is in viewport coordinates, so the viewport gets the click, and the form must
    // already be shown.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    // A hidden or missing cell has an invalid rectangle, and clicking its centre would hit
    // something else.
    QVERIFY(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class tst_spend_cheque : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        // The fixed day is 1405/09/26, so the form's default period is month 09. The expected
        // dates and lists below depend on it.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        // Party 12 is the one addCheque names as the giver of the cheques; party 20 is somebody
        // else to pass them to.
        addParty(12, u"رضا"_s);
        addParty(20, u"سارا"_s);
        addCashBox(1, u"صندوق اصلي"_s);
        addCashBox(3, u"صندوق دوم"_s);
        // This expense heading has the same code as party 12 on purpose, so a check for the same
        // account that compared codes without kinds would refuse it wrongly.
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (12, 'اجاره', 0)"_s);
        addBank(u"ملت"_s);
        // Due this month, and due next month (out of the month's list).
        addCheque(1, 3, u"555"_s, u"1405/09/20"_s);
        addCheque(2, 1, u"556"_s, u"1405/10/15"_s);
    }

    void cleanup()
    {
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // Passed on to party 20, shown among the cheques passed on, then taken back: it
    // lies in the first cash box, not in box 3 where it came from.
    void passOnAndUndo()
    {
        Tfr_spend_cheque form;
        form.show();
        QCOMPARE(form.title().trimmed(), u"خرج اسناد بانکي / واگذاري چک"_s);
        QCOMPARE(form.ed_az->date(), u"1405/09/01"_s);
        QVERIFY(form.sp_cheque_non_vosol->isChecked());
        // Cheque 556 is due in month 10 and so stays out of the default list.
        QCOMPARE(listedCheques(form), QStringList{u"555"_s});
        QCOMPARE(shown(form, 0, u"Mali07"_s), u"وصول نشده "_s);
        // The two cheques hold numbers 1 and 2, so the next document is number 3.
        QCOMPARE(form.ed_code->text(), u"3"_s);
        QCOMPARE(form.ed_date_sanad->date(), u"1405/09/26"_s);
        QVERIFY(!form.btn_bargasht->isEnabled());
        QVERIFY(!form.btn_new->isVisible() && !form.btn_del->isVisible());

        form.cmb_cust->setCode(20);
        typeText(form.ed_exp, u"بابت خريد"_s);
        // The answer is queued before the click, because the question is asked while the click is
        // still being handled.
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_edit->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   3   ثبت گرديد"_s});
        // The cheque is now in state 5, lies with party 20 and names document 3, the row that
        // passed it on.
        QCOMPARE(chequeColumns(1), u"5/20/3"_s);
        // The receiver is debited with kind 5, a party, on the fixed day, and document kind 15
        // marks the row as a passing.
        QCOMPARE(passingRow(3), u"20|5|1405/09/26|بابت خريد|15"_s);
        QCOMPARE(audits(), QStringList{u"خرج اسناد بانکي / واگذاري چک/3 ثبت"_s});
        // A fresh document, and the cheque has left the cheques in hand.
        QCOMPARE(form.ed_code->text(), u"4"_s);
        QVERIFY(form.ed_exp->text().isEmpty());
        QVERIFY(!form.cmb_cust->hasChoice());
        // The passed cheque was the one row of the month's list, so nothing is left in it.
        QVERIFY(listedCheques(form).isEmpty());

        form.sp_cheqe_kharj->click();
        QCOMPARE(listedCheques(form), QStringList{u"555"_s});
        QCOMPARE(shown(form, 0, u"Mali07"_s), u"خرج شده"_s);
        // Entering the mode does not enable the undo; a row of its list has to be clicked first.
        clickRow(form, 0);
        QVERIFY(form.btn_bargasht->isEnabled());
        keepPicture(&form, u"spend_cheque"_s);
        m_desktop->answerConfirm(Desktop::Yes);
        form.btn_bargasht->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عمليات با موفقيت انجام شد"_s});
        // Back in state 2 and in box 1, with the link to document 3 cleared. The document itself
        // is gone from the ledger, as the next check shows.
        QCOMPARE(chequeColumns(1), u"2/1/-"_s);
        QCOMPARE(passingRow(3), u"missing"_s);
        // The second cheque reads the same as at the start, so the undo touched no other row.
        QCOMPARE(chequeColumns(2), u"2/1/-"_s);
        QCOMPARE(audits().last(), u"خرج اسناد بانکي / واگذاري چک برگشت به وضعيت قبلي"_s);
        // The reset keeps the mode in force.
        QVERIFY(form.sp_cheqe_kharj->isChecked());
        QVERIFY(listedCheques(form).isEmpty());
        QVERIFY(!form.btn_bargasht->isEnabled());
        form.sp_cheque_non_vosol->click();
        QCOMPARE(listedCheques(form), QStringList{u"555"_s});
    }

    void passingRefusals_data()
    {
        QTest::addColumn<int>("kind"); // 0 party, 1 expense heading
        QTest::addColumn<double>("receiver");
        QTest::addColumn<bool>("period"); // the month's list (else one left empty)
        // 0 means that no question is expected and none is answered in advance.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("cheque");

        // Party 12 gave this cheque, so passing it back to party 12 would put the same account on
        // both sides.
        QTest::newRow("to the party who gave it")
            << 0 << 12.0 << true << 0 << QStringList{sameAccount} << u"2/3/-"_s;
        // The code is 12 again but the kind is an expense heading, so the passing goes through and
        // the cheque reads "5/12/3".
        QTest::newRow("to expense heading 12")
            << 1 << 12.0 << true << int(Desktop::Yes)
            << QStringList{u"طي سند شماره   3   ثبت گرديد"_s} << u"5/12/3"_s;
        // A receiver of 0 leaves the box without a choice.
        QTest::newRow("no receiver")
            << 0 << 0.0 << true << 0 << QStringList{noReceiver} << u"2/3/-"_s;
        QTest::newRow("answered no")
            << 0 << 20.0 << true << int(Desktop::No) << QStringList{} << u"2/3/-"_s;
        // The receiver is valid here, so the refusal can come from nothing but the lack of a
        // cheque to pass.
        QTest::newRow("empty list")
            << 0 << 20.0 << false << 0 << QStringList{inHand} << u"2/3/-"_s;
    }

    void passingRefusals()
    {
        QFETCH(int, kind);
        QFETCH(double, receiver);
        QFETCH(bool, period);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, cheque);
        Tfr_spend_cheque form;
        form.show();
        if (!period) {
            // Both cheques are due before month 11, so a period starting there lists neither.
            form.ed_az->setDate(u"1405/11/01"_s);
            form.btn_search->click();
            QCOMPARE(form.DBGrid1->rowCount(), 0);
        }
        // Setting the index from code does not run the handler of a list closed by the user, so it
        // is called directly. The kind comes before the receiver because code 12 means a party
        // under one kind and a heading under the other.
        form.cmb_kind->setCurrentIndex(kind);
        form.cmb_kindCloseUp();
        if (receiver != 0)
            form.cmb_cust->setCode(receiver);
        if (answer != 0)
            m_desktop->answerConfirm(answer);
        form.btn_edit->click();
        QCOMPARE(m_desktop->takeMessages(), messages);
        QCOMPARE(chequeColumns(1), cheque);
        // The two cheques are two ledger rows, and a passing that succeeds adds a third for
        // itself.
        QCOMPARE(ledgerCount(), cheque.startsWith(u'5') ? 3 : 2);
    }

    // The undo follows the edit right and the row last clicked; passing, the insert
    // right.
    void rights_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("edit");
        QTest::newRow("all") << true << true;
        QTest::newRow("no edit right") << true << false;
        QTest::newRow("no insert right") << false << true;
    }

    void rights()
    {
        QFETCH(bool, insert);
        QFETCH(bool, edit);
        // Cheque 2 is turned into a passed one due in month 09, so each mode lists exactly one
        // cheque of the default period and both can be clicked.
        sqlExec(u"UPDATE BMali SET Mali07 = 5 WHERE Mali01 = 2"_s);
        sqlExec(u"UPDATE BMali SET Mali09 = '1405/09/21' WHERE Mali01 = 2"_s);
        // The rights are changed through a reference to the ones in force, and before the form is
        // created, so the form starts out under them.
        UserRight &right = Tfr_dm::instance().Rights.at(Tfr_spend_cheque::MenuCode);
        right.insert = insert;
        right.edit = edit;
        Tfr_spend_cheque form;
        form.show();
        QCOMPARE(form.btn_edit->isEnabled(), insert);
        QCOMPARE(form.act_edit->isEnabled(), insert);
        // A clicked cheque that is still in hand has no passing to undo, so the button stays
        // disabled even with the edit right.
        clickRow(form, 0);
        QVERIFY(!form.btn_bargasht->isEnabled());
        form.sp_cheqe_kharj->click();
        // The click made in the other mode does not carry over to this list.
        QVERIFY(!form.btn_bargasht->isEnabled());
        clickRow(form, 0);
        QCOMPARE(form.btn_bargasht->isEnabled(), edit);
    }

    // A filter ticked on the hidden panel keeps applying as the mode and the period
    // change; the export writes what the list shows.
    void filterAndExport()
    {
        // The three cheques due this month now have the account numbers 77-1, 88-2 and 99-3, so a
        // filter on that number can tell them apart.
        addCheque(4, 3, u"557"_s, u"1405/09/22"_s, u"88-2"_s);
        addCheque(5, 3, u"558"_s, u"1405/09/23"_s, u"99-3"_s);
        Tfr_spend_cheque form;
        form.show();
        QCOMPARE(listedCheques(form), (QStringList{u"555"_s, u"557"_s, u"558"_s}));
        form.act_show_search->trigger();
        child<QCheckBox>(form, u"chb_hesab"_s)->setChecked(true);
        // "8-" occurs inside 88-2 and in neither of the other two, which shows that the filter
        // matches a part in the middle and not just the beginning.
        typeText(child<QLineEdit>(form, u"ed_hesab"_s), u"8-"_s);
        form.btn_search->click();
        QCOMPARE(listedCheques(form), QStringList{u"557"_s});
        form.SpeedButton2->click();
        form.sp_all_date->click();
        // With the period lifted, cheque 556 of month 10 could be listed too; its account is 77-1,
        // so the filter still keeps it out.
        QCOMPARE(listedCheques(form), QStringList{u"557"_s});
        form.sp_cheqe_kharj->click();
        QVERIFY(listedCheques(form).isEmpty());
        form.sp_cheque_non_vosol->click();
        QCOMPARE(listedCheques(form), QStringList{u"557"_s});
        child<QCheckBox>(form, u"chb_hesab"_s)->setChecked(false);
        form.btn_search->click();
        // The text stays in the box, but without the tick it no longer filters. Cheque 556 appears
        // as well, so the lifted period has outlasted both changes of mode.
        QCOMPARE(listedCheques(form), (QStringList{u"555"_s, u"556"_s, u"557"_s, u"558"_s}));

        // The print: the list as it stands, with the state in words and the sum.
        const report::Report &print = form.listReport();
        // The texts of every page are gathered into one list, so the checks do not depend on where
        // on the page a text is placed.
        QStringList printed;
        for (const report::RenderedPage &page : print.pages())
            for (const report::PlacedObject &o : page.objects)
                printed << o.object.text;
        QVERIFY(printed.contains(u"خرج اسناد بانکي (واگذاري چک)"_s));
        // One state text for each of the four cheques, with its trailing space; the sum below is
        // four times 1000.
        QCOMPARE(printed.count(u"وصول نشده "_s), 4);
        QVERIFY(printed.contains(u"4,000"_s));

        const QString folder = m_db->folder() + u"/out"_s;
        QVERIFY(QDir().mkpath(folder));
        // The export takes its target folder from this setting, so it is pointed at the test's own
        // folder before the action runs.
        sqlExec(u"UPDATE BTanzimat SET Tanz24 = :p1"_s, {{"p1", folder}});
        form.act_excel->trigger();
        XlsxSheet sheet;
        QVERIFY(sheet.open(folder + u"/Kharje-Check.xlsx"_s));
        QCOMPARE(sheet.sheetName, u"خرج چک"_s);
        QCOMPARE(sheet.text(u"A2"_s), u"خرج چک"_s);
        // Data begins in row 5 under the title and headings, so the four cheques fill rows 5 to 8.
        // The cells checked are spread over different rows and columns to catch a shifted one.
        QCOMPARE(sheet.text(u"A5"_s), u"رضا"_s);
        QCOMPARE(sheet.text(u"C6"_s), u"556"_s);
        QCOMPARE(sheet.text(u"D5"_s), u"ملت"_s);
        QCOMPARE(sheet.text(u"F7"_s), u"88-2"_s);
        QCOMPARE(sheet.text(u"H8"_s), u"وصول نشده "_s);
        QCOMPARE(sheet.lastRow(), 8);
        // Column H with the state is the last, so nothing may be written to its right.
        QVERIFY(!sheet.has(u"I5"_s));
        QCOMPARE(audits(), QStringList{u"خرج اسناد بانکي / واگذاري چک اکسل"_s});
    }
};

QTEST_MAIN(tst_spend_cheque)
#include "tst_spend_cheque.moc"
