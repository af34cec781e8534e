/*
 * Moves cheques from state to state in the ledger table BMali: collecting, lodging, passing on,
 * bouncing, and undoing each of these. An operation builds an SQL condition for the states it
 * accepts, reads the cheque through it and writes through a guarded UPDATE. Mali07 holds the
 * state, Mali23 tells where a received cheque stands, and Mali14 links it to the row its movement
 * added, which the undo operations follow. A condition that fails is thrown as NotAllowed, which
 * rolls the transaction back and reaches the caller as a refusal. The ReceivedCheques part guards
 * edits and deletions of cheques that have moved on.
 */
#include "treasury/cheque_cycle.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "treasury/money_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Thrown inside an operation's transaction when the cheque no longer answers the
// operation's condition, so that everything written so far is rolled back.
struct NotAllowed {
    QString text;
};

QString code(auto kind)
{
    // Codes are put into the SQL as plain digits; values that come from a user or a row are bound
    // as parameters instead.
    return QString::number(kindCode(kind));
}

// A received cheque: the received documents debited, lying in a cash box (kind 6)
// or lodged in a bank account (kind 2). Bounce rows debit the giver (kind 5), so
// they never answer this even when the giver's code is 6.
QString receivedCheque()
{
    // Lodging changes Mali23 and leaves Mali02 as it is, so one test on Mali02 holds for both
    // places.
    return u"Mali06 = %1 AND Mali02 = %2 AND Mali23 IN (%3, %2)"_s.arg(
        code(MovementKind::ReceivedCheque), code(PartyKind::ReceivedDocuments),
        code(PartyKind::BankAccount));
}

QString receivedIn(ChequeState state, const QString &more = {})
{
    // The extra text is appended as it stands, so it has to begin with its own AND, as inCashBox
    // and lodged do.
    return receivedCheque() + u" AND Mali07 = "_s + code(state) + more;
}

QString inCashBox()
{
    // A cheque in hand is marked by the received documents kind in Mali23, not by the cash box
    // kind.
    return u" AND Mali23 = "_s + code(PartyKind::ReceivedDocuments);
}

QString lodged()
{
    return u" AND Mali23 = "_s + code(PartyKind::BankAccount);
}

// A paid cheque to a party or for an expense; the opening-period ones (kind 23)
// never move.
QString paidCheque(ChequeState state)
{
    return u"Mali06 = %1 AND Mali23 IN (%2, %3) AND Mali07 = %4"_s.arg(
        code(MovementKind::OutOfBankAccount), code(PartyKind::Party),
        code(PartyKind::ExpenseHeading), code(state));
}

using Row = QSqlRecord;

std::optional<Row> findRow(const QSqlDatabase &db, const QVariant &number,
                           const QString &condition)
{
    // An empty Mali14 link arrives here as null and simply finds nothing.
    if (number.isNull())
        return std::nullopt;
    // The brackets around the condition matter: bounce passes two alternatives joined by OR, and
    // without them the second would match cheques with other numbers.
    QSqlQuery q = sqlExec(
        db, u"SELECT * FROM BMali WHERE Mali01 = :n AND Mali01 > 0 AND ("_s + condition + u")"_s,
        {{"n", number}});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

Row cheque(const QSqlDatabase &db, double number, const QString &condition,
           const QString &refusal = ChequeCycle::notAllowedText())
{
    // A null link turned into a number by the caller becomes 0, which findRow's test for numbers
    // above 0 rejects, so it ends in a refusal too.
    const auto row = findRow(db, number, condition);
    if (!row)
        throw NotAllowed{refusal};
    return *row;
}

// Changes the row numbered `number` while it still answers `condition`.
void change(const QSqlDatabase &db, const QVariant &number, const QString &condition,
            const MaliColumns &columns)
{
    QStringList sets;
    SqlParams params{{"n", number}};
    // The column name doubles as the placeholder name, so a column may appear once in the list and
    // none may be called n.
    for (const auto &[column, value] : columns) {
        sets << column + u" = :"_s + column;
        params.append({column, value});
    }
    // The condition is tested against the row as it was before the UPDATE, so the new values may
    // overwrite the very state it names.
    const QSqlQuery q =
        sqlExec(db,
                u"UPDATE BMali SET "_s + sets.join(u", "_s) +
                    u" WHERE Mali01 = :n AND Mali01 > 0 AND ("_s + condition + u")"_s,
                params);
    // No row changed means the cheque has left the expected state. Throwing here also takes back
    // rows the operation has already added.
    if (q.numRowsAffected() == 0)
        throw NotAllowed{ChequeCycle::notAllowedText()};
}

void removeRow(const QSqlDatabase &db, const QVariant &number, const QString &condition)
{
    // Deleting nothing is no error here. An operation that must be sure of the row looks it up
    // with cheque first, as undoBounce and undoCollection do.
    sqlExec(db, u"DELETE FROM BMali WHERE Mali01 = :n AND Mali01 > 0 AND ("_s + condition + u")"_s,
            {{"n", number}});
}

// Adds an operation row under the ledger's next number; runs inside withNewRow.
double addRow(const QSqlDatabase &db, Numbers &numbers, const MaliColumns &columns)
{
    // The number comes from the series held by the running transaction, and is returned because
    // the operations store it in a Mali14 as the link to this row.
    const double number = double(numbers.next(NumberSeries::ledger()));
    QStringList names{u"Mali01"_s};
    QStringList values{u":n"_s};
    SqlParams params{{"n", number}};
    for (const auto &[column, value] : columns) {
        names << column;
        values << u":"_s + column;
        params.append({column, value});
    }
    sqlExec(db,
            u"INSERT INTO BMali ("_s + names.join(u", "_s) + u") VALUES ("_s +
                values.join(u", "_s) + u")"_s,
            params);
    return number;
}

QString partyName(const QSqlDatabase &db, const QVariant &party)
{
    // Gives an empty text when no BCustomer row has the code, so a description then ends after the
    // cheque number.
    return sqlValue(db, u"SELECT Cust02 FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", party}})
        .toString();
}

// What a bounce or passing row copies from the cheque.
MaliColumns chequeCopies(const Row &c)
{
    MaliColumns columns;
    // Mali17 matters most among these: the bounce row keeps the cheque's earlier value, and
    // undoBounce takes it back from there after bounce has overwritten it on the cheque.
    for (const char *name : {"Mali08", "Mali09", "Mali11", "Mali12", "Mali17", "Mali19", "Mali25"})
        columns.append({QString::fromLatin1(name), c.value(QString::fromLatin1(name))});
    // The entry stamp is made anew and not copied, as the row is a new entry.
    columns.append({u"Mali20"_s, maliEntryStamp()});
    return columns;
}

// A null QVariant is bound as SQL NULL, which is how a link or a date is cleared.
const QVariant Empty{};

ChequeResult attempt(const std::function<double()> &operation)
{
    // The operation contains its whole transaction, so by the time the refusal is caught here the
    // rollback is done. Other exceptions, such as database failures, pass on to the caller.
    try {
        return {std::nullopt, operation()};
    } catch (const NotAllowed &refused) {
        return {Refusal{u"پيام"_s, refused.text, {}}, 0};
    }
}

// An operation that adds a row: one transaction under the ledger's number series.
ChequeResult withNewRow(const QSqlDatabase &db, const std::function<double(Numbers &)> &operation)
{
    return attempt([&] {
        double number = 0;
        saveUnderFreshNumber(db, {NumberSeries::ledger()}, [&](Numbers &numbers) {
            // The cheque's state is read under the ledger's lock: two stations
            // moving the same cheque at once see each other's rows.
            numbers.lock();
            number = operation(numbers);
        });
        return number;
    });
}

// An operation that adds no row: one plain transaction.
ChequeResult withoutNewRow(const QSqlDatabase &db, const std::function<void()> &operation)
{
    return attempt([&] {
        // If the operation throws, commit is not reached and the transaction is rolled back as t
        // goes out of scope.
        Transaction t(db);
        operation();
        t.commit();
        // There is no new row to report. A refusal carries 0 as well, so success has to be read
        // from the refusal field and not from the number.
        return 0.0;
    });
}

} // namespace

QString ChequeCycle::notAllowedText()
{
    return u"ركوردي براي ويرايش  وجود ندارد"_s;
}

double ChequeCycle::firstCashBox() const
{
    const QVariant box = sqlValue(m_db,
                                  u"SELECT Acct01 FROM BAccount WHERE Acct04 = :p1"
                                  " ORDER BY Acct01, Acct02 LIMIT 1"_s,
                                  {{"p1", kindCode(AccountType::CashBox)}});
    // 0 stands for having no cash box at all, and the undo operations then write that 0 into
    // Mali17.
    return box.isNull() ? 0.0 : box.toDouble();
}

ChequeResult ChequeCycle::collectPaid(double number, const QString &date)
{
    return withoutNewRow(m_db, [&] {
        const QString condition = paidCheque(ChequeState::Outstanding);
        const Row c = cheque(m_db, number, condition);
        // The document's date moves to Mali15 and the collection date takes its place in Mali04. A
        // cheque dated the 10th and collected on the 25th ends with Mali04 = 25th and Mali15 =
        // 10th.
        change(m_db, number, condition,
               {{u"Mali07"_s, kindCode(ChequeState::Collected)},
                {u"Mali15"_s, c.value(u"Mali04"_s)},
                {u"Mali04"_s, date}});
    });
}

ChequeResult ChequeCycle::undoPaidCollection(double number)
{
    return withoutNewRow(m_db, [&] {
        // The saved date must be there, since otherwise the undo would overwrite Mali04 with
        // nothing.
        const QString condition =
            paidCheque(ChequeState::Collected) + u" AND Mali15 IS NOT NULL AND Mali15 <> ''"_s;
        const Row c = cheque(m_db, number, condition);
        // Both values come from the copy read before the UPDATE, so restoring Mali04 and emptying
        // Mali15 in one statement loses nothing.
        change(m_db, number, condition,
               {{u"Mali04"_s, c.value(u"Mali15"_s)},
                {u"Mali15"_s, Empty},
                {u"Mali07"_s, kindCode(ChequeState::Outstanding)}});
    });
}

ChequeResult ChequeCycle::collectInCash(double number, double cashBox, const QString &date)
{
    return withNewRow(m_db, [&](Numbers &numbers) {
        const QString condition = receivedIn(ChequeState::Outstanding, inCashBox());
        const Row c = cheque(m_db, number, condition);
        // The new row debits the cash box and credits the received documents with the cheque's
        // amount. It is added before the cheque is changed because the cheque needs its number.
        const double n =
            addRow(m_db, numbers,
                   {{u"Mali02"_s, cashBox},
                    {u"Mali23"_s, kindCode(PartyKind::CashBox)},
                    {u"Mali03"_s, double(kindCode(PartyKind::ReceivedDocuments))},
                    {u"Mali24"_s, kindCode(PartyKind::ReceivedDocuments)},
                    {u"Mali04"_s, date},
                    {u"Mali05"_s, c.value(u"Mali05"_s)},
                    {u"Mali06"_s, kindCode(MovementKind::IntoCashBox)},
                    {u"Mali07"_s, kindCode(ChequeState::Collected)},
                    {u"Mali10"_s, u"وصول نقدي چک شماره "_s + c.value(u"Mali08"_s).toString() +
                                      u" "_s + partyName(m_db, c.value(u"Mali03"_s))},
                    {u"Mali14"_s, number}});
        // Cheque and collection row now point at each other through Mali14; undoCollection follows
        // the cheque's link to find the row to delete.
        change(m_db, number, condition,
               {{u"Mali07"_s, kindCode(ChequeState::IntoCashBox)},
                {u"Mali14"_s, n},
                {u"Mali15"_s, date}});
        return n;
    });
}

ChequeResult ChequeCycle::lodge(double number, double bankAccount)
{
    return withoutNewRow(m_db, [&] {
        const QString condition = receivedIn(ChequeState::Outstanding, inCashBox());
        // Called for its refusal alone; nothing from the row is needed.
        cheque(m_db, number, condition);
        // Lodging adds no ledger row and leaves Mali07 outstanding. The move shows in Mali23
        // alone, with the bank account's code in Mali17, so code that tells lodged cheques apart
        // must look at Mali23.
        change(m_db, number, condition,
               {{u"Mali17"_s, bankAccount}, {u"Mali23"_s, kindCode(PartyKind::BankAccount)}});
    });
}

ChequeResult ChequeCycle::collectThroughBank(double number, const QString &date)
{
    return withNewRow(m_db, [&](Numbers &numbers) {
        const QString condition = receivedIn(ChequeState::Outstanding, lodged());
        const Row c = cheque(m_db, number, condition);
        // The account debited is the one lodge stored in Mali17, which is why the caller passes no
        // bank account.
        const double n =
            addRow(m_db, numbers,
                   {{u"Mali02"_s, c.value(u"Mali17"_s)},
                    {u"Mali23"_s, kindCode(PartyKind::BankAccount)},
                    {u"Mali03"_s, double(kindCode(PartyKind::ReceivedDocuments))},
                    {u"Mali24"_s, kindCode(PartyKind::ReceivedDocuments)},
                    {u"Mali04"_s, date},
                    {u"Mali05"_s, c.value(u"Mali05"_s)},
                    {u"Mali06"_s, kindCode(MovementKind::IntoBankAccount)},
                    {u"Mali07"_s, kindCode(ChequeState::Collected)},
                    {u"Mali10"_s, u"وصول چک شماره "_s + c.value(u"Mali08"_s).toString() + u" "_s +
                                      partyName(m_db, c.value(u"Mali03"_s))},
                    {u"Mali14"_s, number}});
        change(m_db, number, condition,
               {{u"Mali07"_s, kindCode(ChequeState::IntoBank)},
                {u"Mali14"_s, n},
                {u"Mali15"_s, date}});
        return n;
    });
}

ChequeResult ChequeCycle::bounce(double number, const QString &date)
{
    return withNewRow(m_db, [&](Numbers &numbers) {
        const QString outstanding = receivedIn(ChequeState::Outstanding);
        const QString passed = receivedIn(ChequeState::PassedOn, inCashBox());
        // Two starting points are accepted: an outstanding cheque, in hand or lodged, and one
        // passed on to somebody. Each half is bracketed and also kept apart, because the final
        // UPDATE tests only the half that applied.
        const QString condition = u"("_s + outstanding + u") OR ("_s + passed + u")"_s;
        const Row c = cheque(m_db, number, condition);
        // The bounce row turns the receipt round: the party the cheque credited is now debited. If
        // party 12 gave a cheque for 500, party 12 is debited with 500 again.
        MaliColumns columns{{u"Mali02"_s, c.value(u"Mali03"_s)},
                            {u"Mali23"_s, c.value(u"Mali24"_s)},
                            {u"Mali04"_s, date},
                            {u"Mali05"_s, c.value(u"Mali05"_s)},
                            {u"Mali06"_s, kindCode(MovementKind::ReceivedCheque)},
                            {u"Mali07"_s, kindCode(ChequeState::ReturnedToParty)}};
        columns += chequeCopies(c);
        // The state read above decides which account is credited: the received documents if the
        // cheque was still outstanding, or the receiver if it had been passed on.
        if (c.value(u"Mali07"_s).toInt() == kindCode(ChequeState::Outstanding)) {
            columns += {{u"Mali03"_s, double(kindCode(PartyKind::ReceivedDocuments))},
                        {u"Mali24"_s, kindCode(PartyKind::ReceivedDocuments)},
                        {u"Mali10"_s, u" برگشت چک شماره "_s + c.value(u"Mali08"_s).toString() +
                                          u" "_s + partyName(m_db, c.value(u"Mali03"_s))}};
            const double n = addRow(m_db, numbers, columns);
            // Here the cheque's Mali14 leads straight to the bounce row. Mali17 becomes the
            // giver's code; its former value survives in the bounce row's copy.
            change(m_db, number, outstanding,
                   {{u"Mali17"_s, c.value(u"Mali03"_s)},
                    {u"Mali14"_s, n},
                    {u"Mali15"_s, date},
                    {u"Mali07"_s, kindCode(ChequeState::Bounced)}});
            return n;
        }
        // The receiver hands the cheque back: the bounce credits the account the
        // passing row debited, and the giver owes the amount again.
        const QString passingRow = u"Mali06 = "_s + code(MovementKind::ChequePassedOn);
        // For a passed-on cheque Mali14 holds the number of the passing row, and that row has to
        // exist for the bounce to go on.
        const Row passing = cheque(m_db, c.value(u"Mali14"_s).toDouble(), passingRow);
        columns += {{u"Mali03"_s, passing.value(u"Mali02"_s)},
                    {u"Mali24"_s, passing.value(u"Mali23"_s)},
                    {u"Mali10"_s, c.value(u"Mali10"_s)},
                    {u"Mali14"_s, number}};
        const double n = addRow(m_db, numbers, columns);
        // The cheque's own link is left on the passing row and the passing row is linked to the
        // bounce. With cheque 40, passing row 55 and bounce row 61, the chain runs 40 to 55 to 61,
        // and 61 points back to 40. undoBounce walks this chain, so none of its links may be
        // dropped.
        change(m_db, passing.value(u"Mali01"_s), passingRow, {{u"Mali14"_s, n}});
        change(m_db, number, passed,
               {{u"Mali17"_s, c.value(u"Mali03"_s)},
                {u"Mali15"_s, date},
                {u"Mali07"_s, kindCode(ChequeState::Bounced)}});
        return n;
    });
}

ChequeResult ChequeCycle::passOn(double number, const ChequeReceiver &receiver,
                                 const QString &date, const QString &description)
{
    return withNewRow(m_db, [&](Numbers &numbers) {
        const QString condition = receivedIn(ChequeState::Outstanding, inCashBox());
        const Row c =
            cheque(m_db, number, condition, u"فقط چک هاي موجود(وصول نشده) را ميتوان خرج کرد"_s);
        const int kind = kindCode(receiver.expense ? PartyKind::ExpenseHeading : PartyKind::Party);
        // Code and kind are compared together, because a party and an expense heading may carry
        // the same code and still be different accounts.
        if (c.value(u"Mali03"_s).toDouble() == receiver.code &&
            c.value(u"Mali24"_s).toInt() == kind)
            throw NotAllowed{u"حساب پرداخت کننده و دريافت کننده يکسان است"_s};
        // The amount is taken from the cheque, so a cheque is passed on whole. The passing row
        // itself counts as collected, while the cheque takes the state PassedOn.
        MaliColumns columns{{u"Mali02"_s, receiver.code},
                            {u"Mali23"_s, kind},
                            {u"Mali03"_s, double(kindCode(PartyKind::ReceivedDocuments))},
                            {u"Mali24"_s, kindCode(PartyKind::ReceivedDocuments)},
                            {u"Mali04"_s, date},
                            {u"Mali05"_s, c.value(u"Mali05"_s)},
                            {u"Mali06"_s, kindCode(MovementKind::ChequePassedOn)},
                            {u"Mali07"_s, kindCode(ChequeState::Collected)},
                            {u"Mali10"_s, description},
                            {u"Mali21"_s, kindCode(DocumentKind::ReceivedChequePassedOn)}};
        columns += chequeCopies(c);
        const double n = addRow(m_db, numbers, columns);
        // Mali14 now names the passing row, which both undoPassing and a later bounce depend on.
        change(m_db, number, condition,
               {{u"Mali17"_s, receiver.code},
                {u"Mali14"_s, n},
                {u"Mali07"_s, kindCode(ChequeState::PassedOn)}});
        return n;
    });
}

ChequeResult ChequeCycle::undoPassing(double number)
{
    return withoutNewRow(m_db, [&] {
        const QString condition = receivedIn(ChequeState::PassedOn, inCashBox());
        const Row c =
            cheque(m_db, number, condition, u"فقط چک هاي خرج شده را ميتوان  برگشت داد"_s);
        // The movement kind is part of the condition, so a link that leads to some other kind of
        // row deletes nothing.
        removeRow(m_db, c.value(u"Mali14"_s), u"Mali06 = "_s + code(MovementKind::ChequePassedOn));
        change(m_db, number, condition,
               {{u"Mali07"_s, kindCode(ChequeState::Outstanding)},
                {u"Mali14"_s, Empty},
                {u"Mali17"_s, firstCashBox()}});
    });
}

ChequeResult ChequeCycle::undoLodging(double number)
{
    return withoutNewRow(m_db, [&] {
        const QString condition = receivedIn(ChequeState::Outstanding, lodged());
        cheque(m_db, number, condition);
        // lodge has overwritten Mali17, so the earlier value is no longer on the cheque and the
        // first cash box is written instead.
        change(m_db, number, condition,
               {{u"Mali17"_s, firstCashBox()},
                {u"Mali23"_s, kindCode(PartyKind::ReceivedDocuments)}});
    });
}

ChequeResult ChequeCycle::undoBounce(double number)
{
    return withoutNewRow(m_db, [&] {
        // bounce leaves Mali23 untouched, so a cheque that bounced while lodged still carries the
        // bank account kind and does not answer this condition.
        const QString condition = receivedIn(ChequeState::Bounced, inCashBox());
        const Row c = cheque(m_db, number, condition);
        const QString bounceRow = u"Mali07 = "_s + code(ChequeState::ReturnedToParty);
        const QString passingRow = u"Mali06 = "_s + code(MovementKind::ChequePassedOn);
        // The link has two meanings: it names the passing row if the cheque had been passed on,
        // and the bounce row otherwise. In numbers, 40 leads to 55 and then 61 in the first case,
        // and straight to 61 in the second. Looking for a passing row under x tells them apart.
        const QVariant x = c.value(u"Mali14"_s);
        if (const auto passing = findRow(m_db, x, passingRow)) {
            // Bounced after being passed on: back to its receiver.
            const Row b = cheque(m_db, passing->value(u"Mali14"_s).toDouble(), bounceRow);
            change(m_db, x, passingRow, {{u"Mali14"_s, Empty}});
            // Mali14 is left out on purpose: it still names the passing row, which the cheque
            // needs again now that it is back in the PassedOn state.
            change(m_db, number, condition,
                   {{u"Mali17"_s, b.value(u"Mali17"_s)},
                    {u"Mali15"_s, Empty},
                    {u"Mali07"_s, kindCode(ChequeState::PassedOn)}});
            removeRow(m_db, b.value(u"Mali01"_s), bounceRow);
            return;
        }
        // An empty link becomes 0 here and is refused, so the cheque is not reset without its
        // bounce row being found.
        const Row b = cheque(m_db, x.toDouble(), bounceRow);
        change(m_db, number, condition,
               {{u"Mali17"_s, b.value(u"Mali17"_s)},
                {u"Mali14"_s, Empty},
                {u"Mali15"_s, Empty},
                {u"Mali07"_s, kindCode(ChequeState::Outstanding)}});
        // The row is deleted last, after its copy of Mali17 has gone back to the cheque; b was
        // read beforehand, so the values do not depend on this order.
        removeRow(m_db, x, bounceRow);
    });
}

ChequeResult ChequeCycle::undoCollection(double number)
{
    return withoutNewRow(m_db, [&] {
        const QString condition =
            receivedCheque() + u" AND Mali07 IN (%1, %2)"_s.arg(code(ChequeState::IntoBank),
                                                                code(ChequeState::IntoCashBox));
        const Row c = cheque(m_db, number, condition);
        const QString collectionRow = u"Mali06 IN (%1, %2)"_s.arg(
            code(MovementKind::IntoCashBox), code(MovementKind::IntoBankAccount));
        // The collection row is looked up first because removeRow accepts a missing one; without
        // this the cheque would be reopened while its link led nowhere.
        cheque(m_db, c.value(u"Mali14"_s).toDouble(), collectionRow);
        removeRow(m_db, c.value(u"Mali14"_s), collectionRow);
        // Mali23 and Mali17 are not touched, so a cheque collected through the bank is lodged
        // again and one collected in cash is back in hand.
        change(m_db, number, condition,
               {{u"Mali14"_s, Empty},
                {u"Mali15"_s, Empty},
                {u"Mali07"_s, kindCode(ChequeState::Outstanding)}});
    });
}

namespace ReceivedCheques {

namespace {

QString receivedChequeRow()
{
    // Null-safe, so that the condition and its negation pick every row between them.
    return u"COALESCE(Mali06, 0) = %1 AND COALESCE(Mali21, 0) IN (%2, %3)"_s.arg(
        code(MovementKind::ReceivedCheque), code(DocumentKind::ChequeReceived),
        code(DocumentKind::OpeningReceivedCheque));
}

QString inHand()
{
    // Both parts are needed, since a lodged cheque is outstanding too and differs in Mali23 alone.
    return u"COALESCE(Mali07, 0) = %1 AND COALESCE(Mali23, 0) = %2"_s.arg(
        code(ChequeState::Outstanding), code(PartyKind::ReceivedDocuments));
}

} // namespace

QString notMovedOn()
{
    // Rows that are no received cheque pass by the first half, received cheques still in hand by
    // the second. A lodged cheque fails both and so counts as moved on. The text has an OR at its
    // top level, so it must be bracketed when joined to other conditions.
    return u"NOT (%1) OR (%2)"_s.arg(receivedChequeRow(), inHand());
}

void refuseMovedOn(const QSqlDatabase &db, const QString &where, const SqlParams &params,
                   bool deleting)
{
    // The caller's condition picks the rows about to be changed, and its placeholders are filled
    // from params. Negating notMovedOn leaves the cheques that stand in the way.
    const QString sql = u"SELECT Mali08, Mali07, Mali23 FROM BMali WHERE (%1) AND NOT (%2)"
                        " ORDER BY Mali01"_s.arg(where, notMovedOn());
    QSqlQuery q = sqlExec(db, sql, params);
    // No such cheque means the edit or deletion may go on. Otherwise the one with the lowest
    // number is named in the message, even if several are blocked.
    if (!q.next())
        return;
    // A lodged cheque is still outstanding; it stands in the bank account.
    const int state = q.value(1).toInt() == kindCode(ChequeState::Outstanding) &&
                              q.value(2).toInt() == kindCode(PartyKind::BankAccount)
                          ? kindCode(ChequeState::Lodged)
                          : q.value(1).toInt();
    const QString text = u"شماره چک : "_s + q.value(0).toString().trimmed() + u"\nموقعيت چک : "_s +
                         codeWord(CodeColumn::ChequeState, state) + u"\n"_s +
                         (deleting ? u"اجازه حذف نداريد"_s : u"اجازه ويرايش نداريد"_s);
    // Thrown rather than returned, so a transaction the caller has open is left without reaching
    // its commit unless the caller catches this inside it.
    throw RowGone(deleting ? RowGone::Delete : RowGone::Edit, sql, text);
}

} // namespace ReceivedCheques
