#pragma once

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
//  - PostgreSQL: another station may read the same maximum at the same moment. The
//    table's unique key on the number makes the later insert fail; the whole save
//    is then rolled back and run once more, reading a fresh number.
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
void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save);
