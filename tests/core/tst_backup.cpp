// Backups and restores of a fiscal year's database, on either backend.
#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "database_test.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a table holds, as its row count and a checksum of every value in key order.
struct TableState {
    // Kept beside the checksum so that tests can also check growth, such as one more row after an
    // insert.
    int rows = 0;
    QByteArray checksum;
    bool operator==(const TableState &) const = default;
};

// The names are pasted into the SQL text, so pass only fixed identifiers. The key must give a
// unique order, otherwise equal tables could be read in a different order and hash differently.
TableState stateOf(const QString &table, const QString &key)
{
    TableState state;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QSqlQuery q = sqlExec(u"SELECT * FROM %1 ORDER BY %2"_s.arg(table, key));
    while (q.next()) {
        ++state.rows;
        // The separator after each value keeps column borders in the hash: without it, the values
        // ab and c would give the same bytes as a and bc. The other separator below does the same
        // for the ends of rows.
        for (int i = 0; i < q.record().count(); ++i)
            hash.addData((q.value(i).toString() + u'\x1f').toUtf8());
        hash.addData(QByteArrayView("\x1e"));
    }
    state.checksum = hash.result().toHex();
    return state;
}

TableState routes()
{
    return stateOf(u"BDefinePath"_s, u"DPath01"_s);
}

void addRoute(const QString &name)
{
    // DPath01, the key that routes() sorts by, is not given here and is left to the database.
    sqlExec(u"INSERT INTO BDefinePath (DPath02, DPath03) VALUES (:p1, :p2)"_s,
            {{"p1", name}, {"p2", name + u" - مسير"_s}});
}

} // namespace

class tst_backup : public DatabaseTest {
    Q_OBJECT

private:
    // No copy a restore made (the server's scratch databases, or the file beside the
    // database) is left behind.
    void nothingOfTheCopyLeft()
    {
        // On the server a leftover is a whole database, so the list of databases is read over a
        // separate connection to postgres. On the file backend it would be a file next to the
        // database, found by its name pattern.
        if (m_db->isPostgres()) {
            ScratchConnection admin(m_db->server(), u"postgres"_s);
            const QString real = serverDatabaseName(baseDatabaseName());
            QCOMPARE(sqlValue(admin.db(), u"SELECT COUNT(*) FROM pg_database"
                                          " WHERE datname IN (:p1, :p2)"_s,
                              {{"p1", real + u"_restore"_s}, {"p2", real + u"_old"_s}})
                         .toInt(),
                     0);
        } else {
            const QStringList left = QDir(m_db->folder() + u"/data"_s)
                                         .entryList({u"*.new*"_s, u"*.db-journal"_s}, QDir::Files);
            QCOMPARE(left, QStringList());
        }
    }

private slots:
    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base init() returns only from that function, so without this
        // test the inserts would run on a database that may not have been set up.
        if (QTest::currentTestFailed())
            return;
        // Three routes are the starting state of each test here;
        // restoreRefusesAForeignDatabaseName() counts on exactly that number.
        for (const QString &name : {u"شمال"_s, u"جنوب"_s, u"مرکز"_s})
            addRoute(name);
    }
    void backupIsReadableByItsOwnerOnly()
    {
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090507.bak"_s);
        SP_Auto_Backup(m_db->db(), path);
        // Masks out the owner's bits, which may be anything, and requires the four group and other
        // bits to be clear.
        QCOMPARE(QFile(path).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void restoreBringsTheBackupBack()
    {
        const TableState before = routes();
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090507.bak"_s);
        SP_Auto_Backup(m_db->db(), path);

        // A delete, an update of the remaining rows and an insert: a restore that only added
        // missing rows, or only overwrote existing ones, could not get back to the first state.
        sqlExec(u"DELETE FROM BDefinePath WHERE DPath02 = :p1"_s, {{"p1", u"جنوب"_s}});
        sqlExec(u"UPDATE BDefinePath SET DPath03 = 'changed'"_s);
        addRoute(u"غرب"_s);
        // Makes sure the state really differs, since otherwise the comparison after the restore
        // would prove nothing.
        QVERIFY(routes() != before);

        restoreDatabase(Tfr_dm::connectionName(), m_db->server(), baseDatabaseName(), path);

        // The main connection answers at once, on the restored rows, and takes writes.
        QVERIFY(m_db->db().isOpen());
        QCOMPARE(routes(), before);
        // A write shows more than the reads before it: the new row must also get a key after the
        // restore, giving four routes.
        addRoute(u"شرق"_s);
        QCOMPARE(routes().rows, before.rows + 1);
        // Nothing of the swap is left behind.
        nothingOfTheCopyLeft();
    }

    // A restore tells each of its steps in order, the last one done, and the share of
    // the whole never goes back.
    void restoreTellsEveryStepAsItGoes()
    {
        // A year's routes and log: a file of several megabytes to copy.
        sqlExec(u"INSERT INTO BLog (RegisterDate, FormName, Description)"
                " WITH RECURSIVE n (k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20000)"
                " SELECT '1405/09/26', 'fr_factor_forosh', :p1 || CAST(k AS VARCHAR(10)) FROM n"_s,
                {{"p1", QString(200, u'ث')}});
        // Each description is 200 letters of two bytes in UTF-8 plus a number, so the 20000 rows
        // hold about 8 MB of text.
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090508.bak"_s);
        SP_Auto_Backup(m_db->db(), path);
        QList<RestoreStep> told;
        restoreDatabase(Tfr_dm::connectionName(), m_db->server(), baseDatabaseName(), path,
                        [&told](const RestoreStep &step) { told.append(step); });
        QVERIFY(!told.isEmpty());
        QList<int> steps;
        for (qsizetype i = 0; i < told.size(); ++i) {
            QCOMPARE(told.at(i).steps, RestoreSteps);
            QVERIFY(told.at(i).share >= 0 && told.at(i).share <= 100);
            // The share may start again with a new step, so it is percent(), the progress of the
            // whole, that must not fall.
            if (i > 0)
                QVERIFY(told.at(i).percent() >= told.at(i - 1).percent());
            // Joins repeated reports of one step, so 1, 1, 2, 3, 3, 4 becomes 1, 2, 3, 4. Going
            // back to an earlier step would add it again and fail the comparison.
            if (steps.isEmpty() || steps.last() != told.at(i).step)
                steps.append(told.at(i).step);
        }
        // The steps are written out here, so this list has to change together with RestoreSteps.
        QCOMPARE(steps, QList<int>({1, 2, 3, 4}));
        QCOMPARE(told.last().percent(), 100);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BLog"_s).toInt(), 20000);
    }

    // The user's stop ends the restore before it replaces anything: the rows written
    // since the backup stay, the connection answers, and nothing of a copy is left.
    void aStoppedRestoreChangesNothing()
    {
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090509.bak"_s);
        SP_Auto_Backup(m_db->db(), path);
        addRoute(u"غرب"_s);
        // Taken after the extra route, so it holds four rows where the backup has three. Had the
        // restore replaced the data, the comparison would show it.
        const TableState after = routes();
        int lastStep = 0;
        // The last argument is asked whether to stop and says yes from the first time on, so the
        // restore ends at the first point where it asks.
        QVERIFY_THROWS_EXCEPTION(
            RestoreStopped,
            restoreDatabase(
                Tfr_dm::connectionName(), m_db->server(), baseDatabaseName(), path,
                [&](const RestoreStep &told) { lastStep = told.step; }, [] { return true; }));
        // Holds too if no step was reported, as lastStep then stays 0. What it rules out is a stop
        // in the last step.
        QVERIFY(lastStep < RestoreSteps);
        QVERIFY(m_db->db().isOpen());
        QCOMPARE(routes(), after);
        addRoute(u"شرق"_s);
        QCOMPARE(routes().rows, after.rows + 1);
        nothingOfTheCopyLeft();
    }

    void refusedFileLeavesTheDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a text file") << u"text"_s;
        QTest::newRow("an empty file") << u"empty"_s;
        QTest::newRow("a truncated backup") << u"truncated"_s;
        QTest::newRow("a missing file") << u"missing"_s;
    }

    void refusedFileLeavesTheDatabase()
    {
        QFETCH(QString, kind);
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090507.bak"_s);
        if (kind == u"truncated"_s) {
            // Rows enough that half the backup cuts through the data.
            for (int i = 0; i < 400; ++i)
                addRoute(u"مسير شماره %1"_s.arg(i));
            // The backup is complete at first, with 403 routes, and is then cut to half its size,
            // so its beginning is still genuine and only the rest is lacking.
            SP_Auto_Backup(m_db->db(), path);
            QFile file(path);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind != u"missing"_s) {
            // Opening for writing already creates the file, which is all the empty case needs. The
            // object closes it at the end of this branch, so the text is on disk before the
            // restore reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == u"text"_s)
                file.write("1 * 1405/09/26 * fr_Customer_Group * not a backup\n");
        }
        // Written after the backup was made, so in the truncated case even a restore of all the
        // backup's routes would be noticed.
        addRoute(u"بعد از پشتيبان"_s);
        const TableState before = routes();
        // A second table, to notice a restore that spares the routes but alters something else.
        const int users = sqlValue(u"SELECT COUNT(*) FROM BUsers"_s).toInt();

        QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(Tfr_dm::connectionName(),
                                                          m_db->server(), baseDatabaseName(),
                                                          path));

        QVERIFY(m_db->db().isOpen());
        QCOMPARE(routes(), before);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BUsers"_s).toInt(), users);
    }

    void restoreRefusesAForeignDatabaseName()
    {
        const QString path = QDir(m_db->folder()).filePath(u"Narvek14050926090507.bak"_s);
        // The backup itself is complete, so the refusal has to come from the database name.
        SP_Auto_Backup(m_db->db(), path);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 restoreDatabase(Tfr_dm::connectionName(), m_db->server(),
                                                 u"NarvekRDB; DROP DATABASE x"_s, path));
        QCOMPARE(routes().rows, 3);
    }
};

// These tests open no windows, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(tst_backup)
#include "tst_backup.moc"
