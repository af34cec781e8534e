/*
 * Keeps the menu rights of BUserTool, where a cell counts as granted when it equals a number
 * worked out from its user, menu code and column. Grants are written and tested through the same
 * RightCheckValue, so both sides have to agree on those three inputs. The two readers only query;
 * assignAll() and toggle() each look up and write inside one Transaction, finish their SELECT
 * before writing on the shared connection, and commit last.
 */
#include "shell/rights_store.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"

#include <QSqlQuery>

namespace {

constexpr std::array<RightColumn, 4> columns = {RightColumn::Access, RightColumn::Insert,
                                                RightColumn::Delete, RightColumn::Edit};

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// NULL is ruled out first because toLongLong() would turn it into 0 and compare it like a stored
// number.
bool holdsCheckValue(const QVariant &cell, int user, int code, RightColumn column)
{
    return !cell.isNull() && cell.toLongLong() == RightCheckValue(user, code, column);
}

} // namespace

// The column's numeric value is the index into cells, so it has to lie between 0 and 3; at()
// throws std::out_of_range beyond that.
bool RightsRow::granted(int user, RightColumn column) const
{
    return holdsCheckValue(cells.at(size_t(column)), user, code, column);
}

namespace RightsStore {

QList<RightsRow> read(int user, MenuKind kind)
{
    // The inner join drops a right whose code has no entry in BMenu.
    QSqlQuery q = sqlExec(db(),
                          QStringLiteral("SELECT Utl03, Menu04, Utl05, Utl06, Utl07, Utl08"
                                         " FROM BUserTool JOIN BMenu ON Menu02 = Utl03"
                                         " WHERE Utl02 = :p1 AND Utl04 = :p2 ORDER BY Utl03"),
                          {{"p1", user}, {"p2", kindCode(kind)}});
    QList<RightsRow> rows;
    while (q.next()) {
        RightsRow row;
        row.code = q.value(0).toInt();
        row.title = q.value(1).toString();
        // Result columns 0 and 1 are the code and the title, so i = 0 reads Utl05 and i = 3 reads
        // Utl08.
        for (int i = 0; i < 4; ++i)
            row.cells[size_t(i)] = q.value(2 + i);
        rows.append(row);
    }
    return rows;
}

int missingCodes(int user)
{
    return sqlValue(db(),
                    QStringLiteral("SELECT COUNT(*) FROM BMenu WHERE NOT EXISTS (SELECT 1 FROM"
                                   " BUserTool WHERE Utl02 = :p1 AND Utl03 = Menu02)"),
                    {{"p1", user}})
        .toInt();
}

int assignAll(int user)
{
    Transaction transaction(db());
    QSqlQuery menu = sqlExec(db(),
                             QStringLiteral("SELECT Menu01, Menu02, Menu03 FROM BMenu WHERE NOT"
                                            " EXISTS (SELECT 1 FROM BUserTool WHERE Utl02 = :p1"
                                            " AND Utl03 = Menu02) ORDER BY Menu02"),
                             {{"p1", user}});
    struct Missing {
        QVariant id;
        int code;
        QVariant kind;
    };
    // The whole list is read before the first insert, so that the SELECT is finished when the same
    // connection starts writing to the table it tests.
    QList<Missing> missing;
    while (menu.next())
        missing.append({menu.value(0), menu.value(1).toInt(), menu.value(2)});
    menu.finish();

    SqlStatement insert(db(), QStringLiteral("INSERT INTO BUserTool (Utl01, Utl02, Utl03, Utl04,"
                                             " Utl05, Utl06, Utl07, Utl08) VALUES (:p1, :p2,"
                                             " :p3, :p4, :p5, :p6, :p7, :p8)"));
    for (const Missing &row : missing)
        insert.exec({{"p1", row.id},
                     {"p2", user},
                     {"p3", row.code},
                     {"p4", row.kind},
                     {"p5", RightCheckValue(user, row.code, RightColumn::Access)},
                     {"p6", RightCheckValue(user, row.code, RightColumn::Insert)},
                     {"p7", RightCheckValue(user, row.code, RightColumn::Delete)},
                     {"p8", RightCheckValue(user, row.code, RightColumn::Edit)}});
    transaction.commit();
    return int(missing.size());
}

bool toggle(int user, int code, RightColumn column)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text; the values stay
    // bound.
    const QString cell = rightColumnName(column);
    Transaction transaction(db());
    QSqlQuery q = sqlExec(
        db(),
        QStringLiteral("SELECT %1 FROM BUserTool WHERE Utl02 = :p1 AND Utl03 = :p2").arg(cell),
        {{"p1", user}, {"p2", code}});
    if (!q.next())
        return false;
    // A cell holding 0, NULL or another row's number gives true and gets the check value; one
    // holding its own check value gives false and gets 0.
    const bool grant = !holdsCheckValue(q.value(0), user, code, column);
    q.finish();
    sqlExec(db(),
            QStringLiteral("UPDATE BUserTool SET %1 = :p3 WHERE Utl02 = :p1 AND Utl03 = :p2")
                .arg(cell),
            {{"p1", user}, {"p2", code}, {"p3", grant ? RightCheckValue(user, code, column) : 0}});
    transaction.commit();
    return grant;
}

} // namespace RightsStore
