// A station in a process of its own, for the tests that run several at once or kill
// one half-way. The environment names the backend as for TestDatabase; the first
// argument is the program's folder (data/ of SQLite lives there).
//
//   narvek_db_station FOLDER open NAME MARK   opens NAME, making it when missing, and
//                                             saves one error-log row with MARK
//   narvek_db_station FOLDER yearcopy NAME    copies NarvekRDB into the year NAME
//   narvek_db_station FOLDER invoices N       saves N sales invoices back to back
//   narvek_db_station FOLDER saves N          saves N error-log rows, one document each
//   narvek_db_station FOLDER restore FILE     restores the backup FILE over NarvekRDB
//   narvek_db_station FOLDER newyear YEAR     adds the fiscal year YEAR as the year form
//                                             does; prints its outcome
//   narvek_db_station FOLDER hold SERIES      begins a numbered save in SERIES, prints
//                                             "holding" and waits inside it
//
// It registers the tables of the test that starts it: the core's for open, yearcopy,
// saves, restore, newyear and hold, the sales and treasury folders' for invoices.
// Prints "ok" or one line per saved invoice number or row, then "errors K"; the exit code
// is 0 only when everything worked.

#include "core/db/backup.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "core/paths.h"
#include "core/register.h"
#include "sales/invoice_numbers.h"
#include "sales/register.h"
#include "shell/year_store.h"
#include "test_database.h"
#include "treasury/register.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QThread>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &why)
{
    out() << "error " << why << Qt::endl;
    return 1;
}

// One sale as a cashier saves it: the header, four lines and three ledger rows.
void writeSale(const QSqlDatabase &db, qint64 number)
{
    const int sale = kindCode(InvoiceKind::Sale);
    const QString date = QStringLiteral("1405/09/26");
    sqlExec(db,
            QStringLiteral("INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05)"
                           " VALUES (:p1, :p2, :p3, :p4, :p5)"),
            {{"p1", number}, {"p2", sale}, {"p3", date}, {"p4", 1.0}, {"p5", 400000.0}});
    for (int line = 1; line <= 4; ++line)
        sqlExec(db,
                QStringLiteral("INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04,"
                               " DFact06, DFact07, DFact09) VALUES (:p1, :p2, :p3, :p4, :p5,"
                               " :p6, :p7)"),
                {{"p1", number},
                 {"p2", sale},
                 {"p3", date},
                 {"p4", line},
                 {"p5", line},
                 {"p6", 1.0},
                 {"p7", 100000.0}});
    const double first =
        sqlValue(db, QStringLiteral("SELECT COALESCE(MAX(Mali01), 0) + 1 FROM BMali"
                                    " WHERE Mali01 > 0"))
            .toDouble();
    for (int row = 0; row < 3; ++row)
        sqlExec(db,
                QStringLiteral("INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24,"
                               " Mali04, Mali05, Mali16, Mali18) VALUES (:p1, :p2, :p3, :p4,"
                               " :p5, :p6, :p7, :p8, :p9)"),
                {{"p1", first + row},
                 {"p2", 1.0},
                 {"p3", kindCode(PartyKind::Party)},
                 {"p4", 12.0 + row},
                 {"p5", kindCode(PartyKind::Sales)},
                 {"p6", date},
                 {"p7", 100000.0},
                 {"p8", number},
                 {"p9", sale}});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail(QStringLiteral("usage"));
    SetProgramFolder(args.at(1));
    const ServerAddress server = TestDatabase::serverFromEnvironment();
    TestDatabase::useTestsDatabases();
    const QString command = args.at(2);
    // The tables of the test that started it: a database made with others is not
    // one this station takes for its own.
    if (command == QLatin1String("invoices")) {
        registerSales();
        registerTreasury();
    } else {
        registerCore();
    }
    const QString connection = Tfr_dm::connectionName();

    if (command == QLatin1String("open")) {
        const QString error =
            openDatabase(connection, server, args.at(3), OpenMode::CreateIfMissing);
        if (!error.isEmpty())
            return fail(error);
        try {
            const QSqlDatabase db = Tfr_dm::instance().connection();
            Transaction transaction(db);
            sqlExec(db,
                    QStringLiteral("INSERT INTO BLog (RegisterDate, FormName, Description)"
                                   " VALUES (:p1, :p2, :p3)"),
                    {{"p1", QStringLiteral("1405/09/26")},
                     {"p2", QStringLiteral("station")},
                     {"p3", args.value(4)}});
            transaction.commit();
        } catch (const DbError &e) {
            return fail(e.message());
        }
        out() << "ok" << Qt::endl;
        return 0;
    }

    const QString error =
        openDatabase(connection, server, baseDatabaseName(), OpenMode::ExistingOnly);
    if (!error.isEmpty())
        return fail(error);
    const QSqlDatabase db = Tfr_dm::instance().connection();

    if (command == QLatin1String("yearcopy")) {
        try {
            SP_Create_Year_Mali(
                db, server, QDir(args.at(1)).filePath(QStringLiteral("DBBackUp.Dat")), args.at(3));
        } catch (const DbError &e) {
            return fail(e.message());
        }
        out() << "ok" << Qt::endl;
        return 0;
    }

    if (command == QLatin1String("newyear")) {
        Tfr_dm &dm = Tfr_dm::instance();
        dm.ServerName = server.server;
        dm.DatabaseName = baseDatabaseName();
        const int year = args.at(3).toInt();
        const YearCreation made = CreateYear(year, QStringLiteral("year %1").arg(year));
        switch (made.outcome) {
        case YearCreation::Created:
            out() << "created" << Qt::endl;
            return 0;
        case YearCreation::DatabaseExists:
            return fail(QStringLiteral("exists ") + made.error);
        case YearCreation::Failed:
            break;
        }
        return fail(made.error);
    }

    if (command == QLatin1String("hold")) {
        try {
            saveUnderFreshNumber(
                db,
                [] {
                    out() << "holding" << Qt::endl;
                    QThread::sleep(30);
                },
                args.at(3));
        } catch (const DbError &e) {
            return fail(e.message());
        }
        out() << "ok" << Qt::endl;
        return 0;
    }

    if (command == QLatin1String("restore")) {
        try {
            restoreDatabase(connection, server, baseDatabaseName(), args.at(3));
        } catch (const DbError &e) {
            return fail(e.message());
        }
        out() << "ok" << Qt::endl;
        return 0;
    }

    if (command == QLatin1String("saves")) {
        int errors = 0;
        const int count = args.at(3).toInt();
        for (int i = 1; i <= count; ++i) {
            try {
                Transaction transaction(db);
                sqlExec(db, QStringLiteral("INSERT INTO BLog (FormName) VALUES (:p1)"),
                        {{"p1", QStringLiteral("saved %1").arg(i)}});
                transaction.commit();
                out() << i << Qt::endl;
            } catch (const DbError &e) {
                ++errors;
                out() << "failed " << e.message() << Qt::endl;
            }
        }
        out() << "errors " << errors << Qt::endl;
        return errors == 0 ? 0 : 1;
    }

    if (command == QLatin1String("invoices")) {
        int errors = 0;
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            try {
                out() << saveNewInvoice(db, InvoiceKind::Sale, [&db](qint64 number) {
                    writeSale(db, number);
                }) << '\n';
            } catch (const DbError &e) {
                ++errors;
                out() << "failed " << e.message() << '\n';
            }
        }
        out() << "errors " << errors << Qt::endl;
        return errors == 0 ? 0 : 1;
    }
    return fail(QStringLiteral("unknown command"));
}
