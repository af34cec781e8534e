#pragma once

#include <QSqlDatabase>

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

private:
    void begin(const QString &statement, const QString &first);
    void finish();

    QSqlDatabase m_db;
    bool m_open = false;
};
