/*
 * Runs SettlementStore against a test database and reads back what it leaves in the ledger table
 * BMali and the invoice header BSarFact. The fixture puts one invoice of 150,000 in place, and the
 * tests pay it by cash, cheque or card, then edit, delete or settle at once. Cheques and card
 * receipts are also moved on through ChequeCycle or setCardReceiptCollected between a save and a
 * later change, to see which changes are still accepted. Refusals come back in two ways: as a
 * PaymentCheck or false when the store declines, and as a thrown RowGone, whose text is compared,
 * when the row's state forbids the change. Tests of a refusal by state also compare a snapshot of
 * the ledger taken just before the change.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kind_words.h"
#include "core/widgets/edits.h"
#include "database_test.h"
#include "invoice_rows.h"
#include "other_station.h"
#include "sales/register.h"
#include "sales/sale_list_store.h"
#include "sales/settlement_store.h"
#include "treasury/cheque_cycle.h"
#include "treasury/money_store.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoice_rows;

namespace {

// These two must agree with the party and sale that init() writes, since the store is built from
// them and not from the header row.
constexpr double kParty = 5;
constexpr qint64 kInvoice = 12;

// Payable 150,000 (lines 140,000, VAT 12,000, discount 2,000).
SettlementStore invoice()
{
    // The payable amount is handed in ready worked out: 140,000 + 12,000 - 2,000 = 150,000.
    // Balances expected in the tests are this figure less what has been paid.
    return SettlementStore({kInvoice, InvoiceKind::Sale, kParty, 150000});
}

// Box 2 is the default on purpose: box 1 has the smallest code and is the one a cheque row ends up
// with, so the two cases can be told apart. The date equals the fixed clock's day.
Payment cash(double amount, int box = 2)
{
    Payment p;
    p.kind = DocumentKind::CashReceived;
    p.amount = amount;
    p.cashBox = box;
    p.date = u"1405/09/26"_s;
    p.note = u"نقد"_s;
    return p;
}

// No cash box is given, so the one found in the saved row was chosen by the store. The number
// 778899 returns in the refusal texts. Bank 1 is a placeholder where a test sets its own bank.
Payment cheque(double amount)
{
    Payment p;
    p.kind = DocumentKind::ChequeReceived;
    p.amount = amount;
    p.date = u"1405/09/26"_s;
    p.chequeNumber = u"778899"_s;
    p.dueDate = u"1405/10/15"_s;
    p.bank = 1;
    p.branch = u"مرکزي"_s;
    p.account = u"4455"_s;
    p.chequeKind = ChequeKind::Personal;
    return p;
}

// The voucher 5566 is what the refusal texts name, so changing it here breaks the expected
// messages in the collected-receipt tests.
Payment card(double amount, int terminalAccount)
{
    Payment p;
    p.kind = DocumentKind::CardTerminalReceipt;
    p.amount = amount;
    p.date = u"1405/09/26"_s;
    p.terminalAccount = terminalAccount;
    p.bank = 1;
    p.voucher = u"5566"_s;
    return p;
}

// The invoice's rows but its postings, in the order written.
QList<QSqlRecord> rows()
{
    // Queries afresh on each call, so a list kept from before a change still shows the old values;
    // editingARow() relies on that for its comparison.
    QList<QSqlRecord> list;
    // The text comes from the store itself, so the tests see the rows it would list. p2 is the
    // invoice kind, the same 1 that headerPaid() asks of SFact02.
    QSqlQuery q = sqlExec(SettlementStore::rowsSql(), {{"p1", kInvoice}, {"p2", 1}});
    while (q.next())
        list.append(q.record());
    return list;
}

QString field(const QSqlRecord &r, const char *name)
{
    // A null column comes out as an empty string here, so tests that need to tell null from empty
    // ask the QVariant itself with isNull().
    return r.value(QString::fromLatin1(name)).toString();
}

// The header's three paid figures as "cash/cheque/card".
QString headerPaid()
{
    QSqlQuery q = sqlExec(u"SELECT SFact10, SFact11, SFact12 FROM BSarFact WHERE SFact01 = :p1"
                          " AND SFact02 = 1"_s,
                          {{"p1", kInvoice}});
    // A missing header gives an empty string, which cannot be mistaken for an unpaid one, "0/0/0".
    if (!q.next())
        return {};
    return u"%1/%2/%3"_s.arg(q.value(0).toDouble())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toDouble());
}

// Every ledger row, each as its columns joined, in a fixed order: what a refused
// change must leave as it was.
QString ledger()
{
    QStringList all;
    // The order by row id makes two snapshots comparable as plain text, and SELECT * brings in
    // every column, including ones the tests do not name.
    QSqlQuery q = sqlExec(u"SELECT * FROM BMali ORDER BY Mali00"_s);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        all << row.join(u'|');
    }
    return all.join(u'\n');
}

// The invoice deleted with its settlement in a transaction of its own, as the list's
// delete runs it.
bool deleteInvoice()
{
    // A RowGone thrown by the delete skips the commit and ends the Transaction's scope on its way
    // to the caller, which then checks that no transaction is left open.
    const QSqlDatabase db = Tfr_dm::instance().connection();
    Transaction transaction(db);
    const bool deleted = deleteSaleInvoice(db, kInvoice, true);
    transaction.commit();
    return deleted;
}

int invoiceCount()
{
    return sqlValue(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = :p1"_s, {{"p1", kInvoice}})
        .toInt();
}

// The row removed in a transaction of its own, as a form's delete runs it: kept only
// when the row went.
bool removeRow(const SettlementStore &store, qint64 id)
{
    // Two ways lead out without a commit: remove() returning false, for a row this store will not
    // delete, and RowGone passing through to the caller.
    const QSqlDatabase db = Tfr_dm::instance().connection();
    Transaction transaction(db);
    const bool removed = store.remove(db, id);
    if (removed)
        transaction.commit();
    return removed;
}

} // namespace

// Qt Test runs the slots in order, and one with a _data partner once per row, with init() before
// each run. The tests count on that: they expect row counts starting from an empty settlement.
class tst_settlement_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        // The base class's init() is hidden by this one and has to be called by name. A failed
        // check there returns from the base function alone, so the test's failed state is asked
        // before going on to fill the tables.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // 17 December 2026 is 1405/09/26 in the Persian calendar, the day the expected stamps and
        // collection days carry. It is installed again for each run, which also undoes the later
        // day set by collectCommandMeetsTheReceiptAsItStands().
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 5))));
        addParty(kParty, u"حسن رضايي"_s);
        addCashBox(1, u"صندوق اصلي"_s);
        addCashBox(2, u"صندوق سالن"_s);
        // The amounts add up to the 150,000 that invoice() passes to the store; change them
        // together.
        addSale({.number = kInvoice,
                 .date = u"1405/09/20"_s,
                 .party = kParty,
                 .total = 140000,
                 .discount = 2000,
                 .vat = 12000,
                 .description = u"ميز ۵"_s});
    }

    // A cash receipt: its ledger legs and kinds, then the balance as it runs down.
    void cashPaysDownTheBalance()
    {
        const SettlementStore s = invoice();
        QCOMPARE(s.save(cash(100000)), PaymentCheck::Accepted);
        const QList<QSqlRecord> r = rows();
        QCOMPARE(r.size(), 1);
        // With box 2, party 5 and invoice 12 the numbers differ enough to show a swapped leg:
        // Mali02 holds the box, Mali16 the invoice number and Mali21 the kind of document, 3 for
        // cash.
        const QStringList legs{
            field(r[0], "Mali02"), field(r[0], "Mali23"), field(r[0], "Mali03"),
            field(r[0], "Mali24"), field(r[0], "Mali06"), field(r[0], "Mali07"),
            field(r[0], "Mali21"), field(r[0], "Mali18"), field(r[0], "Mali16")};
        QCOMPARE(legs, (QStringList{u"2"_s, u"1"_s, u"5"_s, u"5"_s, u"2"_s, u"1"_s, u"3"_s, u"1"_s,
                                    u"12"_s}));
        // A new row's text is the invoice's title and number followed by the payment's note. An
        // edit stores the note alone, as editingARow() shows.
        QCOMPARE(field(r[0], "Mali10"), u"فاکتور فروش شماره 12 نقد"_s);
        QCOMPARE(field(r[0], "Mali04"), u"1405/09/26"_s);
        // Compared by its start, up to the minute, so whatever may follow in the stamp is left
        // open.
        QVERIFY(field(r[0], "Mali20").startsWith(u"1405/09/26-09:05"_s));
        QVERIFY(r[0].value(u"Mali01"_s).toDouble() > 0);
        QCOMPARE(formatAmount(s.balance()), u"50,000"_s);

        // 60,000 is refused with 50,000 left. check() gives the answer without writing; save()
        // makes the same check itself, and the row count shows that nothing was posted.
        QCOMPARE(s.check(60000), PaymentCheck::AboveBalance);
        QCOMPARE(s.save(cash(60000)), PaymentCheck::AboveBalance);
        QCOMPARE(rows().size(), 1);
        QCOMPARE(s.save(cash(50000)), PaymentCheck::Accepted);
        QCOMPARE(formatAmount(s.balance()), u"0"_s);
        // At a balance of exactly zero the answer is FullyPaid and not AboveBalance, though 1,000
        // is above zero too.
        QCOMPARE(s.check(1000), PaymentCheck::FullyPaid);
        QCOMPARE(s.save(cash(1000)), PaymentCheck::FullyPaid);
        QCOMPARE(rows().size(), 2);
        // A later receipt gets a larger document number than the one before it.
        QVERIFY(rows()[1].value(u"Mali01"_s).toDouble() > rows()[0].value(u"Mali01"_s).toDouble());

        // An overpaid invoice refuses with the amount message.
        sqlExec(u"UPDATE BMali SET Mali05 = 60000 WHERE Mali00 = :p1"_s,
                {{"p1", rows()[1].value(u"Mali00"_s)}});
        // The payments are now 100,000 + 60,000 against 150,000, a balance of -10,000. FullyPaid
        // belongs to a balance of exactly zero, so here the amount is what is refused.
        QCOMPARE(s.check(1000), PaymentCheck::AboveBalance);
    }

    void chequeAndCardRows_data()
    {
        // Names and types here must match the QFETCH lines of the test; Qt Test looks the columns
        // up while running, so the compiler will not catch a mismatch.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<QStringList>("expected"); // Mali02 Mali23 Mali06 Mali07 Mali21
        QTest::newRow("cheque") << int(DocumentKind::ChequeReceived) << false
                                << QStringList{u"6"_s, u"6"_s, u"1"_s, u"2"_s, u"4"_s};
        // The two card rows differ in Mali07 alone: 1 when the terminal settles at once, 2 when
        // the money is still to be collected.
        QTest::newRow("card settling at once")
            << int(DocumentKind::CardTerminalReceipt) << true
            << QStringList{u"30"_s, u"2"_s, u"9"_s, u"1"_s, u"5"_s};
        QTest::newRow("card settling later")
            << int(DocumentKind::CardTerminalReceipt) << false
            << QStringList{u"30"_s, u"2"_s, u"9"_s, u"2"_s, u"5"_s};
    }

    void chequeAndCardRows()
    {
        QFETCH(int, kind);
        QFETCH(bool, immediate);
        QFETCH(QStringList, expected);
        // The bank's code comes from addBank(), so it replaces the builder's fixed 1 below and is
        // compared with Mali11 afterwards.
        const int bank = addBank(u"ملت"_s);
        addBankAccount(30, bank, u"حساب جاري"_s);
        addTerminal(1, 30, u"کارتخوان سالن"_s, immediate);
        const SettlementStore s = invoice();
        // Account 30 is the one the terminal was added with, and it appears as Mali02 of the card
        // rows.
        Payment p = kind == int(DocumentKind::ChequeReceived) ? cheque(40000) : card(40000, 30);
        p.bank = bank;
        QCOMPARE(s.save(p), PaymentCheck::Accepted);
        const QSqlRecord r = rows().value(0);
        QCOMPARE((QStringList{field(r, "Mali02"), field(r, "Mali23"), field(r, "Mali06"),
                              field(r, "Mali07"), field(r, "Mali21")}),
                 expected);
        QCOMPARE(field(r, "Mali03"), u"5"_s);
        QCOMPARE(field(r, "Mali24"), u"5"_s);
        QCOMPARE(r.value(u"Mali11"_s).toInt(), bank);
        if (kind == int(DocumentKind::ChequeReceived)) {
            QCOMPARE(field(r, "Mali08"), u"778899"_s);
            QCOMPARE(field(r, "Mali09").trimmed(), u"1405/10/15"_s);
            QCOMPARE(field(r, "Mali17"), u"1"_s); // the cash box with the smallest code
            QCOMPARE(field(r, "Mali19"), u"4455"_s);
            QCOMPARE(field(r, "Mali25"), u"1"_s);
            QCOMPARE(s.sums().cheque, 40000.0);
        } else {
            QCOMPARE(field(r, "Mali13"), u"5566"_s);
            // A card row must leave the cheque's number and kind null, not empty or zero, hence
            // the test on the variants.
            QVERIFY(r.value(u"Mali08"_s).isNull() && r.value(u"Mali25"_s).isNull());
            QCOMPARE(s.sums().card, 40000.0);
        }
        // 150,000 - 40,000. The payment counts in full whether or not its money has been collected
        // yet, so the three data rows share this figure.
        QCOMPARE(s.balance(), 110000.0);
    }

    // An edited row may take what is left plus its own old amount; a cheque turned into
    // cash keeps its number and sheds the cheque's columns.
    void editingARow()
    {
        const SettlementStore s = invoice();
        QCOMPARE(s.save(cheque(100000)), PaymentCheck::Accepted);
        QCOMPARE(s.save(cash(50000)), PaymentCheck::Accepted);
        // A copy taken before the edit. The row keeps its place in the list when edited, so index
        // 0 is the same row afterwards.
        const QSqlRecord before = rows()[0];
        const qint64 id = before.value(u"Mali00"_s).toLongLong();
        // The cheque's 100,000 and the cash's 50,000 leave nothing to pay, so the limit for this
        // row is 0 + 100,000, and one more is too much. Without the id the same call would be
        // measured against a balance of zero.
        QCOMPARE(s.check(100001, id), PaymentCheck::AboveBalance);
        Payment p = cash(90000, 1);
        p.note = u"اصلاح شده"_s;
        QCOMPARE(s.save(p, id), PaymentCheck::Accepted);
        const QSqlRecord after = rows()[0];
        QCOMPARE(after.value(u"Mali01"_s), before.value(u"Mali01"_s));
        QCOMPARE(field(after, "Mali21"), u"3"_s);
        QCOMPARE(field(after, "Mali02"), u"1"_s);
        QCOMPARE(field(after, "Mali10"), u"اصلاح شده"_s);
        QCOMPARE(after.value(u"Mali05"_s).toDouble(), 90000.0);
        // Null is required, not just empty: a cheque number, due date, bank or box left behind
        // would make the cash row carry parts of a cheque.
        for (const char *gone : {"Mali08", "Mali09", "Mali11", "Mali17", "Mali19", "Mali25"})
            QVERIFY2(after.value(QString::fromLatin1(gone)).isNull(), gone);
        // 150,000 - (90,000 + 50,000).
        QCOMPARE(s.balance(), 10000.0);
    }

    // The courier's cash counts as paid, stays in the header's cash at close, and is
    // neither edited nor deleted here.
    void courierCashIsKept()
    {
        // A row the settlement did not write, of kind 18, for 20,000; the balance below is
        // therefore 130,000 before any payment is taken.
        addCourierCash(kInvoice, 2, 77, 20000);
        const SettlementStore s = invoice();
        const QSqlRecord courierRow = rows().value(0);
        QVERIFY(!SettlementStore::isEditable(courierRow));
        QCOMPARE(s.balance(), 130000.0);
        QCOMPARE(s.save(cash(30000)), PaymentCheck::Accepted);
        // save() is followed by this explicit call to bring the header up to date, whereas
        // settleInCash() and settleByCard() are expected to do so themselves. The header's cash is
        // 20,000 from the courier + 30,000 taken here.
        s.writePaidSums();
        QCOMPARE(headerPaid(), u"50000/0/0"_s);

        const qint64 id = courierRow.value(u"Mali00"_s).toLongLong();
        // The two refusals differ in form: remove() returns false, while save() answers
        // NotEditable. Neither throws, and the checks below find the courier's row as it was.
        QVERIFY(!removeRow(s, id));
        QCOMPARE(s.save(cash(1000), id), PaymentCheck::NotEditable);
        QCOMPARE(rows().size(), 2);
        QCOMPARE(rows()[0].value(u"Mali05"_s).toDouble(), 20000.0);
        QCOMPARE(field(rows()[0], "Mali21"), u"18"_s);

        // What the courier kept is paid as well.
        sqlExec(u"UPDATE BSarFact SET SFact24 = 100000 WHERE SFact01 = :p1"_s, {{"p1", kInvoice}});
        // The ledger holds 50,000 and SFact24 adds 100,000, which makes up the 150,000 without a
        // further ledger row.
        QCOMPARE(s.balance(), 0.0);
        QCOMPARE(s.check(1000), PaymentCheck::FullyPaid);
    }

    void deletingARow()
    {
        const SettlementStore s = invoice();
        QCOMPARE(s.save(cash(100000)), PaymentCheck::Accepted);
        addSale({.number = kInvoice + 1, .party = kParty, .total = 150000});
        const SettlementStore other({kInvoice + 1, InvoiceKind::Sale, kParty, 150000});
        const qint64 id = rows()[0].value(u"Mali00"_s).toLongLong();
        // The id exists but belongs to invoice 12, so invoice 13's store must not delete it. A
        // delete by id alone would pass the second call and fail this one.
        QVERIFY(!removeRow(other, id));
        QVERIFY(removeRow(s, id));
        QVERIFY(rows().isEmpty());
        QCOMPARE(s.balance(), 150000.0);
    }

    // Paying at once from the invoice screen posts what is still to pay in one row of
    // its kind, replacing the earlier one, and the header's figures follow.
    void settlingAtOnce()
    {
        const SettlementStore s = invoice();
        QCOMPARE(s.settleInCash(2, u"1405/09/20"_s, u"ميز ۵"_s), 150000.0);
        // The second call posts 150,000 again and not 0, because the cash row it is about to
        // replace does not count as already paid. The single row found below shows that the first
        // one did not stay beside it.
        QCOMPARE(s.settleInCash(2, u"1405/09/20"_s, u"ميز ۵"_s), 150000.0);
        QList<QSqlRecord> r = rows();
        QCOMPARE(r.size(), 1);
        QCOMPARE(field(r[0], "Mali04"), u"1405/09/20"_s);
        QCOMPARE(field(r[0], "Mali10"), u"فاکتور فروش شماره 12 ميز ۵"_s);
        QCOMPARE(headerPaid(), u"150000/0/0"_s);
        QCOMPARE(s.balance(), 0.0);
    }

    void settlingAtOnceAfterOtherPayments_data()
    {
        QTest::addColumn<bool>("byCard");
        QTest::addColumn<double>("posted");
        QTest::addColumn<QString>("header");
        // The cheque's 50,000 stays in both cases, so 100,000 is left; the header string shows it
        // landing in the cash or the card place.
        QTest::newRow("cash after a cheque") << false << 100000.0 << u"100000/50000/0"_s;
        QTest::newRow("card after a cheque") << true << 100000.0 << u"0/50000/100000"_s;
    }

    void settlingAtOnceAfterOtherPayments()
    {
        QFETCH(bool, byCard);
        QFETCH(double, posted);
        QFETCH(QString, header);
        const int bank = addBank(u"ملت"_s);
        addBankAccount(30, bank, u"حساب جاري"_s);
        addTerminal(1, 30, u"کارتخوان سالن"_s, false);
        const SettlementStore s = invoice();
        QCOMPARE(s.save(cheque(50000)), PaymentCheck::Accepted);
        const DocumentKind kind =
            byCard ? DocumentKind::CardTerminalReceipt : DocumentKind::CashReceived;
        // Asked before anything is posted: the amount foretold here must be the amount settled
        // below.
        QCOMPARE(s.stillToPayBy(kind), posted);
        const double done = byCard ? s.settleByCard(30, std::nullopt, u"9001"_s, QString())
                                   : s.settleInCash(2, u"1405/09/20"_s, QString());
        QCOMPARE(done, posted);
        const QSqlRecord r = rows().last();
        QCOMPARE(field(r, "Mali21"), QString::number(kindCode(kind)));
        QCOMPARE(r.value(u"Mali05"_s).toDouble(), posted);
        QCOMPARE(headerPaid(), header);
        if (byCard) {
            // settleByCard() is given no date, so the row takes the clock's day, unlike cash,
            // whose date is passed in.
            QCOMPARE(field(r, "Mali04"), u"1405/09/26"_s);
            QCOMPARE(field(r, "Mali07"), u"2"_s);
            // No bank was passed (std::nullopt), and the column stays null instead of being filled
            // in from the terminal's account.
            QVERIFY(r.value(u"Mali11"_s).isNull());
            QCOMPARE(field(r, "Mali13"), u"9001"_s);
        }
        // Nothing left: nothing more is posted.
        QCOMPARE(s.settleInCash(2, u"1405/09/20"_s, QString()), byCard ? 0.0 : posted);
    }

    // A settlement cheque that has moved on stays where it is: the settlement's edit and
    // delete and the invoice's delete are refused, naming the cheque, and nothing
    // changes; one still in hand goes with them.
    void movedChequeStays_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("state"); // the word the refusal shows; 0: no refusal
        // Each step leaves its own state, and the refusal must show the word for the latest one: a
        // cheque collected through the bank reads as IntoBank, no longer as Lodged.
        const int lodged = kindCode(ChequeState::Lodged);
        const int intoBank = kindCode(ChequeState::IntoBank);
        const int passed = kindCode(ChequeState::PassedOn);
        const int bounced = kindCode(ChequeState::Bounced);
        QTest::newRow("collected through the bank, saved unchanged")
            << u"collect"_s << u"save"_s << intoBank;
        QTest::newRow("collected through the bank, row deleted")
            << u"collect"_s << u"remove"_s << intoBank;
        QTest::newRow("passed on, invoice deleted") << u"pass"_s << u"invoice"_s << passed;
        QTest::newRow("lodged, invoice deleted") << u"lodge"_s << u"invoice"_s << lodged;
        QTest::newRow("bounced, saved unchanged") << u"bounce"_s << u"save"_s << bounced;
        // The rows with nothing moved are the counter-check: the same calls have to succeed while
        // the cheque is in hand, or the refusals above would prove nothing.
        QTest::newRow("in hand, saved unchanged") << QString() << u"save"_s << 0;
        QTest::newRow("in hand, invoice deleted") << QString() << u"invoice"_s << 0;
    }
    void movedChequeStays()
    {
        QFETCH(QString, move);
        QFETCH(QString, change);
        QFETCH(int, state);
        addParty(9, u"تامين کننده"_s);
        addBankAccount(3, addBank(u"ملت"_s), u"جاري"_s);
        const SettlementStore s = invoice();
        QCOMPARE(s.save(cheque(50000)), PaymentCheck::Accepted);
        const QSqlRecord row = rows().first();
        // The cheque commands find the cheque by its document number, Mali01, the settlement by
        // the row id, Mali00; the two must not be mixed up.
        const double number = row.value(u"Mali01"_s).toDouble();
        const qint64 id = row.value(u"Mali00"_s).toLongLong();

        ChequeCycle cycle(m_db->db());
        if (move == u"collect"_s || move == u"lodge"_s) {
            // Collecting through the bank comes after lodging, so "collect" runs both steps and
            // "lodge" stops after the first. Account 3 and party 9 were added above for these
            // moves.
            QVERIFY(cycle.lodge(number, 3).done());
            if (move == u"collect"_s)
                QVERIFY(cycle.collectThroughBank(number, u"1405/10/15"_s).done());
        } else if (move == u"pass"_s) {
            QVERIFY(cycle.passOn(number, {false, 9}, u"1405/09/27"_s, u"x"_s).done());
        } else if (move == u"bounce"_s) {
            QVERIFY(cycle.bounce(number, u"1405/10/16"_s).done());
        }
        // Taken after the move, so the move's own effect on the ledger is part of the expected
        // state and only the settlement's change is measured.
        const QString ledgerBefore = ledger();

        QString told;
        bool ran = false;
        // Results are kept in variables and compared after the catch, so a throw, a plain false
        // and a success are judged by the same checks.
        try {
            if (change == u"save"_s) {
                // The same cheque with the same amount: even a save that alters nothing is refused
                // once the cheque has moved on.
                ran = s.save(cheque(50000), id) == PaymentCheck::Accepted;
            } else if (change == u"remove"_s) {
                ran = removeRow(s, id);
            } else {
                Transaction transaction(m_db->db());
                ran = deleteSaleInvoice(m_db->db(), kInvoice, true);
                transaction.commit();
            }
        } catch (const RowGone &e) {
            told = e.userText();
        }
        // The refusal may have left by an exception; an open transaction here would swallow the
        // statements that follow on this connection.
        QVERIFY(!Transaction::isOpen(m_db->db()));
        if (state == 0) {
            QVERIFY(ran);
            QVERIFY(told.isEmpty());
            return;
        }
        QVERIFY(!ran);
        // The text has three lines: the cheque's number, the word for its state, and the ban,
        // which speaks of editing for a save and of deleting for both the row's and the invoice's
        // delete.
        const QString expected =
            u"شماره چک : 778899\nموقعيت چک : "_s + codeWord(CodeColumn::ChequeState, state) +
            u"\n"_s + (change == u"save"_s ? u"اجازه ويرايش نداريد"_s : u"اجازه حذف نداريد"_s);
        QCOMPARE(told, expected);
        QCOMPARE(ledger(), ledgerBefore);
        QCOMPARE(
            sqlValue(u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = :p1"_s, {{"p1", kInvoice}})
                .toInt(),
            1);
    }

    // A card receipt on a terminal that does not settle at once, collected by the card
    // list's collect command at another station: the settlement never rewrites it
    // (saved unchanged it would go back to not collected with its collection day
    // kept) nor deletes it, and says so; the quick card settlement keeps it as paid.
    // Taken back by the undo command, it is the settlement's again.
    void collectedCardStays_data()
    {
        QTest::addColumn<bool>("undone");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal"); // empty: the change is made
        // The refusals share the voucher number and the word for collected; the last line alone
        // tells an edit from a delete.
        const QString named = u"شماره فيش : 5566\nموقعيت فيش : وصول شده\n"_s;
        QTest::newRow("collected, saved unchanged")
            << false << u"save"_s << named + u"اجازه ويرايش نداريد"_s;
        QTest::newRow("collected, row deleted")
            << false << u"remove"_s << named + u"اجازه حذف نداريد"_s;
        QTest::newRow("collected, settled by card at once") << false << u"settle"_s << QString();
        QTest::newRow("taken back, saved unchanged") << true << u"save"_s << QString();
        QTest::newRow("taken back, row deleted") << true << u"remove"_s << QString();
        // The invoice's delete with its settlement takes the same rule: the collected
        // receipt stays, and so does the invoice.
        QTest::newRow("collected, invoice deleted with its settlement")
            << false << u"invoice"_s << named + u"اجازه حذف نداريد"_s;
        QTest::newRow("taken back, invoice deleted with its settlement")
            << true << u"invoice"_s << QString();
    }
    void collectedCardStays()
    {
        QFETCH(bool, undone);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        addBankAccount(30, addBank(u"ملت"_s), u"حساب جاري"_s);
        addTerminal(1, 30, u"کارتخوان سالن"_s, false);
        const SettlementStore s = invoice();
        QCOMPARE(s.save(card(100000, 30)), PaymentCheck::Accepted);
        const qint64 id = rows().first().value(u"Mali00"_s).toLongLong();
        {
            // The collecting is done over a second connection, and its object is gone at the end
            // of this block, before this station makes its own change. The store was built before
            // that, so it has to look at the row as it now stands.
            const OtherStation cardList(m_db->db());
            QVERIFY2(cardList.isOpen(), qPrintable(cardList.error()));
            setCardReceiptCollected(cardList.db(), id, true);
            if (undone)
                setCardReceiptCollected(cardList.db(), id, false);
        }
        const QString ledgerBefore = ledger();

        QString told;
        bool made = false;
        try {
            if (change == u"save"_s)
                made = s.save(card(100000, 30), id) == PaymentCheck::Accepted;
            else if (change == u"remove"_s)
                made = removeRow(s, id);
            else if (change == u"invoice"_s)
                made = deleteInvoice();
            else
                made = s.settleByCard(30, std::nullopt, u"9001"_s, QString()) == 50000;
        } catch (const RowGone &e) {
            told = e.userText();
        }
        QVERIFY(!Transaction::isOpen(m_db->db()));
        QCOMPARE(told, refusal);
        // A change is made exactly when no refusal is expected, so a silent false fails as surely
        // as a wrong text.
        QCOMPARE(made, refusal.isEmpty());
        // Mali07 holds the state and Mali15 the day of collection; the quick settlement must leave
        // both alone.
        const QString state = u"SELECT Mali07, Mali15 FROM BMali WHERE Mali00 = :p1"_s;
        if (!refusal.isEmpty()) {
            QCOMPARE(ledger(), ledgerBefore);
        } else if (change == u"settle"_s) {
            // The collected receipt counts as paid; the rest is posted beside it.
            const QVariantList collected = sqlRow(m_db->db(), state, {{"p1", id}});
            QCOMPARE(collected.at(0).toInt(), kindCode(ChequeState::Collected));
            QCOMPARE(collected.at(1).toString().trimmed(), u"1405/09/26"_s);
            QCOMPARE(rows().size(), 2);
            QCOMPARE(formatAmount(s.balance()), u"0"_s);
        } else if (change == u"save"_s) {
            // Saved again after being taken back, the receipt is still waiting to be collected,
            // since its terminal does not settle at once.
            QCOMPARE(
                sqlValue(u"SELECT Mali07 FROM BMali WHERE Mali00 = :p1"_s, {{"p1", id}}).toInt(),
                kindCode(ChequeState::Outstanding));
        } else {
            QCOMPARE(rows().size(), 0);
        }
        // The invoice goes in one case: its delete was asked for and not refused. In the others,
        // the settlement's own delete included, it stays.
        QCOMPARE(invoiceCount(), change == u"invoice"_s && refusal.isEmpty() ? 0 : 1);
    }

    // The card list's collect command at another station, after this station has
    // collected, taken back, changed or deleted the receipt since the list was read:
    // the command writes only while the receipt stands where the list showed it, and
    // otherwise says why, changing nothing. Collected twice, the first day stays.
    void collectCommandMeetsTheReceiptAsItStands_data()
    {
        QTest::addColumn<QString>("before");  // what happened since the list was read
        QTest::addColumn<bool>("collect");    // the command: collect, or take back
        QTest::addColumn<QString>("refusal"); // empty: the command is carried out
        const QString named = u"شماره فيش : 5566\nموقعيت فيش : "_s;
        const QString notAllowed = u"\nاجازه ويرايش نداريد"_s;
        QTest::newRow("outstanding, collected") << QString() << true << QString();
        QTest::newRow("collected, taken back") << u"collected"_s << false << QString();
        QTest::newRow("collected meanwhile, collected again")
            << u"collected"_s << true << named + u"وصول شده"_s + notAllowed;
        QTest::newRow("taken back meanwhile, taken back again")
            << u"taken back"_s << false << named + u"وصول نشده"_s + notAllowed;
        // Changed to cash, the row still exists under the same id but is no longer a card receipt,
        // so the command answers as it does for a deleted one.
        QTest::newRow("paid in cash instead meanwhile, collected")
            << u"cash"_s << true << u"اطلاعاتي براي ويرايش وجود ندارد"_s;
        QTest::newRow("deleted meanwhile, collected")
            << u"deleted"_s << true << u"اطلاعاتي براي ويرايش وجود ندارد"_s;
    }
    void collectCommandMeetsTheReceiptAsItStands()
    {
        QFETCH(QString, before);
        QFETCH(bool, collect);
        QFETCH(QString, refusal);
        addBankAccount(30, addBank(u"ملت"_s), u"حساب جاري"_s);
        addTerminal(1, 30, u"کارتخوان سالن"_s, false);
        const SettlementStore s = invoice();
        QCOMPARE(s.save(card(100000, 30)), PaymentCheck::Accepted);
        const qint64 id = rows().first().value(u"Mali00"_s).toLongLong();
        // "taken back" needs both steps, since a receipt has to be collected before it can be
        // taken back; the second call below adds the undo.
        if (before == u"collected"_s || before == u"taken back"_s)
            setCardReceiptCollected(m_db->db(), id, true);
        if (before == u"taken back"_s)
            setCardReceiptCollected(m_db->db(), id, false);
        if (before == u"cash"_s)
            QCOMPARE(s.save(cash(100000), id), PaymentCheck::Accepted);
        if (before == u"deleted"_s)
            QVERIFY(removeRow(s, id));
        const QString ledgerBefore = ledger();

        // The card list's station, a day later.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(8, 0))));
        QString told;
        {
            // The id was read before the changes above and is all the command gets, like a list
            // that has not been read again.
            const OtherStation cardList(m_db->db());
            QVERIFY2(cardList.isOpen(), qPrintable(cardList.error()));
            try {
                setCardReceiptCollected(cardList.db(), id, collect);
            } catch (const RowGone &e) {
                told = e.userText();
            }
            // Checked while the other station's connection still exists, since it is that
            // connection whose transaction must have ended.
            QVERIFY(!Transaction::isOpen(cardList.db()));
        }
        QCOMPARE(told, refusal);
        if (!refusal.isEmpty()) {
            // For a receipt collected twice this is where the moved clock matters: a second write
            // would put 1405/09/27 over 1405/09/26, which on the same day could not be seen.
            QCOMPARE(ledger(), ledgerBefore);
            return;
        }
        const QVariantList state = sqlRow(
            m_db->db(), u"SELECT Mali07, Mali15 FROM BMali WHERE Mali00 = :p1"_s, {{"p1", id}});
        QCOMPARE(state.at(0).toInt(),
                 kindCode(collect ? ChequeState::Collected : ChequeState::Outstanding));
        // Collecting writes the day of the station's clock, now 1405/09/27. Taking back clears the
        // day along with the state, so the 1405/09/26 from the first collection must be gone.
        QCOMPARE(state.at(1).toString().trimmed(), collect ? u"1405/09/27"_s : QString());
    }
};

// With Q_OBJECT in a .cpp file, the moc output has to be included at the end, or the class's
// meta-object is missing at link time.
QTEST_MAIN(tst_settlement_store)
#include "tst_settlement_store.moc"
