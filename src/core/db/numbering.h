#pragma once

#include "core/db/query.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class InvoiceKind : int;

// When a save takes its first locks: at its first number (what it does before that,
// reading or rewriting rows it already owns, runs without them), or together with the
// BEGIN, one round trip fewer, for a save whose first statement needs a number.
enum class LockAt { FirstNumber, Begin };

// A series of numbers taken as "the largest plus one": a column of a table, counted
// over the rows a fixed condition selects (the ledger's positive Mali01, the sales
// invoices' SFact01, the lines of one invoice). The table, column and condition are
// texts of the program, never a user's value; numbers enter the condition only as
// numbers. Series that share a lock name are serialised together: the lines of an
// invoice share their invoice kind's lock.
class NumberSeries {
public:
    NumberSeries(QString table, QString column, QString condition = {}, QString lock = {});

    // Mali01 of BMali, every ledger row of the year (Mali01 > 0).
    static NumberSeries ledger();
    // SFact01 of BSarFact for one kind of invoice. An invoice deleted with its
    // payments kept (a sale's, a return's refund, a purchase's cash payment) leaves
    // ledger rows under its number and kind: a new invoice of that kind numbers past
    // them, so it never takes them for its own.
    static NumberSeries invoices(InvoiceKind kind);
    // DFact04 of BDetailFact for the lines of one invoice, under its kind's lock.
    static NumberSeries invoiceLines(qint64 number, InvoiceKind kind);
    // A register's code: `column` of `table` over all its rows.
    static NumberSeries codes(const QString &table, const QString &column);

    const QString &lockName() const { return m_lock; }
    const QString &column() const { return m_column; }
    // The SELECT of the largest number so far (0 when there is none).
    const QString &largestQuery() const { return m_largest; }
    // The SELECT of the number a save has just taken, while it holds the series' lock:
    // the largest in the series' own table, which a series that also counts other rows
    // (the sales invoices) reads more cheaply than the largest of all.
    const QString &takenQuery() const { return m_taken; }
    bool operator==(const NumberSeries &other) const { return m_largest == other.m_largest; }

private:
    QString m_column;
    QString m_largest;
    QString m_taken;
    QString m_lock;
};

// The number a form shows for a new record before it is saved: the largest plus one
// now, without a lock. The save takes its own number (below); the one shown is only
// a proposal.
qint64 proposeNumber(const QSqlDatabase &db, const NumberSeries &series);

// A number a save has taken: its value, or, while the statement that takes it is still
// on its way to a PostgreSQL server (see sqlLater), the SQL that reads it there, so
// that the save's next statements can name it in the same round trip. Under the
// series' lock that SQL is the series' takenQuery(): the one just taken is the largest.
// A plain number converts to a known TakenNumber.
class TakenNumber {
public:
    TakenNumber(qint64 value);

    // Whether the value is known here: always once the statement that took it has run.
    bool known() const { return m_value->has_value(); }
    // The value; throws DbError while it is not known.
    qint64 value() const;
    // The value, sending first what the connection has queued (the statement that
    // takes it among them).
    qint64 read(const QSqlDatabase &db) const;

    // What stands for the number in a statement: `:name`, bound to the value, or the
    // SQL that reads it.
    QString operand(SqlParams &params, const QString &name) const;
    // A text made of `before` and the number, the same way: `:name` bound to the
    // whole text, or `before` joined to the number on the server.
    QString text(SqlParams &params, const QString &name, const QString &before) const;

private:
    friend class Numbers;
    TakenNumber(std::shared_ptr<std::optional<qint64>> value, QString sql);

    std::shared_ptr<std::optional<qint64>> m_value;
    QString m_sql;
};

// The numbers of one save, handed to its `save` function by saveUnderFreshNumber.
class Numbers {
public:
    // The next number of `series`, which must be one the save named. The first call
    // takes the series' lock (with those ranked before it: see saveUnderFreshNumber)
    // and then, in a statement of its own, reads the largest number of every locked
    // series not yet read; later calls count on from the number last given, so a save
    // with four ledger legs reads the ledger once.
    qint64 next(const NumberSeries &series);
    // Inserts `rows` rows under the next numbers of `series`: `sql` is the INSERT with
    // `:next0`, `:next1`, ... where the rows' numbers go. When the series has not been
    // read yet, on a PostgreSQL connection the program opened the numbers are taken
    // inside the INSERT itself, a round trip fewer than next() and an INSERT; where
    // statements run as they are written (SQLite) the largest number is read first and
    // the numbers bound. Returns the first number; later calls count on from the last.
    qint64 insertNext(const NumberSeries &series, const QString &sql, SqlParams params,
                      int rows = 1);
    // The same, for rows whose numbers the save need not read at once: on PostgreSQL
    // the INSERT goes with the save's next statement or its COMMIT (see sqlLater), and
    // the number returned is known once it has run; until then the save's statements
    // name it through TakenNumber::operand().
    TakenNumber insertLater(const NumberSeries &series, const QString &sql, SqlParams params,
                            int rows = 1);
    // Inserts at most one row under the next number of `series`, taken inside the
    // statement: `sql` is an INSERT … SELECT with `:next0` where the number goes, whose
    // SELECT may give no row (a row that only the database knows is wanted). It goes
    // with the save's next round trip on PostgreSQL, as insertLater() does; the next
    // number of the series is worked out again after it.
    void insertIfAny(const NumberSeries &series, const QString &sql, const SqlParams &params);
    // Takes every lock now without taking a number: for a title that must be used
    // once, checked under the lock before the row is inserted.
    void lock();

private:
    friend void saveUnderFreshNumber(const QSqlDatabase &, const QList<NumberSeries> &,
                                     const std::function<void(Numbers &)> &, LockAt);
    Numbers(const QSqlDatabase &db, const QList<NumberSeries> &series);
    static QString lockStatementAtBegin(const QSqlDatabase &db,
                                        const QList<NumberSeries> &series);
    void heldAtBegin();
    void lockUpTo(const NumberSeries &series);
    qsizetype indexOf(const NumberSeries &series) const;
    void readLargest();
    void markDocument(qsizetype series, const TakenNumber &number);
    static QString numberedInside(const NumberSeries &series, const QString &sql, int rows);
    static qint64 firstNumber(const QList<QVariantList> &written, int rows, const QString &sql);

    const QSqlDatabase &m_db;
    const QList<NumberSeries> &m_series;
    QList<std::optional<qint64>> m_last;
    QList<bool> m_held;
    bool m_marked = false;
};

// Saving anything that takes a number of one or more series so that two stations
// never share a number.
//
// `save` runs inside one transaction that this function opens and commits, and takes
// every number through `numbers.next()`; a number a form showed earlier is only a
// proposal. The save names every series it numbers in, so the locks are known
// before any is taken:
//
//  - SQLite: the transaction begins IMMEDIATE, so no other station writes between
//    the read of the largest number and the commit.
//  - PostgreSQL: each series has an advisory lock, held until the commit. Locks are
//    taken in one fixed order, the same in every station, so that two saves never
//    wait for each other crosswise: the ledger's last, the others by key. A number
//    (or `numbers.lock()`) takes its series' lock together with those ranked before
//    it that are not held yet. Whatever the save does before its first number
//    (reading, updating rows it already owns) runs without the locks, and the
//    ledger's, which every document shares, is held only from the first posting, so
//    other stations wait only for the numbered part. With LockAt::Begin the locks of
//    the first series named (and those ranked before it) are taken in the BEGIN's own
//    round trip: the save names first the series it numbers first.
//
// The first number taken in the first series named is the document's: the transaction's
// outcome mark names it (Transaction::markDocument), so that a save whose COMMIT lost
// its answer and was applied is told with its number.
//
// The tables' unique keys stay the guard: should a save still collide (a program
// writing the table without these locks) or meet a deadlock, the whole save is
// rolled back and run again with fresh numbers, until it succeeds or about five
// seconds have passed. `save` may therefore run several times: it must not keep state
// from a failed attempt. Any other failure is thrown (DbError) after the rollback.
//
//     qint64 number = 0;
//     saveUnderFreshNumber(db, {NumberSeries::invoices(kind), NumberSeries::ledger()},
//                          [&](Numbers &numbers) {
//         number = numbers.next(NumberSeries::invoices(kind));
//         sqlExec(db, "INSERT INTO BSarFact ...", {{"p1", number}, ...});
//         const qint64 leg = numbers.next(NumberSeries::ledger());
//         ...
//     });
void saveUnderFreshNumber(const QSqlDatabase &db, const QList<NumberSeries> &series,
                          const std::function<void(Numbers &)> &save,
                          LockAt lockAt = LockAt::FirstNumber);

// The first key of the advisory locks of number series, so that they never meet a
// lock taken for another purpose.
inline constexpr int NumberingLockClass = 0x4e4b; // "NK"
