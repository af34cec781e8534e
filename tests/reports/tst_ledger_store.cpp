/*
 * Checks the ledger reports by writing movements into BMali and reading back what the report code
 * makes of them. A Row goes in through insert(); LedgerRows hands it back as a query that
 * linesOf() turns into Line values, while the customer status goes through the scratch table
 * BTempReport and partyBalances() returns its list directly. Expected balances are worked out by
 * hand in the data tables or recomputed in the test with separate arithmetic. The expectations
 * hold only when a test starts with an empty ledger, and a single test clears BMali itself,
 * between its two passes.
 */
#include "core/date_range.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "database_test.h"
#include "reports/ledger_store.h"
#include "reports/register.h"
#include "reports/report_scratch.h"
#include "treasury/ledger_helpers.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// These texts are compared character by character with what the reports return. They are spelled
// with the Arabic kaf and yeh, so retyping them with the Persian letters gives strings that look
// the same and fail. The creditor side stands where credits exceed debits, the debtor side where
// debits exceed credits.
const QString creditor = u"بستانكار"_s;
const QString debtor = u"بدهكار"_s;
const QString openingText = u"مانده اول دوره"_s;
const QString openingSide = u"تراز اوليه"_s;

// A ledger row: the amount moves from the credit account to the debit account.
struct Row {
    // The ledger comes out in ascending order of this number. Opening rows carry the negated code
    // of their account, such as -7 for party 7, and so come before the ordinary documents.
    double number = 0;
    double debit = 0;
    // An account is its kind and its code together: party 5 and cash box 5 are two accounts. The
    // kind defaults to Party, so a row spells out only the sides that are something else.
    PartyKind debitKind = PartyKind::Party;
    double credit = 0;
    PartyKind creditKind = PartyKind::Party;
    double amount = 0;
    // Falls inside 1405, so a row that leaves the date out is taken in by a search with open
    // limits.
    QString date = u"1405/09/20"_s;
    // Left empty, it is written as SQL NULL instead of a code.
    std::optional<DocumentKind> kind = {};
    QString text = {};
    MovementKind movement = MovementKind::IntoCashBox;
};

// Writes one movement and returns the row id the database gave it, read from the RETURNING clause.
// The tests here ignore that id and look a row up by its number where they need it.
qint64 insert(const QSqlDatabase &db, const Row &r)
{
    // The column list is not in numeric order, so the placeholders must be followed by position:
    // :p6 is the amount in Mali05 and :p7 the date in Mali04. Each kind sits in a column apart
    // from its code, Mali23 for the debit side and Mali24 for the credit side.
    return sqlValue(db,
                    u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali05, Mali04,"
                    " Mali21, Mali10, Mali06, Mali07) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7,"
                    " :p8, :p9, :p10, 1) RETURNING Mali00"_s,
                    {{"p1", r.number},
                     {"p2", r.debit},
                     {"p3", kindCode(r.debitKind)},
                     {"p4", r.credit},
                     {"p5", kindCode(r.creditKind)},
                     {"p6", r.amount},
                     {"p7", r.date},
                     {"p8", r.kind ? QVariant(kindCode(*r.kind)) : QVariant()},
                     {"p9", r.text},
                     {"p10", kindCode(r.movement)}})
        .toLongLong();
}

// A ledger row as the ledger reports show it.
struct Line {
    double number = 0;
    double debit = 0;
    double credit = 0;
    // Without a sign: the direction is told by side alone, so a debt of 250 is 250 with the debtor
    // side.
    double balance = 0;
    QString side;
    QString text = {};
    QString other = {};
    // Amounts match within 1e-6, because a running balance such as 1000 + 12.7 - 300 need not land
    // on the same double as 712.7. The text and the other side are left out, so a test that cares
    // about them compares them separately, and lines built without them still match.
    bool operator==(const Line &o) const
    {
        const auto same = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        return same(number, o.number) && same(debit, o.debit) && same(credit, o.credit) &&
               same(balance, o.balance) && side == o.side;
    }
};

// Reads the query forward to its end and copies the values out, so the lines stay valid after the
// query and the ledger object are gone.
QList<Line> linesOf(QSqlQuery &q)
{
    // The braces below fill Line by position. A new order of its fields must be followed here, or
    // debit and credit would change places without a compile error.
    QList<Line> lines;
    while (q.next())
        lines.append({q.value(u"TRep01"_s).toDouble(), q.value(u"TRep03"_s).toDouble(),
                      q.value(u"TRep04"_s).toDouble(), q.value(u"TRep05"_s).toDouble(),
                      q.value(u"TRep06"_s).toString(), q.value(u"TRep07"_s).toString(),
                      q.value(u"TRep08"_s).toString()});
    return lines;
}

// The customer status's rows in the connection's scratch table: party code, amount.
QList<QVariantList> scratchRows(const QSqlDatabase &db)
{
    // SQL promises no order without ORDER BY; sorting on TRep00 is what lets callers compare the
    // lists element by element. The connection is passed on because the scratch rows belong to it.
    QSqlQuery q = sqlExec(db, u"SELECT TRep09, TRep05 FROM BTempReport ORDER BY TRep00"_s);
    QList<QVariantList> rows;
    while (q.next())
        rows.append({q.value(0).toDouble(), q.value(1).toDouble()});
    return rows;
}

// Every row of the ledger, read at once.
QList<Line> ledgerLines(const LedgerRows &ledger)
{
    // An empty record means from the first row, and 0 means no limit on the block, so one query
    // carries the running balance over the whole period.
    QSqlQuery q = ledger.after({}, 0);
    return linesOf(q);
}

// Text for failure messages. Numbers take QString::arg's default format of six significant digits,
// so two lines that differ further down can print alike.
QString describe(const QList<Line> &lines)
{
    QStringList out;
    for (const Line &l : lines)
        out << u"%1: %2/%3 -> %4 %5"_s.arg(l.number).arg(l.debit).arg(l.credit).arg(l.balance).arg(
            l.side);
    return out.join(u"; "_s);
}

// The search behind the party ledger. Both limits default to EmptyDate, which leaves that end of
// the period open, and wholeNumbers cuts each amount to whole rials before it is summed.
LedgerSearch partySearch(double party, const QString &from = QString(EmptyDate),
                         const QString &to = QString(EmptyDate))
{
    return {.kind = kindCode(PartyKind::Party),
            .code = party,
            .from = from,
            .to = to,
            .wholeNumbers = true};
}

// The search behind the accounting report: always the full period, amounts with their fractions,
// and the name of the account on the other side of each document.
LedgerSearch accountSearch(PartyKind kind, double code)
{
    return {.kind = kindCode(kind),
            .code = code,
            .from = QString(EmptyDate),
            .to = QString(EmptyDate),
            .otherSide = true};
}

// Movements alone do not list a party: the customer status and partyBalances() report on the
// parties written here, including those that never moved.
void addParty(double code, const QString &name)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (:p1, :p2)"_s,
            {{"p1", code}, {"p2", name}});
}

// One sale as the bench writes it: prices of 5,000 rials a step raised by a tenth each
// season, the lines' total and its VAT owed, then paid together.
QList<double> benchSale()
{
    // 37 steps make 185,000 rials and 9 steps 45,000. Five raises multiply them by 1.61051, to
    // about 297,944.35 and 72,472.95; multiplying one season at a time lets the float error build
    // up.
    double kabab = 37 * 5000.0;
    double salad = 9 * 5000.0;
    for (int season = 0; season < 5; ++season) {
        kabab *= 1.1;
        salad *= 1.1;
    }
    // The total is about 1,038,778.95 and its VAT rounds to 93,490, so the payment is about
    // -1,132,268.95. The three add up to zero except for float residue, and that residue can
    // depend on the order of adding.
    const double total = 3 * kabab + 2 * salad;
    const double vat = std::round(total * 0.09);
    return {total, vat, -(total + vat)};
}

} // namespace

// QtTest keeps table columns by metatype. The macro specialises a Qt template, so it has to stand
// outside the anonymous namespace, although Row and Line are declared inside it.
Q_DECLARE_METATYPE(QList<Row>)
Q_DECLARE_METATYPE(QList<Line>)

class tst_ledger_store : public DatabaseTest {
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test function runs.
    void initTestCase() { registerReports(); }

    // The party ledger of party 7 over the period, row by row.
    void partyLedger_data()
    {
        // Each case gives the movements in the order they are written, the first day of the
        // period, and the lines expected for party 7. The end of the period stays open in all of
        // them.
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<Line>>("expected");
        // Opening credit of 1000 for party 7: the party is on the credit side, and the debit side
        // names the opening balance, with that kind's code as the account code too.
        const Row opening{.number = -7,
                          .debit = double(kindCode(PartyKind::OpeningBalance)),
                          .debitKind = PartyKind::OpeningBalance,
                          .credit = 7,
                          .amount = 1000,
                          .text = openingText,
                          .movement = MovementKind::PartyOpeningCreditor};
        // The opening row is written second yet expected first, so the order must come from the
        // numbers, -7 before 12. The balance goes from 1000 to 1000 - 400 = 600, still in the
        // party's favour.
        QTest::newRow("opening creditor, then a debit")
            << QList<Row>{{.number = 12,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 400},
                          opening}
            << QString(EmptyDate)
            << QList<Line>{{-7, 0, 1000, 1000, creditor}, {12, 400, 0, 600, creditor}};
        // A document naming the party twice gives two lines, the debit first: the party owes 250,
        // then the credit of 250 brings it to 0 and the side becomes a dash.
        QTest::newRow("on both sides of one document")
            << QList<Row>{{.number = 3, .debit = 7, .credit = 7, .amount = 250}}
            << QString(EmptyDate) << QList<Line>{{3, 250, 0, 250, debtor}, {3, 0, 250, 0, u"-"_s}};
        // Credit 90, then debit 90: a balance of exactly 0 has neither side, and the closing
        // balance must agree.
        QTest::newRow("received and paid the same")
            << QList<Row>{{.number = 4,
                           .debit = 2,
                           .debitKind = PartyKind::CashBox,
                           .credit = 7,
                           .amount = 90},
                          {.number = 5,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 90}}
            << QString(EmptyDate) << QList<Line>{{4, 0, 90, 90, creditor}, {5, 90, 0, 0, u"-"_s}};
        // 12.7 counts as 12 and 5.9 as 5, leaving 7. Cutting only the final sum, 6.8, would give
        // 6, so the order of cutting and adding matters.
        QTest::newRow("fractions cut toward zero")
            << QList<Row>{{.number = 6,
                           .debit = 2,
                           .debitKind = PartyKind::CashBox,
                           .credit = 7,
                           .amount = 12.7},
                          {.number = 8,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 5.9}}
            << QString(EmptyDate) << QList<Line>{{6, 0, 12, 12, creditor}, {8, 5, 0, 7, creditor}};
        // The party owes 30 from before the period, yet the list is empty and the closing balance
        // 0: no line is made up to bring an earlier balance forward.
        QTest::newRow("movements only before the from date")
            << QList<Row>{{.number = 9,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 30,
                           .date = u"1405/01/01"_s}}
            << u"1405/02/01"_s << QList<Line>{};
        // The 30 and 40 debited before the period are left out, so the credit of 25 shows as 25 in
        // the party's favour. Carrying the earlier 70 in would show 45 owed instead.
        QTest::newRow("nothing carried into the period")
            << QList<Row>{{.number = 10,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 30,
                           .date = u"1405/01/01"_s},
                          {.number = 11,
                           .debit = 7,
                           .credit = 2,
                           .creditKind = PartyKind::CashBox,
                           .amount = 40,
                           .date = u"1405/01/02"_s},
                          {.number = 13,
                           .debit = 2,
                           .debitKind = PartyKind::CashBox,
                           .credit = 7,
                           .amount = 25,
                           .date = u"1405/03/01"_s}}
            << u"1405/02/01"_s << QList<Line>{{13, 0, 25, 25, creditor}};
        // Two rows of one number come in row-id order, whatever their amounts.
        QTest::newRow("equal numbers") << QList<Row>{{.number = -30, .debit = 7, .amount = 100},
                                                     {.number = -30, .credit = 7, .amount = 300},
                                                     {.number = -30, .debit = 7, .amount = 50}}
                                       << QString(EmptyDate)
                                       << QList<Line>{{-30, 100, 0, 100, debtor},
                                                      {-30, 0, 300, 200, creditor},
                                                      {-30, 50, 0, 150, creditor}};
        // Party 8's movement must not reach party 7's ledger. With no lines, the closing balance
        // is 0 and its side a dash.
        QTest::newRow("another party's rows") << QList<Row>{{.number = 14,
                                                             .debit = 8,
                                                             .credit = 2,
                                                             .creditKind = PartyKind::CashBox,
                                                             .amount = 30}}
                                              << QString(EmptyDate) << QList<Line>{};
    }
    void partyLedger()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(QString, from);
        QFETCH(QList<Line>, expected);
        const QSqlDatabase db = m_db->db();
        for (const Row &r : rows)
            insert(db, r);
        // The same search runs twice on one connection, so anything the first leaves behind that
        // changed the second would show up here.
        for (int run = 0; run < 2; ++run) {
            const LedgerRows fill(db, partySearch(7, from));
            const QList<Line> lines = ledgerLines(fill);
            QVERIFY2(lines == expected, qPrintable(describe(lines)));
            // The box is the last row's balance, by one sum.
            const double closing = fill.closing();
            // The closing balance is signed, credits less debits, while a line shows its size
            // only. That is why the sign is dropped here and checked through ledgerSide() below.
            QCOMPARE(std::abs(closing), expected.isEmpty() ? 0.0 : expected.last().balance);
            QCOMPARE(ledgerSide(closing), expected.isEmpty() ? u"-"_s : expected.last().side);
        }
    }

    // The line text is the side's description followed by Mali10; an opening row shows
    // its Mali10 alone.
    void lineTexts()
    {
        const QSqlDatabase db = m_db->db();
        insert(db, {.number = -7,
                    .debit = 3,
                    .debitKind = PartyKind::OpeningBalance,
                    .credit = 7,
                    .amount = 10,
                    .text = openingText});
        insert(db, {.number = 2,
                    .debit = 2,
                    .debitKind = PartyKind::CashBox,
                    .credit = 7,
                    .amount = 10,
                    .kind = DocumentKind::CashReceived,
                    .text = u"X1"_s});
        const QList<Line> lines = ledgerLines(LedgerRows(db, partySearch(7)));
        // QCOMPARE leaves the function when it fails, so the indexing below is reached only with
        // both lines present.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text, openingText);
        // MaliCreditDescription() wants the row id, not the document number. The credit
        // description is the right one because party 7 is on the credit side.
        const qint64 id = sqlValue(u"SELECT Mali00 FROM BMali WHERE Mali01 = 2"_s).toLongLong();
        QCOMPARE(lines[1].text, MaliCreditDescription(id) + u"X1"_s);
        // Longer than the two characters of "X1", so the description really contributed something;
        // with an empty one the comparison above would still pass.
        QVERIFY(lines[1].text.size() > 2);
    }

    // The accounting report: amounts as stored, and the other side of the document. An
    // opening row's other side is the opening balance, whichever account of its code
    // (the cash box or the party, numbered -5 alike) was opened first.
    void accountLedger_data()
    {
        // Both cases share one set of expectations: the order of opening must make no difference
        // to the report.
        QTest::addColumn<bool>("partyOpenedFirst");
        QTest::newRow("cash box opened first") << false;
        QTest::newRow("party opened first") << true;
    }
    void accountLedger()
    {
        QFETCH(bool, partyOpenedFirst);
        const QSqlDatabase db = m_db->db();
        const QString partyName = u"رستوران زنجيره اي ميلاد نور شعبه مرکزي"_s;
        const QString boxName = u"صندوق سالن پذيرايي طبقه دوم"_s;
        const QString bankName = u"حساب جاري بانک ملت شعبه ميدان ونک"_s;
        // The codes collide on purpose: 5 is a party and a cash box, 3 a bank account and the
        // opening balance. A search that matched codes without their kinds would mix their rows.
        addParty(5, partyName);
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (5, :p1, 1)"_s,
                {{"p1", boxName}});
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (3, :p1)"_s,
                {{"p1", bankName}});
        // A box that opens with money is debited, so its ledger starts on the debtor side with
        // 1000.
        const Row boxOpening{.number = -5,
                             .debit = 5,
                             .debitKind = PartyKind::CashBox,
                             .credit = 3,
                             .creditKind = PartyKind::OpeningBalance,
                             .amount = 1000,
                             .movement = MovementKind::AccountOpening};
        const Row partyOpening{.number = -5,
                               .debit = 3,
                               .debitKind = PartyKind::OpeningBalance,
                               .credit = 5,
                               .amount = 70,
                               .text = openingText,
                               .movement = MovementKind::PartyOpeningCreditor};
        // The order of writing decides which of the two rows numbered -5 gets the lower row id. A
        // lookup by number alone could land on the wrong one of them, and trying both orders
        // brings that out.
        for (const Row &r : partyOpenedFirst ? QList<Row>{partyOpening, boxOpening}
                                             : QList<Row>{boxOpening, partyOpening})
            insert(db, r);
        // A receipt of 12.7 from the party, a deposit into the bank account.
        insert(db, {.number = 20,
                    .debit = 5,
                    .debitKind = PartyKind::CashBox,
                    .credit = 5,
                    .amount = 12.7,
                    .kind = DocumentKind::CashReceived});
        // One transfer seen from two ledgers: 300 out of cash box 5 and 300 into bank account 3,
        // each naming the other as its other side.
        insert(db, {.number = 21,
                    .debit = 3,
                    .debitKind = PartyKind::BankAccount,
                    .credit = 5,
                    .creditKind = PartyKind::CashBox,
                    .amount = 300,
                    .kind = DocumentKind::CashBoxToBank});

        // Debits raise the box: 1000, then 1012.7 with the receipt, then 712.7 after the transfer.
        // The party's opening row shares code 5 and number -5 but must stay out.
        const LedgerRows cashBox(db, accountSearch(PartyKind::CashBox, 5));
        QList<Line> lines = ledgerLines(cashBox);
        const QList<Line> expected{{-5, 1000, 0, 1000, debtor},
                                   {20, 12.7, 0, 1012.7, debtor},
                                   {21, 0, 300, 712.7, debtor}};
        QVERIFY2(lines == expected, qPrintable(describe(lines)));
        QCOMPARE(lines[0].other, openingSide);
        QCOMPARE(lines[1].other, partyName);
        QCOMPARE(lines[2].other, bankName);
        // Closing is credits less debits, so 712.7 on the debtor side comes out negative.
        QCOMPARE(cashBox.closing(), -712.7);

        // Only the transfer belongs to bank account 3, though both opening rows also carry code 3,
        // under the opening balance kind.
        lines = ledgerLines(LedgerRows(db, accountSearch(PartyKind::BankAccount, 3)));
        QVERIFY2((lines == QList<Line>{{21, 300, 0, 300, debtor}}), qPrintable(describe(lines)));
        QCOMPARE(lines[0].other, boxName);

        // Seen from the party, the receipt is a credit: 70 + 12.7 = 82.7. The transfer names cash
        // box 5, not party 5, and stays out.
        lines = ledgerLines(LedgerRows(db, accountSearch(PartyKind::Party, 5)));
        QVERIFY2((lines == QList<Line>{{-5, 0, 70, 70, creditor}, {20, 0, 12.7, 82.7, creditor}}),
                 qPrintable(describe(lines)));
        QCOMPARE(lines[0].other, openingSide);
        QCOMPARE(lines[1].other, boxName);
        // The one-document helper must name the same account for document 20 as the ledger does.
        QCOMPARE(lines[1].other, MaliPartyName(2, 20));
    }

    // A received cheque lodged in bank account 6 keeps the received documents' code 6
    // on its debit side: it is no movement of that bank account.
    void lodgedChequeIsNoBankMovement()
    {
        const QSqlDatabase db = m_db->db();
        insert(db, {.number = 40,
                    .debit = double(kindCode(PartyKind::ReceivedDocuments)),
                    .debitKind = PartyKind::BankAccount,
                    .credit = 5,
                    .amount = 800,
                    .kind = DocumentKind::ChequeReceived,
                    .movement = MovementKind::ReceivedCheque});
        // Same debit code and debit kind as the cheque above; the two rows differ in document kind
        // and movement, so code and kind alone cannot tell them apart.
        insert(db, {.number = 41,
                    .debit = 6,
                    .debitKind = PartyKind::BankAccount,
                    .credit = 5,
                    .amount = 60,
                    .kind = DocumentKind::TransferReceived,
                    .movement = MovementKind::IntoBankAccount});
        // Counting the cheque would make two lines and a balance of 860 instead of 60.
        const LedgerRows bank(db, accountSearch(PartyKind::BankAccount, 6));
        const QList<Line> lines = ledgerLines(bank);
        QVERIFY2((lines == QList<Line>{{41, 60, 0, 60, debtor}}), qPrintable(describe(lines)));
        QCOMPARE(bank.closing(), -60.0);
    }

    // Each row's side is that of its balance as shown, in whole rials: a float residue
    // of amounts that cancel out has none, half a rial has one.
    void runningSideAsShown()
    {
        const QSqlDatabase db = m_db->db();
        // Moves money between cash box 5 and party 9. A positive amount debits the box, a negative
        // one credits it, and the stored amount is always the size without the sign.
        const auto move = [&](double number, double amount) {
            insert(db, {.number = number,
                        .debit = amount > 0 ? 5.0 : 9.0,
                        .debitKind = amount > 0 ? PartyKind::CashBox : PartyKind::Party,
                        .credit = amount > 0 ? 9.0 : 5.0,
                        .creditKind = amount > 0 ? PartyKind::Party : PartyKind::CashBox,
                        .amount = std::abs(amount),
                        .kind = DocumentKind::CashReceived});
        };
        // The box stands at 0.1, then 0.3, then a residue near 5.6e-17: all round to 0 rials and
        // have no side. Adding 0.5 gives 0.5, which rounds up to 1 on the debtor side, and taking
        // out 1.0 leaves half a rial on the creditor side.
        move(1, 0.1);
        move(2, 0.2);
        move(3, -0.3);
        move(4, 0.5);
        move(5, -1.0);
        const LedgerRows box(db, accountSearch(PartyKind::CashBox, 5));
        QStringList sides;
        for (const Line &l : ledgerLines(box))
            sides << l.side;
        QCOMPARE(sides, (QStringList{u"-"_s, u"-"_s, u"-"_s, debtor, creditor}));
        QCOMPARE(ledgerSide(box.closing()), creditor);
    }

    // Read in blocks, every row's balance and the box are those worked out over all the
    // rows at once.
    void blocksContinueTheBalance()
    {
        const QSqlDatabase db = m_db->db();
        // A fixed seed gives the same rows on every run, so a failure can be repeated.
        QRandomGenerator random(41);
        QList<Row> rows;
        {
            // One transaction spares a commit for each of the 2,000 inserts.
            Transaction t(db);
            for (int i = 0; i < 2000; ++i) {
                // Some documents share a number (opening rows), some name the party on
                // both sides, amounts carry fractions.
                const bool credit = random.bounded(2) == 1;
                // Such a row yields two lines in party 7's ledger, one for each side. The side is
                // drawn at random beforehand but has no effect on these rows.
                const bool both = i % 113 == 0;
                // Every 97th row takes a number from -1 to -5 (i = 97 gives -3), so numbers repeat
                // and the order among them falls to the row id. The others are numbered i + 1.
                const Row r{.number = i % 97 == 0 ? -double(i % 5 + 1) : double(i + 1),
                            .debit = credit && !both ? 2.0 : 7.0,
                            .debitKind = credit && !both ? PartyKind::CashBox : PartyKind::Party,
                            .credit = credit || both ? 7.0 : 2.0,
                            .creditKind = credit || both ? PartyKind::Party : PartyKind::CashBox,
                            .amount = random.bounded(100000) / 10.0,
                            .date = u"1405/%1/01"_s.arg(1 + i % 12, 2, 10, QChar(u'0'))};
                insert(db, r);
            }
            t.commit();
        }
        const LedgerRows all(db, partySearch(7));
        const QList<Line> whole = ledgerLines(all);
        // Rows 0, 113, up to 1921 name the party twice: 17 whole steps plus row 0 make 18 extra
        // lines, 2018 in all.
        QCOMPARE(whole.size(), 2000 + 2000 / 113 + 1);
        QCOMPARE(all.rowCount(), whole.size());

        // Worked out here over the rows in the ledger's order.
        double balance = 0;
        // The amounts are already cut to whole rials, so this sum stays a whole number and leaves
        // no residue: its sign can be compared with the side directly, without rounding.
        for (const Line &l : whole) {
            balance += l.credit - l.debit;
            QCOMPARE(l.debit, std::trunc(l.debit));
            QCOMPARE(l.balance, std::abs(balance));
            QCOMPARE(l.side, balance > 0 ? creditor : balance < 0 ? debtor : u"-"_s);
        }

        // Blocks of 500, each after the last row of the one before.
        QList<Line> read;
        QSqlRecord last;
        int steps = 0;
        for (;;) {
            // The empty record of the first turn starts at the top. After that, the last row read
            // is the bookmark from which the next block takes its place and its running balance.
            QSqlQuery q = all.after(last, 500);
            QList<Line> block;
            while (q.next()) {
                // Kept for every row, so that after the loop it holds the last one of the block.
                // An empty block would leave the earlier bookmark as it was.
                last = q.record();
                block.append({q.value(u"TRep01"_s).toDouble(), q.value(u"TRep03"_s).toDouble(),
                              q.value(u"TRep04"_s).toDouble(), q.value(u"TRep05"_s).toDouble(),
                              q.value(u"TRep06"_s).toString()});
            }
            ++steps;
            read += block;
            // A block that is not full is the last one. Had the count been a multiple of 500, one
            // more read, an empty one, would be needed to find the end.
            if (block.size() < 500)
                break;
        }
        // 2018 lines take four full blocks and one of 18, five reads. The formula also counts the
        // empty read after an exact multiple.
        QCOMPARE(steps, int(whole.size()) / 500 + 1);
        // The block lines are built without text and other side, which the comparison of lines
        // leaves out.
        QVERIFY(read == whole);
        QCOMPARE(all.closing(), balance);
        // The planner's setting a block's read changes is the connection's own again.
        if (m_db->isPostgres())
            QCOMPARE(sqlValue(db, u"SELECT current_setting('random_page_cost')"_s).toString(),
                     sqlValue(db, u"SELECT reset_val FROM pg_settings"
                                  " WHERE name = 'random_page_cost'"_s)
                         .toString());
    }

    // Each connection has its own scratch rows: a search on one never empties another's.
    void connectionsKeepTheirOwnRows()
    {
        const QSqlDatabase db = m_db->db();
        addParty(1, u"one"_s);
        addParty(2, u"two"_s);
        // One movement gives both searches something to find: party 1 owes 500 and party 2 is owed
        // 500.
        insert(db, {.number = 1, .debit = 1, .credit = 2, .amount = 500});
        // The clone copies the connection's settings under a new name but comes closed, so it has
        // to be opened before use.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(db, u"second_station"_s);
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        {
            QCOMPARE(fillCustomerStatus(other, CustomerStatus::Debtors, QString(EmptyDate),
                                        QString(EmptyDate)),
                     500.0);
            const QList<QVariantList> before = scratchRows(other);
            QCOMPARE(before, (QList<QVariantList>{{1.0, 500.0}}));
            // A different status on purpose: in a shared table this search would replace party 1
            // with party 2, and the comparison below would fail.
            QCOMPARE(fillCustomerStatus(db, CustomerStatus::Creditors, QString(EmptyDate),
                                        QString(EmptyDate)),
                     500.0);
            QCOMPARE(scratchRows(other), before);
            QCOMPARE(sqlValue(db, u"SELECT COUNT(*) FROM BTempReport"_s).toInt(), 1);
        }
        // Qt wants a connection closed and its last handle dropped before removeDatabase();
        // otherwise it warns that the connection is still in use. The block above ends first for
        // the same reason, taking what was read inside it along.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"second_station"_s);
    }

    void customerStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<double>>("codes");
        QTest::addColumn<QList<double>>("amounts");
        QTest::newRow("debtors") << 0 << QList<double>{1} << QList<double>{500};
        QTest::newRow("creditors") << 1 << QList<double>{2} << QList<double>{300};
        // Party 4 has no movement at all and still counts as settled, with 0.
        QTest::newRow("settled") << 2 << QList<double>{3, 4} << QList<double>{0, 0};
    }
    void customerStatus()
    {
        QFETCH(int, status);
        QFETCH(QList<double>, codes);
        QFETCH(QList<double>, amounts);
        const QSqlDatabase db = m_db->db();
        // Parties are added from 4 down to 1, so the ascending codes expected for the settled
        // cannot come from the order of writing.
        for (int code = 4; code >= 1; --code)
            addParty(code, u"p%1"_s.arg(code));
        // Party 1 owes 500, party 2 is owed 300, party 3 is square, party 4 never moved;
        // a movement of a later year counts with the to date open.
        insert(db, {.number = 1,
                    .debit = 1,
                    .credit = 9,
                    .creditKind = PartyKind::Sales,
                    .amount = 700,
                    .date = u"1404/05/01"_s});
        // The 2 on the debit side is a cash box, not party 2. This receipt brings party 1 from 700
        // down to 500.
        insert(db, {.number = 2,
                    .debit = 2,
                    .debitKind = PartyKind::CashBox,
                    .credit = 1,
                    .amount = 200,
                    .date = u"1405/05/01"_s});
        insert(db, {.number = 3,
                    .debit = 2,
                    .debitKind = PartyKind::CashBox,
                    .credit = 2,
                    .amount = 300,
                    .date = u"1405/05/01"_s});
        insert(db, {.number = 4,
                    .debit = 3,
                    .credit = 9,
                    .creditKind = PartyKind::Sales,
                    .amount = 50,
                    .date = u"1405/05/01"_s});
        // Without this row of 1406 party 3 would still owe 50 and move from the settled to the
        // debtors, which shows whether an open end really is open.
        insert(db, {.number = 5,
                    .debit = 2,
                    .debitKind = PartyKind::CashBox,
                    .credit = 3,
                    .amount = 50,
                    .date = u"1406/01/01"_s});
        // Three ways to leave the end of the period open: EmptyDate, NoLimitDate and a null
        // string. Each must give the same rows, and each search must replace the rows of the one
        // before.
        for (const QString &to : {QString(EmptyDate), QString(NoLimitDate), QString()}) {
            const double total =
                fillCustomerStatus(db, CustomerStatus(status), QString(EmptyDate), to);
            QSqlQuery q = sqlExec(db, u"SELECT TRep09, TRep05 FROM BTempReport ORDER BY TRep00"_s);
            QList<double> gotCodes;
            QList<double> gotAmounts;
            while (q.next()) {
                gotCodes << q.value(0).toDouble();
                gotAmounts << q.value(1).toDouble();
            }
            QCOMPARE(gotCodes, codes);
            QCOMPARE(gotAmounts, amounts);
            QCOMPARE(total, std::accumulate(amounts.begin(), amounts.end(), 0.0));
        }
    }

    // A party is square when its balance rounds to 0 rials: whatever residue the float
    // amounts leave, and in whatever order the rows were written, it is listed among the
    // settled, and an owing party with its balance in whole rials. Each case is one
    // party's movements: what it owes (above 0) or is owed (below 0).
    // The side beside a running or closing balance is the side of the balance as shown:
    // a float residue that shows as 0 rials has none.
    void sideOfTheShownBalance_data()
    {
        // Positive means credits exceed debits, so the balance is in the party's favour. Halves
        // round away from zero: 0.5 takes the creditor side and -0.5 the debtor side, while 0.49
        // has none.
        QTest::addColumn<double>("creditMinusDebit");
        QTest::addColumn<QString>("side");
        QTest::newRow("0.1 + 0.2 - 0.3") << (0.1 + 0.2 - 0.3) << u"-"_s;
        QTest::newRow("0.3 - (0.1 + 0.2)") << (0.3 - (0.1 + 0.2)) << u"-"_s;
        QTest::newRow("less than half a rial") << 0.49 << u"-"_s;
        QTest::newRow("half a rial to the party") << 0.5 << creditor;
        QTest::newRow("half a rial owed") << -0.5 << debtor;
        QTest::newRow("past 10^12 owed") << -1'000'000'000'000.3 << debtor;
    }
    void sideOfTheShownBalance()
    {
        QFETCH(double, creditMinusDebit);
        QFETCH(QString, side);
        QCOMPARE(ledgerSide(creditMinusDebit), side);
    }

    void balancesInWholeRials_data()
    {
        QTest::addColumn<QList<double>>("movements");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("amount");
        // The expected amount has no sign; the status beside it says which way the balance goes.
        // In the movements a positive value is a debit to the party, the reverse of the sign in
        // the table above.
        const int settled = int(CustomerStatus::Settled);
        const int debtors = int(CustomerStatus::Debtors);
        const int creditors = int(CustomerStatus::Creditors);
        QTest::newRow("0.1 + 0.2 against 0.3") << QList<double>{0.1, 0.2, -0.3} << settled << 0.0;
        QTest::newRow("0.1, 0.2 and 0.3 against 0.6")
            << QList<double>{0.1, 0.2, 0.3, -0.6} << settled << 0.0;
        QTest::newRow("a sale at prices raised by a tenth, its VAT and its payment")
            << benchSale() << settled << 0.0;
        QTest::newRow("less than half a rial owed")
            << QList<double>{1000.3, -1000} << settled << 0.0;
        // 0.2 + 0.3 is half a rial, which rounds away from zero to 1 and makes the party a debtor.
        // The next case mirrors it for the creditors.
        QTest::newRow("half a rial owed") << QList<double>{0.2, 0.3} << debtors << 1.0;
        QTest::newRow("half a rial owed to the party")
            << QList<double>{-0.2, -0.3} << creditors << 1.0;
        // The sum of -2.1 gives 2. Rounding each movement first would give 3, so only the sum may
        // be rounded.
        QTest::newRow("fractions owed to the party")
            << QList<double>{-0.7, -0.7, -0.7} << creditors << 2.0;
        // 1,234,567.55 rounds up to 1,234,568: fractions still count beside an amount this large.
        QTest::newRow("past a million, with fractions")
            << QList<double>{1'234'567.25, 0.1, 0.2} << debtors << 1'234'568.0;
        QTest::newRow("past 10^12")
            << QList<double>{999'999'999'999.7, 0.1, 0.2} << debtors << 1'000'000'000'000.0;
    }
    void balancesInWholeRials()
    {
        QFETCH(QList<double>, movements);
        QFETCH(int, status);
        QFETCH(double, amount);
        const QSqlDatabase db = m_db->db();
        addParty(1, u"شرکت پخش مواد غذايي آفتاب طلايي"_s);
        // Float addition depends on its order, so the movements are written both ways round and
        // must give the same result.
        for (bool reversed : {false, true}) {
            // Clears the first pass, whose movements would otherwise be added to the second. The
            // party itself stays.
            sqlExec(db, u"DELETE FROM BMali"_s);
            QList<double> written = movements;
            if (reversed)
                std::reverse(written.begin(), written.end());
            // A positive movement debits party 1 and credits cash box 2, a negative one the
            // reverse; the amount is stored without its sign.
            for (int i = 0; i < written.size(); ++i)
                insert(db, {.number = double(i + 1),
                            .debit = written[i] > 0 ? 1.0 : 2.0,
                            .debitKind = written[i] > 0 ? PartyKind::Party : PartyKind::CashBox,
                            .credit = written[i] > 0 ? 2.0 : 1.0,
                            .creditKind = written[i] > 0 ? PartyKind::CashBox : PartyKind::Party,
                            .amount = std::abs(written[i])});
            // All three statuses are searched, not only the expected one: the party must be listed
            // under one and missing from the other two, where the total is 0.
            for (int mode = 0; mode < 3; ++mode) {
                const double total = fillCustomerStatus(db, CustomerStatus(mode),
                                                        QString(EmptyDate), QString(EmptyDate));
                const QList<QVariantList> rows =
                    sqlRows(db, u"SELECT TRep09, TRep05 FROM BTempReport ORDER BY TRep00"_s);
                const QList<QVariantList> expected =
                    mode == status ? QList<QVariantList>{{1.0, amount}} : QList<QVariantList>{};
                QCOMPARE(rows.size(), expected.size());
                for (int r = 0; r < rows.size(); ++r) {
                    QCOMPARE(rows[r][0].toDouble(), expected[r][0].toDouble());
                    // Stored whole, as the grid, the print and the sheet show it.
                    QCOMPARE(rows[r][1].toDouble(), expected[r][1].toDouble());
                }
                QCOMPARE(total, mode == status ? amount : 0.0);
            }
            const QList<PartyBalance> balances =
                partyBalances(db, QString(EmptyDate), QString(EmptyDate));
            QCOMPARE(balances.size(), 1);
            // partyBalances() gives what is owed as positive and what the party is owed as
            // negative, the opposite of the sign of LedgerRows::closing().
            QCOMPARE(balances[0].balance,
                     status == int(CustomerStatus::Creditors) ? -amount : amount);
        }
    }

    // One grouped statement gives every party the balance the one-party helper gives,
    // in whole rials, over amounts with tenths and the fractions of prices raised by a
    // tenth a season; read again, and on a second connection, the same.
    void groupedBalancesAgreeWithTheHelper()
    {
        const QSqlDatabase db = m_db->db();
        QRandomGenerator random(7);
        // Each row's party, month and exact amount in hundredths of a rial (owed above 0),
        // from the amount's making.
        struct Made {
            int party;
            int month;
            // Whole hundredths add up without any float error, which makes their sum the yardstick
            // for the balances read back.
            qint64 cents;
        };
        QList<Made> made;
        {
            Transaction t(db);
            for (int p = 1; p <= 50; ++p)
                addParty(p, u"طرف حساب شماره %1 با نام بلند فارسي"_s.arg(p));
            for (int i = 0; i < 400; ++i) {
                const int party = 1 + random.bounded(45); // 46 to 50 never move
                const bool paid = random.bounded(2) == 1;
                double amount = 0;
                qint64 cents = 0;
                if (i % 3 == 0) {
                    // A price of 5,000 rials a step, raised by a tenth up to five seasons.
                    const int steps = 20 + random.bounded(380);
                    // The float amount goes into the ledger, the whole number beside it is the
                    // exact value: one step of 5,000 rials is 500,000 hundredths.
                    amount = steps * 5000.0;
                    cents = steps * 500000LL;
                    for (int season = random.bounded(6); season > 0; --season) {
                        amount *= 1.1;
                        // The division leaves no remainder: 500,000 can be divided by ten five
                        // times, as many as the most raises drawn. Twenty steps start at
                        // 10,000,000 hundredths and after five raises are 16,105,100, that is
                        // 161,051 rials. More seasons or a smaller step could start losing
                        // hundredths.
                        cents = cents * 11 / 10;
                    }
                } else {
                    // From 0 to 1,999,999.9 rials, in tenths.
                    const int tenths = random.bounded(20'000'000);
                    amount = tenths / 10.0;
                    cents = tenths * 10LL;
                }
                const int month = 1 + i % 12;
                made.append({party, month, paid ? -cents : cents});
                insert(db, {.number = double(i + 1),
                            .debit = paid ? 2.0 : party,
                            .debitKind = paid ? PartyKind::CashBox : PartyKind::Party,
                            .credit = paid ? party : 2.0,
                            .creditKind = paid ? PartyKind::Party : PartyKind::CashBox,
                            .amount = amount,
                            .date = u"1405/%1/10"_s.arg(month, 2, 10, QChar(u'0'))});
            }
            t.commit();
        }
        QSqlDatabase other = QSqlDatabase::cloneDatabase(db, u"second_station"_s);
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        struct Period {
            QString from;
            QString to;
            int firstMonth;
            int lastMonth;
        };
        // The second period covers months 3 to 8. Movements fall on the 10th, well away from both
        // limits, so comparing months picks the same rows as comparing dates. The month numbers
        // must be kept in step with the dates.
        for (const Period &period : {Period{QString(EmptyDate), QString(EmptyDate), 1, 12},
                                     Period{u"1405/03/01"_s, u"1405/08/30"_s, 3, 8}}) {
            const QList<PartyBalance> balances = partyBalances(db, period.from, period.to);
            // Every party is returned, moved or not, in order of code: that is what lets the loop
            // take i + 1 as the party.
            QCOMPARE(balances.size(), 50);
            int moved = 0;
            for (int i = 0; i < balances.size(); ++i) {
                const int party = i + 1;
                qint64 cents = 0;
                for (const Made &m : made)
                    if (m.party == party && m.month >= period.firstMonth &&
                        m.month <= period.lastMonth)
                        cents += m.cents;
                // Rounds to whole rials with halves away from zero. Integer division cuts toward
                // zero, so negatives are turned positive first: 150 gives 2, -150 gives -2 and -49
                // gives 0.
                const qint64 rials = cents < 0 ? -((50 - cents) / 100) : (cents + 50) / 100;
                QCOMPARE(balances[i].code, double(party));
                QCOMPARE(balances[i].balance, double(rials));
                // The helper sums the same amounts, in floats.
                const double helper = GetRemainAmountBetween(period.from, period.to,
                                                             kindCode(PartyKind::Party), party);
                // The helper's sum is not rounded, so it is held against the exact hundredths.
                // Half a hundredth leaves room for float error yet still catches a difference of
                // one hundredth.
                QVERIFY2(std::abs(helper - cents / 100.0) < 0.005,
                         qPrintable(u"%1: %2"_s.arg(party).arg(helper, 0, 'f', 6)));
                moved += rials != 0;
            }
            // At most 45 parties can have a balance. Asking for more than 30 keeps the comparisons
            // from passing on a list made up mostly of zeros.
            QVERIFY(moved > 30);
            QCOMPARE(partyBalances(db, period.from, period.to), balances);
            QCOMPARE(partyBalances(other, period.from, period.to), balances);
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"second_station"_s);
    }

    // A search that fails halfway leaves the rows of the search before.
    void failedSearchKeepsTheRowsBefore()
    {
        const QSqlDatabase db = m_db->db();
        // Parties 1 to 4 owe 100, 200, 300 and 400, which makes the total of 1000 below. All four
        // are debtors, so the search has to write party 3's row.
        for (int code = 1; code <= 4; ++code) {
            addParty(code, u"p%1"_s.arg(code));
            insert(db, {.number = double(code),
                        .debit = double(code),
                        .credit = 2,
                        .creditKind = PartyKind::CashBox,
                        .amount = 100.0 * code});
        }
        QCOMPARE(fillCustomerStatus(db, CustomerStatus::Debtors, QString(), QString()), 1000.0);
        const QList<QVariantList> before = scratchRows(db);
        // The third party's rows are refused.
        if (m_db->isPostgres()) {
            // PostgreSQL triggers call a function, so the refusal takes two statements. The WHEN
            // clause limits it to party 3's row.
            sqlExec(db, u"CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
                        " $$ BEGIN RAISE EXCEPTION 'refused'; END $$"_s);
            sqlExec(db,
                    u"CREATE TRIGGER refuse_third BEFORE INSERT ON BTempReport FOR EACH ROW"
                    " WHEN (NEW.TRep09 = 3) EXECUTE FUNCTION refuse_row()"_s);
        } else {
            // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves earlier
            // statements of the transaction standing. The old rows therefore return only if the
            // search itself rolls back their clearing.
            sqlExec(
                db,
                u"CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON BTempReport"
                " WHEN NEW.TRep09 = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        }
        // The from date lies before all the movements, so the search meets the same four debtors
        // and runs into the refusal at party 3. The failure must reach the caller as a DbError.
        QVERIFY_THROWS_EXCEPTION(
            DbError, fillCustomerStatus(db, CustomerStatus::Debtors, u"1300/00/00"_s, {}));
        QCOMPARE(scratchRows(db), before);
    }
};

// Runs the tests under a QCoreApplication, with no need for a display. The class with Q_OBJECT is
// defined in a .cpp file, so its moc output has to be included here for the build to link.
QTEST_GUILESS_MAIN(tst_ledger_store)
#include "tst_ledger_store.moc"
