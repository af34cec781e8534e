/*
 * Checks the database layer against a real database: the tables created from the registered
 * definitions, the first-run rows, parameter binding, errors, transactions and the opening of
 * databases by name. The tests run on SQLite or PostgreSQL, as m_db->isPostgres() tells, and a
 * test that concerns one backend skips itself on the other. Work goes through the connection
 * m_db->db(); a test that needs another one adds it under its own name and must let go of its
 * handles before removing that name. Expected failures arrive either as a thrown DbError or, from
 * openDatabase(), as a text that is empty on success.
 */
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "database_test.h"
#include "scripted_desktop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Every registered table's columns and rows, in a stable order, as text.
QString dump(const QSqlDatabase &db)
{
    QString out;
    for (const TableDef *table : registeredTables()) {
        // SQL promises no row order without ORDER BY, so two dumps of unchanged tables could
        // differ. Sorting by the first column keeps them comparable.
        QSqlQuery q =
            sqlExec(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table->name()));
        // The record is read before the first next(), so the column names are there for an empty
        // table too.
        const QSqlRecord r = q.record();
        out += table->name() + u':';
        // Names are written in lower case because PostgreSQL folds unquoted names to lower case
        // while SQLite keeps them as declared.
        for (int i = 0; i < r.count(); ++i)
            out += r.fieldName(i).toLower() + u',';
        out += u'\n';
        while (q.next()) {
            // A NULL and an empty text both become an empty cell, so a dump does not tell them
            // apart.
            for (int i = 0; i < r.count(); ++i)
                out += q.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

// Stands for the whole content of a file, so that equal hashes before and after a step show that
// the step changed no byte.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Several tests compare absolute row counts or read the only row of a table, for example
// BDefinePath, so each test needs a newly made database and must not build on rows of an earlier
// one.
class tst_db : public DatabaseTest {
    Q_OBJECT

private slots:
    void newDatabaseHasEveryDescribedColumn()
    {
        const QList<const TableDef *> tables = registeredTables();
        // A lower limit, so new tables can be added freely. It also keeps the loop below from
        // passing on an empty list.
        QVERIFY(tables.size() >= 11);
        for (const TableDef *table : tables) {
            QVERIFY2(tableExists(m_db->db(), table->name()), qPrintable(table->name()));
            const QSqlRecord r =
                sqlExec(m_db->db(), QStringLiteral("SELECT * FROM %1").arg(table->name()))
                    .record();
            // The equal count together with the name check below means that the table has the
            // described columns and no others.
            QCOMPARE(r.count(), table->columns().size());
            for (const ColumnDef &c : table->columns())
                QVERIFY2(r.contains(c.name), qPrintable(table->name() + u'.' + c.name));
        }
    }

    void sqliteWritesSafely()
    {
        if (m_db->isPostgres())
            QSKIP("SQLite's own settings");
        // In WAL mode readers can go on while one connection writes. Two writers still have to
        // take turns, which the second half of this test checks.
        QCOMPARE(sqlValue(m_db->db(), QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(sqlValue(m_db->db(), QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        // A write waits for another station's write instead of failing.
        const QString path = embeddedDatabasePath(baseDatabaseName());
        // Tells this thread that the other one has its lock. Without the handshake the insert
        // below could run first and would have nothing to wait for.
        std::atomic<bool> held = false;
        std::thread other([&] {
            {
                // Qt allows a connection to be used only in the thread that created it, so the
                // thread adds its own. The inner block ends the lives of station and q before
                // removeDatabase(), which warns about a connection that still has handles.
                QSqlDatabase station =
                    QSqlDatabase::addDatabase(u"QSQLITE"_s, u"narvek_other_station"_s);
                station.setDatabaseName(path);
                if (station.open()) {
                    QSqlQuery q(station);
                    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the
                    // first write, and this transaction has none.
                    q.exec(u"BEGIN IMMEDIATE"_s);
                    held = true;
                    QThread::msleep(300);
                    q.exec(u"COMMIT"_s);
                    station.close();
                }
                // Set again outside the condition, so that the loop in the main thread ends even
                // when the file could not be opened. The test then fails on the time instead of
                // hanging.
                held = true;
            }
            QSqlDatabase::removeDatabase(u"narvek_other_station"_s);
        });
        while (!held)
            QThread::msleep(1);
        QElapsedTimer timer;
        timer.start();
        Transaction transaction(m_db->db());
        sqlExec(m_db->db(), u"INSERT INTO BLog (FormName) VALUES (:p1)"_s, {{"p1", u"waited"_s}});
        transaction.commit();
        // The join comes before the check because a failed QVERIFY returns, and destroying a
        // std::thread that is still joinable ends the program.
        other.join();
        // The lock is held for 300 ms, but the timer starts slightly after it was taken. The limit
        // of 200 leaves 100 ms for that delay.
        QVERIFY(timer.elapsed() >= 200);
    }

    void reopeningChangesNothing()
    {
        sqlExec(m_db->db(),
                QStringLiteral("INSERT INTO BLog (RegisterDate, FormName, Description)"
                               " VALUES (:p1, :p2, :p3)"),
                {{"p1", QStringLiteral("1405/09/26")},
                 {"p2", QStringLiteral("fr_test")},
                 {"p3", QStringLiteral("خطا")}});
        const QString before = dump(m_db->db());
        // Makes sure that the dump really contains stored rows, so that the comparison at the end
        // means something.
        QVERIFY(before.contains(QStringLiteral("fr_test")));
        // CreateIfMissing on a database that already exists must neither add the first-run rows
        // again nor alter the row inserted above.
        const QString error = openDatabase(Tfr_dm::connectionName(), m_db->server(),
                                           baseDatabaseName(), OpenMode::CreateIfMissing);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dump(m_db->db()), before);
    }

    void firstRunRows()
    {
        const QSqlDatabase db = m_db->db();
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BTanzimat")).toInt(), 1);
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BTanzimat WHERE Tanz61 = 0"
                                             " AND Tanz16 = 0 AND Tanz62 = 0 AND Tanz39 = 1"))
                     .toInt(),
                 1);
        // One menu row per code 100 to 178, each with a kind and a title.
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(DISTINCT Menu02) FROM BMenu"
                                             " WHERE Menu02 BETWEEN 100 AND 178"
                                             " AND Menu03 IN (1, 2, 3) AND Menu04 <> ''"))
                     .toInt(),
                 79);
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BUsers WHERE User01 = 1"
                                             " AND User05 = 1"))
                     .toInt(),
                 1);
        QCOMPARE(
            sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BYear WHERE Year03 = 1")).toInt(),
            1);
        // The help list of a form shows the shared rows and its own.
        const QString help =
            QStringLiteral("select COUNT(*) from BShortcut where FormType=0 or FormType= :para1");
        const int shared =
            sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BShortcut WHERE FormType = 0"))
                .toInt();
        QVERIFY(shared > 0);
        // Form 177 matches only the FormType = 0 half of the condition, so its count equals the
        // shared one. Form 135 adds rows of its own and must exceed it.
        QCOMPARE(sqlValue(db, help, {{"para1", 177}}).toInt(), shared); // no rows of its own
        QVERIFY(sqlValue(db, help, {{"para1", 135}}).toInt() > shared);
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BShortcut WHERE FormType = 135"
                                             " AND Keys = 'F6'"))
                     .toInt(),
                 1);
    }

    void booleanConditionRunsOnBothBackends()
    {
        const QSqlDatabase db = m_db->db();
        // Clears the mark on every existing year first, so that the row for 1393 is the only one
        // that Year03 = 1 can find.
        sqlExec(db, QStringLiteral("UPDATE BYear SET Year03 = :p1"), {{"p1", false}});
        sqlExec(
            db,
            QStringLiteral("INSERT INTO BYear (Year01, Year02, Year03) VALUES (1393, '', :p1)"),
            {{"p1", true}});
        // PostgreSQL has no operator that compares a BOOLEAN with an integer. Here a value bound
        // as a bool has to be found by the literal 1 and, further down, read back as a bool.
        QCOMPARE(sqlValue(db, QStringLiteral("select Year01 from BYear where Year03 = 1")).toInt(),
                 1393);
        QSqlQuery q = sqlExec(db, QStringLiteral("SELECT Year03 FROM BYear WHERE Year01 = 1393"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toBool(), true);
        // Only 0 and 1 are Booleans.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 sqlExec(db, QStringLiteral("UPDATE BYear SET Year03 = 2")));
    }

    void failuresCarryStatementAndCode_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("missing table") << QStringLiteral("SELECT * FROM BNoSuchTable") << false;
        // The first run already created user 1, so the insert collides on User01.
        QTest::newRow("duplicate key")
            << QStringLiteral("INSERT INTO BUsers (User01, User03) VALUES (1, 'x')") << true;
        // Menu01 = 500 lies outside the key that is being tested; the code 100 in Menu02 is
        // already taken by a first-run row, so the refusal comes from the unique index on Menu02.
        QTest::newRow("duplicate unique index")
            << QStringLiteral("INSERT INTO BMenu (Menu01, Menu02) VALUES (500, 100)") << true;
        // The text has 11 characters, one more than a date such as 1405/09/26. SQLite does not
        // enforce declared text lengths by itself, so the refusal there has to come from the
        // created schema.
        QTest::newRow("text too long")
            << QStringLiteral("INSERT INTO BInOutUser (inus03) VALUES ('1405/09/26x')") << false;
    }
    void failuresCarryStatementAndCode()
    {
        QFETCH(QString, sql);
        QFETCH(bool, duplicate);
        try {
            sqlExec(m_db->db(), sql);
            QFAIL("no error");
        } catch (const DbError &e) {
            // The error carries the statement exactly as the caller wrote it, which lets a report
            // name the SQL that failed.
            QCOMPARE(e.statement(), sql);
            QVERIFY(!e.message().isEmpty());
            QVERIFY(!e.nativeCode().isEmpty());
            QCOMPARE(e.isDuplicateKey(), duplicate);
        }
    }

    void transactionRollsBackUnlessCommitted()
    {
        const QSqlDatabase db = m_db->db();
        const QString insert = QStringLiteral("INSERT INTO BDefinePath (DPath02) VALUES (:p1)");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM BDefinePath");
        // The second insert throws before commit() is reached. Leaving the block destroys t, which
        // rolls back, so the transaction is closed and the row 'a' is gone by the time the checks
        // below run.
        try {
            Transaction t(db);
            sqlExec(db, insert, {{"p1", QStringLiteral("a")}});
            QVERIFY(Transaction::isOpen(db));
            sqlExec(db, QStringLiteral("INSERT INTO BNoSuchTable VALUES (1)"));
            t.commit();
        } catch (const DbError &) {
        }
        QVERIFY(!Transaction::isOpen(db));
        QCOMPARE(sqlValue(db, count).toInt(), 0);
        {
            // The attempt to open a second transaction throws from its constructor and leaves the
            // outer one intact: that one still commits, and 'b' becomes the single row.
            Transaction t(db);
            sqlExec(db, insert, {{"p1", QStringLiteral("b")}});
            QVERIFY_THROWS_EXCEPTION(DbError, Transaction{db}); // not nested
            t.commit();
        }
        QCOMPARE(sqlValue(db, count).toInt(), 1);
    }

    // Statements a transaction sends later (with the next statement read, or with the
    // COMMIT) run in their order and store what a statement run at once stores; one
    // that fails fails the whole transaction, with nothing of it saved.
    void laterStatementsKeepTheirOrderAndValues()
    {
        const QSqlDatabase db = m_db->db();
        sqlExec(db, QStringLiteral("CREATE TABLE TLater (k INTEGER, n BIGINT, a DOUBLE PRECISION,"
                                   " t VARCHAR(200), b %1)")
                        .arg(m_db->isPostgres() ? u"BYTEA"_s : u"BLOB"_s));
        // The guard also drops the table when a failed check returns early. It holds db by
        // reference, which works because db is declared first and therefore lives longer.
        auto drop = qScopeGuard([&db] { sqlExec(db, QStringLiteral("DROP TABLE TLater")); });
        // The quoted part contains the characters :p1 between doubled quotes. They are text, not a
        // parameter, and no value of that name is passed, so reading them as a placeholder would
        // break the insert.
        const QString insert = QStringLiteral(
            "INSERT INTO TLater (k, n, a, t, b) VALUES (:k, :n, :a, 'at '':p1'' ' || :t, :b)");
        // Values that are easily damaged on the way: 9007199254740993 is 2^53 + 1, which a double
        // cannot hold; the bytes include a zero, hence the explicit length 3; one text contains a
        // quote, a semicolon, a comment sign and :k. Null numbers, a null QString and a null blob
        // are there as well.
        const QList<SqlParams> rows{
            {{"n", qint64(9'007'199'254'740'993)},
             {"a", 1234.5},
             {"t", QStringLiteral("مشتري ' ; -- :k")},
             {"b", QByteArray("\0\1\xff", 3)}},
            {{"n", -7}, {"a", 0.1}, {"t", QString()}, {"b", QVariant()}},
            {{"n", QVariant()}, {"a", 1e-9}, {"t", QStringLiteral("يك")}, {"b", QByteArray("x")}},
        };
        {
            Transaction t(db);
            // Each row is stored twice, at once under k = 0 to 2 and later under k = 100 to 102.
            // The two calls alternate, so statements run at once come between the ones sent later.
            for (qsizetype i = 0; i < rows.size(); ++i) {
                sqlExec(db, insert, rows.at(i) + SqlParams{{"k", i}});
                sqlLater(db, insert, rows.at(i) + SqlParams{{"k", 100 + i}});
            }
            // Read inside the transaction, the rows sent later are there.
            QCOMPARE(
                sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM TLater WHERE k >= 100")).toInt(),
                int(rows.size()));
            // Doubling and halving are exact in binary floating point, for example 1234.5 to 2469
            // and back, so the rows still equal the direct ones if both updates ran. If one were
            // lost, column a would differ.
            sqlLater(db, QStringLiteral("UPDATE TLater SET a = a * 2 WHERE k >= 100"));
            sqlLater(db, QStringLiteral("UPDATE TLater SET a = a / 2 WHERE k >= 100"));
            t.commit();
        }
        const QString read = QStringLiteral("SELECT n, a, t, b FROM TLater WHERE k = :k");
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QVariantList direct = sqlRow(db, read, {{"k", i}});
            const QVariantList later = sqlRow(db, read, {{"k", 100 + i}});
            // Checked before the loop, because at(c) must not be called beyond the end of the
            // list.
            QCOMPARE(later.size(), 4);
            for (int c = 0; c < 4; ++c) {
                // Nullness is compared separately because a NULL and an empty text give the same
                // string.
                QCOMPARE(later.at(c).isNull(), direct.at(c).isNull());
                QCOMPARE(later.at(c).toString(), direct.at(c).toString());
            }
        }

        // A failure among them: the commit (or, on SQLite, the statement itself) throws,
        // naming the statement, and nothing of the transaction is saved.
        const QString broken = QStringLiteral("INSERT INTO TLaterMissing (k) VALUES (:k)");
        try {
            Transaction t(db);
            // Good inserts stand on both sides of the broken one: 500 must be undone and 501 must
            // not slip through after the failure.
            sqlLater(db, insert, rows.first() + SqlParams{{"k", 500}});
            sqlLater(db, broken, {{"k", 1}});
            sqlLater(db, insert, rows.first() + SqlParams{{"k", 501}});
            t.commit();
            QFAIL("a transaction with a failed statement was committed");
        } catch (const DbError &e) {
            // The error has to name the broken insert itself, even when it only comes to light
            // with the COMMIT or next to other waiting statements.
            QCOMPARE(e.statement(), broken);
        }
        QVERIFY(!Transaction::isOpen(db));
        QCOMPARE(
            sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM TLater WHERE k >= 500")).toInt(), 0);
        // An insert outside any transaction shows that the connection is usable again and that
        // nothing still waiting from the failed transaction is sent along: only 502 is found.
        sqlExec(db, insert, rows.first() + SqlParams{{"k", 502}});
        QCOMPARE(
            sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM TLater WHERE k >= 500")).toInt(), 1);
    }

    void valuesAreBoundNeverPasted()
    {
        // Pasted into the statement, the quote would end the literal, the DELETE would run and the
        // two dashes would hide the rest. Bound as a value, it comes back unchanged.
        const QString hostile = QStringLiteral("x'); DELETE FROM BMenu; --");
        sqlExec(m_db->db(), QStringLiteral("INSERT INTO BDefinePath (DPath02) VALUES (:p1)"),
                {{"p1", hostile}});
        QCOMPARE(
            sqlValue(m_db->db(), QStringLiteral("SELECT DPath02 FROM BDefinePath")).toString(),
            hostile);
        // 79 is the number of menu codes from 100 to 178, so the table is still complete.
        QCOMPARE(sqlValue(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM BMenu")).toInt(), 79);
    }

    // A NUL inside a text is dropped wherever a value is bound, so both backends keep
    // the same text: every character after it is stored, and a search with the same
    // text finds the row. A blob keeps its bytes.
    void aNulInsideATextIsDroppedOnBothBackends_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString name = QString(u"رستوران سنتي"_s + QChar(0) + u" شعبه مرکزي تهران"_s);
        const QString kept = u"رستوران سنتي شعبه مرکزي تهران"_s;
        // Three ways of sending a value times three positions of the NUL give nine rows. The path
        // name selects the branch in the test.
        for (const QString &path : {u"at once"_s, u"later"_s, u"prepared"_s}) {
            QTest::addRow("%s, inside", qPrintable(path)) << path << name << kept;
            QTest::addRow("%s, first and last", qPrintable(path))
                << path << QString(QChar(0) + kept + QChar(0)) << kept;
            // When nothing but the NUL was typed, an empty text remains. The test checks that this
            // is stored as a text and not as NULL.
            QTest::addRow("%s, nothing else", qPrintable(path))
                << path << QString(QChar(0)) << QString();
        }
    }
    void aNulInsideATextIsDroppedOnBothBackends()
    {
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QSqlDatabase db = m_db->db();
        sqlExec(db, QStringLiteral("CREATE TABLE TNul (t VARCHAR(200), b %1)")
                        .arg(m_db->isPostgres() ? u"BYTEA"_s : u"BLOB"_s));
        // The test runs once per data row and creates TNul each time, so the table has to go even
        // after a failed check.
        auto drop = qScopeGuard([&db] { sqlExec(db, QStringLiteral("DROP TABLE TNul")); });
        const QString insert = QStringLiteral("INSERT INTO TNul (t, b) VALUES (:t, :b)");
        const QByteArray blob("a\0b", 3);
        // The blob has a zero byte in the middle, and its length is given explicitly because a C
        // string would end there. It must come back with all 3 bytes while the text loses its NUL.
        const SqlParams values{{"t", typed}, {"b", blob}};
        if (path == u"at once"_s) {
            sqlExec(db, insert, values);
        } else if (path == u"later"_s) {
            // On PostgreSQL it travels with the COMMIT.
            Transaction t(db);
            sqlLater(db, insert, values);
            t.commit();
        } else {
            SqlStatement statement(db, insert);
            statement.exec(values);
        }
        const QVariantList row = sqlRow(db, QStringLiteral("SELECT t, b FROM TNul"));
        QCOMPARE(row.size(), 2);
        QVERIFY(!row.at(0).isNull());
        QCOMPARE(row.at(0).toString(), stored);
        QCOMPARE(row.at(1).toByteArray(), blob);
        // The search binds the text as typed, NUL included. It finds the row only because the
        // value in a condition is treated the same way as the value that was stored.
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM TNul WHERE t = :p1"),
                          {{"p1", typed}})
                     .toInt(),
                 1);
    }

    void emptyTextIsNotNull()
    {
        const QSqlDatabase db = m_db->db();
        const QString insert =
            QStringLiteral("INSERT INTO BDefinePath (DPath02, DPath03) VALUES (:p1, :p2)");
        // A null QString is still a text and is stored as ''. Only an empty QVariant becomes NULL.
        // The query below finds the row only if both hold.
        sqlExec(db, insert, {{"p1", QString()}, {"p2", QVariant()}});
        QCOMPARE(sqlValue(db, QStringLiteral("SELECT COUNT(*) FROM BDefinePath WHERE DPath02 = ''"
                                             " AND DPath03 IS NULL"))
                     .toInt(),
                 1);
    }

    void databaseNamesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("base") << QStringLiteral("NarvekRDB") << true;
        QTest::newRow("year") << QStringLiteral("NarvekRDB1393") << true;
        QTest::newRow("short year") << QStringLiteral("NarvekRDB139") << false;
        QTest::newRow("statement") << QStringLiteral("NarvekRDB; DROP TABLE BUsers") << false;
        QTest::newRow("path") << QStringLiteral("../NarvekRDB") << false;
        // A pattern that ends in $ also matches before a final line break, so this row needs a
        // check that covers the whole name.
        QTest::newRow("line break") << QStringLiteral("NarvekRDB1393\n") << false;
        QTest::newRow("other case") << QStringLiteral("narvekrdb") << false;
    }
    void databaseNamesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidDatabaseName(name), valid);
        // A refused name must appear in the error, and opening must create no file for it. The
        // search for DROP matters for the row whose name contains a statement.
        if (!valid) {
            const QString error = openDatabase(QStringLiteral("narvek_check"), m_db->server(),
                                               name, OpenMode::CreateIfMissing);
            QVERIFY(error.contains(name));
            QVERIFY(!QDir(m_db->folder() + QStringLiteral("/data"))
                         .entryList()
                         .join(u' ')
                         .contains(QStringLiteral("DROP")));
        }
        // Runs for the valid names too, where no such connection was added; Qt ignores a name it
        // does not know.
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_check"));
    }

    void yearDatabaseIsCreatedOnlyWhenAsked()
    {
        const QString name = yearDatabaseName(1393);
        QVERIFY(!databaseExists(m_db->server(), name));
        // SQLite creates a missing file when it is opened, so ExistingOnly has to find out
        // beforehand that there is none. The check after it shows that the failed attempt left
        // nothing behind.
        const QString missing = openDatabase(QStringLiteral("narvek_year"), m_db->server(), name,
                                             OpenMode::ExistingOnly);
        QVERIFY(!missing.isEmpty());
        QVERIFY(!databaseExists(m_db->server(), name));
        QCOMPARE(m_db->createDatabase(name), QString());
        QVERIFY(databaseExists(m_db->server(), name));
        QCOMPARE(openDatabase(QStringLiteral("narvek_year"), m_db->server(), name,
                              OpenMode::ExistingOnly),
                 QString());
        // The handle is a temporary that is gone at the end of the statement, so the removal that
        // follows finds the connection closed and unused. The false keeps Qt from opening it
        // again.
        QSqlDatabase::database(QStringLiteral("narvek_year"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_year"));
        QVERIFY(!m_db->createDatabase(name).isEmpty()); // already there
    }

    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: another program's SQLite file
        QTest::newRow("text file") << QByteArray("Server=.\nnot a database\n");
        QTest::newRow("other database") << QByteArray();
    }
    void foreignFileIsLeftAlone()
    {
        if (m_db->isPostgres())
            QSKIP("files belong to the embedded backend; see foreignServerDatabaseIsLeftAlone");
        QFETCH(QByteArray, content);
        const QString path = embeddedDatabasePath(yearDatabaseName(1394));
        // An empty content is the mark for the second row: a valid SQLite file is made whose only
        // table is not one of this program's.
        if (content.isEmpty()) {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                           QStringLiteral("narvek_other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            sqlExec(other, QStringLiteral("CREATE TABLE Notes (Body TEXT)"));
            other.close();
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_other"));
        // Taken after the other writer has closed the file, so the hash covers its finished
        // content.
        const QByteArray before = fileHash(path);
        // CreateIfMissing would permit a new database, but a file of that name is already there.
        // It has to be refused with its path in the message, not filled with tables.
        const QString error = openDatabase(QStringLiteral("narvek_foreign"), m_db->server(),
                                           yearDatabaseName(1394), OpenMode::CreateIfMissing);
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
        QVERIFY(error.contains(QStringLiteral("بانک اطلاعاتي اين برنامه نيست")));
        QCOMPARE(fileHash(path), before);
        // Switching the file to WAL mode would already change it and could leave this companion
        // file, so the recognition has to come before any settings are applied.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QSqlDatabase::database(QStringLiteral("narvek_foreign"), false).isOpen());
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_foreign"));
    }

    void foreignServerDatabaseIsLeftAlone()
    {
        if (!m_db->isPostgres())
            QSKIP("server databases belong to PostgreSQL; see foreignFileIsLeftAlone");
        const QString name = yearDatabaseName(1394);
        // A database name cannot be a bound parameter, so it is put into the text. PostgreSQL also
        // refuses CREATE DATABASE inside a transaction.
        sqlExec(m_db->db(), QStringLiteral("CREATE DATABASE %1").arg(serverDatabaseName(name)));
        const QString error = openDatabase(QStringLiteral("narvek_foreign"), m_db->server(), name,
                                           OpenMode::CreateIfMissing);
        QVERIFY(error.contains(name));
        QVERIFY(error.contains(QStringLiteral("بانک اطلاعاتي اين برنامه نيست")));
        QVERIFY(!QSqlDatabase::database(QStringLiteral("narvek_foreign"), false).isOpen());
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_foreign"));
        // Nothing was created in it.
        QSqlDatabase raw = QSqlDatabase::cloneDatabase(m_db->db(), QStringLiteral("narvek_raw"));
        // The clone keeps the server and login of the main connection; only the database name
        // changes, so the look inside does not go through openDatabase().
        raw.setDatabaseName(serverDatabaseName(name));
        QVERIFY(raw.open());
        QCOMPARE(sqlValue(raw, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                                              " WHERE table_schema = 'public'"))
                     .toInt(),
                 0);
        raw.close();
        // Assigning an empty object gives up the last handle. Otherwise removeDatabase() would
        // warn that the connection is still in use.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("narvek_raw"));
    }
};

// A QCoreApplication is enough for these tests, as no widget is created; they can run without a
// display.
QTEST_GUILESS_MAIN(tst_db)
#include "tst_db.moc"
