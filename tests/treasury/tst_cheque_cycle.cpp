/*
 * Drives ChequeCycle, which lodges, collects, bounces and passes on cheques, and compares the
 * cheque's row, the balances and the links between ledger rows with expected text. The paths case
 * inserts one received and one paid cheque, has runStep turn each step's text into an engine call,
 * and allows a refusal only on the last step. The other cases look at the written rows column by
 * column, at the bank-account list and at the paid cheque. The fixture takes document numbers 1
 * and 2, so the first row an operation writes is number 3, and the expected values depend on that.
 */
#include "core/date_range.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "database_test.h"
#include "money_fixture.h"
#include "sales/register.h"
#include "treasury/cheque_cycle.h"
#include "treasury/ledger_procedures.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double received = 1; // the received cheque's document number
constexpr double paid = 2;     // the paid cheque's
const QString opDate = u"1391/03/01"_s;

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

QString number(const QVariant &v)
{
    // Fifteen significant digits print 1000 as "1000", without decimals or exponent, so column
    // values can be compared as text.
    return v.isNull() ? u"-"_s : QString::number(v.toDouble(), 'g', 15);
}

// The cheque's state, Mali23, Mali17, Mali14 and Mali15, "-" for an empty column.
QString chequeColumns(double cheque)
{
    QSqlQuery q = sqlExec(u"SELECT Mali07, Mali23, Mali17, Mali14, Mali15, Mali04 FROM BMali"
                          " WHERE Mali01 = :p1"_s,
                          {{"p1", cheque}});
    if (!q.next())
        return u"missing"_s;
    // Mali15 may be empty as NULL or as an empty text; both show as "-", so the expectations do
    // not depend on which one an undo leaves.
    const QString when =
        q.isNull(4) || q.value(4).toString().isEmpty() ? u"-"_s : q.value(4).toString();
    // Dates bring their own slashes: "2/6/3/-/-/1391/01/15" reads as state 2, Mali23 6, Mali17 3,
    // no Mali14, no Mali15 and Mali04 1391/01/15.
    return QStringList{
        number(q.value(0)),   number(q.value(1)), number(q.value(2)), number(q.value(3)), when,
        q.value(5).toString()}
        .join(u"/"_s);
}

// A code is unique only within its kind: 3 is both a cash box and a bank account, 12 both a party
// and an expense heading. The kind therefore has to go along with the code.
double balanceOf(double code, PartyKind kind)
{
    return SP_Remain_Amount(db(), code, QString(OpenUpperDate), kindCode(kind));
}

// Cash boxes 1 and 3, bank accounts 3 and 6, the received documents, parties 12
// and 20, expense heading 12, and the ledger's row count.
QString balances()
{
    QStringList b;
    // The order of these pairs is the order of the numbers in the expected strings of paths_data;
    // a pair added or moved here shifts all of them.
    for (const auto &[code, kind] :
         QList<std::pair<double, PartyKind>>{{1, PartyKind::CashBox},
                                             {3, PartyKind::CashBox},
                                             {3, PartyKind::BankAccount},
                                             {6, PartyKind::BankAccount},
                                             {6, PartyKind::ReceivedDocuments},
                                             {12, PartyKind::Party},
                                             {20, PartyKind::Party},
                                             {12, PartyKind::ExpenseHeading}})
        b << QString::number(balanceOf(code, kind));
    // The row count comes last, so leftover rows whose amounts cancel out are still noticed.
    b << QString::number(money_fixture::ledgerCount());
    return b.join(u" "_s);
}

// Every link names a row that is there, and every collection or bounce row of a
// received cheque is named back by the cheque or by its passing row.
QStringList brokenPairs()
{
    QStringList broken;
    // Finds links left behind when an undo deletes a row but does not clear the Mali14 that names
    // it.
    QSqlQuery q = sqlExec(u"SELECT a.Mali01 FROM BMali a WHERE a.Mali14 IS NOT NULL AND NOT EXISTS"
                          " (SELECT 1 FROM BMali b WHERE b.Mali01 = a.Mali14)"_s);
    while (q.next())
        broken << u"dangling %1"_s.arg(number(q.value(0)));
    // Numbers above 2 are the rows written by operations, since the fixture owns 1 and 2. Mali06
    // is 10 on a passing row, which this query skips.
    q = sqlExec(
        u"SELECT o.Mali01 FROM BMali o WHERE o.Mali01 > 2 AND o.Mali06 <> 10 AND NOT EXISTS"
        " (SELECT 1 FROM BMali c WHERE c.Mali14 = o.Mali01)"_s);
    while (q.next())
        broken << u"unnamed %1"_s.arg(number(q.value(0)));
    return broken;
}

ChequeResult runStep(ChequeCycle &cycle, const QString &step)
{
    const QStringList w = step.split(u' ');
    const QString op = w.at(0);
    // A leading letter is cut off before the conversion: "p20" gives 20, "e12" gives 12, "3" stays
    // 3, and a step without an argument gives 0. The argument must not be empty, because its first
    // character is read.
    const double arg = w.size() > 1 ? w.at(1).mid(w.at(1).at(0).isLetter() ? 1 : 0).toDouble() : 0;
    if (op == u"cash")
        return cycle.collectInCash(received, arg, opDate);
    if (op == u"lodge")
        return cycle.lodge(received, arg);
    if (op == u"bank")
        return cycle.collectThroughBank(received, opDate);
    if (op == u"bounce")
        return cycle.bounce(received, opDate);
    // The letter picks the kind of receiver: "e" for an expense heading, anything else for a
    // party.
    if (op == u"pass")
        return cycle.passOn(received, {w.at(1).startsWith(u'e'), arg}, opDate, u"x"_s);
    if (op == u"undoPass")
        return cycle.undoPassing(received);
    if (op == u"undoLodge")
        return cycle.undoLodging(received);
    if (op == u"undoBounce")
        return cycle.undoBounce(received);
    if (op == u"undoCollect")
        return cycle.undoCollection(received);
    if (op == u"paid")
        return cycle.collectPaid(paid, opDate);
    if (op == u"undoPaid")
        return cycle.undoPaidCollection(paid);
    // qFatal does not return, so no result is needed after it, and a misspelt step cannot be
    // mistaken for a refusal.
    qFatal("unknown step");
}

} // namespace

class tst_cheque_cycle : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
    }

    void init()
    {
        // This slot takes the place of the base class's init, so that one is called explicitly,
        // ahead of the first insert.
        DatabaseTest::init();
        money_fixture::addParty(12, u"Reza"_s);
        money_fixture::addParty(20, u"Sara"_s);
        money_fixture::addCashBox(1, u"A"_s);
        money_fixture::addCashBox(3, u"B"_s);
        // The heading shares code 12 with the party Reza, so a balance or a check that ignored the
        // kind would mix the two up.
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (12, 'E', 0)"_s);
        const int bank = money_fixture::addBank(u"Bank"_s);
        money_fixture::addBankAccount(3, bank, u"Acc3"_s);
        money_fixture::addBankAccount(6, bank, u"Acc6"_s);
        money_fixture::addBankAccount(9, bank, u"Acc9"_s);
    }

    // A received cheque of 1000 from party 12 lying in cash box `box`, and a paid
    // cheque of 500 to party 30 out of bank account 9 dated 1391/02/10.
    void addCheques(double box)
    {
        // The debit side is code 6 of kind 6, the received documents, and the credit side is party
        // 12, kind 5. That is why the untouched cheque gives 1000 and -1000 in the balances.
        // Mali17 holds the box the cheque lies in.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali09, Mali11, Mali12, Mali17, Mali19, Mali21, Mali25)"
                " VALUES (1, 6, 6, 12, 5, '1391/01/15', 1000, 1, 2, '555', '1391/04/01', 1, 'br',"
                " :p1, '77', 4, 1)"_s,
                {{"p1", box}});
        // Neither party 30 nor bank account 9 appears in balances(), so in the paths case this
        // cheque only adds one to the row count.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali21, Mali22) VALUES (2, 30, 5, 9, 2, '1391/02/10',"
                " 500, 3, 2, '900', 12, :p1)"_s,
                {{"p1", false}});
    }

    void paths_data()
    {
        QTest::addColumn<double>("box");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("refusal"); // of the last step; empty: every step done
        QTest::addColumn<QString>("cheque");  // state/Mali23/Mali17/Mali14/Mali15/Mali04
        // box1 box3 bank3 bank6 documents party12 party20 expense12 rows
        QTest::addColumn<QString>("balances");

        const QString notAllowed = ChequeCycle::notAllowedText();
        // Each expected state ends with this date, because no operation on the received cheque
        // changes its own Mali04.
        const QString c = u"/1391/01/15"_s;
        QTest::newRow("untouched") << 3.0 << QStringList{} << QString() << u"2/6/3/-/-"_s + c
                                   << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // Row 3 debits box 3 and credits the documents, so 1000 moves from the fifth balance to
        // the second. The party's -1000 stays, as the debt was settled when the cheque came in.
        QTest::newRow("cash collection")
            << 3.0 << QStringList{u"cash 3"_s} << QString() << u"8/6/3/3/1391/03/01"_s + c
            << u"0 1000 0 0 0 -1000 0 0 3"_s;
        QTest::newRow("cash collection, undo")
            << 3.0 << QStringList{u"cash 3"_s, u"undoCollect"_s} << QString() << u"2/6/3/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // Lodging writes no ledger row. It changes Mali23 from 6 to 2 and puts the bank account in
        // Mali17; as box and account are both 3 here, only Mali23 shows the difference.
        QTest::newRow("lodge into 3") << 3.0 << QStringList{u"lodge 3"_s} << QString()
                                      << u"2/2/3/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("lodge into 6") << 3.0 << QStringList{u"lodge 6"_s} << QString()
                                      << u"2/2/6/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("lodge into 6, bank collection")
            << 3.0 << QStringList{u"lodge 6"_s, u"bank"_s} << QString()
            << u"7/2/6/3/1391/03/01"_s + c << u"0 0 0 1000 0 -1000 0 0 3"_s;
        QTest::newRow("lodge, bank collection, undo")
            << 3.0 << QStringList{u"lodge 3"_s, u"bank"_s, u"undoCollect"_s} << QString()
            << u"2/2/3/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // Lodging wrote the account over the box in Mali17, and the undo puts the cheque into box
        // 1, not back into box 3.
        QTest::newRow("lodge, undo lodging")
            << 3.0 << QStringList{u"lodge 3"_s, u"undoLodge"_s} << QString() << u"2/6/1/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // The bounce row debits party 12 and credits the documents, which clears both balances,
        // and Mali17 now names the giver.
        QTest::newRow("bounce from box 3")
            << 3.0 << QStringList{u"bounce"_s} << QString() << u"6/6/12/3/1391/03/01"_s + c
            << u"0 0 0 0 0 0 0 0 3"_s;
        QTest::newRow("bounce from box 3, undo")
            << 3.0 << QStringList{u"bounce"_s, u"undoBounce"_s} << QString() << u"2/6/3/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // Mali23 is still 2 after the bounce, which tells this cheque from one that bounced out of
        // a cash box. The refused undo must leave the cheque, the balances and the row count as
        // they were.
        QTest::newRow("bounce while lodged, undo refused")
            << 3.0 << QStringList{u"lodge 6"_s, u"bounce"_s, u"undoBounce"_s} << notAllowed
            << u"6/2/12/3/1391/03/01"_s + c << u"0 0 0 0 0 0 0 0 3"_s;
        QTest::newRow("pass on to party 20")
            << 3.0 << QStringList{u"pass p20"_s} << QString() << u"5/6/20/3/-"_s + c
            << u"0 0 0 0 0 -1000 1000 0 3"_s;
        // The passing adds row 3 and the bounce adds row 4, so 2 + 2 rows remain. The cheque goes
        // on naming row 3, and party 20's 1000 is cancelled by the credit in row 4.
        QTest::newRow("pass on, bounce")
            << 3.0 << QStringList{u"pass p20"_s, u"bounce"_s} << QString()
            << u"6/6/12/3/1391/03/01"_s + c << u"0 0 0 0 0 0 0 0 4"_s;
        // Only the bounce row goes; the passing row stays, and the cheque is with party 20 again.
        QTest::newRow("pass on, bounce, undo the bounce")
            << 3.0 << QStringList{u"pass p20"_s, u"bounce"_s, u"undoBounce"_s} << QString()
            << u"5/6/20/3/-"_s + c << u"0 0 0 0 0 -1000 1000 0 3"_s;
        QTest::newRow("pass to the giver") << 3.0 << QStringList{u"pass p12"_s} << u"same"_s
                                           << u"2/6/3/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // The heading has the giver's code, 12, but another kind, so this is not refused as
        // "same".
        QTest::newRow("pass to expense heading 12")
            << 3.0 << QStringList{u"pass e12"_s} << QString() << u"5/6/12/3/-"_s + c
            << u"0 0 0 0 0 -1000 0 1000 3"_s;
        // As with lodging, the undo brings the cheque to box 1 although it was passed on from box
        // 3.
        QTest::newRow("undo the passing of a cheque from box 3")
            << 3.0 << QStringList{u"pass p20"_s, u"undoPass"_s} << QString() << u"2/6/1/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("lodged cheque not passed on")
            << 3.0 << QStringList{u"lodge 3"_s, u"pass p20"_s} << u"inHouse"_s
            << u"2/2/3/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("undo passing of a cheque not passed")
            << 3.0 << QStringList{u"undoPass"_s} << u"passedOnly"_s << u"2/6/3/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("lodged cheque not collected in cash")
            << 3.0 << QStringList{u"lodge 3"_s, u"cash 1"_s} << notAllowed << u"2/2/3/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("cheque in a box not collected through the bank")
            << 3.0 << QStringList{u"bank"_s} << notAllowed << u"2/6/3/-/-"_s + c
            << u"0 0 0 0 1000 -1000 0 0 2"_s;
        QTest::newRow("collection undone twice")
            << 3.0 << QStringList{u"cash 3"_s, u"undoCollect"_s, u"undoCollect"_s} << notAllowed
            << u"2/6/3/-/-"_s + c << u"0 0 0 0 1000 -1000 0 0 2"_s;
        // The money goes into box 1 while Mali17 stays 3: the box that is paid and the box where
        // the cheque lay are independent.
        QTest::newRow("collected cheque not bounced")
            << 3.0 << QStringList{u"cash 1"_s, u"bounce"_s} << notAllowed
            << u"8/6/3/3/1391/03/01"_s + c << u"1000 0 0 0 0 -1000 0 0 3"_s;
    }

    void paths()
    {
        QFETCH(double, box);
        QFETCH(QStringList, steps);
        QFETCH(QString, refusal);
        QFETCH(QString, cheque);
        QFETCH(QString, balances);
        addCheques(box);
        // Short keys for the engine's messages, so the data rows stay readable. The texts must
        // match the engine's to the letter, double blanks included.
        const QHash<QString, QString> messages{
            {u"same"_s, u"حساب پرداخت کننده و دريافت کننده يکسان است"_s},
            {u"inHouse"_s, u"فقط چک هاي موجود(وصول نشده) را ميتوان خرج کرد"_s},
            {u"passedOnly"_s, u"فقط چک هاي خرج شده را ميتوان  برگشت داد"_s}};
        ChequeCycle cycle(db());
        for (int i = 0; i < steps.size(); ++i) {
            const ChequeResult r = runStep(cycle, steps.at(i));
            // Every step before the last has to succeed, and so does the last one unless the row
            // expects a refusal. With no steps the loop does nothing and the fixture itself is
            // checked.
            if (i + 1 < steps.size() || refusal.isEmpty()) {
                QVERIFY2(r.done(), qPrintable(steps.at(i)));
            } else {
                QVERIFY(!r.done());
                // A refusal that is not a key, such as the not-allowed text, falls through as the
                // expected message itself.
                QCOMPARE(r.refusal->text, messages.value(refusal, refusal));
            }
        }
        QCOMPARE(chequeColumns(received), cheque);
        // The qualifier is needed because the fetched variable of the same name hides the
        // function.
        QCOMPARE(::balances(), balances);
        QCOMPARE(brokenPairs(), QStringList());
    }

    // The rows an operation writes, column by column.
    void operationRows()
    {
        addCheques(3);
        ChequeCycle cycle(db());
        const auto row = [](double n) {
            QSqlQuery q = sqlExec(u"SELECT Mali02, Mali23, Mali03, Mali24, Mali04, Mali05, Mali06,"
                                  " Mali07, Mali10, Mali14, Mali17, Mali08, Mali21 FROM BMali"
                                  " WHERE Mali01 = :p1"_s,
                                  {{"p1", n}});
            QStringList v;
            if (q.next())
                for (int i = 0; i < 13; ++i)
                    v << (q.isNull(i)                     ? u"-"_s
                          : number(q.value(i)).isEmpty()  ? u"?"_s
                          : (i == 4 || i == 8 || i == 11) ? q.value(i).toString()
                                                          : number(q.value(i)));
            return v.join(u"|"_s);
        };
        QCOMPARE(cycle.collectInCash(received, 1, opDate).number, 3.0);
        QCOMPARE(row(3), u"1|1|6|6|1391/03/01|1000|2|1|وصول نقدي چک شماره 555 Reza|1|-|-|-"_s);
        // The undo deletes row 3, so the next operation gets number 3 again; every expectation up
        // to the last bounce rests on that.
        QVERIFY(cycle.undoCollection(received).done());
        QVERIFY(cycle.lodge(received, 6).done());
        QCOMPARE(cycle.collectThroughBank(received, opDate).number, 3.0);
        QCOMPARE(row(3), u"6|2|6|6|1391/03/01|1000|9|1|وصول چک شماره 555 Reza|1|-|-|-"_s);
        QVERIFY(cycle.undoCollection(received).done());
        QVERIFY(cycle.undoLodging(received).done());
        QCOMPARE(cycle.bounce(received, opDate).number, 3.0);
        // Mali17 of the written row keeps where the cheque was before: box 1 here, since undoing
        // the lodging put it there, and party 20 in the bounce after a passing.
        QCOMPARE(row(3), u"12|5|6|6|1391/03/01|1000|1|10| برگشت چک شماره 555 Reza|-|1|555|-"_s);
        QVERIFY(cycle.undoBounce(received).done());
        QCOMPARE(cycle.passOn(received, {false, 20}, opDate, QString()).number, 3.0);
        QCOMPARE(row(3), u"20|5|6|6|1391/03/01|1000|10|1||-|1|555|15"_s);
        QCOMPARE(cycle.bounce(received, opDate).number, 4.0);
        // The receiver is credited: it handed the cheque back.
        QCOMPARE(row(4), u"12|5|20|5|1391/03/01|1000|1|10||1|20|555|-"_s);
        // The bounce changes one column of the passing row: Mali14 now names row 4. This is the
        // link that brokenPairs looks for.
        QCOMPARE(row(3), u"20|5|6|6|1391/03/01|1000|10|1||4|1|555|15"_s);
    }

    // The bank-account list shows the same balances: a lodged cheque on none.
    void bankAccountList()
    {
        addCheques(3);
        ChequeCycle cycle(db());
        const auto listed = [] {
            const TreasuryList list = qry_bank_acc();
            QSqlQuery q = sqlExec(list.sql, list.params);
            QStringList rows;
            while (q.next())
                rows << number(q.value(u"BAcc01"_s)) + u":"_s + number(q.value(u"mojoodi"_s));
            return rows;
        };
        QVERIFY(cycle.lodge(received, 6).done());
        // Account 9 already stands at -500 although its cheque is not collected yet: a paid cheque
        // counts against the account from its issue.
        QCOMPARE(listed(), (QStringList{u"3:0"_s, u"6:0"_s, u"9:-500"_s}));
        QVERIFY(cycle.collectThroughBank(received, opDate).done());
        QCOMPARE(listed(), (QStringList{u"3:0"_s, u"6:1000"_s, u"9:-500"_s}));
    }

    void paidCheque()
    {
        addCheques(3);
        ChequeCycle cycle(db());
        QVERIFY(cycle.collectPaid(paid, opDate).done());
        // Collecting puts the operation date into Mali04 and saves the issue date in Mali15, from
        // where the undo takes it back.
        QCOMPARE(chequeColumns(paid), u"1/5/-/-/1391/02/10/1391/03/01"_s);
        // A second collection has to be refused, or the collection date would replace the issue
        // date kept in Mali15.
        QVERIFY(!cycle.collectPaid(paid, opDate).done());
        QVERIFY(cycle.undoPaidCollection(paid).done());
        QCOMPARE(chequeColumns(paid), u"2/5/-/-/-/1391/02/10"_s);
        QVERIFY(!cycle.undoPaidCollection(paid).done());
        // An electronic payment is collected from the start and never moves.
        sqlExec(u"UPDATE BMali SET Mali07 = 1, Mali22 = :p1 WHERE Mali01 = 2"_s, {{"p1", true}});
        QVERIFY(!cycle.undoPaidCollection(paid).done());
        QVERIFY(!cycle.collectPaid(paid, opDate).done());
        // Collecting a paid cheque and undoing it change the cheque's own row and write no other.
        QCOMPARE(money_fixture::ledgerCount(), 2);
    }
};

QTEST_MAIN(tst_cheque_cycle)
#include "tst_cheque_cycle.moc"
