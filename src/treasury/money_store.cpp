#include "treasury/money_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/delete_guards.h"
#include "core/db/numbering.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "core/widgets/edits.h"
#include "treasury/money_in_hand.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

MaliListQuery::MaliListQuery(const QString &select, const MaliScope &scope, QString order,
                             const ListKeyColumns &keys)
    : m_head(select + u" WHERE "_s + keys.number + u" > 0"_s), m_order(std::move(order)),
      m_dateColumn(keys.date), m_conditions{{}, scope.params}
{
    if (!scope.condition.isEmpty())
        m_head += u" AND ("_s + scope.condition + u")"_s;
}

void MaliListQuery::period(const QString &from, const QString &to)
{
    const auto end = [](const QString &date) {
        return date == DateEdit::emptyDate() || date.trimmed().isEmpty() ? QVariant()
                                                                         : QVariant(date);
    };
    m_conditions.addRange(m_dateColumn, end(from), end(to));
}

QString MaliListQuery::sql() const
{
    const QString sql = m_head + m_conditions.sql;
    return m_order.isEmpty() ? sql : sql + u" "_s + m_order;
}

QString maliEntryStamp(QStringView separator)
{
    return JalaliToday() + separator.toString() + currentDateTime().time().toString(u"HH:mm:ss"_s);
}

namespace {

// The parties (and couriers) a money document's two sides name, by each side's kind:
// the rows a party's delete must not take from under the save.
QVariantList namedParties(const MaliColumns &columns)
{
    const auto value = [&](const QString &name) {
        for (const auto &[column, v] : columns)
            if (column == name)
                return v;
        return QVariant();
    };
    QVariantList parties;
    for (const auto &[code, kind] :
         {std::pair{u"Mali02"_s, u"Mali23"_s}, {u"Mali03"_s, u"Mali24"_s}}) {
        const QVariant k = value(kind);
        if (k.isValid() && !k.isNull() &&
            (k.toInt() == kindCode(PartyKind::Party) || k.toInt() == kindCode(PartyKind::Courier)))
            parties << value(code);
    }
    return parties;
}

} // namespace

double insertMaliDocument(const QSqlDatabase &db, const MaliColumns &columns)
{
    QStringList names{u"Mali01"_s, u"Mali20"_s};
    QStringList values{u":next0"_s, u":stamp"_s};
    SqlParams params{{"stamp", maliEntryStamp()}};
    for (const auto &[column, value] : columns) {
        names << column;
        values << u":"_s + column;
        params.append({column, value});
    }
    const QString sql = u"INSERT INTO BMali ("_s + names.join(u", "_s) + u") VALUES ("_s +
                        values.join(u", "_s) + u")"_s;
    // Every kind of money document draws from the ledger's one number series. The
    // document is one row: its number is taken inside its INSERT, under the lock taken
    // with the BEGIN, and read back with the COMMIT, all in one round trip.
    const NumberSeries ledger = NumberSeries::ledger();
    const QVariantList parties = namedParties(columns);
    std::optional<TakenNumber> number;
    saveUnderFreshNumber(
        db, {ledger},
        [&](Numbers &numbers) {
            keepNamedRows(db, u"SP_D_Customer"_s, parties);
            number = numbers.insertLater(ledger, sql, params);
        },
        LockAt::Begin);
    return double(number->value());
}

bool updateMaliDocument(const QSqlDatabase &db, qint64 rowId, const MaliColumns &columns,
                        const MaliScope &scope, const MaliAtWrite &atWrite)
{
    const auto expression = [&](const QString &column) {
        for (const auto &[name, sql] : atWrite)
            if (name == column)
                return sql;
        return u":"_s + column;
    };
    QStringList sets{u"Mali20 = :stamp"_s};
    SqlParams params = scope.params;
    params.append({"stamp", maliEntryStamp()});
    params.append({"row", rowId});
    for (const auto &[column, value] : columns) {
        sets << column + u" = "_s + expression(column);
        params.append({column, value});
    }
    Transaction t(db);
    keepNamedRows(db, u"SP_D_Customer"_s, namedParties(columns));
    const QSqlQuery q =
        sqlExec(db,
                u"UPDATE BMali SET "_s + sets.join(u", "_s) +
                    u" WHERE Mali00 = :row AND Mali01 > 0 AND ("_s + scope.condition + u")"_s,
                params);
    const bool written = q.numRowsAffected() > 0;
    t.commit();
    return written;
}

bool deleteMaliDocument(const QSqlDatabase &db, qint64 rowId, const MaliScope &scope)
{
    SqlParams params = scope.params;
    params.append({"row", rowId});
    const QSqlQuery q = sqlExec(db,
                                u"DELETE FROM BMali WHERE Mali00 = :row AND Mali01 > 0 AND ("_s +
                                    scope.condition + u")"_s,
                                params);
    return q.numRowsAffected() > 0;
}

void setCardReceiptCollected(const QSqlDatabase &db, qint64 rowId, bool collected)
{
    // The row must still stand where the list showed it: collected twice, the day of the
    // first collection stays; taken back twice, nothing is written again.
    const ChequeState from = collected ? ChequeState::Outstanding : ChequeState::Collected;
    const SqlParams row{{"id", rowId}, {"card", kindCode(DocumentKind::CardTerminalReceipt)}};
    const QSqlQuery q = sqlExec(
        db,
        u"UPDATE BMali SET Mali07 = :p1, Mali15 = :p2 WHERE Mali00 = :id AND Mali21 = :card"
        " AND Mali07 = :from"_s,
        row + SqlParams{
                  {"p1", kindCode(collected ? ChequeState::Collected : ChequeState::Outstanding)},
                  {"p2", collected ? JalaliToday() : QString()},
                  {"from", kindCode(from)}});
    if (rowsTouched(q) > 0)
        return;
    // Why nothing was written: another station moved the receipt meanwhile, or the row
    // is no longer a card receipt at all.
    const QVariantList now = sqlRow(
        db, u"SELECT Mali13, Mali07 FROM BMali WHERE Mali00 = :id AND Mali21 = :card"_s, row);
    if (now.isEmpty())
        throw RowGone(RowGone::Edit);
    throw RowGone(RowGone::Edit, {},
                  CardReceipts::refusalText(now.at(0).toString(), now.at(1).toInt(), false));
}
