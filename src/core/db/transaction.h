#pragma once

#include "core/db/query.h"

#include <QSqlDatabase>

#include <functional>

class DbError;
#include <optional>

// The guard of one transaction on a connection: it begins in its constructor and
// rolls back in its destructor unless commit() was reached, so an exception between
// the two leaves nothing half-saved. On SQLite it begins IMMEDIATE: the write lock is
// taken at once, so a number read as "largest plus one" inside the guard stays unique
// until the commit. Transactions are not nested: beginning a second one on the same
// connection throws. Both constructor and commit() throw DbError on failure.
// On PostgreSQL a server lost before BEGIN is reached again; one lost during the
// transaction fails it (Persian message, nothing saved) and the connection is opened
// again when the guard ends, so the next document can be saved.
//
// A COMMIT whose answer is lost (the server process stalled with the statements read,
// the connection cut by the client's deadline, the network gone) may have been applied
// or not. commit() finds out before it answers: it opens the connection again, ends
// the old server process and waits until it has left, and then looks for the mark the
// transaction wrote among its own rows (a token of its own, with the number of the
// document it saves; see markDocument()). Found: commit() returns as after any commit,
// and outcomeNotice() tells that the work was saved, under which number. Not found:
// the lost connection's error, now known to be true (nothing saved). Not found out in
// a statement's time (the server or its old process did not come back): an error that
// says so (outcomeUnknownError).
//
//     Transaction t(db);
//     sqlExec(db, ...);  // header, lines, ledger rows
//     t.commit();
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    // Begins and runs `first` (a statement without values, such as taking a lock) in
    // the same round trip where the backend allows it. Empty `first`: a plain begin.
    Transaction(QSqlDatabase db, const QString &first);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Rolls back now; the destructor then does nothing.
    void rollback();

    // Whether a guard is open on the connection: the audit and the error log refuse
    // to write inside someone else's transaction.
    static bool isOpen(const QSqlDatabase &db);

    // Writes the mark of the transaction open on the connection, naming the number of
    // the document it saves by `number`: `:name` bound in `params`, or SQL that reads
    // it at this point of the transaction (a number just taken on the server). Should
    // the COMMIT's answer be lost and the mark be found, `found` receives the number.
    // Once per transaction, on a PostgreSQL connection the program opened (elsewhere
    // nothing: an embedded database never loses an answer); a transaction whose save
    // names no number is marked with its COMMIT. The mark goes with the next statement,
    // and the connection's mark before it is removed then.
    static void markDocument(const QSqlDatabase &db, const QString &number,
                             const SqlParams &params,
                             const std::function<void(qint64)> &found = {});

    // What the last commit that lost its answer and found its mark has to tell the
    // user ("saved as number N"), emptied by the call; empty when nothing.
    static QString takeOutcomeNotice();

private:
    void begin(const QString &statement, const QString &first);
    void finish();
    void commitAnswerLost(const DbError &lost);

    QSqlDatabase m_db;
    bool m_open = false;
};
