/*
 * Writes the statements behind the daily overview and works out the sides and sums shown with
 * them. Most functions only return SQL with its bound values, which the form then runs;
 * fillBankAccounts() and bankAccountSums() run theirs at once. The dated lists take a
 * ReminderWindow and leave the date condition out when it is empty. The bank-account page needs
 * its calls in order: fillBankAccounts() writes the scratch rows that overviewBankAccounts() and
 * bankAccountSums() read.
 */
#include "shell/alarm_first_store.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "reports/cheque_rows.h"
#include "reports/report_scratch.h"
#include "treasury/treasury_lists.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Bound into the SQL and also returned by cashBoxSide(), so the grid's side column and the label
// under it use the same words.
const QString alarmDebtorWord = u"بدهکار"_s;
const QString alarmCreditorWord = u"بستانکار"_s;
const QString alarmNoSide = u"-"_s;

// The window's condition on a date column, bound; nothing without a window.
void alarmAddWindow(ListQuery &where, const QString &column, const ReminderWindow &window)
{
    if (window.applies())
        where.addRange(column, window.from, window.to);
}

// Joins a statement from its parts. The conditions start with AND, so head has to end inside a
// WHERE clause; tail is for what must follow them, such as ORDER BY.
OverviewQuery alarmFromList(const QString &head, const ListQuery &where, const QString &tail = {})
{
    return {head + where.sql + tail, where.params};
}

} // namespace

ReminderWindow reminderWindow(const QVariant &days)
{
    // A setting that is no number also converts to 0 and so gives no window. With 7, the window
    // runs from today to the date seven days on.
    const int n = days.isNull() ? 0 : days.toInt();
    if (n == 0)
        return {};
    const QString today = JalaliToday();
    return {today, JalaliAddDays(today, n)};
}

OverviewQuery overviewCashBoxes()
{
    // The register's statement, with each balance's side beside it.
    const TreasuryList list = qry_sandogh();
    // A positive balance is on the debtor's side here. Anything nearer to zero than 0.5 counts as
    // settled: 0.4 gets "-", 0.5 the debtor's word. The three words are added to the inner
    // statement's own values, so their names must not clash with those.
    return {u"SELECT s.*, CASE WHEN s.mojodi >= 0.5 THEN :debtor"
            " WHEN s.mojodi <= -0.5 THEN :creditor ELSE :none END AS kind_mande FROM ("_s +
                list.sql + u") s ORDER BY s.Acct01, s.Acct02"_s,
            list.params + SqlParams{{"debtor", alarmDebtorWord},
                                    {"creditor", alarmCreditorWord},
                                    {"none", alarmNoSide}}};
}

OverviewQuery overviewReceivedCheques(const ReminderWindow &window)
{
    ListQuery where;
    // bind() keeps the value in where and hands back the placeholder for it, which then goes into
    // the IN list.
    const QString a = where.bind(kindCode(ChequeState::Outstanding));
    const QString b = where.bind(kindCode(ChequeState::Guarantee));
    const QString c = where.bind(kindCode(ChequeState::Lodged));
    where.sql += u" AND BMali.Mali07 IN (%1, %2, %3)"_s.arg(a, b, c);
    alarmAddWindow(where, u"BMali.Mali09"_s, window);
    return alarmFromList(receivedChequeRows(), where);
}

OverviewQuery overviewPaidCheques(const ReminderWindow &window)
{
    // paidChequeRows() takes the conditions through this callback and returns a finished
    // statement, so no head is joined on here as in the other lists.
    const ListQuery rows = paidChequeRows([&](ListQuery &where) {
        const QString movement = where.bind(kindCode(MovementKind::OutOfBankAccount));
        const QString a = where.bind(kindCode(ChequeState::Outstanding));
        const QString b = where.bind(kindCode(ChequeState::Guarantee));
        where.sql += u" AND BMali.Mali06 = %1 AND BMali.Mali07 IN (%2, %3)"_s.arg(movement, a, b);
        alarmAddWindow(where, u"BMali.Mali09"_s, window);
    });
    return {rows.sql, rows.params};
}

OverviewQuery overviewCardReceipts(const ReminderWindow &window)
{
    // A bank account may serve several terminals; the receipt names the first of them
    // and is listed once.
    ListQuery where;
    where.params = {{"kind", kindCode(DocumentKind::CardTerminalReceipt)},
                    {"state", kindCode(ChequeState::Outstanding)},
                    {"movement", kindCode(MovementKind::IntoBankAccount)}};
    // Has to follow the assignment of where.params, which replaces the whole list and would drop
    // the window's values. The date tested is the document's, Mali04, not the cheque date Mali09.
    alarmAddWindow(where, u"BMali.Mali04"_s, window);
    // Left joins keep a receipt that has no matching party or terminal. With terminals 3 and 5 on
    // one account, MIN picks 3, so the receipt appears once and not twice.
    return alarmFromList(u"SELECT BMali.*, BCustomer.Cust01, BCustomer.Cust02, BDevicePos.Pos06"
                         " FROM BMali"
                         " LEFT OUTER JOIN BCustomer ON BMali.Mali03 = BCustomer.Cust01"
                         " LEFT OUTER JOIN BDevicePos ON BDevicePos.Pos01 = (SELECT MIN(t.Pos01)"
                         " FROM BDevicePos t WHERE t.Pos02 = BMali.Mali02)"
                         " WHERE BMali.Mali21 = :kind AND BMali.Mali07 = :state"
                         " AND BMali.Mali06 = :movement"_s,
                         where);
}

OverviewQuery overviewNotes(const ReminderWindow &window)
{
    ListQuery where;
    alarmAddWindow(where, u"Note03"_s, window);
    return alarmFromList(u"SELECT * FROM BNoteBook WHERE 1 = 1"_s, where, u" ORDER BY Note01"_s);
}

// Debits are the rows with the account in Mali02, credits those with it in Mali03. Each side is
// grouped before it is joined, so rows of one side cannot multiply the other. Debits of 700 and
// credits of 1000 give a TRep05 of 300 and the creditor's word; an account with no collected rows
// gets zeros and "-".
void fillBankAccounts(const QSqlDatabase &db)
{
    const int bankAccount = kindCode(PartyKind::BankAccount);
    Transaction transaction(db);
    // Emptied inside the same transaction as the insert. Without this step, opening the overview
    // again would list every account twice.
    reportScratch::empty(db, reportScratch::report);
    // The collected rows of each account, summed once per side for all accounts.
    sqlExec(db,
            u"INSERT INTO BTempReport (TRep01, TRep06, TRep03, TRep04, TRep05, TRep07)"
            " SELECT a.BAcc01, a.BAcc12, COALESCE(d.total, 0), COALESCE(c.total, 0),"
            " ABS(COALESCE(c.total, 0) - COALESCE(d.total, 0)),"
            " CASE WHEN COALESCE(c.total, 0) - COALESCE(d.total, 0) <= -0.5 THEN :debtor"
            " WHEN COALESCE(c.total, 0) - COALESCE(d.total, 0) >= 0.5 THEN :creditor"
            " ELSE :none END"
            " FROM BBankAccount a"
            " LEFT OUTER JOIN (SELECT Mali02 AS account, SUM(Mali05) AS total FROM BMali"
            " WHERE Mali07 = :collected1 AND Mali23 = :kind1 GROUP BY Mali02) d"
            " ON d.account = a.BAcc01"
            " LEFT OUTER JOIN (SELECT Mali03 AS account, SUM(Mali05) AS total FROM BMali"
            " WHERE Mali07 = :collected2 AND Mali24 = :kind2 GROUP BY Mali03) c"
            " ON c.account = a.BAcc01"
            " ORDER BY a.BAcc01"_s,
            {{"debtor", alarmDebtorWord},
             {"creditor", alarmCreditorWord},
             {"none", alarmNoSide},
             {"collected1", kindCode(ChequeState::Collected)},
             {"kind1", bankAccount},
             {"collected2", kindCode(ChequeState::Collected)},
             {"kind2", bankAccount}});
    transaction.commit();
}

OverviewQuery overviewBankAccounts()
{
    // TRep00 is not among the inserted columns, so the database numbers the rows itself; the
    // insert is ordered by account.
    return {u"SELECT * FROM BTempReport ORDER BY TRep00"_s, {}};
}

// Balances are added by size alone: one account 300 in credit and another 200 in debit give 500,
// not 100. COALESCE turns the null sum of an empty table into 0.
BankAccountSums bankAccountSums(const QSqlDatabase &db)
{
    QSqlQuery q = sqlExec(db, u"SELECT COALESCE(SUM(TRep03), 0), COALESCE(SUM(TRep04), 0),"
                              " COALESCE(SUM(TRep05), 0) FROM BTempReport"_s);
    if (!q.next())
        return {};
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

QString cashBoxSide(double balance)
{
    // The sign is taken from the whole-rial figure, so a balance that comes to 0 there gets "-"
    // even if a fraction is left.
    const qint64 shown = wholeRials(balance);
    if (shown > 0)
        return alarmDebtorWord;
    return shown < 0 ? alarmCreditorWord : alarmNoSide;
}

const CodeWords &receivedChequeStateWords()
{
    // Built on the first call and kept for the run, so the returned reference stays valid for the
    // grid columns that use it.
    static const CodeWords words{{kindCode(ChequeState::Outstanding), u"وصول نشده"_s},
                                 {kindCode(ChequeState::Guarantee), u"ضمانت"_s},
                                 {kindCode(ChequeState::Lodged), u"خواباندن به حساب"_s}};
    return words;
}

const CodeWords &paidChequeStateWords()
{
    static const CodeWords words{{kindCode(ChequeState::Outstanding), u"وصول نشده"_s},
                                 {kindCode(ChequeState::Guarantee), u"ضمانت"_s}};
    return words;
}
