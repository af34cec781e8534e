/*
 * Moves sales returns between the user's scratch lines and the tables BSarFact, BDetailFact and
 * BMali. A plain save and a cash refund share one path: saveWith settles the number, writeReturn
 * rewrites the header, lines and postings, and a callback adds what the refund needs. Loading runs
 * the other way and fills the scratch lines that a later save reads, so a saved return has to be
 * loaded before it is edited. Mali16 and Mali18 tie ledger rows to their return, while Mali21
 * separates the postings, replaced on a save, from the refund row, which a plain save keeps.
 */
#include "sales/factor_return_store.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/delete_guards.h"
#include "core/db/numbering.h"
#include "core/db/transaction.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "sales/invoice_header.h"
#include "sales/scratch_lines.h"
#include "treasury/ledger_procedures.h"
#include "treasury/money_in_hand.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const int kReturn = kindCode(InvoiceKind::SalesReturn);

QString stamp(const QString &separator)
{
    return JalaliToday() + separator + currentDateTime().time().toString(u"HH:mm:ss"_s);
}

// One ledger row: a single amount with both its sides, so a leg balances by itself. The sides are
// doubles because they hold either a party's or cash box's code or a fixed account's kind code.
struct Leg {
    double debit;
    double credit;
    double amount;
    MovementKind movement;
    DocumentKind document;
    PartyKind debitKind;
    PartyKind creditKind;
    QString text;
};

// Takes the next ledger number and writes one row. Mali16, Mali18 and Mali21 must stay as written
// here, since the deletes and the party update below find the rows by them.
void insertLeg(const QSqlDatabase &db, Numbers &numbers, const SalesReturn &ret,
               const QString &date, const Leg &leg)
{
    sqlExec(db,
            u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
            " Mali10, Mali16, Mali18, Mali20, Mali21, Mali23, Mali24) VALUES (:m01, :m02,"
            " :m03, :m04, :m05, :m06, :m07, :m10, :m16, :m18, :m20, :m21, :m23, :m24)"_s,
            {{"m01", double(numbers.next(NumberSeries::ledger()))},
             {"m02", leg.debit},
             {"m03", leg.credit},
             {"m04", date},
             {"m05", leg.amount},
             {"m06", kindCode(leg.movement)},
             {"m07", kindCode(ChequeState::Collected)},
             {"m10", leg.text + QString::number(ret.number)},
             {"m16", ret.number},
             {"m18", kReturn},
             {"m20", stamp(u"-"_s)},
             {"m21", kindCode(leg.document)},
             {"m23", kindCode(leg.debitKind)},
             {"m24", kindCode(leg.creditKind)}});
}

// Ends in a blank because insertLeg appends the return's number directly to the text.
const QString kReturnText = u"فاکتور برگشت از فروش شماره "_s;
// The deductions leg has always been described with this spelling and two blanks;
// stored rows and the reports that search them carry it, so it stays.
const QString kDeductionsText = u"فاکتور برگست از فروش شماره  "_s;

// SFact10 is written from ret.refunded, so an edit must carry the loaded amount or the header
// would forget cash already paid out.
void writeHeader(const QSqlDatabase &db, const SalesReturn &ret, FormMode mode)
{
    writeInvoiceHeader(db, InvoiceKind::SalesReturn, ret.number,
                       {{u"SFact03"_s, ret.date},
                        {u"SFact04"_s, ret.party},
                        {u"SFact05"_s, ret.total},
                        {u"SFact06"_s, ret.deductions},
                        {u"SFact07"_s, ret.additions},
                        {u"SFact08"_s, ret.description},
                        {u"SFact09"_s, stamp(u"--"_s)},
                        {u"SFact10"_s, ret.refunded}},
                       mode);
}

// Header, lines and postings under ret.number, inside the caller's transaction.
void writeReturn(const QSqlDatabase &db, Numbers &numbers, SalesReturn &ret,
                 const ScratchLines &lines, FormMode mode)
{
    // The lines decide the total, whatever the caller passed in; it has to be set before the
    // header stores it in SFact05.
    ret.total = lines.total();
    // First: an edit of a return another station deleted stops here.
    writeHeader(db, ret, mode);
    lines.writeInvoiceLines(ret.number, InvoiceKind::SalesReturn, ret.date);
    const SqlParams doc{{"n", ret.number}, {"k", kReturn}};
    // Clearing the old postings first keeps an edit from doubling them, and lets a leg vanish when
    // its amount drops to 0. The refund row has another document kind and survives.
    sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :n AND Mali18 = :k AND Mali21 = :d"_s,
            SqlParams{{"d", kindCode(DocumentKind::InvoicePosting)}} + doc);
    // The return's other rows follow a changed party; a cheque that has moved on or a
    // card receipt collected stays where it is, by the UPDATE's own condition, and the
    // save is refused naming it.
    const SqlParams rows =
        SqlParams{{"party", ret.party}, {"d", kindCode(DocumentKind::InvoicePosting)}} + doc;
    const QString otherRows = u"Mali16 = :n AND Mali18 = :k AND Mali21 <> :d"_s;
    sqlExec(db,
            u"UPDATE BMali SET Mali02 = :party WHERE %1 AND %2"_s.arg(otherRows,
                                                                      MoneyInHand::condition()),
            rows);
    // Must follow the UPDATE: a row still under a different party is then one that the update's
    // condition passed over. Run earlier, it would also catch rows that were merely waiting to be
    // moved.
    MoneyInHand::refuseMovedOn(db, otherRows + u" AND Mali02 <> :party"_s, rows, false);
    const double returns = kindCode(PartyKind::SalesReturns);
    // With lines of 200, deductions of 30 and additions of 10, the party is credited 200, debited
    // 30 and credited 10. The net credit of 180 equals payable().
    insertLeg(db, numbers, ret, ret.date,
              {returns, ret.party, ret.total, MovementKind::InvoicePosting,
               DocumentKind::InvoicePosting, PartyKind::SalesReturns, PartyKind::Party,
               kReturnText});
    if (ret.deductions > 0)
        insertLeg(db, numbers, ret, ret.date,
                  {ret.party, double(kindCode(PartyKind::SalesReturnDeductions)), ret.deductions,
                   MovementKind::InvoicePosting, DocumentKind::InvoicePosting, PartyKind::Party,
                   PartyKind::SalesReturnDeductions, kDeductionsText});
    if (ret.additions > 0)
        insertLeg(db, numbers, ret, ret.date,
                  {double(kindCode(PartyKind::SalesReturnAdditions)), ret.party, ret.additions,
                   MovementKind::InvoicePosting, DocumentKind::InvoicePosting,
                   PartyKind::SalesReturnAdditions, PartyKind::Party, kReturnText});
}

// A new return takes its number of the returns' series; an edited one keeps it. Both
// number their ledger legs afresh, so both save under the numbering rule.
void saveWith(const QSqlDatabase &db, SalesReturn &ret, int user,
              const std::function<void(SalesReturn &, Numbers &)> &more)
{
    // Works on a copy taken anew at the start of the body and handed back only after the save has
    // succeeded. When something throws, the caller's return keeps its number, 0 for a new one, and
    // its old total and refunded amount.
    ScratchLines lines(db, user);
    const NumberSeries returns = NumberSeries::invoices(InvoiceKind::SalesReturn);
    SalesReturn attempt;
    const FormMode mode = ret.number > 0 ? FormMode::Edit : FormMode::Insert;
    saveUnderFreshNumber(db, {returns, NumberSeries::ledger()}, [&](Numbers &numbers) {
        attempt = ret;
        keepNamedRows(db, u"SP_D_Customer"_s, {attempt.party});
        if (mode == FormMode::Insert)
            attempt.number = numbers.next(returns);
        writeReturn(db, numbers, attempt, lines, mode);
        // Runs after writeReturn, so the callback sees the final number and total, and an
        // exception from it abandons the whole save.
        more(attempt, numbers);
    });
    ret = attempt;
}

// Every row of the list is a sales return; the list's conditions follow.
ReturnQuery conditions(const ListQuery &list)
{
    // The text already opens the where clause, so list.sql has to be empty or go on with its own
    // "and".
    return {u" where SFact02 = :kind"_s + list.sql, SqlParams{{"kind", kReturn}} + list.params};
}

} // namespace

// For display; the save draws its own number in saveWith, so the stored one can differ from the
// one proposed.
qint64 proposeReturnNumber(const QSqlDatabase &db)
{
    return proposeNumber(db, NumberSeries::invoices(InvoiceKind::SalesReturn));
}

void saveSalesReturn(const QSqlDatabase &db, SalesReturn &ret, int user)
{
    saveWith(db, ret, user, [](SalesReturn &, Numbers &) {});
}

bool loadSalesReturn(const QSqlDatabase &db, qint64 number, int user, SalesReturn &ret)
{
    ScratchLines lines(db, user);
    // Emptied before the header is looked up: when the return is not found, the user's scratch
    // lines are gone but ret is untouched.
    lines.clear();
    QSqlQuery h = sqlExec(db,
                          u"SELECT SFact01, SFact03, SFact04, SFact05, SFact06, SFact07, SFact08,"
                          " SFact10 FROM BSarFact WHERE SFact01 = :n AND SFact02 = :k"_s,
                          {{"n", number}, {"k", kReturn}});
    if (!h.next())
        return false;
    ret = {};
    ret.number = h.value(0).toLongLong();
    ret.date = h.value(1).toString();
    ret.party = h.value(2).toDouble();
    ret.total = h.value(3).toDouble();
    ret.deductions = h.value(4).toDouble();
    ret.additions = h.value(5).toDouble();
    ret.description = h.value(6).toString();
    ret.refunded = h.value(7).toDouble();
    // Name and price come from the saved line, not from the menu. The outer join keeps a line
    // whose food has left the menu; its FoodM10 then reads as 0 and kitchen becomes false.
    QSqlQuery l = sqlExec(db,
                          u"SELECT DFact06, DFact07, DFact09, DFact10, COALESCE(FoodM10, 0)"
                          " FROM BDetailFact LEFT OUTER JOIN BFoodMenu ON FoodM01 = DFact06"
                          " WHERE DFact01 = :n AND DFact02 = :k ORDER BY DFact04"_s,
                          {{"n", number}, {"k", kReturn}});
    while (l.next()) {
        ScratchLine line;
        line.item = l.value(0).toLongLong();
        line.quantity = l.value(1).toDouble();
        line.price = l.value(2).toDouble();
        line.name = l.value(3).toString();
        line.kitchen = l.value(4).toInt() == 1;
        lines.add(line);
    }
    return true;
}

void deleteSalesReturn(const QSqlDatabase &db, qint64 number, bool withRefund)
{
    const SqlParams doc{{"n", number}, {"k", kReturn}};
    sqlExec(db, u"Delete from BDetailFact where DFact01 = :n and DFact02 = :k"_s, doc);
    sqlExec(db, u"Delete from BMali where Mali16 = :n and Mali18 = :k and Mali21 = :d"_s,
            SqlParams{{"d", kindCode(DocumentKind::InvoicePosting)}} + doc);
    // Without this the refund row stays in the ledger under the deleted return's number.
    if (withRefund)
        sqlExec(db, u"Delete from BMali where Mali16 = :n and Mali18 = :k and Mali21 = :d"_s,
                SqlParams{{"d", kindCode(DocumentKind::SalesReturnCashRefund)}} + doc);
    // Last: a return another station deleted meanwhile touches nothing here, and the
    // caller's transaction rolls the rest back.
    deleteInvoiceHeader(db, InvoiceKind::SalesReturn, number);
}

double refundCashBox(const QSqlDatabase &db, double setting)
{
    // Only -1 means that nothing is set. A setting of 0 is returned as it is, and refundRefusal
    // then asks for a cash box.
    if (setting != -1)
        return setting;
    const QVariant first = sqlValue(db,
                                    u"select Acct01 from BAccount where Acct04 = :t"
                                    " order by Acct01, Acct02 LIMIT 1"_s,
                                    {{"t", kindCode(AccountType::CashBox)}});
    return first.isNull() ? 0 : first.toDouble();
}

QString refundRefusal(const QSqlDatabase &db, const SalesReturn &ret, double cashBox)
{
    // Compared in whole units, so fractions cannot keep a refund open: a payable of 180.4 against
    // 180 refunded counts as settled.
    if (std::round(ret.payable()) == std::round(ret.refunded))
        return u"مبلغ نقدي پرداخت شده مخالف صفر مي باشد"_s;
    if (cashBox <= 0)
        return u"لطفا صندوق را انتخاب نمائيد"_s;
    const double balance =
        SP_Remain_Amount(db, cashBox, JalaliToday(), kindCode(PartyKind::CashBox));
    if (ret.payable() > balance)
        return u"موجودي کافي نمي باشد"_s + u"\r"_s + u"موجودي :  "_s + formatAmount(balance);
    return {};
}

// what() carries the text as UTF-8 bytes, while message() gives back the original QString for
// display.
RefundRefused::RefundRefused(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

void refundSalesReturn(const QSqlDatabase &db, SalesReturn &ret, int user, double cashBox)
{
    // payable() depends on the total, and the lines may have changed since the return was loaded,
    // so the total is refreshed before the first check. A refusal here comes before a number is
    // taken or a row written.
    ret.total = ScratchLines(db, user).total();
    const QString before = refundRefusal(db, ret, cashBox);
    if (!before.isEmpty())
        throw RefundRefused(before);
    saveWith(db, ret, user, [&](SalesReturn &saved, Numbers &numbers) {
        // Checked again under the ledger's lock: the balance may have moved since.
        numbers.lock();
        const QString refusal = refundRefusal(db, saved, cashBox);
        if (!refusal.isEmpty())
            throw RefundRefused(refusal);
        // Set after the check, not before: with refunded already equal to the payable,
        // refundRefusal would report nothing left to refund.
        saved.refunded = saved.payable();
        // writeReturn has just stored the earlier refunded amount in the header, so the new one
        // needs its own update.
        sqlExec(db, u"UPDATE BSarFact SET SFact10 = :cash WHERE SFact01 = :n AND SFact02 = :k"_s,
                {{"cash", saved.refunded}, {"n", saved.number}, {"k", kReturn}});
        // The new row carries the full payable, not the difference. After a refund of 180, raising
        // the additions by 20 replaces that row with one of 200; keeping both would book 380.
        sqlExec(db, u"Delete from BMali where Mali16 = :n and Mali18 = :k and Mali21 = :d"_s,
                {{"n", saved.number},
                 {"k", kReturn},
                 {"d", kindCode(DocumentKind::SalesReturnCashRefund)}});
        // Debits the party with the payable, which cancels the net credit left by the postings,
        // and credits the cash box.
        insertLeg(db, numbers, saved, saved.date,
                  {saved.party, cashBox, saved.refunded, MovementKind::OutOfCashBox,
                   DocumentKind::SalesReturnCashRefund, PartyKind::Party, PartyKind::CashBox,
                   kReturnText});
    });
}

// A return whose party is no longer in BCustomer still gets a row, with an empty name, and missing
// amounts count as 0. Dates are "YYYY/MM/DD" text, so sorting them as text gives calendar order.
ReturnQuery returnListQuery(const ListQuery &list)
{
    ReturnQuery q = conditions(list);
    q.sql = u"select BSarFact.SFact01, BSarFact.SFact03, BCustomer.Cust02,"
            " (COALESCE(SFact05, 0) + COALESCE(SFact07, 0) - COALESCE(SFact06, 0))"
            " as Price_Pardakhti, SFact07, SFact06, SFact05, SFact10, SFact08, SFact02,"
            " SFact04, SFact09 from BSarFact"
            " left outer join BCustomer on BCustomer.Cust01 = BSarFact.SFact04"_s +
            q.sql + u" order by SFact03, SFact01"_s;
    return q;
}

// BCustomer is not joined here, so a list condition that names one of its columns directly would
// work in returnListQuery but fail in this query. When no return matches, the sums come back as
// NULL rather than 0.
ReturnQuery returnTotalsQuery(const ListQuery &list)
{
    ReturnQuery q = conditions(list);
    q.sql = u"select Sum(SFact05) as Price_Factor, Sum(SFact06) as Kasriat,"
            " Sum(SFact07) as Ezafat, Sum(SFact05+SFact07-SFact06) as Price_Pardakhti,"
            " Sum(SFact10) as naghdi from BSarFact"_s +
            q.sql;
    return q;
}
