// The shared rules of the five small registers of sales.
#include "core/db/delete_guards.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/form_commands.h"
#include "sales/small_register_store.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "treasury/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(const SmallRegister *)

class tst_small_registers : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerPayroll();
        registerTreasury();
    }

    void codedRegisters_data()
    {
        QTest::addColumn<const SmallRegister *>("reg");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QVariantMap>("renamed");
        QTest::newRow("party groups")
            << &customerGroupRegister()
            << QVariantMap{{u"CustG02"_s, u"مشتريان ويژه"_s}, {u"CustG03"_s, 10.0}}
            << QVariantMap{{u"CustG02"_s, u"مشتريان"_s}, {u"CustG03"_s, 0.0}};
        QTest::newRow("workplaces") << &jobLocationRegister()
                                    << QVariantMap{{u"Job02"_s, u"آشپزخانه"_s}}
                                    << QVariantMap{{u"Job02"_s, u"سالن"_s}};
        QTest::newRow("sale kinds")
            << &saleKindRegister()
            << QVariantMap{{u"SaleT02"_s, u"بيرون بر"_s}, {u"SaleT03"_s, true}}
            << QVariantMap{{u"SaleT02"_s, u"ارسال با پيک"_s}, {u"SaleT03"_s, false}};
    }
    // Empty proposes 1, then the largest plus one; a taken code and a repeated title are
    // found; an edit keeps the code and changes the rest; a second insert of the same
    // code (another station's, saved after the form's check) is refused by the save
    // itself, at once and in the form's words, with nothing written.
    void codedRegisters()
    {
        QFETCH(const SmallRegister *, reg);
        QFETCH(QVariantMap, values);
        QFETCH(QVariantMap, renamed);
        SmallRegisterStore store(m_db->db(), *reg);
        QCOMPARE(store.proposeCode(), 1);
        store.save(FormMode::Insert, 7, values);
        QCOMPARE(store.proposeCode(), 8);
        QVERIFY(store.codeTaken(7));
        QVERIFY(!store.codeTaken(8));
        QVERIFY(store.duplicate(values));
        QVERIFY(!store.duplicate(renamed));

        store.save(FormMode::Edit, 7, renamed);
        QSqlQuery q = sqlExec(u"SELECT * FROM %1"_s.arg(reg->table));
        QVERIFY(q.next());
        QCOMPARE(q.value(reg->keyColumn).toInt(), 7);
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            QCOMPARE(q.value(it.key()).toString(),
                     it.value().typeId() == QMetaType::Bool ? QString::number(it.value().toInt())
                                                            : it.value().toString());
        QVERIFY(!q.next());

        using Saved = SmallRegisterStore::Saved;
        QCOMPARE(store.save(FormMode::Insert, 7, values), Saved::CodeTaken);
        QCOMPARE(store.save(FormMode::Insert, 8, renamed), Saved::ValuesTaken);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM %1"_s.arg(reg->table)).toInt(), 1);
    }

    // Locations and tables take their key from the database; a table number repeats only
    // in another location, and saving an unchanged table again is not a duplicate.
    void tablesByLocation()
    {
        SmallRegisterStore locations(m_db->db(), tableLocationRegister());
        locations.save(FormMode::Insert, {}, {{u"TLoc02"_s, u"سالن"_s}});
        locations.save(FormMode::Insert, {}, {{u"TLoc02"_s, u"حياط"_s}});
        QVERIFY(locations.duplicate({{u"TLoc02"_s, u"سالن"_s}}));
        const int hall = sqlValue(u"SELECT TLoc01 FROM BTableLoc WHERE TLoc02 = 'سالن'"_s).toInt();
        const int yard = sqlValue(u"SELECT TLoc01 FROM BTableLoc WHERE TLoc02 = 'حياط'"_s).toInt();
        QVERIFY(hall != yard);

        SmallRegisterStore tables(m_db->db(), diningTableRegister());
        const QVariantMap five{{u"Table02"_s, u"5"_s}, {u"Table03"_s, hall}};
        tables.save(FormMode::Insert, {}, five);
        const QVariant id = sqlValue(u"SELECT Table01 FROM BTable"_s);
        QVERIFY(tables.duplicate(five));
        QVERIFY(!tables.duplicate(five, id));
        QVERIFY(!tables.duplicate({{u"Table02"_s, u"5"_s}, {u"Table03"_s, yard}}));
        tables.save(FormMode::Edit, id, {{u"Table02"_s, u"6"_s}, {u"Table03"_s, yard}});
        QCOMPARE(sqlValue(u"SELECT Table02 FROM BTable"_s).toString(), u"6"_s);
        QCOMPARE(sqlValue(u"SELECT Table03 FROM BTable"_s).toInt(), yard);

        // The location is used by the table; the table by an invoice.
        QCOMPARE(deleteGuardCount(m_db->db(), u"SP_D_LocTB"_s, yard), 1);
        QCOMPARE(deleteGuardCount(m_db->db(), u"SP_D_LocTB"_s, hall), 0);
        sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact22) VALUES (1, 1, :t)"_s,
                {{"t", id}});
        QCOMPARE(deleteGuardCount(m_db->db(), u"SP_D_Table"_s, id), 1);
    }

    // Every member's guard counts what uses its code; an unused code deletes.
    void guards_data()
    {
        QTest::addColumn<const SmallRegister *>("reg");
        QTest::addColumn<QString>("use");
        QTest::newRow("group used by a party")
            << &customerGroupRegister()
            << u"INSERT INTO BCustomer (Cust01, Cust02, Cust03) VALUES (1, 'x', :c)"_s;
        QTest::newRow("group used by a phone-book entry")
            << &customerGroupRegister()
            << u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone04) VALUES (1, 'x', :c)"_s;
        QTest::newRow("sale kind used by an invoice")
            << &saleKindRegister()
            << u"INSERT INTO BSarFact (SFact01, SFact02, SFact13) VALUES (1, 1, :c)"_s;
        QTest::newRow("sale kind as the default")
            << &saleKindRegister() << u"UPDATE BTanzimat SET Tanz50 = :c"_s;
    }
    void guards()
    {
        QFETCH(const SmallRegister *, reg);
        QFETCH(QString, use);
        SmallRegisterStore store(m_db->db(), *reg);
        sqlExec(u"UPDATE BTanzimat SET Tanz50 = NULL"_s);
        QCOMPARE(deleteGuardCount(m_db->db(), reg->guard, 3), 0);
        sqlExec(use, {{"c", 3}});
        QCOMPARE(deleteGuardCount(m_db->db(), reg->guard, 3), 1);
        QCOMPARE(deleteGuardCount(m_db->db(), reg->guard, 4), 0);
    }
};

QTEST_MAIN(tst_small_registers)
#include "tst_small_registers.moc"
