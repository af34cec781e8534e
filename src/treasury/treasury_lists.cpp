/*
 * Builds the SQL text and bound values of the lists without running them. A statement containing
 * balanceTodayColumn needs the two values of todayParams, so the lists with a balance add both
 * together.
 */
#include "treasury/treasury_lists.h"

#include "core/FarsiDate.h"
#include "core/kinds.h"
#include "treasury/ledger_procedures.h"

using namespace Qt::StringLiterals;

namespace {

SqlParams todayParams()
{
    // Read once, so both halves of the balance stop at the same day even around midnight.
    const QString today = JalaliToday();
    return {{"todayDebit", today}, {"todayCredit", today}};
}

} // namespace

QString balanceTodayColumn(const QString &codeColumn, int partyKind, const QString &name)
{
    // The same sums as the balance procedure, one correlated pair per row, each on
    // its (code, kind, date) index. A placeholder is bound once, so each side has
    // its own.
    const QString kind = QString::number(partyKind);
    // A sum over no rows is null, so COALESCE makes it 0: debits of 500 and no credits give 500,
    // not null. The column names go into the text unbound and must come from code, not from input.
    return u"COALESCE((SELECT SUM(Mali05) FROM BMali WHERE %4"
           " AND Mali04 <= :todayDebit), 0) - COALESCE((SELECT SUM(Mali05) FROM BMali"
           " WHERE Mali03 = %1 AND Mali24 = %2 AND Mali04 <= :todayCredit), 0) AS %3"_s.arg(
               codeColumn, kind, name, ledgerDebitCondition(codeColumn, partyKind));
}

TreasuryList qry_sandogh()
{
    return {u"SELECT a.*, "_s +
                balanceTodayColumn(u"a.Acct01"_s, kindCode(PartyKind::CashBox), u"mojodi"_s) +
                u" FROM BAccount a WHERE a.Acct04 = 1 ORDER BY a.Acct01, a.Acct02"_s,
            todayParams()};
}

TreasuryList qry_Hazine()
{
    return {u"SELECT * FROM BAccount WHERE Acct04 = 0 ORDER BY Acct01, Acct02"_s, {}};
}

TreasuryList qry_bank()
{
    return {u"SELECT * FROM BBank ORDER BY Bank01"_s, {}};
}

TreasuryList qry_bank_acc()
{
    return qry_bank_acc({}, {});
}

TreasuryList qry_bank_acc(const QString &condition, const SqlParams &values)
{
    TreasuryList list{
        u"SELECT a.*, b.Bank02, "_s +
            balanceTodayColumn(u"a.BAcc01"_s, kindCode(PartyKind::BankAccount), u"mojoodi"_s) +
            u" FROM BBankAccount a LEFT OUTER JOIN BBank b ON b.Bank01 = a.BAcc02"_s,
        todayParams() + values};
    // The values follow today's two, so a condition must not name its own placeholders todayDebit
    // or todayCredit.
    if (!condition.isEmpty())
        list.sql += u" WHERE "_s + condition;
    list.sql += u" ORDER BY a.BAcc01"_s;
    return list;
}

TreasuryList qry_pos()
{
    // The outer join keeps a terminal whose bank account is not found, with BAcc12 null.
    return {u"SELECT p.*, a.BAcc12 FROM BDevicePos p"
            " LEFT OUTER JOIN BBankAccount a ON a.BAcc01 = p.Pos02 ORDER BY p.Pos01"_s,
            {}};
}
