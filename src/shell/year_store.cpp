#include "shell/year_store.h"

#include "core/db/letters.h"

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/paths.h"

#include <QFile>
#include <QSqlQuery>

#include <set>

using namespace Qt::StringLiterals;

namespace {

ServerAddress currentServer()
{
    return {Tfr_dm::instance().ServerName, ReadServerLogin(), ReadServerPassword()};
}

QSqlDatabase current()
{
    return Tfr_dm::instance().connection();
}

// Lists the year in the database unless it is there already, in a transaction.
void listYear(const QSqlDatabase &db, int year, const QString &description)
{
    Transaction transaction(db);
    if (sqlValue(db, u"select 1 from BYear where Year01 = :p1"_s, {{"p1", year}}).isNull())
        sqlExec(db, u"insert into BYear (Year01, Year02, Year03) values (:p1, :p2, 0)"_s,
                {{"p1", year}, {"p2", description}});
    transaction.commit();
}

// The databases of every listed year, each once, the current one among them.
std::set<QString> listedDatabases(QStringList *failures)
{
    std::set<QString> names{Tfr_dm::instance().DatabaseName};
    QList<int> years;
    {
        QSqlQuery q = sqlExec(current(), Tfr_dm::qry_year() + u" order by Year01"_s);
        while (q.next())
            years.append(q.value(u"Year01"_s).toInt());
    }
    for (int year : years) {
        QString error;
        const QString name = yearDatabaseOf(year, &error);
        if (!error.isEmpty())
            failures->append(yearDatabaseName(year) + u": "_s + error);
        else if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

// Whether a failure may drop the year's database: only when this very call made it.
enum class Made { Here, Before };

YearCreation finishYear(YearCreation result, int year, const QString &description,
                        const std::function<void(int)> &advance, Made made);
bool listsItself(const ServerAddress &server, const QString &database, int year);

} // namespace

int ProposeNextYear()
{
    const QVariant next = sqlValue(u"select Max(Year01)+1 as maxcode from BYear"_s);
    return next.isNull() ? 1 : next.toInt();
}

QString yearDescription(int year, const QString &typed)
{
    return typed.isEmpty() ? u"سال مالي "_s + QString::number(year) : typed;
}

bool yearListed(int year)
{
    return !sqlValue(u"select 1 from BYear where Year01 = :p1"_s, {{"p1", year}}).isNull();
}

namespace {

// The year the base database was made in: it has no database of its own, and every
// year made since has one, so it is the earliest listed year without one (1391 aside,
// which the base database always holds). 0 when every listed year has its own.
int baseOwnYear(const ServerAddress &server)
{
    QSqlQuery q = sqlExec(u"select Year01 from BYear order by Year01"_s);
    while (q.next()) {
        const int year = q.value(0).toInt();
        if (year == 1391)
            continue;
        const QString name = yearDatabaseName(year);
        if (!isValidDatabaseName(name) || !databaseExists(server, name))
            return year;
    }
    return 0;
}

} // namespace

QString yearDatabaseOf(int year, QString *error)
{
    if (error)
        error->clear();
    if (year == 1391)
        return baseDatabaseName();
    const ServerAddress server = currentServer();
    // A listed year without a database of its own is the base database's only when
    // it is the year the base was made in; any other has lost its database, and
    // opening the base under its number would show another year's data as its own.
    const auto baseYearOrNone = [&] {
        return yearListed(year) && baseOwnYear(server) == year ? baseDatabaseName() : QString();
    };
    const QString own = yearDatabaseName(year);
    if (!isValidDatabaseName(own))
        return baseYearOrNone();
    QString why;
    if (databaseExists(server, own, &why))
        return own;
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return own;
    }
    return baseYearOrNone();
}

void saveYearDescription(int year, const QString &description)
{
    Transaction transaction(current());
    sqlExec(u"update BYear set Year02 = :p1 where Year01 = :p2"_s,
            {{"p1", description}, {"p2", year}});
    transaction.commit();
}

YearCreation CreateYear(int year, const QString &description,
                        const std::function<void(int)> &progress)
{
    const auto advance = [&progress](int share) {
        if (progress)
            progress(share);
    };
    const ServerAddress server = currentServer();
    YearCreation result;
    result.database = year == 1391 ? baseDatabaseName() : yearDatabaseName(year);
    QString error;
    if (databaseExists(server, result.database, &error)) {
        // Made whole by a creation that stopped before the year was listed here.
        if (year != 1391 && listsItself(server, result.database, year))
            return finishYear(result, year, description, advance, Made::Before);
        result.outcome = YearCreation::DatabaseExists;
        return result;
    }
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }
    advance(10);

    const QString transfer = ProgramPath(u"DBBackUp.Dat"_s);
    try {
        // Cleared and listed while still under its temporary name: a database of
        // the year's name is always a whole one.
        SP_Create_Year_Mali(current(), server, transfer, result.database,
                            [&](const QSqlDatabase &made) {
                                SP_Clear_DB(made);
                                listYear(made, year, description);
                            });
    } catch (const DbError &e) {
        QFile::remove(transfer);
        // Made by nobody, or by another station at the same moment: not ours to drop.
        result.error = e.message();
        if (databaseExists(server, result.database))
            result.outcome = YearCreation::DatabaseExists;
        return result;
    }
    QFile::remove(transfer);
    advance(70);
    return finishYear(result, year, description, advance, Made::Here);
}

namespace {

// Whether the year's database lists the year itself: then it was made whole, and
// only the listing in the other databases may be missing.
bool listsItself(const ServerAddress &server, const QString &database, int year)
{
    ScopedDatabase made(server, database);
    if (!made.isOpen())
        return false;
    try {
        return !sqlValue(made.db(), u"select 1 from BYear where Year01 = :p1"_s, {{"p1", year}})
                    .isNull();
    } catch (const DbError &) {
        return false;
    }
}

YearCreation finishYear(YearCreation result, int year, const QString &description,
                        const std::function<void(int)> &advance, Made made)
{
    const ServerAddress server = currentServer();
    // A failure removes a database this call made, so the list and the databases
    // agree. One that was there before holds a year's work (made whole by an earlier
    // creation, or by another station a moment ago): it stays, and listing it again
    // later finishes the year.
    const auto fail = [&](const QString &why) {
        result.outcome = YearCreation::Failed;
        if (made == Made::Before) {
            result.kept = true;
            result.error = why;
            return result;
        }
        const QString dropped = dropDatabase(server, result.database);
        result.error = dropped.isEmpty() ? why : why + u"\n"_s + dropped;
        return result;
    };
    try {
        listYear(current(), year, description);
    } catch (const DbError &e) {
        return fail(e.message());
    }
    advance(80);

    // The other years learn of the new one; each database on its own.
    result.outcome = YearCreation::Created;
    try {
        std::set<QString> others = listedDatabases(&result.copyFailures);
        others.erase(Tfr_dm::instance().DatabaseName);
        others.erase(result.database);
        for (const QString &name : others) {
            ScopedDatabase other(server, name);
            if (!other.isOpen()) {
                result.copyFailures.append(name + u": "_s + other.error());
                continue;
            }
            try {
                listYear(other.db(), year, description);
            } catch (const DbError &e) {
                result.copyFailures.append(name + u": "_s + e.message());
            }
        }
    } catch (const DbError &e) {
        result.copyFailures.append(Tfr_dm::instance().DatabaseName + u": "_s + e.message());
    }
    advance(100);
    return result;
}

} // namespace

DefaultYearChange SetDefaultYear(int year)
{
    const ServerAddress server = currentServer();
    DefaultYearChange result;
    QString error;
    const QString own = yearDatabaseOf(year, &error);
    if (own.isEmpty())
        return result;
    {
        ScopedDatabase target(server, own);
        if (!target.isOpen())
            return result;
    }
    result.found = true;
    for (const QString &name : listedDatabases(&result.failures)) {
        ScopedDatabase db(server, name);
        if (!db.isOpen()) {
            result.failures.append(name + u": "_s + db.error());
            continue;
        }
        try {
            // Both together, so no database is ever left with two defaults or none.
            Transaction transaction(db.db());
            sqlExec(db.db(), u"Update BYear set Year03=1 where Year01 = :p1"_s, {{"p1", year}});
            sqlExec(db.db(), u"Update BYear set Year03=0 where Year01 <> :p1"_s, {{"p1", year}});
            transaction.commit();
        } catch (const DbError &e) {
            result.failures.append(name + u": "_s + e.message());
        }
    }
    return result;
}

bool findUserIn(const QString &database, const QString &loginName, int *code, int *type)
{
    ScopedDatabase db(currentServer(), database);
    if (!db.isOpen())
        throw DbError(db.error(), database);
    QSqlQuery q = sqlExec(db.db(),
                          u"select User01, User05 from BUsers where "_s +
                              foldLettersSql(u"User03"_s) + u" = :p1"_s,
                          {{"p1", foldLetters(loginName)}});
    if (!q.next())
        return false;
    *code = q.value(0).toInt();
    *type = q.value(1).toInt();
    return true;
}
