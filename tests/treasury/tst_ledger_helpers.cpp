/*
 * Checks the treasury ledger helpers against a real database: a case stores its rows, calls a
 * helper and compares the answer with a value worked out by hand, while one test reads the column
 * types of the schema instead. Where a test has a _data slot, Qt Test runs it once to fill the
 * table of cases, then runs init and the test for each case. The database in m_db is opened once
 * and shared, so init has to empty the tables before a case adds its rows. The clock is fixed for
 * the run, so dates counted from today do not move.
 */
#include "core/clock.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/FarsiDate.h"
#include "treasury/ledger_helpers.h"
#include "core/kinds.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "test_database.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A ledger row; columns left at their defaults stay NULL.
struct Row {
    // Goes to Mali01. Ordinary documents count up from 1, opening rows are negative, and only the
    // positive numbers have to be unique.
    double number = 0;
    double debit = 0;
    PartyKind debitKind = PartyKind::Party;
    double credit = 0;
    PartyKind creditKind = PartyKind::Party;
    double amount = 0;
    // Unlike the other text fields, an empty date does not become NULL: insert writes today's
    // date.
    QString date;
    // Without a value the row has no document kind and Mali21 is NULL, which is enough for tests
    // that look at numbers alone.
    std::optional<DocumentKind> kind;
    MovementKind movement = MovementKind::IntoCashBox;
    ChequeState state = ChequeState::Collected;
    QString cheque;
    // Has three states: true for an electronic payment, false for a cheque, and an invalid
    // QVariant for NULL, a flag never set.
    QVariant electronic;
    QString due;
    // Zero means no bank and is stored as NULL.
    int bank = 0;
    QString branch;
    QString slip;
};

// Returns Mali00, the id the database gives the row. It is a different thing from the document
// number in Mali01, and the description helpers look rows up by this id.
qint64 insert(const Row &r)
{
    // The columns are listed in the order of the fields of Row, not by their own numbers, so each
    // side's code is followed by its kind: Mali02 with Mali23, Mali03 with Mali24. The sixteen
    // placeholders follow that order, and a change to one list needs the same change in the other.
    return sqlValue(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali05, Mali04,"
                    " Mali21, Mali06, Mali07, Mali08, Mali22, Mali09, Mali11, Mali12, Mali13)"
                    " VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12,"
                    " :p13, :p14, :p15, :p16) RETURNING Mali00"_s,
                    {{"p1", r.number},
                     {"p2", r.debit},
                     {"p3", kindCode(r.debitKind)},
                     {"p4", r.credit},
                     {"p5", kindCode(r.creditKind)},
                     {"p6", r.amount},
                     {"p7", r.date.isEmpty() ? JalaliToday() : r.date},
                     {"p8", r.kind ? QVariant(kindCode(*r.kind)) : QVariant()},
                     {"p9", kindCode(r.movement)},
                     {"p10", kindCode(r.state)},
                     {"p11", r.cheque.isEmpty() ? QVariant() : QVariant(r.cheque)},
                     {"p12", r.electronic},
                     {"p13", r.due.isEmpty() ? QVariant() : QVariant(r.due)},
                     {"p14", r.bank > 0 ? QVariant(r.bank) : QVariant()},
                     {"p15", r.branch.isEmpty() ? QVariant() : QVariant(r.branch)},
                     {"p16", r.slip.isEmpty() ? QVariant() : QVariant(r.slip)}})
        .toLongLong();
}

} // namespace

// Qt Test finds the tests through the private slots, so a new slot here becomes a test by itself.
// Rows are cleared before a case and not after it, so those of the last case stay until the next
// init.
class tst_ledger_helpers : public QObject {
    Q_OBJECT

private slots:
    // One database for the whole run (creating one per data row is slow on a
    // server); every case starts from empty tables.
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        // Noon on this day is 1405/09/26 in the Jalali calendar. The clock is in place before the
        // database is created and before a _data slot asks for today.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(12, 0))));
        m_db = std::make_unique<TestDatabase>();
        // When initTestCase fails, Qt Test runs none of the tests, so they need no check of their
        // own that the database is open.
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    }
    void cleanupTestCase() { m_db.reset(); }

    // A join finds its rows through the other table's key only when both columns
    // have one type: an invoice's lines and postings to its header.
    void joinedColumnsShareTheirType_data()
    {
        // The key columns belong to BSarFact, the header table, which the test adds itself.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("keyColumn");
        QTest::newRow("line number") << u"BDetailFact"_s << u"DFact01"_s << u"SFact01"_s;
        QTest::newRow("line kind") << u"BDetailFact"_s << u"DFact02"_s << u"SFact02"_s;
        QTest::newRow("posting number") << u"BMali"_s << u"Mali16"_s << u"SFact01"_s;
        QTest::newRow("posting kind") << u"BMali"_s << u"Mali18"_s << u"SFact02"_s;
    }
    void joinedColumnsShareTheirType()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, keyColumn);
        // Reads the declared type from the catalogue of whichever database the run uses. The names
        // of types differ between the two, so a type is compared only with another from the same
        // database.
        const auto typeOf = [this](const QString &t, const QString &c) {
            // PostgreSQL folds unquoted identifiers to lower case, so the catalogue has to be
            // asked for bdetailfact and not BDetailFact.
            if (m_db->isPostgres())
                return sqlValue(m_db->db(),
                                u"SELECT data_type FROM information_schema.columns"
                                " WHERE table_schema = current_schema() AND table_name = :p1"
                                " AND column_name = :p2"_s,
                                {{"p1", t.toLower()}, {"p2", c.toLower()}})
                    .toString();
            QSqlQuery q = sqlExec(m_db->db(), u"PRAGMA table_info(%1)"_s.arg(t));
            while (q.next())
                if (q.value(1).toString().compare(c, Qt::CaseInsensitive) == 0)
                    return q.value(2).toString();
            return QString();
        };
        const QString type = typeOf(table, column);
        // A column that is not found gives an empty type, and two missing columns would compare as
        // equal without this check.
        QVERIFY(!type.isEmpty());
        QCOMPARE(type, typeOf(u"BSarFact"_s, keyColumn));
    }

    void init()
    {
        // The helpers report to the user through the desktop, so a scripted one stands in and lets
        // a test read the messages.
        m_desktop = &ScriptedDesktop::install();
        // A table name cannot be bound as a parameter, so it is joined into the statement from
        // this fixed list. A test that writes to another table has to add it here, or its rows
        // reach the following cases.
        for (const char *table :
             {"BMali", "BChequeSerial", "BBank", "BAccount", "BBankAccount", "BCustomer"})
            sqlExec(u"DELETE FROM "_s + QLatin1String(table));
    }

    void nextMaliNumber_data()
    {
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<double>("expected");
        // The next number is one more than the largest positive number, or 1 when there is none.
        QTest::newRow("empty ledger") << QList<double>{} << 1.0;
        // The repeated -5 also shows that two opening rows may share a number even with the same
        // kind and code.
        QTest::newRow("only opening balances") << QList<double>{-1, -2, -5, -5} << 1.0;
        // The largest number is not the last one stored and has a negative twin, so neither the
        // latest row nor a sort by text or absolute value can stand in for the maximum: 41 + 1 =
        // 42.
        QTest::newRow("largest 41") << QList<double>{-41, 3, 41, 17} << 42.0;
    }
    void nextMaliNumber()
    {
        QFETCH(QList<double>, numbers);
        QFETCH(double, expected);
        for (double n : numbers)
            insert({.number = n, .amount = 1});
        QCOMPARE(NextMaliNumber(), expected);
    }

    // A receipt of 1,000 into cash box 2 from party 7, beside rows of the same
    // codes under other kinds and a payment dated after today.
    void remainAmount_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start"); // empty: GetRemainAmount up to `finish`
        QTest::addColumn<QString>("finish");
        QTest::addColumn<double>("expected");
        const QString today = JalaliToday();
        // This date stands for no limit. As the finish for cash box 2 it lets in the payment dated
        // nine days ahead: 1,000 - 400 = 600, where a finish of today gives 1,000.
        const QString open = u"1300/00/00"_s;
        const QString yesterday = JalaliAddDays(today, -1);
        const QString tomorrow = JalaliAddDays(today, 1);
        const int cashBox = kindCode(PartyKind::CashBox);
        const int party = kindCode(PartyKind::Party);
        const int bank = kindCode(PartyKind::BankAccount);
        QTest::newRow("cash box today") << 2.0 << cashBox << QString() << today << 1000.0;
        // A balance is debits less credits, so the party that handed over 1,000 stands at -1,000.
        QTest::newRow("party today") << 7.0 << party << QString() << today << -1000.0;
        QTest::newRow("cash box before") << 2.0 << cashBox << QString() << yesterday << 0.0;
        QTest::newRow("cash box open end") << 2.0 << cashBox << QString() << open << 600.0;
        QTest::newRow("party open end") << 7.0 << party << QString() << open << -600.0;
        // Code 7 is a party and also a cash box; as a cash box it has only its opening row of 300.
        QTest::newRow("same code, cash box") << 7.0 << cashBox << QString() << today << 300.0;
        QTest::newRow("same code, bank") << 2.0 << bank << QString() << today << 50.0;
        QTest::newRow("between today") << 2.0 << cashBox << today << today << 1000.0;
        QTest::newRow("between open") << 2.0 << cashBox << open << open << 600.0;
        // A start date leaves out what came before it, so only the later payment of 400 counts and
        // the result is a movement, not a balance.
        QTest::newRow("from tomorrow") << 2.0 << cashBox << tomorrow << open << -400.0;
        QTest::newRow("until yesterday") << 7.0 << party << open << yesterday << 0.0;
    }
    void remainAmount()
    {
        QFETCH(double, code);
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(double, expected);
        const QString today = JalaliToday();
        // Debit 2 as a cash box and credit 7 as a party: +1,000 for the one and -1,000 for the
        // other.
        insert({.number = 1,
                .debit = 2,
                .debitKind = PartyKind::CashBox,
                .credit = 7,
                .creditKind = PartyKind::Party,
                .amount = 1000,
                .date = today,
                .kind = DocumentKind::CashReceived});
        // The reverse entry, dated after today, tells a limit of today from an open end.
        insert({.number = 2,
                .debit = 7,
                .debitKind = PartyKind::Party,
                .credit = 2,
                .creditKind = PartyKind::CashBox,
                .amount = 400,
                .date = JalaliAddDays(today, 9),
                .kind = DocumentKind::CashPaidToParty,
                .movement = MovementKind::OutOfCashBox});
        // Party 7 would show -700 instead of -1,000 today if the kind were ignored and this row
        // were added.
        insert({.number = -7,
                .debit = 7,
                .debitKind = PartyKind::CashBox,
                .credit = 3,
                .creditKind = PartyKind::OpeningBalance,
                .amount = 300,
                .date = JalaliAddDays(today, -30),
                .kind = DocumentKind::CashBoxOpening});
        // In the same way cash box 2 would show 1,050 if the bank account with code 2 were counted
        // with it.
        insert({.number = -2,
                .debit = 2,
                .debitKind = PartyKind::BankAccount,
                .credit = 3,
                .creditKind = PartyKind::OpeningBalance,
                .amount = 50,
                .date = JalaliAddDays(today, -30),
                .kind = DocumentKind::BankAccountOpening});
        // A null start chooses the helper without a lower limit. The two helpers take their
        // arguments in different orders: the code comes first in one and last in the other.
        const double balance = start.isNull() ? GetRemainAmount(code, finish, kind)
                                              : GetRemainAmountBetween(start, finish, kind, code);
        QCOMPARE(balance, expected);
    }

    // 600 into cash box 2 in 1399 and 1,000 in 1405. The "no limit" that callers pass,
    // "13999/99/99", sorts below 1400 as text: as a bound it would give 600.
    void openUpperEnd_data()
    {
        QTest::addColumn<QString>("start"); // null: GetRemainAmount up to `finish`
        QTest::addColumn<QString>("finish");
        QTest::addColumn<double>("expected");
        QTest::newRow("up to no limit") << QString() << QString(NoLimitDate) << 1600.0;
        QTest::newRow("up to the open bound") << QString() << QString(OpenUpperDate) << 1600.0;
        QTest::newRow("up to the empty date") << QString() << QString(EmptyDate) << 1600.0;
        // A real date still limits: the row of 1405 is left out and 600 remains.
        QTest::newRow("up to 1404") << QString() << u"1404/12/29"_s << 600.0;
        QTest::newRow("between, no limit") << u"1399/01/01"_s << QString(NoLimitDate) << 1600.0;
        QTest::newRow("from 1400, no limit") << u"1400/01/01"_s << QString(NoLimitDate) << 1000.0;
        QTest::newRow("from 1400, open bound")
            << u"1400/01/01"_s << QString(OpenUpperDate) << 1000.0;
        // The text is written out here instead of the constant, so the case holds for that text
        // whatever NoLimitDate contains.
        QTest::newRow("open start, no limit") << QString(EmptyDate) << u"13999/99/99"_s << 1600.0;
    }
    void openUpperEnd()
    {
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(double, expected);
        // By character, "1399/06/15" sorts below "13999/99/99" because '/' comes before '9', while
        // "1405/02/01" sorts above it because '4' comes after '3'. One row on each side of the
        // text is what tells a plain comparison from an open end.
        insert({.number = 1,
                .debit = 2,
                .debitKind = PartyKind::CashBox,
                .credit = 7,
                .creditKind = PartyKind::Party,
                .amount = 600,
                .date = u"1399/06/15"_s,
                .kind = DocumentKind::CashReceived});
        insert({.number = 2,
                .debit = 2,
                .debitKind = PartyKind::CashBox,
                .credit = 7,
                .creditKind = PartyKind::Party,
                .amount = 1000,
                .date = u"1405/02/01"_s,
                .kind = DocumentKind::CashReceived});
        const int cashBox = kindCode(PartyKind::CashBox);
        const double balance = start.isNull() ? GetRemainAmount(2, finish, cashBox)
                                              : GetRemainAmountBetween(start, finish, cashBox, 2);
        QCOMPARE(balance, expected);
        // The party's side of the same rows.
        const int party = kindCode(PartyKind::Party);
        const double partyBalance = start.isNull()
                                        ? GetRemainAmount(7, finish, party)
                                        : GetRemainAmountBetween(start, finish, party, 7);
        // Party 7 is the credit side of both rows, so its balance is the cash box's with the sign
        // turned, for any period.
        QCOMPARE(partyBalance, -expected);
    }

    void checkChequeInSerial_data()
    {
        QTest::addColumn<double>("account");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("message");
        // There are two refusals: this one when the account has cheque books but the number is in
        // none of them, and another when the account has no book at all.
        const QString outside = u"شماره چک در بازه هاي تعريف شده نمي باشد"_s;
        QTest::newRow("last of a book") << 3.0 << u"1024"_s << true << QString();
        QTest::newRow("first of the second") << 3.0 << u"2000"_s << true << QString();
        // The digits read 2049, the last number of the second book, so both ends of a range belong
        // to it.
        QTest::newRow("Persian digits") << 3.0 << u"۲۰۴۹"_s << true << QString();
        QTest::newRow("after a book") << 3.0 << u"1025"_s << false << outside;
        QTest::newRow("another account's book") << 3.0 << u"3005"_s << false << outside;
        // The quote makes the text no number of any book; it has to end in the ordinary refusal
        // and not in a database error.
        QTest::newRow("quote") << 3.0 << u"10'24"_s << false << outside;
        QTest::newRow("no books") << 9.0 << u"1000"_s << false << u"شماره چک تعريف نشده است"_s;
    }
    void checkChequeInSerial()
    {
        QFETCH(double, account);
        QFETCH(QString, number);
        QFETCH(bool, expected);
        QFETCH(QString, message);
        // Account 3 has two books with a gap between them and account 4 has one. The last column
        // is the count of cheques, both ends included: 1024 - 1000 + 1 = 25.
        for (const auto &[acc, first, last] :
             {std::tuple{3, 1000, 1024}, std::tuple{3, 2000, 2049}, std::tuple{4, 3000, 3099}})
            sqlExec(u"INSERT INTO BChequeSerial (ChequeS02, ChequeS03, ChequeS04, ChequeS05)"
                    " VALUES (:p1, :p2, :p3, :p4)"_s,
                    {{"p1", acc}, {"p2", first}, {"p3", last}, {"p4", last - first + 1}});
        QCOMPARE(CheckChequeInSerial(number, account), expected);
        const QStringList shown = m_desktop->takeMessages();
        // The whole list is compared, so an accepted number must show nothing and a refused one
        // exactly one message.
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void isChequeNumberUsed_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("account");
        QTest::addColumn<bool>("expected");
        QTest::newRow("outstanding cheque") << u"501"_s << 3.0 << true;
        // An electronic flag of NULL counts as a cheque; a plain comparison with false would miss
        // this row.
        QTest::newRow("collected, flag never set") << u"502"_s << 3.0 << true;
        QTest::newRow("other account") << u"501"_s << 4.0 << false;
        QTest::newRow("only bounced") << u"503"_s << 3.0 << false;
        QTest::newRow("returned from the party") << u"504"_s << 3.0 << false;
        // In an electronic payment the same column holds a tracking number, so 505 does not use up
        // a cheque.
        QTest::newRow("electronic payment") << u"505"_s << 3.0 << false;
        QTest::newRow("into the account, not out") << u"506"_s << 3.0 << false;
        // The whole text is the number being looked for, so it matches no row, although 501 itself
        // is used.
        QTest::newRow("quote") << u"501' OR '1'='1"_s << 3.0 << false;
        QTest::newRow("Persian digits") << u"۵۰۱"_s << 3.0 << true;
        QTest::newRow("spaces around") << u" 501 "_s << 3.0 << true;
        QTest::newRow("stored in Persian digits") << u"507"_s << 3.0 << true;
        // Compared as numbers, as the cheque book reads them.
        QTest::newRow("leading zero") << u"0501"_s << 3.0 << true;
        QTest::newRow("stored with a leading zero") << u"508"_s << 3.0 << true;
        QTest::newRow("another number") << u"5010"_s << 3.0 << false;
    }
    void isChequeNumberUsed()
    {
        QFETCH(QString, number);
        QFETCH(double, account);
        QFETCH(bool, expected);
        // Stores one payment from bank account 3 to party 7. The number comes from NextMaliNumber
        // because positive document numbers may not repeat.
        const auto paid = [](const QString &cheque, ChequeState state, QVariant electronic) {
            insert({.number = NextMaliNumber(),
                    .debit = 7,
                    .credit = 3,
                    .creditKind = PartyKind::BankAccount,
                    .amount = 100,
                    .kind = DocumentKind::ChequePaidToParty,
                    .movement = MovementKind::OutOfBankAccount,
                    .state = state,
                    .cheque = cheque,
                    .electronic = std::move(electronic)});
        };
        paid(u"501"_s, ChequeState::Outstanding, false);
        paid(u"502"_s, ChequeState::Collected, QVariant());
        paid(u"503"_s, ChequeState::Bounced, false);
        paid(u"504"_s, ChequeState::ReturnedFromParty, false);
        paid(u"505"_s, ChequeState::Collected, true);
        paid(u"۵۰۷"_s, ChequeState::Outstanding, false);
        paid(u"00508"_s, ChequeState::Outstanding, false);
        // Here account 3 is the debit side: the money comes in, and 506 is not a cheque drawn on
        // the account.
        insert({.number = NextMaliNumber(),
                .debit = 3,
                .debitKind = PartyKind::BankAccount,
                .credit = 7,
                .amount = 100,
                .kind = DocumentKind::TransferReceived,
                .movement = MovementKind::IntoBankAccount,
                .cheque = u"506"_s});
        QCOMPARE(IsChequeNumberUsed(number, account), expected);
    }

    // The stored row has a cheque number, a branch and a slip number in all cases, so the expected
    // text shows which of them each kind uses. Spaces are compared too.
    void descriptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("electronic");
        QTest::addColumn<int>("bank");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("debit");
        QTest::newRow("transfer received without a bank")
            << kindCode(DocumentKind::TransferReceived) << QVariant() << 0 << QString()
            << u"دريافت حواله - شماره فيش S9 بانک "_s << u"دريافت حواله - فيش شمارهS9 بانک "_s;
        QTest::newRow("cheque received with a bank")
            << kindCode(DocumentKind::ChequeReceived) << QVariant() << 1 << u"1405/10/01"_s
            << u"دريافت چک - شمارهC7 بانک ملت  مرکزي 1405/10/01"_s
            << u"دريافت چک - شمارهC7 بانک ملت  مرکزي 1405/10/01"_s;
        // Bank 8 is not in BBank. The name is left out without an error, and unlike the case with
        // no bank the text ends without a space.
        QTest::newRow("unknown bank")
            << kindCode(DocumentKind::CardTerminalReceipt) << QVariant() << 8 << QString()
            << u"دريافت وجه نقد(پايانه فروشگاهي)- فيش شمارهS9 بانک"_s
            << u"دريافت وجه نقد(پايانه فروشگاهي)- فيش شمارهS9 بانک"_s;
        // The due date decides between the two forms: with one the transfer is described as a
        // cheque with C7, and without one, in the next case, as cash with slip S9.
        QTest::newRow("bank to bank by cheque")
            << kindCode(DocumentKind::BankToBank) << QVariant(false) << 0 << u"1405/10/01"_s
            << u"واريزي از بانک(چک)- شمارهC7 1405/10/01"_s
            << u"واريزي به بانک(چک)- شمارهC7 1405/10/01"_s;
        QTest::newRow("bank to bank in cash")
            << kindCode(DocumentKind::BankToBank) << QVariant(false) << 0 << QString()
            << u"واريزي از بانک(نقد)- شماره فيش S9"_s << u"واريزي به بانک(نقد) - شماره فيش S9"_s;
        QTest::newRow("electronic payment")
            << kindCode(DocumentKind::ChequePaidToParty) << QVariant(true) << 0 << QString()
            << u"پرداخت وجه نقد - شماره پيگيريC7(پرداخت الکترونيکي)"_s
            << u"پرداخت وجه نقد - شماره پيگيري C7(پرداخت الکترونيکي)"_s;
        QTest::newRow("invoice posting") << kindCode(DocumentKind::InvoicePosting) << QVariant()
                                         << 1 << QString() << QString() << QString();
    }
    void descriptions()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, electronic);
        QFETCH(int, bank);
        QFETCH(QString, due);
        QFETCH(QString, credit);
        QFETCH(QString, debit);
        sqlExec(u"INSERT INTO BBank (Bank01, Bank02) VALUES (1, :p1)"_s, {{"p1", u"ملت"_s}});
        const qint64 id = insert({.number = 1,
                                  .amount = 10,
                                  .kind = static_cast<DocumentKind>(kind),
                                  .cheque = u"C7"_s,
                                  .electronic = electronic,
                                  .due = due,
                                  .bank = bank,
                                  .branch = u"مرکزي"_s,
                                  .slip = u"S9"_s});
        QCOMPARE(MaliCreditDescription(id), credit);
        QCOMPARE(MaliDebitDescription(id), debit);
        // The table holds a single row, so the next id belongs to none, and the answer is an empty
        // text.
        QCOMPARE(MaliCreditDescription(id + 1), QString());
    }

    void partyName_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("document");
        QTest::addColumn<QString>("expected");
        // Side 2 is the debit and side 1 the credit; any other side gives an empty name.
        QTest::newRow("debit cash box") << 2 << 1.0 << u"صندوق اصلي"_s;
        QTest::newRow("credit party") << 1 << 1.0 << u"رضا"_s;
        // Cheques in hand have a fixed name, although code 5 exists in all three tables.
        QTest::newRow("debit cheques in hand") << 2 << 2.0 << u"اسناد دريافتي"_s;
        QTest::newRow("debit expense of a cash box's code") << 2 << 3.0 << u"اجاره"_s;
        QTest::newRow("credit bank account") << 1 << 3.0 << u"ملت 12"_s;
        QTest::newRow("debit courier") << 2 << 4.0 << u"رضا"_s;
        QTest::newRow("credit fixed sales account") << 1 << 4.0 << QString();
        QTest::newRow("no such side") << 0 << 1.0 << QString();
        QTest::newRow("no such document") << 2 << 99.0 << QString();
    }
    void partyName()
    {
        QFETCH(int, side);
        QFETCH(double, document);
        QFETCH(QString, expected);
        // Cash boxes and expense headings share this table and may share a code. Acct04 tells them
        // apart, 1 for the cash box and 0 for the expense, so a search by code alone could return
        // the wrong name.
        sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct04) VALUES (5, :p1, 1), (5, :p2, 0)"_s,
                {{"p1", u"صندوق اصلي"_s}, {"p2", u"اجاره"_s}});
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (5, :p1)"_s,
                {{"p1", u"ملت 12"_s}});
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (5, :p1)"_s, {{"p1", u"رضا"_s}});
        insert({.number = 1,
                .debit = 5,
                .debitKind = PartyKind::CashBox,
                .credit = 5,
                .creditKind = PartyKind::Party});
        insert({.number = 2,
                .debit = 5,
                .debitKind = PartyKind::ReceivedDocuments,
                .credit = 5,
                .creditKind = PartyKind::Party});
        insert({.number = 3,
                .debit = 5,
                .debitKind = PartyKind::ExpenseHeading,
                .credit = 5,
                .creditKind = PartyKind::BankAccount});
        // A courier is named from BCustomer like a party, while the fixed sales account has no
        // name to look up.
        insert({.number = 4,
                .debit = 5,
                .debitKind = PartyKind::Courier,
                .credit = 12,
                .creditKind = PartyKind::Sales});
        QCOMPARE(MaliPartyName(side, document), expected);
    }

    void documentNumbersStayUnique()
    {
        // Opening rows of a cash box, a bank account and a party share one number.
        for (PartyKind kind : {PartyKind::CashBox, PartyKind::BankAccount, PartyKind::Party})
            insert({.number = -5, .debit = 5, .debitKind = kind, .amount = 1});
        insert({.number = 1, .amount = 1});
        // Only the amount differs from the row before, so it is the repeated number that the
        // database refuses.
        QVERIFY_THROWS_EXCEPTION(DbError, insert({.number = 1, .amount = 2}));
    }

private:
    // Not owned here; init sets it again before each case.
    ScriptedDesktop *m_desktop = nullptr;
    std::unique_ptr<TestDatabase> m_db;
};

// No widgets are created, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(tst_ledger_helpers)
#include "tst_ledger_helpers.moc"
