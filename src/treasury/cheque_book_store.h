#pragma once

#include "treasury/refusal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// One cheque book as its form edits it (a BChequeSerial row). Books of one account
// may overlap.
struct ChequeBook {
    std::optional<qint64> first; // ChequeS03; none while the box is empty
    std::optional<int> leaves;   // ChequeS05; none while no count is chosen
    QString serial;              // ChequeS07
    QString date;                // ChequeS08, the day the book was received
    QString description;         // ChequeS06
};

// The rules of the cheque books of one bank account. Cheque numbers are whole
// numbers and are compared as numbers: as texts "999" would sort after "1000".
// Works on Tfr_dm's connection; failures are thrown (DbError).
class ChequeBookStore {
public:
    explicit ChequeBookStore(int bankAccount);

    // The leaf counts a book may have.
    static QList<int> leafCounts() { return {10, 25, 50, 100}; }
    // The number of the book's last leaf.
    static qint64 lastNumber(qint64 first, int leaves) { return first + leaves - 1; }

    // Refuses an empty first number and a missing leaf count; otherwise adds the
    // book to the account (no id) or rewrites book `id`, with its last number, in
    // one transaction.
    Refusable save(const ChequeBook &book, std::optional<int> id = std::nullopt) const;

    // Whether a cheque of the book was paid out of the account: a payment that is
    // not electronic whose cheque number lies between the book's first and last.
    bool hasIssuedCheque(int id) const;
    // Deletes the book inside the caller's transaction.
    bool remove(int id) const;

    int bankAccount() const { return m_account; }

private:
    int m_account;
    QSqlDatabase m_db;
};
