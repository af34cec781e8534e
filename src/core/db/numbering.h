#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

// Saving a new record whose number is "the largest plus one" (a money document, an
// invoice of a kind, a master code) so that two stations never share a number.
//
// `save` runs inside one transaction that this function opens and commits. It
// takes its number there, with its own SELECT MAX(...) + 1, and writes everything
// under that number; the number a form showed earlier is only a proposal.
//
//  - SQLite: the transaction begins IMMEDIATE, so no other station writes between
//    the SELECT and the commit.
//  - PostgreSQL: the transaction first takes a lock of its own for the number
//    series (`series`, e.g. "BSarFact/1" for the sales invoices), held until the
//    commit, so stations saving in the same series wait for each other instead of
//    reading the same maximum. The table's unique key on the number stays the
//    guard: should two saves still collide (a series named differently by another
//    caller), the later insert fails, and the whole save is rolled back and run
//    once more, reading a fresh number. An empty `series` is one lock for every
//    numbered save of the database.
//
// `save` may therefore run twice: it must not keep state from a failed attempt.
// Any other failure, or a second unique violation, is thrown (DbError) after the
// rollback.
//
//     qint64 number = 0;
//     saveUnderFreshNumber(db, [&] {
//         number = sqlValue(db, "SELECT COALESCE(MAX(SFact01), 0) + 1 ...").toLongLong();
//         sqlExec(db, "INSERT INTO BSarFact ...", {{"p1", number}, ...});
//     });
void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save,
                          const QString &series = {});

// The first key of the advisory locks of number series, so that they never meet a
// lock taken for another purpose.
inline constexpr int NumberingLockClass = 0x4e4b; // "NK"
