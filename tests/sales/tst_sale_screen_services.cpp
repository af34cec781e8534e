// The invoice screen's quick settlements and prints as the cashier runs them, and the
// sales list's invoice prints and settlement on a saved invoice.
#include "catalog/register.h"
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "invoice_rows.h"
#include "sales/factor_forosh.h"
#include "sales/list_factor_forosh.h"
#include "sales/register.h"
#include "sales/settlement_store.h"
#include "sales/tasvie.h"
#include "test_database.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

// The user, cash box and invoice date are picked so that a row shows where its values came from.
// The date differs from the clock's, so a settlement dated by the invoice cannot pass for one
// dated today.
constexpr int kUser = 4;
constexpr int kCashBox = 2;
const QString kInvoiceDate = u"1402/04/25"_s; // the clock says 1402/05/01

// Adds one dish to the menu with its price in FoodM04. The tests use code 10 at 50,000, so every
// payable below is a multiple of that.
void addFood(qint64 code, double price)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06, FoodM10)"
            " VALUES (:p1, :p2, 1, :p3, 0, 1)"_s,
            {{"p1", code}, {"p2", u"کباب"_s}, {"p3", price}});
}

// The invoice's settlement rows of one kind as "box:date:amount".
QStringList rowsOfKind(DocumentKind kind, qint64 invoice = 1)
{
    QStringList rows;
    // Ordering by Mali01 keeps the result stable when there are several rows, as callers compare
    // whole lists. A row counts only if its invoice, its kind and Mali18 = 1 all match.
    QSqlQuery q = sqlExec(u"SELECT Mali02, Mali04, Mali05 FROM BMali WHERE Mali16 = :p1"
                          " AND Mali18 = 1 AND Mali21 = :p2 ORDER BY Mali01"_s,
                          {{"p1", invoice}, {"p2", kindCode(kind)}});
    // arg() prints a double with six significant digits, so 200000 stays as it is but 1234567
    // would become 1.23457e+06. Keep test amounts below a million or give a format here.
    while (q.next())
        rows << u"%1:%2:%3"_s.arg(q.value(0).toInt())
                    .arg(q.value(1).toString())
                    .arg(q.value(2).toDouble());
    return rows;
}

// The header's paid figures as "cash/cheque/card".
QString headerPaid(qint64 invoice = 1)
{
    QSqlQuery q = sqlExec(u"SELECT SFact10, SFact11, SFact12 FROM BSarFact WHERE SFact01 = :p1"
                          " AND SFact02 = 1"_s,
                          {{"p1", invoice}});
    // A missing header gives an empty string, which cannot be mistaken for the "0/0/0" of an
    // unpaid invoice.
    if (!q.next())
        return {};
    return u"%1/%2/%3"_s.arg(q.value(0).toDouble())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toDouble());
}

// Turns print jobs into "layout@printer" strings, so that one comparison checks the number, order,
// layout and target of the slips.
QStringList jobs(const QList<PrintJob> &printed)
{
    QStringList list;
    for (const PrintJob &j : printed)
        list << u"%1@%2"_s.arg(j.layout, j.printer);
    return list;
}

} // namespace

// Most tests save invoice 1 through one screen, open it again in a fresh one, press a button and
// then read the result from the database, so nothing is taken from the memory of the saving form.
// The desktop double m_desktop, which comes from the base class, collects messages and print jobs
// in place of real boxes and printers.
class tst_sale_screen_services : public DatabaseTest {
    Q_OBJECT

private:
    // Three kebabs of 50,000 saved on the screen, dated kInvoiceDate.
    void saveInvoice()
    {
        // The form lives only inside this helper, so later steps see just what was stored. The
        // payable is 3 x 50,000 = 150,000, the starting figure of the tests below.
        Tfr_factor_forosh form;
        form.show();
        form.ed_date->setText(kInvoiceDate);
        form.AddFoodLineWithQuantity(10, 3);
        // Code 1 is the sale title that init() inserts.
        form.cmb_sales->setCode(1);
        form.btn_sabtClick();
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        // Reads the date back from the table, because later checks depend on the invoice keeping
        // its own date and not the clock's.
        QCOMPARE(sqlValue(u"SELECT SFact03 FROM BSarFact WHERE SFact01 = 1"_s).toString(),
                 kInvoiceDate);
    }

    // The slip layouts beside the program and a printer for the bill.
    void installBillPrinter()
    {
        // The layouts go into the folder of the test database. QFile::copy does not overwrite, so
        // a second call on the same folder would fail.
        const QDir reports(m_db->folder() + u"/Reports"_s);
        QVERIFY(reports.mkpath(u"."_s));
        for (const QString &name : {u"ReportPos1"_s, u"ReportPos2"_s, u"ReportPos3"_s})
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + u"/../bin/Reports/"_s +
                                    name + u".nrp"_s,
                                reports.filePath(name + u".nrp"_s)));
        addPrinter(u"P1"_s, 0, 1);
    }

    // The saved invoice opened again, as the list opens it.
    static void load(Tfr_factor_forosh &form)
    {
        // The mode is set and the invoice loaded before show(), so the screen first appears with
        // its lines and balance in place.
        form.Mode = u"Edit"_s;
        QVERIFY(form.LoadInvoice(1));
        form.show();
    }

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerCatalog();
        // 23 July 2023 is 1402/05/01 in the Persian calendar. The fixed clock gives settlements
        // that take today's date a known value.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2023, 7, 23), QTime(20, 0))));
    }

    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base init() only returns from that function, so the failure
        // has to be asked for here before the database is used.
        if (QTest::currentTestFailed())
            return;
        // The data module is one shared instance that outlives each test, so the user, cashier,
        // cash box and rights are set again every time.
        auto &dm = Tfr_dm::instance();
        dm.UserCode = kUser;
        dm.CashierCode = 40;
        dm.CashBoxCode = kCashBox;
        dm.CashierName = u"مريم"_s;
        dm.CashBoxName = u"صندوق سالن"_s;
        dm.Rights.clear();
        dm.Rights.at(134) = {true, true, true, true};
        addParty(1, u"علي"_s);
        sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, :n)"_s, {{"n", u"سالن"_s}});
        addCashBox(kCashBox, u"صندوق سالن"_s);
        addFood(10, 50000);
        dm.setSetting(u"Tanz34"_s, 1.0);
        // Tanz51 and Tanz67 ask for the slip after a cash and a card settlement. Both start off,
        // since tests without a bill printer expect no messages; slipAfterTheSettlement() turns
        // them on.
        dm.setSetting(u"Tanz51"_s, 0.0);
        dm.setSetting(u"Tanz67"_s, 0.0);
    }

    // F6 on the loaded invoice, then again after its line grew: one cash row
    // of the whole payable, dated as the invoice, and the screen goes on to a new one.
    void cashTwiceLeavesOneRow()
    {
        saveInvoice();
        for (int extra = 0; extra < 2; ++extra) {
            Tfr_factor_forosh form;
            load(form);
            // The quantity replaces the old one: the line goes from 3 to 4 and the payable from
            // 150,000 to 4 x 50,000 = 200,000. Adding would have given 7 and 350,000.
            if (extra)
                form.AddFoodLineWithQuantity(10, 4);
            clickButton(form, u"btn_sabt_naghdi"_s);
            QCOMPARE(m_desktop->takeMessages(), QStringList{});
            // Number 2 is the next free one, as only invoice 1 is stored.
            QCOMPARE(form.pnl_code->text(), u"2"_s);
        }
        // The second press must replace the first row of 150,000. A row left over would show up as
        // a second entry in the list.
        QCOMPARE(rowsOfKind(DocumentKind::CashReceived),
                 QStringList{u"2:%1:200000"_s.arg(kInvoiceDate)});
        QCOMPARE(headerPaid(), u"200000/0/0"_s);
        // Moving on to number 2 must not store a header for the still empty invoice.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BSarFact"_s).toInt(), 1);
    }

    // The database refuses the cash row of F6: the invoice stays unpaid, and F6 may
    // be pressed again once the database takes the row.
    void failedCashRowLeavesTheInvoiceUnpaid()
    {
        saveInvoice();
        // The kind code is written into the SQL text because a trigger definition cannot take
        // bound parameters.
        const QString cash = QString::number(kindCode(DocumentKind::CashReceived));
        const bool server = TestDatabase::wantsPostgres();
        if (server) {
            // PostgreSQL triggers run a function, so that must exist first. The WHEN clause in
            // both variants limits the refusal to cash rows and lets other rows into BMali.
            sqlExec(u"CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
                    " $$ BEGIN RAISE EXCEPTION 'refused'; END $$"_s);
            sqlExec(u"CREATE TRIGGER refuse_cash BEFORE INSERT ON BMali FOR EACH ROW"
                    " WHEN (NEW.Mali21 = %1) EXECUTE FUNCTION refuse_row()"_s.arg(cash));
        } else {
            // SQLite takes the body inline; RAISE(ABORT) undoes the insert and reports an error to
            // the program.
            sqlExec(u"CREATE TRIGGER refuse_cash BEFORE INSERT ON BMali WHEN NEW.Mali21 = %1"
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(cash));
        }
        {
            Tfr_factor_forosh form;
            load(form);
            clickButton(form, u"btn_sabt_naghdi"_s);
            // Only the presence of a message is checked, not its wording.
            QVERIFY(!m_desktop->takeMessages().isEmpty());
        }
        // Row and header are checked together, because a header marked as paid without its cash
        // row would hide the debt.
        QVERIFY(rowsOfKind(DocumentKind::CashReceived).isEmpty());
        QCOMPARE(headerPaid(), u"0/0/0"_s);

        // PostgreSQL wants the table named when a trigger is dropped, SQLite does not. The trigger
        // goes before the function, which cannot be dropped while a trigger depends on it.
        sqlExec(server ? u"DROP TRIGGER refuse_cash ON BMali"_s : u"DROP TRIGGER refuse_cash"_s);
        if (server)
            sqlExec(u"DROP FUNCTION refuse_row()"_s);
        Tfr_factor_forosh again;
        load(again);
        // The whole 150,000 is still open after the refused attempt.
        QCOMPARE(again.ed_mande_factor->text(), u"150,000"_s);
        clickButton(again, u"btn_sabt_naghdi"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        QCOMPARE(rowsOfKind(DocumentKind::CashReceived),
                 QStringList{u"2:%1:150000"_s.arg(kInvoiceDate)});
        QCOMPARE(headerPaid(), u"150000/0/0"_s);
    }

    // What a cheque already paid is not taken again in cash or by card.
    void quickSettlementAfterACheque_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("paid");
        QTest::newRow("cash") << false << u"100000/50000/0"_s;
        QTest::newRow("card") << true << u"0/50000/100000"_s;
    }

    void quickSettlementAfterACheque()
    {
        QFETCH(bool, card);
        QFETCH(QString, paid);
        saveInvoice();
        const int bank = addBank(u"ملت"_s);
        addBankAccount(30, bank, u"جاري ملت"_s);
        addTerminal(1, 30, u"پايانه ۱"_s, true);
        Payment cheque;
        cheque.kind = DocumentKind::ChequeReceived;
        cheque.amount = 50000;
        cheque.date = kInvoiceDate;
        cheque.chequeNumber = u"778899"_s;
        cheque.dueDate = u"1402/06/15"_s;
        cheque.bank = bank;
        // The cheque is posted through the store, without a screen. writePaidSums() comes after
        // save() so that the header's sums include the new row.
        const SettlementStore settlement({1, InvoiceKind::Sale, 1, 150000});
        QCOMPARE(settlement.save(cheque), PaymentCheck::Accepted);
        settlement.writePaidSums();

        Tfr_factor_forosh form;
        load(form);
        // 150,000 less the cheque of 50,000 leaves 100,000 for the quick settlement.
        QCOMPARE(form.ed_mande_factor->text(), u"100,000"_s);
        if (card) {
            // The first F7 only opens the card panel; without a terminal it asks for one.
            clickButton(form, u"btn_sabt_kart"_s);
            auto *panel = child<QFrame>(form, u"pnl_kartkhan"_s);
            QVERIFY(panel->isVisible());
            keepPicture(&form, u"factor_forosh_card_panel"_s);
            auto *terminal = child<CodeCombo>(form, u"cmb_payane_pos"_s);
            // Clearing the choice makes the next press meet a panel without a terminal, whatever
            // was selected when it opened.
            terminal->setCode({});
            clickButton(form, u"btn_sabt_kart"_s);
            QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام پايانه را انتخاب نمائيد"_s});
            QVERIFY(rowsOfKind(DocumentKind::CardTerminalReceipt).isEmpty());
            // The terminal is chosen by its bank account, 30, not by its own number 1, and the
            // same 30 appears as the box of the card row.
            terminal->setCode(30);
            clickButton(form, u"btn_sabt_kart"_s);
            QVERIFY(panel->isHidden());
        } else {
            clickButton(form, u"btn_sabt_naghdi"_s);
        }
        QCOMPARE(m_desktop->takeMessages(), QStringList{});
        const DocumentKind kind =
            card ? DocumentKind::CardTerminalReceipt : DocumentKind::CashReceived;
        // The two kinds take their date differently: a card receipt carries the clock's day, a
        // cash row the invoice's date.
        const QString row = card ? u"30:1402/05/01:100000"_s : u"2:%1:100000"_s.arg(kInvoiceDate);
        QCOMPARE(rowsOfKind(kind), QStringList{row});
        QCOMPARE(headerPaid(), paid);

        // Nothing is left now: the screen says so and posts nothing more.
        Tfr_factor_forosh again;
        load(again);
        clickButton(again, u"btn_sabt_naghdi"_s);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"مانده فاکتور برابر با صفر مي باشد"_s});
        QCOMPARE(rowsOfKind(kind).size(), 1);
    }

    // The slip follows the settlement only when the settings ask for it.
    void slipAfterTheSettlement_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("cash, slip") << false << true;
        QTest::newRow("cash, none") << false << false;
        QTest::newRow("card, slip") << true << true;
        QTest::newRow("card, none") << true << false;
    }

    void slipAfterTheSettlement()
    {
        QFETCH(bool, card);
        QFETCH(bool, wanted);
        installBillPrinter();
        // Only the setting of the method under test changes; the other stays off from init().
        Tfr_dm::instance().setSetting(card ? u"Tanz67"_s : u"Tanz51"_s, wanted ? 1.0 : 0.0);
        addBankAccount(30, addBank(u"ملت"_s), u"جاري ملت"_s);
        addTerminal(1, 30, u"پايانه ۱"_s, false);
        // Tanz66 presets the terminal by its account, so the second press can settle without a
        // choice in the panel.
        Tfr_dm::instance().setSetting(u"Tanz66"_s, 30.0);
        // The slip setting is already on here, so the check for no messages in saveInvoice() also
        // covers that a plain save does not start the slip.
        saveInvoice();
        Tfr_factor_forosh form;
        load(form);
        const QString command = card ? u"btn_sabt_kart"_s : u"btn_sabt_naghdi"_s;
        if (card)
            clickButton(form, command); // opens the card panel with the preset terminal
        clickButton(form, command);
        // The bill has its printer; the kitchen ticket has none, and the cashier is told.
        const QStringList told = m_desktop->takeMessages();
        QCOMPARE(told.size(), wanted ? 1 : 0);
        if (wanted)
            QVERIFY(told.first().contains(codeWord(CodeColumn::PrintList, 2)));
        QCOMPARE(headerPaid(), card ? u"0/0/150000"_s : u"150000/0/0"_s);
        // One job at most: the kitchen ticket without a printer leaves a message and no job.
        QCOMPARE(jobs(m_desktop->printed),
                 wanted ? QStringList{u"ReportPos1.nrp@P1"_s} : QStringList{});
    }

    // The list prints the selected invoice's bill through the screen it loads it into;
    // an empty list only says so.
    void listPrintsTheInvoice()
    {
        installBillPrinter();

        Tfr_List_Factor_forosh empty;
        empty.show();
        empty.sp_print_pos->trigger();
        clickButton(empty, u"BitBtn1"_s);
        // One message for the menu action and one for the button, so both ways in are guarded.
        QCOMPARE(m_desktop->takeMessages(), QStringList(2, u"اطلاعاتي براي چاپ وجود ندارد"_s));
        QVERIFY(empty.pnl_print->isHidden());
        QVERIFY(m_desktop->printed.isEmpty());

        saveInvoice();
        // The list opens on today's invoices, so the saved one is moved from 1402/04/25 to the
        // clock's day; otherwise the grid would be empty.
        sqlExec(u"UPDATE BSarFact SET SFact03 = '1402/05/01'"_s);
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QVERIFY(list.BitBtn1->isVisible());
        clickButton(list, u"BitBtn1"_s);
        QVERIFY(list.pnl_print->isVisible());
        keepPicture(&list, u"list_factor_forosh_print_panel"_s);
        clickButton(list, u"sp_print_pos_button"_s);
        const QStringList told = m_desktop->takeMessages();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(codeWord(CodeColumn::PrintList, 2)));
        QCOMPARE(jobs(m_desktop->printed), QStringList{u"ReportPos1.nrp@P1"_s});
    }

    // The list's settlement opens the settlement form on the selected invoice's figures.
    void listOpensTheSettlement()
    {
        Tfr_List_Factor_forosh empty;
        empty.show();
        empty.sp_mali_fact->trigger();
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"فاکتوري براي تسويه وجود ندارد"_s});

        saveInvoice();
        // Besides the move to today, 40,000 is entered as paid in cash, so that the payable and
        // the opening balance differ.
        sqlExec(u"UPDATE BSarFact SET SFact03 = '1402/05/01', SFact10 = 40000"_s);
        Tfr_List_Factor_forosh list;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 1);
        QStringList seen;
        // The settlement form is modal and blocks the command that opens it. The first function
        // therefore works on the dialog while the second, which triggers the command, is still
        // waiting.
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                auto *form = qobject_cast<Tfr_tasvie *>(&dialog);
                QVERIFY(form);
                seen << u"%1 %2 %3 %4 %5 %6"_s.arg(form->PartyCode)
                            .arg(form->PartyName)
                            .arg(form->InvoiceNumber)
                            .arg(form->Payable)
                            .arg(form->OpeningBalance)
                            .arg(form->DocumentDate);
                // Rejecting closes the form without settling and lets the waiting command return.
                dialog.reject();
            },
            [&] {
                list.sp_mali_fact->trigger();
                return true;
            });
        // Without this check, a form that never opened would show only as an empty list below.
        QVERIFY(run.driven);
        // The balance is 150,000 - 40,000 = 110,000, while the payable stays at the full 150,000.
        QCOMPARE(seen, QStringList{u"1 علي 1 150000 110000 1402/05/01"_s});
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it for Q_OBJECT
// and the test slots to work.
QTEST_MAIN(tst_sale_screen_services)
#include "tst_sale_screen_services.moc"
