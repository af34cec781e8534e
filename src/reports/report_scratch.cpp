#include "reports/report_scratch.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"

#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace reportScratch {

namespace {

// The columns after the row id, in the types both backends share.
QString columnsOf(const QString &table)
{
    if (table == report)
        return u"TRep01 DOUBLE PRECISION, TRep02 VARCHAR(10), TRep03 DOUBLE PRECISION, "
               "TRep04 DOUBLE PRECISION, TRep05 DOUBLE PRECISION, TRep06 VARCHAR(250), "
               "TRep07 VARCHAR(500), TRep08 VARCHAR(500), TRep09 DOUBLE PRECISION"_s;
    if (table == remainKala)
        return u"TRep01 VARCHAR(500), TRep02 VARCHAR(500), TRep03 DOUBLE PRECISION, "
               "TRep04 DOUBLE PRECISION, TRep05 DOUBLE PRECISION, TRep06 DOUBLE PRECISION, "
               "TRep07 VARCHAR(100)"_s;
    if (table == productFormula)
        return u"TFoodCood INTEGER, TFoodAmount DOUBLE PRECISION"_s;
    throw DbError(u"No scratch table "_s + table, {});
}

} // namespace

void empty(const QSqlDatabase &db, const QString &table)
{
    const QString id = backendOf(db) == Backend::Postgres
                           ? u"TRep00 BIGSERIAL PRIMARY KEY"_s
                           : u"TRep00 INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    // The food table has no row id of its own.
    const QString columns =
        table == productFormula ? columnsOf(table) : id + u", "_s + columnsOf(table);
    // Made once per connection; asked first, so the server has nothing to tell.
    const bool pg = backendOf(db) == Backend::Postgres;
    const bool made =
        pg ? !sqlValue(db, u"SELECT to_regclass(:p1)::text"_s,
                       {{"p1", u"pg_temp."_s + table.toLower()}})
                  .isNull()
           : sqlValue(db, u"SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND "
                          "lower(name) = :p1"_s,
                      {{"p1", table.toLower()}})
                     .toInt() > 0;
    if (!made)
        sqlExec(db, u"CREATE TEMPORARY TABLE "_s + table + u" ("_s + columns + u")"_s);
    // PostgreSQL keeps deleted rows until a vacuum, which never comes to a temporary
    // table: emptied by DELETE, every search would read all the rows of the searches
    // before it. TRUNCATE frees them, and rolls back with the search.
    sqlExec(db, (pg ? u"TRUNCATE TABLE "_s : u"DELETE FROM "_s) + table);
}

} // namespace reportScratch
