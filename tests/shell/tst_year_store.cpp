#include "catalog/register.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dm.h"
#include "database_test.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "shell/register.h"
#include "shell/year_store.h"
#include "treasury/opening_balance.h"
#include "treasury/register.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Mark = u"رستوران سال گذشته"_s;

int count(const QSqlDatabase &db, const QString &sql)
{
    return sqlValue(db, sql).toInt();
}

// The years a database lists, as "year:default", in order.
QStringList years(const QSqlDatabase &db)
{
    QStringList rows;
    QSqlQuery q = sqlExec(db, u"select Year01, Year03 from BYear order by Year01"_s);
    while (q.next())
        rows.append(q.value(0).toString() + u':' + q.value(1).toString());
    return rows;
}

// An old year's work: a cash box of 1,000 that took in 500 from party 7, a bank
// account of 200, an invoice with a line, a log row and an audit row.
void fillOldYear(const QSqlDatabase &db)
{
    sqlExec(db, u"update BTanzimat set Tanz02 = :p1"_s, {{"p1", Mark}});
    sqlExec(
        db,
        u"insert into BAccount (Acct01, Acct02, Acct03, Acct04) values (1, 'cash', 1000, 1)"_s);
    writeOpeningRow(db, PartyKind::CashBox, 1, 1000);
    sqlExec(db, u"insert into BBankAccount (BAcc01, BAcc06) values (3, 200)"_s);
    writeOpeningRow(db, PartyKind::BankAccount, 3, 200);
    sqlExec(db, u"insert into BCustomer (Cust01, Cust02, Cust11, Cust12) values (7, 'p', 0, 0)"_s);
    sqlExec(db, u"insert into BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali21, Mali23,"
                " Mali24) values (1, 1, 7, '1392/05/01', 500, 3, 1, 5)"_s);
    sqlExec(db, u"insert into BSarFact (SFact01, SFact02) values (1, 1)"_s);
    sqlExec(db, u"insert into BDetailFact (DFact01, DFact02) values (1, 1)"_s);
    sqlExec(db,
            u"insert into BLog (RegisterDate, FormName, Description) values ('x', 'y', 'z')"_s);
    sqlExec(db, u"insert into BInOutUser (inus02, inus05) values (1, 'x')"_s);
    sqlExec(db, u"insert into BDefinePath (DPath02) values ('route')"_s);
}

} // namespace

class tst_year_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShell();
        registerSales();
        registerPayroll();
        registerTreasury();
        registerCatalog();
    }
    void init()
    {
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // The years' databases are reached with the login of ServerName.txt.
        m_db->writeServerNameFile();
    }
    void cleanup() { DatabaseTest::cleanup(); }

    // A table that does not say what a new year does with it would be kept or
    // emptied by chance.
    void everyTableStatesWhatANewYearDoesWithIt()
    {
        QVERIFY2(tablesWithoutYearRule().isEmpty(),
                 qPrintable(tablesWithoutYearRule().join(u", "_s)));
        for (const char *kept : {"BUsers", "BUserTool", "BTanzimat", "BYear", "BCustomer",
                                 "BAccount", "BBankAccount", "BFoodMenu", "BKala",
                                 "BBaseSalary", "BPhoneBook"})
            QVERIFY2(!registeredTable(QLatin1String(kept))->holdsYearlyDocuments(), kept);
        for (const char *emptied :
             {"BMali", "BSarFact", "BDetailFact", "BTempDetailFact", "BSalary"})
            QVERIFY2(registeredTable(QLatin1String(emptied))->holdsYearlyDocuments(), emptied);
    }

    void newYearIsTheOldOneWithoutItsDocuments()
    {
        Tfr_dm &dm = Tfr_dm::instance();
        fillOldYear(m_db->db());
        const QStringList before = years(m_db->db());
        QCOMPARE(CreateYear(1392, u"1392"_s).outcome, YearCreation::Created);
        QList<int> shares;
        const YearCreation made =
            CreateYear(1393, u"سال جديد"_s, [&shares](int share) { shares.append(share); });
        QCOMPARE(made.outcome, YearCreation::Created);
        QCOMPARE(made.database, u"NarvekRDB1393"_s);
        QVERIFY(made.copyFailures.isEmpty());
        QCOMPARE(shares.last(), 100);
        QVERIFY(std::is_sorted(shares.begin(), shares.end()));
        QVERIFY(!QFile::exists(QDir(m_db->folder()).filePath(u"DBBackUp.Dat"_s)));

        // The year is listed in every year's database, not as the default.
        QStringList all = before + QStringList{u"1392:0"_s, u"1393:0"_s};
        all.sort();
        QCOMPARE(years(m_db->db()), all);
        for (int year : {1392, 1393}) {
            ScopedDatabase db(m_db->server(), yearDatabaseName(year));
            QVERIFY2(db.isOpen(), qPrintable(db.error()));
            QCOMPARE(years(db.db()), all);
        }

        ScopedDatabase year(m_db->server(), made.database);
        const QSqlDatabase db = year.db();
        for (const char *table : {"BSarFact", "BDetailFact", "BLog", "BInOutUser"})
            QVERIFY2(count(db, u"select count(*) from "_s + QLatin1String(table)) == 0, table);
        QCOMPARE(sqlValue(db, u"select Tanz02 from BTanzimat"_s).toString(), Mark);
        QCOMPARE(count(db, u"select count(*) from BUsers"_s), 1);
        QCOMPARE(count(db, u"select count(*) from BMenu"_s),
                 count(m_db->db(), u"select count(*) from BMenu"_s));
        QCOMPARE(count(db, u"select count(*) from BDefinePath"_s), 1);

        // Only opening rows are left, each the account's closing balance.
        QCOMPARE(count(db, u"select count(*) from BMali where Mali01 > 0"_s), 0);
        QCOMPARE(sqlValue(db, u"select Mali05 from BMali where Mali01 = -1 and Mali23 = 1"_s)
                     .toDouble(),
                 1500.0);
        QCOMPARE(sqlValue(db, u"select Acct03 from BAccount where Acct01 = 1"_s).toDouble(),
                 1500.0);
        QCOMPARE(sqlValue(db, u"select Mali05 from BMali where Mali01 = -3 and Mali23 = 2"_s)
                     .toDouble(),
                 200.0);
        QSqlQuery party = sqlExec(db, u"select Mali03, Mali24, Mali05 from BMali"
                                      " where Mali01 = -7"_s);
        QVERIFY(party.next());
        QCOMPARE(party.value(0).toDouble(), 7.0); // the party is owed: credit side
        QCOMPARE(party.value(1).toInt(), 5);
        QCOMPARE(party.value(2).toDouble(), 500.0);
        QCOMPARE(sqlValue(db, u"select Cust11 from BCustomer where Cust01 = 7"_s).toDouble(),
                 500.0);
        QCOMPARE(sqlValue(db, u"select Cust12 from BCustomer where Cust01 = 7"_s).toInt(), 2);

        // The old year keeps everything.
        QCOMPARE(count(m_db->db(), u"select count(*) from BSarFact"_s), 1);
        QCOMPARE(count(m_db->db(), u"select count(*) from BMali where Mali01 > 0"_s), 1);
        QCOMPARE(dm.DatabaseName, baseDatabaseName());
    }

    void anExistingDatabaseIsNeverReplaced()
    {
        QCOMPARE(m_db->createDatabase(yearDatabaseName(1394)), QString());
        {
            ScopedDatabase other(m_db->server(), yearDatabaseName(1394));
            sqlExec(other.db(), u"update BTanzimat set Tanz02 = :p1"_s, {{"p1", Mark}});
        }
        const QStringList before = years(m_db->db());
        const YearCreation made = CreateYear(1394, QString());
        QCOMPARE(made.outcome, YearCreation::DatabaseExists);
        QCOMPARE(made.database, u"NarvekRDB1394"_s);
        QCOMPARE(years(m_db->db()), before);
        ScopedDatabase other(m_db->server(), yearDatabaseName(1394));
        QCOMPARE(sqlValue(other.db(), u"select Tanz02 from BTanzimat"_s).toString(), Mark);
        // 1391 is the base database's own name.
        QCOMPARE(CreateYear(1391, QString()).outcome, YearCreation::DatabaseExists);
    }

    // A second "make the year" over a year whose database is whole (its first
    // creation stopped before the year was listed here, or another station made it a
    // moment ago) that fails to list it keeps the database with its documents.
    void anExistingYearDatabaseOutlivesAFailedListing()
    {
        QCOMPARE(CreateYear(1396, QString()).outcome, YearCreation::Created);
        {
            ScopedDatabase made(m_db->server(), yearDatabaseName(1396));
            sqlExec(made.db(), u"insert into BSarFact (SFact01, SFact02) values (1, 1)"_s);
        }
        sqlExec(u"delete from BYear where Year01 = 1396"_s);
        const QStringList before = years(m_db->db());
        // The current year's list cannot take the row.
        sqlExec(u"alter table BYear rename to BYearAway"_s);
        const YearCreation failed = CreateYear(1396, QString());
        sqlExec(u"alter table BYearAway rename to BYear"_s);
        QCOMPARE(failed.outcome, YearCreation::Failed);
        QVERIFY(failed.kept);
        QVERIFY(!failed.error.isEmpty());
        QVERIFY(databaseExists(m_db->server(), yearDatabaseName(1396)));
        {
            ScopedDatabase kept(m_db->server(), yearDatabaseName(1396));
            QVERIFY2(kept.isOpen(), qPrintable(kept.error()));
            QCOMPARE(count(kept.db(), u"select count(*) from BSarFact"_s), 1);
        }
        QCOMPARE(years(m_db->db()), before);

        // Made again, the year is only listed: its documents stay.
        const YearCreation listed = CreateYear(1396, QString());
        QCOMPARE(listed.outcome, YearCreation::Created);
        QVERIFY(!listed.kept);
        QVERIFY(years(m_db->db()).contains(u"1396:0"_s));
        ScopedDatabase kept(m_db->server(), yearDatabaseName(1396));
        QCOMPARE(count(kept.db(), u"select count(*) from BSarFact"_s), 1);
    }

    void defaultYearIsOneInEveryDatabase()
    {
        const int own = count(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s);
        QCOMPARE(CreateYear(1392, QString()).outcome, YearCreation::Created);
        QCOMPARE(CreateYear(1393, QString()).outcome, YearCreation::Created);
        DefaultYearChange change = SetDefaultYear(1392);
        QVERIFY(change.found);
        QVERIFY2(change.failures.isEmpty(), qPrintable(change.failures.join(u'\n')));
        for (const QString &name :
             {baseDatabaseName(), yearDatabaseName(1392), yearDatabaseName(1393)}) {
            ScopedDatabase db(m_db->server(), name);
            QCOMPARE(count(db.db(), u"select count(*) from BYear where Year03 = 1"_s), 1);
            QCOMPARE(count(db.db(), u"select Year01 from BYear where Year03 = 1"_s), 1392);
        }
        // The base database's own year lives in it and can be the default again.
        QCOMPARE(yearDatabaseOf(own), baseDatabaseName());
        QVERIFY(SetDefaultYear(own).found);
        QCOMPARE(count(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), own);

        // A year nobody made has no database; nothing changes.
        QCOMPARE(yearDatabaseOf(1380), QString());
        QVERIFY(!SetDefaultYear(1380).found);
        QCOMPARE(count(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), own);

        // A year listed after the base's own whose database is gone is not the base's
        // year: it has no database, and cannot become the default.
        const int lost = own + 1;
        sqlExec(m_db->db(), u"insert into BYear (Year01, Year02, Year03) values (:p1, 'x', 0)"_s,
                {{"p1", lost}});
        QCOMPARE(yearDatabaseOf(lost), QString());
        QVERIFY(!SetDefaultYear(lost).found);
        QCOMPARE(yearDatabaseOf(own), baseDatabaseName());
    }

    void everyDatabaseNotUpdatedIsReported()
    {
        if (m_db->isPostgres())
            QSKIP("A file that is no database of this program is an embedded case.");
        QCOMPARE(CreateYear(1392, QString()).outcome, YearCreation::Created);
        for (int year : {1396, 1397}) {
            QFile file(QDir(m_db->folder()).filePath(u"data/NarvekRDB%1.db"_s.arg(year)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a database");
            sqlExec(u"insert into BYear (Year01, Year02, Year03) values (:p1, 'x', 0)"_s,
                    {{"p1", year}});
        }
        const DefaultYearChange change = SetDefaultYear(1392);
        QVERIFY(change.found);
        QCOMPARE(change.failures.size(), 2);
        QVERIFY(change.failures.at(0).startsWith(u"NarvekRDB1396"_s));
        QVERIFY(change.failures.at(1).startsWith(u"NarvekRDB1397"_s));
        QCOMPARE(count(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s), 1392);
    }

    void descriptionEditKeepsTheDefault()
    {
        const int own = count(m_db->db(), u"select Year01 from BYear where Year03 = 1"_s);
        saveYearDescription(own, u"سال اول"_s);
        QCOMPARE(years(m_db->db()), QStringList{QString::number(own) + u":1"_s});
        QCOMPARE(sqlValue(u"select Year02 from BYear"_s).toString(), u"سال اول"_s);
        QCOMPARE(yearDescription(1395, QString()), u"سال مالي 1395"_s);
        QCOMPARE(ProposeNextYear(), own + 1);
    }

    // Last: the table stays registered for the rest of the program. A year whose
    // database cannot be cleared is not made at all: no database, no year row.
    void aYearThatCannotBeMadeLeavesNothingBehind()
    {
        TableRegistration(TableDef("BTestUnsaid").int32("Un01"));
        sqlExec(u"create table BTestUnsaid (Un01 integer)"_s);
        const QStringList before = years(m_db->db());
        const YearCreation made = CreateYear(1398, QString());
        QCOMPARE(made.outcome, YearCreation::Failed);
        QVERIFY(!made.kept);
        QVERIFY2(made.error.contains(u"BTestUnsaid"_s), qPrintable(made.error));
        QVERIFY(!databaseExists(m_db->server(), yearDatabaseName(1398)));
        QCOMPARE(years(m_db->db()), before);
    }
};

QTEST_MAIN(tst_year_store)
#include "tst_year_store.moc"
