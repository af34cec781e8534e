/*
 * Holds the lines of one user's open invoice as rows of a working table, so adding, changing and
 * totalling them are plain SQL statements filtered by the user's code. The object keeps just a
 * connection and that code; reads go back to the database, so they show what the last statement
 * left there. On saving, one INSERT ... SELECT copies the rows into the invoice's own lines within
 * the caller's transaction. The kitchen ticket is a second copy, filled from the flagged lines and
 * read back in a separate step.
 */
#include "sales/scratch_lines.h"

#include "core/db/query.h"
#include "core/kinds.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// An empty optional becomes an invalid QVariant, which is bound as NULL, so "no warehouse" is
// stored differently from a warehouse with code 0.
template <typename T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template <typename T> std::optional<T> fromColumn(const QVariant &value)
{
    // NULL has to be tested first: converting it to an int would give 0, which would then pass for
    // a real code.
    if (value.isNull())
        return std::nullopt;
    return value.value<T>();
}

} // namespace

ScratchLines::ScratchLines(QSqlDatabase db, int userCode) : m_db(std::move(db)), m_user(userCode)
{
}

QList<ScratchLine> ScratchLines::lines() const
{
    // The row.at() indexes below follow the order of this column list, from 0 for the id to 7 for
    // the kitchen flag; a column put in the middle shifts those after it.
    const QList<QVariantList> rows =
        sqlRows(m_db,
                QStringLiteral("SELECT DTFact01, DTFact05, DTFact06, DTFact07, DTFact08,"
                               " DTFact09, DTFact10, DTFact11 FROM BTempDetailFact"
                               " WHERE UserID = :p1 ORDER BY DTFact01"),
                {{"p1", m_user}});
    QList<ScratchLine> list;
    for (const QVariantList &row : rows) {
        ScratchLine line;
        line.id = row.at(0).toLongLong();
        line.warehouse = fromColumn<int>(row.at(1));
        line.item = row.at(2).toLongLong();
        line.quantity = row.at(3).toDouble();
        line.unit = fromColumn<int>(row.at(4));
        line.price = row.at(5).toDouble();
        line.name = row.at(6).toString();
        // Three states survive the reading: NULL leaves the flag empty, 1 gives true and another
        // number gives false.
        if (!row.at(7).isNull())
            line.kitchen = row.at(7).toInt() == 1;
        list.append(line);
    }
    return list;
}

std::optional<ScratchLine> ScratchLines::line(qint64 id) const
{
    // Searches what lines() returns, which is already limited to this user, so another user's id
    // finds nothing.
    for (const ScratchLine &line : lines())
        if (line.id == id)
            return line;
    return std::nullopt;
}

qint64 ScratchLines::add(const ScratchLine &line)
{
    // line.id is ignored here. The database gives the new id and RETURNING brings it back from the
    // same statement, so no second query has to look for it.
    return sqlValue(m_db,
                    QStringLiteral("INSERT INTO BTempDetailFact (DTFact05, DTFact06, DTFact07,"
                                   " DTFact08, DTFact09, DTFact10, DTFact11, UserID)"
                                   " VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8)"
                                   " RETURNING DTFact01"),
                    {{"p1", orNull(line.warehouse)},
                     {"p2", line.item},
                     {"p3", line.quantity},
                     {"p4", orNull(line.unit)},
                     {"p5", line.price},
                     {"p6", line.name},
                     {"p7", orNull(line.kitchen)},
                     {"p8", m_user}})
        .toLongLong();
}

void ScratchLines::update(const ScratchLine &line)
{
    sqlExec(m_db,
            QStringLiteral("UPDATE BTempDetailFact SET DTFact05 = :p1, DTFact06 = :p2,"
                           " DTFact07 = :p3, DTFact08 = :p4, DTFact09 = :p5, DTFact10 = :p6,"
                           " DTFact11 = :p7 WHERE DTFact01 = :p8 AND UserID = :p9"),
            {{"p1", orNull(line.warehouse)},
             {"p2", line.item},
             {"p3", line.quantity},
             {"p4", orNull(line.unit)},
             {"p5", line.price},
             {"p6", line.name},
             {"p7", orNull(line.kitchen)},
             {"p8", line.id},
             {"p9", m_user}});
}

void ScratchLines::remove(qint64 id)
{
    sqlExec(m_db,
            QStringLiteral("DELETE FROM BTempDetailFact WHERE DTFact01 = :p1 AND UserID = :p2"),
            {{"p1", id}, {"p2", m_user}});
}

void ScratchLines::clear()
{
    sqlExec(m_db, QStringLiteral("DELETE FROM BTempDetailFact WHERE UserID = :p1"),
            {{"p1", m_user}});
}

double ScratchLines::total() const
{
    // SUM over no rows is NULL, which COALESCE turns into 0. Two portions at 50 and one at 30 give
    // 130. The stored rows are summed, so a change counts once update() has written it.
    return sqlValue(m_db,
                    QStringLiteral("SELECT COALESCE(SUM(DTFact07 * DTFact09), 0)"
                                   " FROM BTempDetailFact WHERE UserID = :p1"),
                    {{"p1", m_user}})
        .toDouble();
}

double ScratchLines::quantity() const
{
    return sqlValue(m_db,
                    QStringLiteral("SELECT COALESCE(SUM(DTFact07), 0) FROM BTempDetailFact"
                                   " WHERE UserID = :p1"),
                    {{"p1", m_user}})
        .toDouble();
}

// The order of the two statements matters: the old lines go first, because a DELETE after the
// INSERT would match the new lines by the same number and kind. Lines with ids 41, 44 and 45 are
// saved as 1, 2 and 3. The user's working rows stay until clear() is called.
void ScratchLines::writeInvoiceLines(const TakenNumber &number, InvoiceKind kind,
                                     const QString &date, bool replace) const
{
    // p1 is missing from this list because operand() receives its name together with the list. The
    // text it returns stands for the invoice number in both statements, so it must be obtained
    // before they are built.
    SqlParams params{{"p2", kindCode(kind)}, {"p3", date}, {"p4", m_user}};
    const QString invoice = number.operand(params, u"p1"_s);
    // Sent with the save's next statement, inside its transaction.
    if (replace)
        sqlLater(m_db,
                 u"DELETE FROM BDetailFact WHERE DFact01 = %1 AND DFact02 = :p2"_s.arg(invoice),
                 params);
    // One statement for every line, numbered from 1 in the order they were added.
    sqlLater(m_db,
             u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact05, DFact06,"
             " DFact07, DFact08, DFact09, DFact10) SELECT CAST(%1 AS BIGINT),"
             " CAST(:p2 AS SMALLINT), CAST(:p3 AS VARCHAR(10)), ROW_NUMBER() OVER (ORDER BY"
             " DTFact01), DTFact05, DTFact06, DTFact07, DTFact08, DTFact09, DTFact10"
             " FROM BTempDetailFact WHERE UserID = :p4"_s.arg(invoice),
             params);
}

void ScratchLines::fillKitchenTicket() const
{
    // The previous ticket goes first; otherwise a second filling would list its lines again.
    sqlExec(m_db, QStringLiteral("DELETE FROM BTempPrint2Fact WHERE UserID = :p1"),
            {{"p1", m_user}});
    // A line whose flag is NULL fails the test for 1 and stays off the ticket. Rows are inserted
    // in line order because kitchenTicket() sorts by the ticket table's own DTFact01, which this
    // statement does not set.
    sqlExec(m_db,
            QStringLiteral("INSERT INTO BTempPrint2Fact (DTFact07, DTFact10, UserID)"
                           " SELECT DTFact07, DTFact10, UserID FROM BTempDetailFact"
                           " WHERE DTFact11 = 1 AND UserID = :p1 ORDER BY DTFact01"),
            {{"p1", m_user}});
}

QList<KitchenLine> ScratchLines::kitchenTicket() const
{
    // Shows the ticket as last filled: a line changed since then appears after the next
    // fillKitchenTicket().
    QSqlQuery q = sqlExec(m_db,
                          QStringLiteral("SELECT DTFact07, DTFact10 FROM BTempPrint2Fact"
                                         " WHERE UserID = :p1 ORDER BY DTFact01"),
                          {{"p1", m_user}});
    QList<KitchenLine> list;
    while (q.next())
        list.append({q.value(0).toDouble(), q.value(1).toString()});
    return list;
}
