/*
 * Checks in two ways that master rows still in use cannot be deleted. The first runs hand-written
 * cases and compares the number of uses deleteGuardCount finds with the expected one. The second
 * makes its cases from the references the registered tables declare, so a new reference is covered
 * without new code as long as masterOf knows its guard. Such a case saves a master, adds rows that
 * name it and expects guardedDelete to refuse. The registrations in initTestCase must come first,
 * since the generated cases are read from them.
 */
#include "catalog/register.h"
#include "core/db/delete_guards.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/schema.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/register.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The code being counted. Other codes in the cases, such as 13, 1 and 17, differ from it, so a
// wrong match shows up in the count.
const int kCode = 12;

// A statement kept as data: the case tables are built before init has run for a case, so the
// inserts have to wait until counts executes them.
struct Row {
    QString sql;
    SqlParams params;
};

// A column name cannot be bound, so it is put into the text while the value stays a parameter. The
// column must not be SFact01, SFact02 or SFact03, which the statement already names.
Row invoice(int number, const char *column, QVariant value)
{
    return {u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, %1) VALUES (:n, 1,"
            " '1405/01/01', :v)"_s.arg(QLatin1StringView(column)),
            {{"n", number}, {"v", std::move(value)}}};
}

// Each side is a code together with its kind, because the same number can be a party on one row
// and a cash box on another. Mali01 is passed as NULL, so a case with several ledger rows need not
// number them.
Row ledger(double debit, PartyKind debitKind, double credit, PartyKind creditKind)
{
    return {
        u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05)"
        " VALUES (NULL, :d, :dk, :c, :ck, '1405/01/01', 100)"_s,
        {{"d", debit}, {"dk", kindCode(debitKind)}, {"c", credit}, {"ck", kindCode(creditKind)}}};
}

Row party(int code, const char *column, QVariant value)
{
    return {u"INSERT INTO BCustomer (Cust01, Cust02, %1) VALUES (:c, 'x', :v)"_s.arg(
                QLatin1StringView(column)),
            {{"c", code}, {"v", std::move(value)}}};
}

// For tables without a builder of their own; the statement must contain the placeholder :v.
Row plain(const QString &sql, QVariant value)
{
    return {sql, {{"v", std::move(value)}}};
}

// The master row a guard protects, as its register saves it, and the uses its
// delete allows (an account's own opening row, a material's own opening-stock line).
struct Master {
    QString table;
    QString key;
    // Columns the master needs besides its key, such as Acct04, which tells a cash box from an
    // expense heading in BAccount.
    SqlParams fixed;
    // Uses up to and including this number do not block the delete, so a test has to create one
    // more to see a refusal.
    int allowedUses = 0;
};

// A guard's master, for the kind the guard is asked with; an empty table for a guard
// this list does not know, which fails the test until it is added here.
Master masterOf(const QString &guard, const QVariant &kind)
{
    static const QMap<QString, Master> plainMasters{
        {u"SP_D_Customer"_s, {u"BCustomer"_s, u"Cust01"_s, {}, 0}},
        {u"SP_D_CustGrp"_s, {u"BCustomerGroup"_s, u"CustG01"_s, {}, 0}},
        {u"SP_D_JobLoc"_s, {u"BJobLoc"_s, u"Job01"_s, {}, 0}},
        {u"SP_D_SaleKind"_s, {u"BSaleTitle"_s, u"SaleT01"_s, {}, 0}},
        {u"SP_D_LocTB"_s, {u"BTableLoc"_s, u"TLoc01"_s, {}, 0}},
        {u"SP_D_Table"_s, {u"BTable"_s, u"Table01"_s, {}, 0}},
        {u"SP_D_Bank"_s, {u"BBank"_s, u"Bank01"_s, {}, 0}},
        {u"SP_D_FoodGrp"_s, {u"BFoodGroup"_s, u"FoodG01"_s, {}, 0}},
        {u"SP_D_Vahed"_s, {u"BVahed"_s, u"Vahed01"_s, {}, 0}},
        {u"SP_D_Anbar"_s, {u"BAnbar"_s, u"Anbar01"_s, {}, 0}},
        {u"SP_D_Kala"_s, {u"BKala"_s, u"Kala01"_s, {}, 1}},
        {u"SP_D_Food"_s, {u"BFoodMenu"_s, u"FoodM01"_s, {}, 0}},
    };
    // Accounts are the exception to one table per guard: the kind decides between BAccount and
    // BBankAccount. For other guards value() gives an empty Master when the name is not listed.
    if (guard != u"SP_D_Account"_s)
        return plainMasters.value(guard);
    switch (PartyKind(kind.toInt())) {
    case PartyKind::CashBox:
        return {u"BAccount"_s, u"Acct01"_s, {{"Acct04", 1}}, 1};
    case PartyKind::BankAccount:
        return {u"BBankAccount"_s, u"BAcc01"_s, {}, 1};
    case PartyKind::ExpenseHeading:
        return {u"BAccount"_s, u"Acct01"_s, {{"Acct04", 0}}, 0};
    default:
        return {};
    }
}

// A value of a column's type that no other row of the test holds.
QVariant freshValue(const ColumnDef &column, int serial)
{
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::WideText:
        return QString::number(serial);
    case ColumnType::FixedText:
        // Pads with zeros to the exact column width and keeps the rightmost characters: 900 in a
        // column of 6 becomes 000900.
        return QString::number(serial).rightJustified(column.size, u'0').right(column.size);
    default:
        return serial;
    }
}

// Inserts a row naming `code` in the reference's column (and its kind), every other
// key column given a fresh value.
void insertReferringRow(const TableDef &table, const ReferenceDef &ref, const QVariant &code,
                        const QVariant &kind, int serial)
{
    // The reference's own column goes in first, so the loop over the keys below finds it present
    // and does not overwrite the code under test.
    QMap<QString, QVariant> values{{ref.column, code}};
    // A reference may count just the rows where another column has a given value; without that
    // value the new row would not be a use.
    if (!ref.conditionColumn.isEmpty())
        values.insert(ref.conditionColumn, ref.conditionValue);
    if (!ref.kindColumn.isEmpty())
        values.insert(ref.kindColumn, kind);
    // Primary key and unique index columns would clash between two inserted rows if left to
    // defaults. A column listed twice is filled once, as the second pass finds it in values.
    QStringList keys = table.primaryKeyColumns();
    for (const IndexDef &index : table.indexes())
        if (index.unique)
            keys << index.columns;
    for (const QString &key : keys) {
        // Identity columns are left for the database to number, and names the table does not
        // define are skipped.
        const ColumnDef *column = table.column(key);
        if (values.contains(key) || !column || column->type == ColumnType::Identity32 ||
            column->type == ColumnType::Identity64)
            continue;
        values.insert(key, freshValue(*column, serial++));
    }
    QStringList names;
    QStringList holders;
    SqlParams params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        // The current size of params numbers the placeholder, giving :v0, :v1 and so on, and the
        // same text is then used as the parameter name.
        holders << u":v"_s + QString::number(params.size());
        params.append({holders.last(), it.value()});
    }
    sqlExec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table.name(), names.join(u", "_s),
                                                     holders.join(u", "_s)),
            params);
}

} // namespace

// Lets a list of rows travel through the test data table, from addColumn to QFETCH.
Q_DECLARE_METATYPE(QList<Row>)

class tst_delete_guards : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCatalog();
        registerSales();
        registerPayroll();
        registerTreasury();
    }
    // Each guard over rows that use the code, rows that use another code, and rows
    // that hold the code in the same column under another kind.
    void counts_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QVariant>("kind");
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<int>("expected");

        const auto P = PartyKind::Party;
        const auto C = PartyKind::CashBox;
        const auto B = PartyKind::BankAccount;
        const auto S = PartyKind::Sales;
        const QVariant none;

        // Three near misses: an invoice of party 13, a ledger row with 12 on both sides but as
        // cash box and sales, and party 12 itself, whose Cust32 names 13. None is a use of party
        // 12.
        QTest::newRow("party unused")
            << u"SP_D_Customer"_s << none
            << QList<Row>{invoice(1, "SFact04", kCode + 1), ledger(kCode, C, kCode, S),
                          party(kCode, "Cust32", kCode + 1)}
            << 0;
        // Three different columns can hold the party, and each invoice uses one of them, so
        // dropping a column from the guard lowers the count.
        QTest::newRow("party on invoices")
            << u"SP_D_Customer"_s << none
            << QList<Row>{invoice(1, "SFact04", kCode), invoice(2, "SFact14", kCode),
                          invoice(3, "SFact15", kCode)}
            << 3;
        // The courier kind counts as the party too. In the last row -12 under the opening balance
        // kind is no match, but the 12 on the credit side is, so all four rows count once.
        QTest::newRow("party in the ledger, either side")
            << u"SP_D_Customer"_s << none
            << QList<Row>{ledger(kCode, P, 1, C), ledger(1, C, kCode, P),
                          ledger(kCode, PartyKind::Courier, 17, PartyKind::CourierShare),
                          ledger(-kCode, PartyKind::OpeningBalance, kCode, P)}
            << 4;
        QTest::newRow("party as referrer")
            << u"SP_D_Customer"_s << none << QList<Row>{party(kCode + 1, "Cust32", kCode)} << 1;

        // Counted are the first ledger row, on its debit side, and invoice 1. The second ledger
        // row has 12 as a bank account, and invoice 2 belongs to box 13.
        QTest::newRow("cash box") << u"SP_D_Account"_s << QVariant(kindCode(C))
                                  << QList<Row>{ledger(kCode, C, kCode, P), ledger(kCode, B, 1, P),
                                                invoice(1, "SFact16", kCode),
                                                invoice(2, "SFact16", kCode + 1)}
                                  << 2;
        // Counted are the second ledger row and the cheque serial. SFact16 holds a cash box, so
        // the invoice with 12 there does not count for a bank account.
        QTest::newRow("bank account")
            << u"SP_D_Account"_s << QVariant(kindCode(B))
            << QList<Row>{ledger(kCode, C, 1, B), ledger(1, C, kCode, B),
                          invoice(1, "SFact16", kCode),
                          plain(u"INSERT INTO BChequeSerial (ChequeS02) VALUES (:v)"_s, kCode)}
            << 2;
        QTest::newRow("expense heading")
            << u"SP_D_Account"_s << QVariant(kindCode(PartyKind::ExpenseHeading))
            << QList<Row>{ledger(kCode, PartyKind::ExpenseHeading, 1, C), ledger(kCode, C, 1, P),
                          invoice(1, "SFact16", kCode)}
            << 1;

        // One use each from a bank account, the ledger and party 3; party 4 names bank 13.
        QTest::newRow("bank")
            << u"SP_D_Bank"_s << none
            << QList<Row>{plain(u"INSERT INTO BBankAccount (BAcc01, BAcc02) VALUES (5, :v)"_s,
                                kCode),
                          plain(u"INSERT INTO BMali (Mali11, Mali04) VALUES (:v, '1405/01/01')"_s,
                                kCode),
                          party(3, "Cust27", kCode), party(4, "Cust27", kCode + 1)}
            << 3;
    }
    void counts()
    {
        QFETCH(QString, guard);
        QFETCH(QVariant, kind);
        QFETCH(QList<Row>, rows);
        QFETCH(int, expected);

        for (const Row &row : rows)
            sqlExec(row.sql, row.params);
        QCOMPARE(deleteGuardCount(m_db->db(), guard, kCode, kind), expected);
        // Code 112 appears in no row, so a guard that ignores the code it is given fails here.
        QCOMPARE(deleteGuardCount(m_db->db(), guard, kCode + 100, kind), 0);
    }

    // Every reference a table declares keeps its master row: a row naming the master
    // makes the master's delete refuse with "اجازه حذف نداريد", and nothing is deleted.
    void everyReferenceKeepsItsMaster_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("reference");
        QTest::addColumn<QVariant>("kind");
        const QList<int> accountKinds{kindCode(PartyKind::CashBox),
                                      kindCode(PartyKind::BankAccount),
                                      kindCode(PartyKind::ExpenseHeading)};
        int declared = 0;
        for (const TableDef *table : registeredTables()) {
            const QList<ReferenceDef> &refs = table->references();
            for (int i = 0; i < refs.size(); ++i) {
                const ReferenceDef &r = refs[i];
                // A reference is tried with a null kind unless it involves kinds: onlyForKind
                // gives one case, while a kind column gives three, one per account kind.
                QList<QVariant> kinds{QVariant()};
                if (!r.onlyForKind.isNull())
                    kinds = {r.onlyForKind};
                else if (!r.kindColumn.isEmpty())
                    kinds = {accountKinds.begin(), accountKinds.end()};
                for (const QVariant &kind : kinds)
                    QTest::addRow("%s.%s %s=%s %s %s", qPrintable(table->name()),
                                  qPrintable(r.column), qPrintable(r.conditionColumn),
                                  qPrintable(r.conditionValue.toString()), qPrintable(r.guard),
                                  qPrintable(kind.toString()))
                        << table->name() << i << kind;
                ++declared;
            }
        }
        // Without this, a run in which no table declares a reference would produce no cases and go
        // unnoticed.
        QVERIFY(declared > 0);
    }
    void everyReferenceKeepsItsMaster()
    {
        // A database error becomes a failure that shows its message and statement, instead of an
        // exception escaping from the test function.
        try {
            checkReference();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message() + u" / "_s + e.statement()));
        }
    }

private:
    void checkReference()
    {
        QFETCH(QString, table);
        QFETCH(int, reference);
        QFETCH(QVariant, kind);
        const TableDef *def = registeredTable(table);
        QVERIFY(def);
        const ReferenceDef ref = def->references().at(reference);
        // A reference may name a guard that nobody registered; that has to fail here, with the
        // guard's name, before any counting.
        QVERIFY2(registeredDeleteGuard(ref.guard), qPrintable(ref.guard));
        const Master master = masterOf(ref.guard, kind);
        QVERIFY2(!master.table.isEmpty(), qPrintable(u"no master for "_s + ref.guard));

        const int code = 42;
        SqlParams params = master.fixed;
        params.append({master.key, code});
        QStringList names;
        for (const SqlParam &p : params)
            names << QString(p.name).remove(u':');
        // The names serve twice, as columns and as placeholders. For a cash box this gives
        // (Acct04, Acct01) VALUES (:Acct04, :Acct01): the format supplies the first colon and the
        // join the others.
        sqlExec(u"INSERT INTO %1 (%2) VALUES (:%3)"_s.arg(master.table, names.join(u", "_s),
                                                          names.join(u", :"_s)),
                params);
        const QString masterRows =
            u"SELECT COUNT(*) FROM %1 WHERE %2 = :p1"_s.arg(master.table, master.key);
        // The new master must start with no uses, so that the refusal below can come from nothing
        // but the rows added next.
        QCOMPARE(deleteGuardCount(m_db->db(), ref.guard, code, kind), 0);

        // Runs allowedUses + 1 times, the smallest number that must block: one row for 0, two for
        // 1. Serials start at 900 and 910, leaving ten fresh values per row before two rows could
        // share a key.
        for (int use = 0; use <= master.allowedUses; ++use)
            insertReferringRow(*def, ref, code, kind, 900 + 10 * use);
        // Counted after the inserts. When a table refers to itself, as BCustomer does through
        // Cust32, this includes the master.
        const qint64 referring = sqlValue(u"SELECT COUNT(*) FROM "_s + def->name()).toLongLong();

        const DeleteResult result = guardedDelete(
            {.formName = u"test"_s,
             .place = u"test"_s,
             .guard = ref.guard,
             .code = code,
             .kind = kind,
             .allowedUses = master.allowedUses,
             .remove = [&](const QSqlDatabase &db) {
                 // The callback would really delete the master and report success, so the
                 // unchanged row counts below show that the guard stopped it from taking effect.
                 return rowsTouched(sqlExec(
                            db, u"DELETE FROM %1 WHERE %2 = :p1"_s.arg(master.table, master.key),
                            {{"p1", code}})) > 0;
             }});
        QCOMPARE(result, DeleteResult::InUse);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
        QCOMPARE(sqlValue(masterRows, {{"p1", code}}).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM "_s + def->name()).toLongLong(), referring);
        // A refused delete leaves no audit row either.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt(), 0);
    }
};

// No widgets are created here, so the test runs without a GUI application, unlike the tests of the
// card and the courier panel.
QTEST_GUILESS_MAIN(tst_delete_guards)
#include "tst_delete_guards.moc"
