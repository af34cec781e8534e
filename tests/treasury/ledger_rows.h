/*
 * Inserts rows straight into BMali, without going through the store under test, and reads back the
 * rows filed under the negative of a code.
 */
#pragma once

// Ledger rows a treasury test lays down as the documents of other forms would.

#include "core/db/query.h"
#include "core/FarsiDate.h"
#include "core/kinds.h"

#include <QString>
#include <QVariant>

// Designated initializers must name these fields in this order; a skipped field keeps its default.
struct LedgerRow {
    double number = 1;
    double debit = 0;
    PartyKind debitKind = PartyKind::Party;
    double credit = 0;
    PartyKind creditKind = PartyKind::Party;
    double amount = 0;
    QString date; // empty: today
    QString cheque;
    bool electronic = false;
};

inline void addLedgerRow(const LedgerRow &r)
{
    using namespace Qt::StringLiterals;
    // Mali06 and Mali07 are fixed at 3 and 1, so a row that needs other values takes its own SQL.
    // An empty cheque is stored as NULL.
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali05, Mali04,"
            " Mali06, Mali07, Mali08, Mali22) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, 3, 1,"
            " :p8, :p9)"_s,
            {{"p1", r.number},
             {"p2", r.debit},
             {"p3", kindCode(r.debitKind)},
             {"p4", r.credit},
             {"p5", kindCode(r.creditKind)},
             {"p6", r.amount},
             {"p7", r.date.isEmpty() ? JalaliToday() : r.date},
             {"p8", r.cheque.isEmpty() ? QVariant() : QVariant(r.cheque)},
             {"p9", r.electronic}});
}

// The opening rows numbered minus the code, as "kind:amount" sorted by kind.
inline QStringList openingRows(int code)
{
    using namespace Qt::StringLiterals;
    QStringList rows;
    // Code 5 reads the rows numbered -5, for example 1:100 and then 2:200.
    QSqlQuery q = sqlExec(u"SELECT Mali23, Mali05 FROM BMali WHERE Mali01 = :p1"
                          " ORDER BY Mali23"_s,
                          {{"p1", -double(code)}});
    while (q.next())
        rows << u"%1:%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toDouble());
    return rows;
}
