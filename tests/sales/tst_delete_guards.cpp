#include "core/db/delete_guards.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/register.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const int kCode = 12;

struct Row {
    QString sql;
    SqlParams params;
};

Row invoice(int number, const char *column, QVariant value)
{
    return {u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, %1) VALUES (:n, 1,"
            " '1405/01/01', :v)"_s.arg(QLatin1StringView(column)),
            {{"n", number}, {"v", std::move(value)}}};
}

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

Row plain(const QString &sql, QVariant value)
{
    return {sql, {{"v", std::move(value)}}};
}

} // namespace

Q_DECLARE_METATYPE(QList<Row>)

class tst_delete_guards : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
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

        QTest::newRow("party unused")
            << u"SP_D_Customer"_s << none
            << QList<Row>{invoice(1, "SFact04", kCode + 1), ledger(kCode, C, kCode, S),
                          party(kCode, "Cust32", kCode + 1)}
            << 0;
        QTest::newRow("party on invoices")
            << u"SP_D_Customer"_s << none
            << QList<Row>{invoice(1, "SFact04", kCode), invoice(2, "SFact14", kCode),
                          invoice(3, "SFact15", kCode)}
            << 3;
        QTest::newRow("party in the ledger, either side")
            << u"SP_D_Customer"_s << none
            << QList<Row>{ledger(kCode, P, 1, C), ledger(1, C, kCode, P),
                          ledger(kCode, PartyKind::Courier, 17, PartyKind::CourierShare),
                          ledger(-kCode, PartyKind::OpeningBalance, kCode, P)}
            << 4;
        QTest::newRow("party as referrer")
            << u"SP_D_Customer"_s << none << QList<Row>{party(kCode + 1, "Cust32", kCode)} << 1;

        QTest::newRow("cash box") << u"SP_D_Account"_s << QVariant(kindCode(C))
                                  << QList<Row>{ledger(kCode, C, kCode, P), ledger(kCode, B, 1, P),
                                                invoice(1, "SFact16", kCode),
                                                invoice(2, "SFact16", kCode + 1)}
                                  << 2;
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
        QCOMPARE(deleteGuardCount(m_db->db(), guard, kCode + 100, kind), 0);
    }
};

QTEST_GUILESS_MAIN(tst_delete_guards)
#include "tst_delete_guards.moc"
