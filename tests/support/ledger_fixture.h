#pragma once

// Ledger rows (BMali) and the accounts they name, written straight into the tables for
// the tests of the lists and reports that read them.

#include "core/db/query.h"

#include <QString>
#include <QVariant>

// One BMali row; what a test leaves out stays empty (NULL) but for the amount.
struct LedgerRow {
    double number = 0;   // Mali01
    int movement = 0;    // Mali06
    int state = 0;       // Mali07
    double debit = 0;    // Mali02
    int debitKind = 0;   // Mali23
    double credit = 0;   // Mali03
    int creditKind = 0;  // Mali24
    QString date;        // Mali04
    QString due;         // Mali09
    double amount = 0;   // Mali05
    QString cheque;      // Mali08
    QString note;        // Mali10
    int document = 0;    // Mali21
    QVariant electronic; // Mali22
    QVariant bank;       // Mali11
    QString account;     // Mali19
    QVariant kind;       // Mali25
    QString voucher;     // Mali13
};

inline QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

inline QVariant orNull(int value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

inline void addLedgerRow(const LedgerRow &r)
{
    sqlExec(QStringLiteral("INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06,"
                           " Mali07, Mali08, Mali09, Mali10, Mali11, Mali13, Mali19, Mali21,"
                           " Mali22, Mali23, Mali24, Mali25) VALUES (:n, :d, :c, :date, :amount,"
                           " :movement, :state, :cheque, :due, :note, :bank, :voucher,"
                           " :account, :document, :electronic, :dk, :ck, :kind)"),
            {{"n", r.number},
             {"d", r.debit},
             {"c", r.credit},
             {"date", orNull(r.date)},
             {"amount", r.amount},
             {"movement", orNull(r.movement)},
             {"state", orNull(r.state)},
             {"cheque", orNull(r.cheque)},
             {"due", orNull(r.due)},
             {"note", orNull(r.note)},
             {"bank", r.bank},
             {"voucher", orNull(r.voucher)},
             {"account", orNull(r.account)},
             {"document", orNull(r.document)},
             {"electronic", r.electronic},
             {"dk", r.debitKind},
             {"ck", r.creditKind},
             {"kind", r.kind}});
}

inline void addBankAccount(int code, const QString &name)
{
    sqlExec(QStringLiteral("INSERT INTO BBankAccount (BAcc01, BAcc12) VALUES (:p1, :p2)"),
            {{"p1", code}, {"p2", name}});
}

// A cash box (type 1) or an expense heading (type 0).
inline void addAccount(int code, const QString &name, int type, double opening = 0)
{
    sqlExec(QStringLiteral("INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04)"
                           " VALUES (:p1, :p2, :p3, :p4)"),
            {{"p1", code}, {"p2", name}, {"p3", opening}, {"p4", type}});
}

inline void addCustomer(double code, const QString &name)
{
    sqlExec(QStringLiteral("INSERT INTO BCustomer (Cust01, Cust02) VALUES (:p1, :p2)"),
            {{"p1", code}, {"p2", name}});
}

inline void addBank(const QString &name)
{
    sqlExec(QStringLiteral("INSERT INTO BBank (Bank02) VALUES (:p1)"), {{"p1", name}});
}
