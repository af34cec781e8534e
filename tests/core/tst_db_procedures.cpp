/*
 * Tests the whole-database operations: backup, starting a new year as a copy, clearing the yearly
 * documents and listing the databases. The current database is first marked with a known text, an
 * operation runs, and the mark is then read from the copy and the original, so a real copy can be
 * told from a newly created database. Clearing depends on the rule that each registered table
 * states about the new year. Registrations last for the whole run, which fixes the order: the test
 * table comes in before any test, and the table without a rule only in the last one.
 */
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dm.h"
#include "database_test.h"
#include "scripted_desktop.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kMark = QStringLiteral("رستوران نمونه");

// Has no WHERE because the settings table holds a single row; settingsMark() reads the same field
// back.
void markSettings(const QSqlDatabase &db)
{
    sqlExec(db, QStringLiteral("UPDATE BTanzimat SET Tanz02 = :p1"), {{"p1", kMark}});
}

QString settingsMark(const QSqlDatabase &db)
{
    return sqlValue(db, QStringLiteral("SELECT Tanz02 FROM BTanzimat")).toString();
}

} // namespace

class tst_db_procedures : public DatabaseTest {
    Q_OBJECT

private slots:
    // Registering here, before the first test, lets the databases made afterwards contain
    // BTestDocument. It is the one table in these tests that clearing must empty.
    void initTestCase()
    {
        // A table described outside the core, the way every other folder adds its
        // tables.
        TableRegistration(TableDef("BTestDocument")
                              .identity32("Doc01")
                              .wideText("Doc02", 50)
                              .real("Doc03")
                              .yearlyDocuments());
    }

    void backupWritesACompleteCopyAndNeverOverwrites()
    {
        markSettings(m_db->db());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Narvek14050926090507.bak"));
        SP_Auto_Backup(m_db->db(), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An SQLite file begins with a 16-byte header, and a pg_dump archive in custom format
        // begins with PGDMP, so the first bytes show which kind of backup was written.
        const QByteArray head = file.read(16);
        file.close();
        if (m_db->isPostgres()) {
            QVERIFY(head.startsWith("PGDMP"));
        } else {
            QVERIFY(head.startsWith("SQLite format 3"));
            // The header alone does not prove a complete copy. Opening the file as a database and
            // reading the mark shows that the data came along.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("narvek_backup"));
            copy.setDatabaseName(path);
            QVERIFY(copy.open());
            QCOMPARE(settingsMark(copy), kMark);
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_backup"));
        // The size is kept so that, after the refused second backup to the same path, the first
        // one can be shown to be still there at full length.
        const qint64 size = QFileInfo(path).size();
        QVERIFY_THROWS_EXCEPTION(DbError, SP_Auto_Backup(m_db->db(), path));
        QCOMPARE(QFileInfo(path).size(), size);
    }

    void newYearStartsAsACopy()
    {
        markSettings(m_db->db());
        sqlExec(QStringLiteral("INSERT INTO BTestDocument (Doc02, Doc03) VALUES ('old year', 5)"));
        const QString name = yearDatabaseName(1406);
        const QString transfer = QDir(m_db->folder()).filePath(QStringLiteral("DBBackUp.Dat"));
        SP_Create_Year_Mali(m_db->db(), m_db->server(), transfer, name);
        // Nobody else was connected: the server copied the database itself, without
        // a dump; this connection is back.
        QVERIFY(!QFile::exists(transfer));
        QCOMPARE(settingsMark(m_db->db()), kMark);
        {
            ScopedDatabase year(m_db->server(), name);
            QVERIFY2(year.isOpen(), qPrintable(year.error()));
            QCOMPARE(settingsMark(year.db()), kMark);
            QCOMPARE(sqlValue(year.db(), QStringLiteral("SELECT COUNT(*) FROM BMenu")).toInt(),
                     79);
            // Clearing runs on the copy only. Its documents go while its settings stay, and the
            // count after the block shows that the old year's row was not touched.
            SP_Clear_DB(year.db());
            QCOMPARE(
                sqlValue(year.db(), QStringLiteral("SELECT COUNT(*) FROM BTestDocument")).toInt(),
                0);
            QCOMPARE(settingsMark(year.db()), kMark);
            // The copy keeps numbering where the current year left off.
            sqlExec(year.db(), QStringLiteral("INSERT INTO BTestDocument (Doc02) VALUES ('new')"));
        }
        // The current year keeps its documents.
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BTestDocument")).toInt(), 1);
        // A year that already exists is refused instead of being overwritten. The call after it
        // fails on the name, which has a letter behind the four digits.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 SP_Create_Year_Mali(m_db->db(), m_db->server(), transfer, name));
        QVERIFY_THROWS_EXCEPTION(DbError, SP_Create_Year_Mali(m_db->db(), m_db->server(), transfer,
                                                              QStringLiteral("NarvekRDB1406x")));
    }

    // Another station connected to the current year: the copy goes through a dump
    // on PostgreSQL, and the station and this connection work on afterwards.
    void newYearCopiesWhileAnotherStationWorks()
    {
        markSettings(m_db->db());
        // PostgreSQL cannot use a database as a template while another session is connected to it.
        // This open connection therefore forces the way through the transfer file.
        ScopedDatabase station(m_db->server(), baseDatabaseName());
        QVERIFY2(station.isOpen(), qPrintable(station.error()));
        const QString transfer = QDir(m_db->folder()).filePath(QStringLiteral("DBBackUp.Dat"));
        SP_Create_Year_Mali(m_db->db(), m_db->server(), transfer, yearDatabaseName(1407));
        // The transfer file is expected exactly when the backend is PostgreSQL; on SQLite the copy
        // is made without one even with a second connection open.
        QCOMPARE(QFile::exists(transfer), m_db->isPostgres());
        ScopedDatabase year(m_db->server(), yearDatabaseName(1407));
        QVERIFY2(year.isOpen(), qPrintable(year.error()));
        QCOMPARE(settingsMark(year.db()), kMark);
        QCOMPARE(settingsMark(station.db()), kMark);
        QCOMPARE(settingsMark(m_db->db()), kMark);
    }

    void clearingEmptiesOnlyYearlyDocuments()
    {
        sqlExec(QStringLiteral("INSERT INTO BTestDocument (Doc02, Doc03) VALUES ('a', 1)"));
        // A route is not a yearly document, so this row has to survive the clearing, as does the
        // first-run user.
        sqlExec(QStringLiteral("INSERT INTO BDefinePath (DPath02) VALUES ('route')"));
        SP_Clear_DB(m_db->db());
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BTestDocument")).toInt(), 0);
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BDefinePath")).toInt(), 1);
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BUsers")).toInt(), 1);
    }

    void helpdbListsThisProgramsDatabases()
    {
        QCOMPARE(sp_helpdb(m_db->server()), QStringList{baseDatabaseName()});
        QCOMPARE(m_db->createDatabase(yearDatabaseName(1393)), QString());
        if (!m_db->isPostgres()) {
            // Other files in data/ are no databases of this program.
            for (const char *name : {"data/notes.db", "data/NarvekRDB139.db"}) {
                // NarvekRDB139.db has the right folder and ending but only three year digits, so
                // the name alone must keep it off the list. One byte of content is enough for
                // that.
                QFile file(QDir(m_db->folder()).filePath(QLatin1String(name)));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("x");
            }
        }
        // The order counts in this comparison: the base database comes before its year.
        const QStringList expected{baseDatabaseName(), yearDatabaseName(1393)};
        QCOMPARE(sp_helpdb(m_db->server()), expected);
        // Port 1 on the local machine normally has no listener, so the connection is refused. An
        // unreachable server must give an error and not an empty list.
        const ServerAddress unreachable{QStringLiteral("127.0.0.1:1"), QStringLiteral("x"), {}};
        QVERIFY_THROWS_EXCEPTION(DbError, sp_helpdb(unreachable));
    }

    // Last: the table stays registered for the rest of the program.
    void clearingRefusesATableWithoutARule()
    {
        // The definition ends without yearlyDocuments() or any other statement about the new year,
        // which is what tablesWithoutYearRule() reports.
        TableRegistration(TableDef("BTestUnsaid").identity32("Un01"));
        QCOMPARE(tablesWithoutYearRule(), QStringList{QStringLiteral("BTestUnsaid")});
        sqlExec(QStringLiteral("INSERT INTO BTestDocument (Doc02) VALUES ('kept')"));
        // The refusal has to come before the first deletion: the row in BTestDocument stays,
        // although that table does have a rule and would otherwise be emptied.
        QVERIFY_THROWS_EXCEPTION(DbError, SP_Clear_DB(m_db->db()));
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM BTestDocument")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_db_procedures)
#include "tst_db_procedures.moc"
