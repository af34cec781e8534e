#pragma once

// What the tests of the money documents lay down first: parties, cash boxes, banks,
// bank accounts and card terminals, as their own forms would have saved them.

#include "core/db/query.h"
#include "core/dm.h"
#include "core/kinds.h"
#include "form_testing.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace money_fixture {

using namespace Qt::StringLiterals;

inline void addParty(double code, const QString &name)
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (:p1, :p2)"_s,
            {{"p1", code}, {"p2", name}});
}

inline void addCashBox(int code, const QString &title, double opening = 0)
{
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04) VALUES (:p1, :p2, :p3, 1)"_s,
            {{"p1", code}, {"p2", title}, {"p3", opening}});
}

inline int addBank(const QString &name)
{
    sqlExec(u"INSERT INTO BBank (Bank02) VALUES (:p1)"_s, {{"p1", name}});
    return sqlValue(u"SELECT MAX(Bank01) FROM BBank"_s).toInt();
}

inline void addBankAccount(int code, int bank, const QString &name)
{
    sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc12) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", code}, {"p2", bank}, {"p3", name}});
}

inline void addTerminal(int code, int bankAccount, const QString &name, bool instant)
{
    sqlExec(u"INSERT INTO BDevicePos (Pos01, Pos02, Pos05, Pos06) VALUES (:p1, :p2, :p3, :p4)"_s,
            {{"p1", code}, {"p2", bankAccount}, {"p3", instant}, {"p4", name}});
}

// A ledger row of a document kind as a form would have written it: number, kind,
// state, movement, date, amount and description.
inline void addDocument(double number, DocumentKind kind, ChequeState state, MovementKind movement,
                        const QString &date, double amount, const QString &description = {},
                        double debit = 0, double credit = 0)
{
    sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
            " Mali10, Mali21, Mali23, Mali24) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8,"
            " :p9, 1, 5)"_s,
            {{"p1", number},
             {"p2", debit},
             {"p3", credit},
             {"p4", date},
             {"p5", amount},
             {"p6", kindCode(movement)},
             {"p7", kindCode(state)},
             {"p8", description},
             {"p9", kindCode(kind)}});
}

inline qint64 ledgerCount()
{
    return sqlValue(u"SELECT COUNT(*) FROM BMali"_s).toLongLong();
}

} // namespace money_fixture
