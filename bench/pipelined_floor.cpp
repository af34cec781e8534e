// The sales invoice saved through the store beside the floor a PostgreSQL station can
// reach the way the store talks to its server: the same rows (the store's own last
// invoice, copied under numbers the caller supplies) queued and sent with the COMMIT
// in one round trip, as the store sends its save. On SQLite the statements run as
// written, so the floor is the plain one there.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

constexpr int User = 9998;
constexpr int Runs = 200;
// The floor's numbers, counting down, far from the ones the store and the other floors
// take.
constexpr qint64 FloorNumbers = 800'000'000;

// A stored row as an INSERT of every column, its values bound.
struct RowCopy {
    QString sql;
    QStringList columns;
    SqlParams values;
};

QList<RowCopy> rowsOf(const QSqlDatabase &db, const QString &table, const QString &where,
                      qint64 number)
{
    QList<RowCopy> rows;
    QSqlQuery q = sqlExec(db, u"SELECT * FROM %1 WHERE %2"_s.arg(table, where), {{"p1", number}});
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList names, marks;
        RowCopy row;
        const TableDef *def = registeredTable(table);
        for (int i = 0; i < r.count(); ++i) {
            // The database numbers an identity itself.
            const ColumnDef *column = def ? def->column(r.fieldName(i)) : nullptr;
            if (column &&
                (column->type == ColumnType::Identity32 || column->type == ColumnType::Identity64))
                continue;
            names << r.fieldName(i);
            marks << u":c%1"_s.arg(i);
            // A null stays NULL (a null text would be bound as the empty text).
            row.values.append({u"c%1"_s.arg(i), r.isNull(i) ? QVariant() : r.value(i)});
        }
        row.columns = names;
        row.sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, names.join(u", "_s),
                                                           marks.join(u", "_s));
        rows.append(row);
    }
    return rows;
}

// The value of the named column set to `value`.
void set(RowCopy &row, const QString &column, const QVariant &value)
{
    for (qsizetype i = 0; i < row.columns.size(); ++i)
        if (row.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            row.values[i].value = value;
}

} // namespace

int benchPipelinedFloor(const QSqlDatabase &db, const QString &today)
{
    const std::function<qint64()> save = storeInvoiceSaver(db, today, User);
    const qint64 model = save();
    const QList<RowCopy> header =
        rowsOf(db, u"BSarFact"_s, u"SFact01 = :p1 AND SFact02 = 1"_s, model);
    const QList<RowCopy> lines =
        rowsOf(db, u"BDetailFact"_s, u"DFact01 = :p1 AND DFact02 = 1"_s, model);
    const QList<RowCopy> legs = rowsOf(db, u"BMali"_s, u"Mali16 = :p1 AND Mali18 = 1"_s, model);

    qint64 invoice = FloorNumbers;
    qint64 ledger = FloorNumbers;
    const auto pipelined = [&] {
        const qint64 number = invoice--;
        Transaction t(db);
        for (RowCopy row : header) {
            set(row, u"SFact01"_s, number);
            sqlLater(db, row.sql, row.values);
        }
        for (RowCopy row : lines) {
            set(row, u"DFact01"_s, number);
            sqlLater(db, row.sql, row.values);
        }
        for (RowCopy row : legs) {
            set(row, u"Mali01"_s, ledger--);
            set(row, u"Mali16"_s, number);
            sqlLater(db, row.sql, row.values);
        }
        t.commit();
        return QVariant(number);
    };
    const auto throughStore = [&] { return QVariant(save()); };
    const std::vector<Timing> paths = measureAll({throughStore, pipelined}, Runs);
    const auto count = [&db](const QString &table, const QString &where, qint64 number) {
        return sqlValue(db, u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(table, where),
                        {{"p1", number}})
            .toInt();
    };
    const qint64 floorNumber = paths.at(1).value.toLongLong();
    const bool same =
        count(u"BDetailFact"_s, u"DFact01 = :p1 AND DFact02 = 1"_s, floorNumber) == lines.size() &&
        count(u"BMali"_s, u"Mali16 = :p1 AND Mali18 = 1"_s, floorNumber) == legs.size();
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(u"save (durable)"_s, -34)
                 .arg(u"store ms"_s, 9)
                 .arg(u"pipelined"_s, 9)
                 .arg(u"x floor"_s, 8)
          << Qt::endl
          << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(u"sales invoice, one round trip"_s, -34)
                 .arg(paths.at(0).ms, 9, 'f', 3)
                 .arg(paths.at(1).ms, 9, 'f', 3)
                 .arg(paths.at(0).ms / paths.at(1).ms, 8, 'f', 2)
                 .arg(same ? u"  (%1 lines, %2 postings)"_s.arg(lines.size()).arg(legs.size())
                           : u"  DIFFERENT ROWS"_s)
          << Qt::endl;
    return same ? 0 : 1;
}
