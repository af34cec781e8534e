// The received cheques, card-terminal receipts and transfers received, each on the
// money-document list.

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
#include "form_testing.h"
#include "money_fixture.h"
#include "other_station.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/Dcheque.h"
#include "treasury/DHavale.h"
#include "treasury/DPos.h"
#include "treasury/ledger_helpers.h"
#include "treasury/ListDCheque.h"
#include "treasury/ListDHavale.h"
#include "treasury/listDPos.h"
#include "treasury/money_store.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace money_fixture;

namespace {

// Numbers go through double to QString::number, so a stored 51.0 reads "51". The sort makes
// comparisons independent of the grid's order, but it sorts text: "10" comes before "2", and
// expected lists must follow that.
QStringList listedNumbers(const MoneyList &list)
{
    QStringList numbers;
    for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
        numbers << QString::number(list.DBGrid1->record(row).value(u"Mali01"_s).toDouble());
    numbers.sort();
    return numbers;
}

// One column of the ledger row with that document number.
QVariant column(double number, const QString &name)
{
    // A column name cannot be bound as a parameter, so it is joined into the statement and must be
    // a literal from the test. Only the document number is bound.
    return sqlValue(u"SELECT "_s + name + u" FROM BMali WHERE Mali01 = :p1"_s, {{"p1", number}});
}

// Fills a cheque form as a user would, leaving what the test changes.
void fillCheque(Tfr_Dcheque &form, const QString &number, int bank)
{
    // Party 7 is the one init() adds, and the bank code comes from the caller because addBank()
    // assigns it. Everything filled here passes the form's checks, so a test that then spoils one
    // field knows which one caused the refusal.
    typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
    form.cmb_bank->setCode(bank);
    form.ed_hesab->setText(u"0101-22"_s);
    form.ed_num->setText(number);
    form.ed_date_cheque->setDate(u"1405/10/15"_s);
    form.ed_price->setAmount(2500000);
}

} // namespace

// Every test expects BMali to start empty, so the first document saved gets number 1. The rows are
// told apart by Mali21: 4 for a cheque of the year, 20 for an opening cheque, 5 for a card receipt
// and 6 for a transfer. In Mali07, 1 is collected and 2 is still outstanding.
class tst_money_receipts : public DatabaseTest {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, while init() and cleanup() surround each test
    // and each data row.
    void initTestCase()
    {
        registerTreasury();
        registerSales();
    }

    void init()
    {
        // The clock is fixed before the base set-up, so whatever asks for the time there already
        // gets this day. 17 December 2026 is 1405/09/26 in the Persian calendar, the collection
        // day that collectAndUndoTheChosenRow() expects.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        // A failed check in the base init() returns only from that function, so the failure has to
        // be asked for here before the fixtures are added.
        if (QTest::currentTestFailed())
            return;
        grantAll();
        addParty(7, u"حسن رضايي"_s);
        addCashBox(2, u"صندوق اصلي"_s);
        m_bank = addBank(u"ملت"_s);
        addBankAccount(3, m_bank, u"جاري ملت"_s);
        addBankAccount(4, m_bank, u"پس انداز ملت"_s);
        // The terminals are numbered 1 and 2, but the card form picks them by the bank account
        // they pay into: code 3 is this one and code 4 the next. The last argument makes the first
        // settle at once and the second later.
        addTerminal(1, 3, u"پايانه صندوق"_s, true);
        addTerminal(2, 4, u"پايانه سالن"_s, false);
    }

    void cleanup()
    {
        // The fixed clock stays in place until the base clean-up is done, and is only then taken
        // away.
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    // A cheque of the year and one in hand at the year's start each keep to their list;
    // one taken in an invoice settlement is never listed here.
    void chequesKeepToTheirTag()
    {
        // Document 50 has the same Mali21 of 4 as an ordinary cheque of the year. What sets it
        // apart is the settlement it belongs to, 55 in Mali16. It also makes 51 the next free
        // document number.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali16, Mali18, Mali21) VALUES (50, 6, 6, 7, 5, '1405/09/20',"
                " 100, 1, 2, 55, 1, 4)"_s);
        Tfr_ListDCheque opening;
        opening.Tag = 2;
        opening.show();
        QCOMPARE(opening.title().trimmed(), u"دريافت (چک) - طرف حساب - اول دوره"_s);
        QVERIFY(!opening.BitBtn1->isVisible());
        QVERIFY(!opening.act_resid->isEnabled());
        // Tag and Mode are set before show(), the order kept for every form and list here. Tag 2
        // matches the list's own, so the saved cheque belongs to the opening.
        Tfr_Dcheque form(&opening, &opening);
        form.Tag = 2;
        form.Mode = u"Insert"_s;
        form.show();
        fillCheque(form, u"4711"_s, m_bank);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   51   ثبت گرديد"_s});
        QCOMPARE(column(51, u"Mali21"_s).toInt(), 20);
        // The test runs no search after saving: the form has the list it was given read its rows
        // again.
        QCOMPARE(listedNumbers(opening), QStringList{u"51"_s});
        // The next cheque of the series is proposed.
        QCOMPARE(form.ed_num->text(), u"4712"_s);

        Tfr_ListDCheque year;
        year.Tag = 1;
        year.show();
        QVERIFY(year.BitBtn1->isVisible());
        QVERIFY(listedNumbers(year).isEmpty());
        // Both cheques are from party 7, so with all dates open and that party as the filter,
        // neither the period nor the party can be what hides them. Document 51 stays out by its
        // Mali21 of 20, and 50 by its settlement.
        year.sp_all_date->click();
        year.filterCheck(u"chb_cust"_s)->setChecked(true);
        typeText(child<QLineEdit>(year, u"ed_code_cust"_s), u"7"_s);
        year.act_search->trigger();
        QVERIFY(listedNumbers(year).isEmpty());
        keepPicture(&form, u"Dcheque"_s);
    }

    void chequeRowAndItsEdit()
    {
        // init() adds only cash box 2. This one has code 1, the value the saved cheque is expected
        // to hold in Mali17.
        addCashBox(1, u"صندوق جلو"_s);
        Tfr_ListDCheque list;
        list.Tag = 1;
        list.show();
        Tfr_Dcheque form(&list, &list);
        form.Tag = 1;
        form.Mode = u"Insert"_s;
        form.show();
        // With no cheque entered yet there is no series to continue, so nothing is proposed. After
        // 98 is saved the same form offers 99.
        QVERIFY(form.ed_num->text().isEmpty());
        fillCheque(form, u"98"_s, m_bank);
        form.ed_shobe->setText(u"مرکزي"_s);
        form.btn_sabt->click();
        QCOMPARE(form.ed_num->text(), u"99"_s);
        QSqlQuery row = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24, Mali06, Mali07, Mali08,"
                                " Mali09, Mali11, Mali12, Mali17, Mali19, Mali21, Mali25, Mali00"
                                " FROM BMali WHERE Mali01 = 1"_s);
        QVERIFY(row.next());
        const QVariantList expected{
            6.0,        6,   7.0,          5, 1, 2, u"98"_s, u"1405/10/15"_s, m_bank,
            u"مرکزي"_s, 1.0, u"0101-22"_s, 4};
        // The expected values follow the order of the SELECT list. Comparing them as text lets 6.0
        // match a stored 6 whichever numeric type the driver returns, since both read "6".
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(row.value(i).toString(), expected[i].toString());
        // Neither kind was chosen on the form, and that is stored as NULL rather than as one of
        // the two kinds.
        QVERIFY(row.value(13).isNull());
        // Money received from a party lowers its balance, so the cheque of 2,500,000 shows as a
        // negative amount. The bank account tests see the opposite sign for money coming in.
        QCOMPARE(GetRemainAmount(7, {}, kindCode(PartyKind::Party)), -2500000.0);

        // Lodged meanwhile: the edit leaves it lodged where it lies, with its kind chosen
        // now.
        sqlExec(u"UPDATE BMali SET Mali23 = 2, Mali17 = 3 WHERE Mali01 = 1"_s);
        // The update went straight to the table, so the list has to read it again before loadRow()
        // takes the row from the grid. Otherwise the form would start from the old 6 and 1.
        list.runSearch();
        QCOMPARE(listedNumbers(list), QStringList{u"1"_s});
        Tfr_Dcheque edit(&list, &list);
        edit.Tag = 1;
        edit.loadRow(list.DBGrid1->currentRecord());
        edit.show();
        // An edit shows the cheque's own number, not the 99 that a new entry would be offered.
        QCOMPARE(edit.ed_num->text(), u"98"_s);
        edit.rb_other->setChecked(true);
        edit.btn_sabt->click();
        // A new cheque is written with 6 and 1 in these two columns. Finding 2 and 3 proves that
        // the edit did not put the insert values back, while Mali25 moves from NULL to 2 for the
        // kind just chosen.
        QCOMPARE(column(1, u"Mali23"_s).toInt(), 2);
        QCOMPARE(column(1, u"Mali17"_s).toDouble(), 3.0);
        QCOMPARE(column(1, u"Mali25"_s).toInt(), 2);
    }

    void chequeRefusals_data()
    {
        QTest::addColumn<QString>("chequeDate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // The first two rows carry a valid amount and the last a valid date, so each can be
        // refused for one reason only. 1300/00/00 counts as a date not entered, unlike month 13,
        // which is entered but wrong.
        QTest::newRow("no cheque date") << u"1300/00/00"_s << u"10"_s << u"تاريخ را وارد نمائيد"_s;
        QTest::newRow("month 13") << u"1405/13/01"_s << u"10"_s << u"ماه صحيح نمي باشد"_s;
        QTest::newRow("zero amount")
            << u"1405/10/01"_s << u"00"_s << u"لطفا مبلغ را وارد نمائيد"_s;
    }

    void chequeRefusals()
    {
        QFETCH(QString, chequeDate);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Tfr_ListDCheque list;
        list.Tag = 1;
        list.show();
        Tfr_Dcheque form(&list, &list);
        form.Tag = 1;
        form.Mode = u"Insert"_s;
        form.show();
        fillCheque(form, u"5"_s, m_bank);
        // These replace the valid values from fillCheque(). The amount is set as text so that "00"
        // reaches the form as typed: not empty, yet worth zero.
        form.ed_date_cheque->setDate(chequeDate);
        form.ed_price->setText(amount);
        form.btn_sabt->click();
        // The whole message list is compared, so a refusal must give this one message and stop,
        // and the ledger must stay empty.
        QCOMPARE(m_desktop->takeMessages(), QStringList{message});
        QCOMPARE(ledgerCount(), 0);
    }

    // Only outstanding cheques are listed: the state filter finds them with "وصول نشده"
    // and none with its empty item; a cheque of no kind is found by neither kind.
    void chequeStateAndKindFilters()
    {
        // The rows differ where the filters look: 1 has no kind, 2 is of kind 1, and 3 has a
        // Mali07 of 6, which keeps it off the list before any filter is set.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali21, Mali25) VALUES (1, 6, 6, 7, 5, '1405/09/20', 100, 1,"
                " 2, 4, NULL), (2, 6, 6, 7, 5, '1405/09/21', 200, 1, 2, 4, 1),"
                " (3, 6, 6, 7, 5, '1405/09/22', 300, 1, 6, 4, 1)"_s);
        Tfr_ListDCheque list;
        list.Tag = 1;
        list.show();
        QCOMPARE(listedNumbers(list), (QStringList{u"1"_s, u"2"_s}));
        list.filterCheck(u"chb_status"_s)->setChecked(true);
        list.act_search->trigger();
        QVERIFY(listedNumbers(list).isEmpty());
        child<QComboBox>(list, u"cmb_status"_s)->setCurrentIndex(2);
        list.act_search->trigger();
        QCOMPARE(listedNumbers(list), (QStringList{u"1"_s, u"2"_s}));
        // The kind filter is added to the state filter still in force. State alone leaves 1 and 2,
        // and kind 1 then drops 1, whose Mali25 is NULL.
        list.filterCheck(u"chb_kind_chek"_s)->setChecked(true);
        child<QComboBox>(list, u"cmb_kind_chek"_s)->setCurrentIndex(1);
        list.act_search->trigger();
        QCOMPARE(listedNumbers(list), QStringList{u"2"_s});
        // The period keeps the search's filters on this list.
        list.sp_all_date->click();
        QCOMPARE(listedNumbers(list), QStringList{u"2"_s});
        // The total follows the filtered rows: 200 is document 2 alone, where 1 and 2 together
        // would give 300.
        QCOMPARE(list.ed_kol->text(), u"200"_s);
        list.act_show_search->trigger();
        QVERIFY(list.pnl_search->isVisible());
        keepPicture(&list, u"ListDCheque"_s);
    }

    void cardReceiptStateByTerminal_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<int>("state");
        // The terminal is given by its bank account code, and the state is the value expected in
        // Mali07 straight after saving.
        QTest::newRow("settles at once") << u"3"_s << 1;
        QTest::newRow("settles later") << u"4"_s << 2;
    }

    void cardReceiptStateByTerminal()
    {
        QFETCH(QString, terminal);
        QFETCH(int, state);
        Tfr_ListDPos list;
        list.show();
        Tfr_DPos form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
        form.cmb_device_pos->setCode(terminal.toInt());
        form.cmb_bank->setCode(m_bank);
        form.ed_fish->setText(u"445566"_s);
        form.ed_price->setAmount(80000);
        form.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"طي سند شماره   1   ثبت گرديد"_s});
        QCOMPARE(column(1, u"Mali07"_s).toInt(), state);
        QCOMPARE(column(1, u"Mali02"_s).toDouble(), terminal.toDouble());
        QCOMPARE(column(1, u"Mali23"_s).toInt(), 2);
        QCOMPARE(column(1, u"Mali06"_s).toInt(), 9);
        // The account's balance rises by the full 80000 in both data rows, so a receipt still
        // waiting for collection already counts.
        QCOMPARE(GetRemainAmount(terminal.toDouble(), {}, kindCode(PartyKind::BankAccount)),
                 80000.0);
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QCOMPARE(list.DBGrid1->record(0).value(u"Pos06"_s).toString(),
                 terminal == u"3"_s ? u"پايانه صندوق"_s : u"پايانه سالن"_s);
    }

    // An edit keeps a receipt collected only when the collect command collected it:
    // one an instant terminal collected waits again once moved to a later terminal.
    void editedCardReceiptState_data()
    {
        // Each row ends with the receipt moved to the terminal of account 4, which settles later.
        // A final state of 1 can therefore come only from the collect command, never from the
        // terminal.
        QTest::addColumn<QString>("savedOn");
        QTest::addColumn<bool>("collectedByCommand");
        QTest::addColumn<QString>("meanwhile"); // the command at another station
        QTest::addColumn<int>("state");
        QTest::newRow("instant terminal, then a later one") << u"3"_s << false << QString() << 2;
        QTest::newRow("collected by the command") << u"4"_s << true << QString() << 1;
        QTest::newRow("later terminal, not collected") << u"4"_s << false << QString() << 2;
        // The edit keeps the collection as it stands when it writes, not as it read it.
        QTest::newRow("collected at another station while the form was open")
            << u"4"_s << false << u"collect"_s << 1;
        QTest::newRow("taken back at another station while the form was open")
            << u"4"_s << true << u"take back"_s << 2;
    }

    void editedCardReceiptState()
    {
        QFETCH(QString, savedOn);
        QFETCH(bool, collectedByCommand);
        QFETCH(QString, meanwhile);
        QFETCH(int, state);
        Tfr_ListDPos list;
        list.show();
        {
            // The entry form lives only in this block, so it is gone before the edit form opens on
            // the same list.
            Tfr_DPos form(&list, &list);
            form.Mode = u"Insert"_s;
            form.show();
            typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
            form.cmb_device_pos->setCode(savedOn.toInt());
            form.cmb_bank->setCode(m_bank);
            form.ed_fish->setText(u"445566"_s);
            form.ed_price->setAmount(80000);
            form.btn_sabt->click();
            m_desktop->takeMessages();
        }
        // The collect command finds a receipt by Mali00, the row's own key, and not by the
        // document number in Mali01.
        const qint64 row = column(1, u"Mali00"_s).toLongLong();
        if (collectedByCommand)
            setCardReceiptCollected(m_db->db(), row, true);
        // The search comes after the command, so the edit form loads the receipt in the state the
        // command left.
        list.runSearch();
        Tfr_DPos edit(&list, &list);
        edit.Tag = 1;
        edit.loadRow(list.DBGrid1->currentRecord());
        edit.show();
        if (!meanwhile.isEmpty()) {
            // The other station writes after the form has loaded its row and before it saves, so
            // the form now holds an outdated state. The block ends that station's use before the
            // save.
            const OtherStation cardList(m_db->db());
            QVERIFY2(cardList.isOpen(), qPrintable(cardList.error()));
            setCardReceiptCollected(cardList.db(), row, meanwhile == u"collect"_s);
        }
        const QString day = column(1, u"Mali15"_s).toString();
        // Mali15 holds the collection day, and only the command fills it. A receipt on the instant
        // terminal has Mali07 at 1 but no day, which is what tells the two kinds of collection
        // apart. Taking a receipt back empties the day again.
        QCOMPARE(day.trimmed().isEmpty(), state != 1);
        edit.cmb_device_pos->setCode(4);
        // The new amount proves that the edit was really written, so an unchanged state or day
        // cannot be explained by a save that did nothing.
        edit.ed_price->setAmount(90000);
        edit.btn_sabt->click();
        m_desktop->takeMessages();
        QCOMPARE(column(1, u"Mali05"_s).toDouble(), 90000.0);
        QCOMPARE(column(1, u"Mali07"_s).toInt(), state);
        QCOMPARE(column(1, u"Mali15"_s).toString(), day);
    }

    // The button acts on the row the user clicked, even when the grid moved since.
    void collectAndUndoTheChosenRow()
    {
        for (double n : {1.0, 2.0})
            sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                    " Mali06, Mali07, Mali13, Mali21) VALUES (:p1, 4, 2, 7, 5, '1405/09/20', 100,"
                    " 9, 2, '1', 5)"_s,
                    {{"p1", n}});
        Tfr_ListDPos list;
        list.show();
        m_desktop->answerConfirm(Desktop::Yes);
        // No row has been clicked yet, so even with a Yes ready the button must leave both
        // receipts as they are.
        list.btn_vosool->click();
        QCOMPARE(column(1, u"Mali07"_s).toInt(), 2);
        QCOMPARE(column(2, u"Mali07"_s).toInt(), 2);

        clickRow(list.DBGrid1, 1);
        QCOMPARE(list.btn_vosool->text(), u"وصول حواله POS"_s);
        // This moves the grid's current row to document 1 without a click. The button must still
        // act on document 2, the row last clicked.
        list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(0, 0));
        m_desktop->answerConfirm(Desktop::Yes);
        list.btn_vosool->click();
        QCOMPARE(column(2, u"Mali07"_s).toInt(), 1);
        // The day written is that of the fixed clock, not the receipt's own date of 1405/09/20.
        QCOMPARE(column(2, u"Mali15"_s).toString(), u"1405/09/26"_s);
        QCOMPARE(column(1, u"Mali07"_s).toInt(), 2);
        // The button turns to the opposite command once the receipt is collected, so the next
        // press undoes it with no further click.
        QCOMPARE(list.btn_vosool->text(), u"برگشت از وصول"_s);
        // One message for two presses: the press without a chosen row reported nothing.
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"عمليات با موفقيت انجام شد"_s});

        m_desktop->answerConfirm(Desktop::Yes);
        list.btn_vosool->click();
        QCOMPARE(column(2, u"Mali07"_s).toInt(), 2);
        QCOMPARE(column(2, u"Mali15"_s).toString(), QString());
        // Both entries name document 2, and the press without a row left no trace in the audit
        // either.
        QCOMPARE(
            audits(),
            (QStringList{
                u"دريافت (پايانه فروشگاهي) - طرف حساب\\2 وصول حواله پايانه فروشگاهي"_s,
                u"دريافت (پايانه فروشگاهي) - طرف حساب\\2 برگشت از وصول حواله پايانه فروشگاهي"_s}));
        keepPicture(&list, u"ListDPos"_s);
    }

    // Pressed on a receipt another station collected since the list was read: the
    // command names the receipt and its state, writes nothing and audits nothing.
    void collectOfAReceiptCollectedMeanwhile()
    {
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali13, Mali21) VALUES (1, 4, 2, 7, 5, '1405/09/20',"
                " 1250000000000, 9, 2, '99887766', 5)"_s);
        Tfr_ListDPos list;
        list.show();
        clickRow(list.DBGrid1, 0);
        // The button offers collection because the row was still outstanding when the list read
        // it.
        QCOMPARE(list.btn_vosool->text(), u"وصول حواله POS"_s);
        {
            const OtherStation cardList(m_db->db());
            QVERIFY2(cardList.isOpen(), qPrintable(cardList.error()));
            // The table holds this one receipt, so no condition is needed. The day differs from
            // the fixed clock's 1405/09/26, so a second collection would show as a changed Mali15.
            sqlExec(cardList.db(), u"UPDATE BMali SET Mali07 = 1, Mali15 = '1405/09/21'"_s);
        }
        m_desktop->answerConfirm(Desktop::Yes);
        list.btn_vosool->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"شماره فيش : 99887766\nموقعيت فيش : وصول شده\n"
                             "اجازه ويرايش نداريد"_s});
        QCOMPARE(column(1, u"Mali15"_s).toString(), u"1405/09/21"_s);
        QCOMPARE(audits(), QStringList());
    }

    void transferIntoABankAccount()
    {
        Tfr_ListDHavale list;
        list.show();
        Tfr_DHavale form(&list, &list);
        form.Mode = u"Insert"_s;
        form.show();
        typeText(child<QLineEdit>(form, u"ed_code_bes"_s), u"7"_s);
        // Typing the account code also selects that account in the combo box, which is checked
        // before the rest is filled in.
        typeText(form.ed_code_hesab, u"3"_s);
        QCOMPARE(form.cmb_bank_acc->code().toInt(), 3);
        form.cmb_bank->setCode(m_bank);
        form.ed_shobe->setText(u"مرکزي"_s);
        form.ed_fish->setText(u"778899"_s);
        form.ed_price->setAmount(640000);
        form.btn_sabt->click();
        QCOMPARE(GetRemainAmount(3, {}, kindCode(PartyKind::BankAccount)), 640000.0);
        QCOMPARE(column(1, u"Mali21"_s).toInt(), 6);
        // A transfer is written as collected at once, where a cheque starts at 2 and a card
        // receipt depends on its terminal.
        QCOMPARE(column(1, u"Mali07"_s).toInt(), 1);
        QCOMPARE(column(1, u"Mali13"_s).toString(), u"778899"_s);
        QCOMPARE(list.DBGrid1->record(0).value(u"BAcc12"_s).toString(), u"جاري ملت"_s);

        // The receipt is prepared first, and its report is read only if that succeeded.
        QVERIFY(list.prepareReceipt());
        const QString voucher = pagesText(list.receiptReport());
        QVERIFY(voucher.indexOf(u"حسن رضايي"_s) < voucher.indexOf(u"جاري ملت"_s));
        QVERIFY(voucher.contains(u"ملت"_s));
        QVERIFY(voucher.contains(u"778899"_s));
        keepPicture(&form, u"DHavale"_s);
    }

    void refusalsOfCardsAndTransfers()
    {
        Tfr_ListDPos cards;
        cards.show();
        Tfr_DPos card(&cards, &cards);
        card.Mode = u"Insert"_s;
        card.show();
        typeText(child<QLineEdit>(card, u"ed_code_bes"_s), u"7"_s);
        // Each press reports only the first thing missing, and the test fills just that before
        // pressing again. The order is therefore part of what is checked: terminal, bank, slip
        // number, amount.
        card.btn_sabt->click();
        card.cmb_device_pos->setCode(3);
        card.btn_sabt->click();
        card.cmb_bank->setCode(m_bank);
        card.btn_sabt->click();
        card.ed_fish->setText(u"1"_s);
        card.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(),
                 (QStringList{u"لطفا نام پايانه را انتخاب نمائيد"_s,
                              u"لطفا نام بانک را انتخاب نمائيد"_s,
                              u"لطفا شماره فيش را وارد نمائيد"_s, u"لطفا مبلغ را وارد نمائيد"_s}));

        Tfr_ListDHavale transfers;
        transfers.show();
        Tfr_DHavale transfer(&transfers, &transfers);
        transfer.Mode = u"Insert"_s;
        transfer.show();
        // Nothing is filled in at the first press, so the party is asked for before the bank
        // account.
        transfer.btn_sabt->click();
        typeText(child<QLineEdit>(transfer, u"ed_code_bes"_s), u"7"_s);
        transfer.btn_sabt->click();
        QCOMPARE(m_desktop->takeMessages(),
                 (QStringList{u"لطفا نام طرف حساب را وارد نمائيد"_s,
                              u"لطفا نام حساب بانکي را انتخاب نمائيد"_s}));
        // None of the six refused presses, four on the card form and two on the transfer form,
        // left a row behind.
        QCOMPARE(ledgerCount(), 0);
    }

    // Each list exports its rows to its own file, and a list with none writes nothing.
    void exportsOfTheReceiptLists()
    {
        // Row 1 is a cheque and row 2 a card receipt on account 3. With no row of Mali21 6 the
        // transfer list is empty, so three exports give two files and one message.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali21, Mali08, Mali09, Mali11) VALUES"
                " (1, 6, 6, 7, 5, '1405/09/20', 100, 1, 2, 4, '12', '1405/10/01', :p1),"
                " (2, 3, 2, 7, 5, '1405/09/20', 200, 9, 2, 5, NULL, NULL, :p1)"_s,
                {{"p1", m_bank}});
        Tfr_ListDCheque cheques;
        cheques.Tag = 1;
        cheques.show();
        cheques.act_excel->trigger();
        Tfr_ListDPos cards;
        cards.show();
        cards.act_excel->trigger();
        Tfr_ListDHavale transfers;
        transfers.show();
        transfers.act_excel->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي وجود ندارد"_s});
        QCOMPARE(m_desktop->opened.size(), 2);
        // The files are in the order of the triggers, cheques before cards.
        QVERIFY(m_desktop->opened[0].endsWith(u"DCheque-Cust.xlsx"_s));
        QVERIFY(m_desktop->opened[1].endsWith(u"DPayane-Cust.xlsx"_s));
        for (const QString &path : m_desktop->opened)
            QVERIFY(QFileInfo::exists(path));
        report::Report &print = cheques.listReport();
        // The printed list shows the state in words: the cheque's Mali07 of 2 appears as not
        // collected.
        QVERIFY(pagesText(print).contains(u"وصول نشده"_s));
        QVERIFY(cards.prepareReceipt());
        QVERIFY(pagesText(cards.receiptReport()).contains(u"جاري ملت"_s));
    }

private:
    // The code addBank() gave the bank, set again by init() for every test, so that no test relies
    // on a fixed number.
    int m_bank = 0;
};

// The widgets need a QApplication, which this macro creates before running the tests. The moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_money_receipts)
#include "tst_money_receipts.moc"
