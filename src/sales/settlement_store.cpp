/*
 * Records, changes and removes the payments of one invoice as rows of the money ledger, and works
 * out from those rows what is still owed. The payable amount comes with the object, while the paid
 * amounts are summed from the table at each call. save() claims the invoice, checks the amount
 * against the balance and then writes; settleAtOnce() replaces one kind of payment by whatever is
 * left to pay. The invoice header keeps copies of the sums: settleAtOnce() refreshes them itself,
 * but save() and remove() leave that to a later writePaidSums().
 */
#include "sales/settlement_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "sales/invoice_header.h"
#include "treasury/money_in_hand.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Amounts differ by less than this only through floating point.
constexpr double kRial = 0.005;

// Every kind of money document draws from the ledger's one number series.

QSqlDatabase database()
{
    return Tfr_dm::instance().connection();
}

QString entryStamp()
{
    // The two-digit, 24-hour parts make stamps of the same day sort by time as plain text: 9:05:03
    // is written as 09:05:03.
    return JalaliToday() + u"-"_s + currentDateTime().time().toString(u"HH:mm:ss"_s);
}

int code(DocumentKind kind)
{
    return kindCode(kind);
}

bool isReceipt(int kind)
{
    // These three kinds also stand in the IN lists of save(), remove() and balanceFor(), and the
    // lists must stay in step. A courier settlement is not among them, so it can count as paid in
    // sums() and still not be edited here.
    return kind == code(DocumentKind::CashReceived) ||
           kind == code(DocumentKind::ChequeReceived) ||
           kind == code(DocumentKind::CardTerminalReceipt);
}

// The cash box that keeps received cheques: the one with the smallest code.
QVariant chequeCashBox()
{
    // MIN over no rows is NULL, so without a cash box the cheque is stored with no keeper.
    return sqlValue(database(), u"SELECT MIN(Acct01) FROM BAccount WHERE Acct04 = :p1"_s,
                    {{"p1", kindCode(AccountType::CashBox)}});
}

// A row of the settlement that it may still rewrite or delete: anything but a received
// cheque that has moved on or a card receipt the card list's collect command has
// collected. It stands in the UPDATE's and the DELETE's own WHERE, so a row another
// station moved on in between is never rewritten.
QString stillInHand()
{
    return MoneyInHand::condition();
}

// Why the row that an UPDATE or DELETE under stillInHand() left alone was left: a cheque
// or a card receipt that has moved on is refused with a RowGone naming it; a row that
// is gone (or not a receipt) returns.
void refuseMovedOn(const QSqlDatabase &db, qint64 rowId, bool deleting)
{
    MoneyInHand::refuseMovedOn(db, u"Mali00 = :id"_s, {{"id", rowId}}, deleting);
}

QVariant orNull(const std::optional<int> &value)
{
    // A payment without a bank is stored as NULL, not as bank code 0.
    return value ? QVariant(*value) : QVariant();
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The columns a payment of each kind sets; the others' own columns are emptied, so a
// row whose kind was changed keeps nothing of its old kind.
SqlParams paymentColumns(const Payment &p)
{
    // Each branch returns the same twelve names, because insertRow() and save() bind them all
    // whatever the kind; a new column has to be added to every branch. An invalid QVariant is
    // bound as NULL and so empties its column.
    const QVariant none;
    switch (p.kind) {
    case DocumentKind::ChequeReceived:
        // p02 and p23 belong together: p23 tells what sort of holder the code in p02 is. A cheque
        // is booked to the received documents, and the cash box that keeps it goes into p17.
        return {{"p02", double(kindCode(PartyKind::ReceivedDocuments))},
                {"p06", kindCode(MovementKind::ReceivedCheque)},
                {"p07", kindCode(ChequeState::Outstanding)},
                {"p08", p.chequeNumber},
                {"p09", p.dueDate},
                {"p11", orNull(p.bank)},
                {"p12", p.branch},
                {"p13", none},
                {"p17", chequeCashBox()},
                {"p19", p.account},
                {"p23", kindCode(PartyKind::ReceivedDocuments)},
                {"p25", kindCode(p.chequeKind)}};
    case DocumentKind::CardTerminalReceipt:
        return {{"p02", double(p.terminalAccount)},
                {"p06", kindCode(MovementKind::IntoBankAccount)},
                {"p07", kindCode(SettlementStore::terminalSettlesAtOnce(p.terminalAccount)
                                     ? ChequeState::Collected
                                     : ChequeState::Outstanding)},
                {"p08", none},
                {"p09", none},
                {"p11", orNull(p.bank)},
                {"p12", textOrNull(p.branch)},
                {"p13", p.voucher},
                {"p17", none},
                {"p19", none},
                {"p23", kindCode(PartyKind::BankAccount)},
                {"p25", none}};
    default:
        break;
    }
    // The cash payment. It is collected from the start, and its holder is the cash box itself, so
    // p17 stays empty.
    return {{"p02", double(p.cashBox)},
            {"p06", kindCode(MovementKind::IntoCashBox)},
            {"p07", kindCode(ChequeState::Collected)},
            {"p08", none},
            {"p09", none},
            {"p11", none},
            {"p12", none},
            {"p13", none},
            {"p17", none},
            {"p19", none},
            {"p23", kindCode(PartyKind::CashBox)},
            {"p25", none}};
}

} // namespace

SettlementStore::SettlementStore(const SettledInvoice &invoice) : m_invoice(invoice) {}

SettlementSums SettlementStore::sums() const
{
    // A courier settlement counts as cash when its holder is a cash box. Cash rows of 300, such a
    // settlement of 50, a cheque of 200 and a card receipt of 100 give cash 350, cheque 200 and
    // card 100.
    SettlementSums s;
    QSqlQuery q = sqlExec(
        database(),
        u"SELECT COALESCE(SUM(CASE WHEN Mali21 = :cash OR (Mali21 = :courier AND Mali23 = :box)"
        " THEN Mali05 ELSE 0 END), 0), COALESCE(SUM(CASE WHEN Mali21 = :cheque THEN Mali05"
        " ELSE 0 END), 0), COALESCE(SUM(CASE WHEN Mali21 = :card THEN Mali05 ELSE 0 END), 0)"
        " FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2"_s,
        {{"cash", code(DocumentKind::CashReceived)},
         {"courier", code(DocumentKind::CourierSettlement)},
         {"box", kindCode(PartyKind::CashBox)},
         {"cheque", code(DocumentKind::ChequeReceived)},
         {"card", code(DocumentKind::CardTerminalReceipt)},
         {"p1", m_invoice.number},
         {"p2", kindCode(m_invoice.kind)}});
    if (q.next()) {
        s.cash = q.value(0).toDouble();
        s.cheque = q.value(1).toDouble();
        s.card = q.value(2).toDouble();
    }
    // The courier's share stands on the invoice header and not in the ledger, so it needs a query
    // of its own.
    s.courierShare = sqlValue(database(),
                              u"SELECT COALESCE(SFact24, 0) FROM BSarFact WHERE SFact01 = :p1"
                              " AND SFact02 = :p2"_s,
                              {{"p1", m_invoice.number}, {"p2", kindCode(m_invoice.kind)}})
                         .toDouble();
    return s;
}

double SettlementStore::balance() const
{
    // Negative when more was paid than is payable. The payable amount is the one the object was
    // built with; a changed invoice needs a new object.
    return m_invoice.payable - sums().paid();
}

double SettlementStore::balanceFor(std::optional<qint64> editedRow) const
{
    // An edited payment is already part of the paid sums, so its old amount is added back. With
    // 1000 payable and payments of 400 and 300 the balance is 300, but the payment of 300 may be
    // raised to 600. The WHERE keeps a row of another invoice from raising the limit.
    double left = balance();
    if (editedRow)
        left += sqlValue(database(),
                         u"SELECT Mali05 FROM BMali WHERE Mali00 = :p1 AND Mali16 = :p2"
                         " AND Mali18 = :p3 AND Mali21 IN (:cash, :cheque, :card)"_s,
                         {{"p1", *editedRow},
                          {"p2", m_invoice.number},
                          {"p3", kindCode(m_invoice.kind)},
                          {"cash", code(DocumentKind::CashReceived)},
                          {"cheque", code(DocumentKind::ChequeReceived)},
                          {"card", code(DocumentKind::CardTerminalReceipt)}})
                    .toDouble();
    return left;
}

PaymentCheck SettlementStore::check(double amount, std::optional<qint64> editedRow) const
{
    const double left = balanceFor(editedRow);
    // This answer is for new payments. An edit goes on to the next test, since changing an
    // existing row must stay possible on an invoice that is paid in full.
    if (!editedRow && std::abs(left) < kRial)
        return PaymentCheck::FullyPaid;
    // The tolerance absorbs floating-point noise: with 300 left, 300.004 is accepted and 300.01 is
    // above the balance. On an overpaid invoice the balance is negative, so a further payment is
    // refused here as well.
    if (amount - left > kRial)
        return PaymentCheck::AboveBalance;
    return PaymentCheck::Accepted;
}

QString SettlementStore::description(const QString &note) const
{
    // Used for new rows. An edit in save() writes its note unchanged, so the invoice's number is
    // put in front once, at insertion.
    return u"فاکتور فروش شماره "_s + QString::number(m_invoice.number) + u" "_s + note;
}

// Checks nothing and opens no transaction. Both callers run it inside saveUnderFreshNumber(),
// after taking the lock and reading the balance, and pass a number just drawn from the ledger's
// series.
void SettlementStore::insertRow(double number, const Payment &payment, const QString &text) const
{
    const QSqlDatabase db = database();
    SqlParams values = paymentColumns(payment);
    // The kind's own columns are joined with those that are filled alike for every payment. As p23
    // does for p02, p24 tells what sort of code p03 holds: here a party.
    values += SqlParams{{"p01", number},
                        {"p03", m_invoice.party},
                        {"p04", payment.date},
                        {"p05", payment.amount},
                        {"p10", text},
                        {"p16", m_invoice.number},
                        {"p18", kindCode(m_invoice.kind)},
                        {"p20", entryStamp()},
                        {"p21", code(payment.kind)},
                        {"p24", kindCode(PartyKind::Party)}};
    sqlExec(db,
            u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07, Mali08,"
            " Mali09, Mali10, Mali11, Mali12, Mali13, Mali16, Mali17, Mali18, Mali19, Mali20,"
            " Mali21, Mali23, Mali24, Mali25) VALUES (:p01, :p02, :p03, :p04, :p05, :p06, :p07,"
            " :p08, :p09, :p10, :p11, :p12, :p13, :p16, :p17, :p18, :p19, :p20, :p21, :p23, :p24,"
            " :p25)"_s,
            values);
}

PaymentCheck SettlementStore::save(const Payment &payment, std::optional<qint64> editedRow) const
{
    const QSqlDatabase db = database();
    // Declared outside the lambda because the verdict is reached inside it and returned after it.
    PaymentCheck result = PaymentCheck::Accepted;
    if (!editedRow) {
        const NumberSeries ledger = NumberSeries::ledger();
        saveUnderFreshNumber(db, {ledger}, [&](Numbers &numbers) {
            // The invoice first: a payment of an invoice another station deleted
            // stops here.
            claimInvoice(db, m_invoice.kind, m_invoice.number);
            // The balance is read under the ledger's lock: two stations paying the
            // same invoice at once see each other's rows.
            numbers.lock();
            // The number is drawn after the check has passed, so a refused payment asks for none.
            result = check(payment.amount);
            if (result == PaymentCheck::Accepted)
                insertRow(double(numbers.next(ledger)), payment, description(payment.note));
        });
        return result;
    }
    Transaction transaction(db);
    // The invoice first: a payment of an invoice another station deleted stops here.
    claimInvoice(db, m_invoice.kind, m_invoice.number);
    // Passing the edited row lets its old amount be replaced instead of counted twice. The return
    // below comes before commit(), so a refused edit commits nothing.
    result = check(payment.amount, editedRow);
    if (result != PaymentCheck::Accepted)
        return result;
    SqlParams values = paymentColumns(payment);
    // The values from id onwards serve the WHERE, not the SET. The ledger number and the invoice
    // are therefore never changed by an edit, even when the payment becomes another kind.
    values += SqlParams{{"p03", m_invoice.party},
                        {"p04", payment.date},
                        {"p05", payment.amount},
                        {"p10", payment.note},
                        {"p20", entryStamp()},
                        {"p21", code(payment.kind)},
                        {"p24", kindCode(PartyKind::Party)},
                        {"id", *editedRow},
                        {"p16", m_invoice.number},
                        {"p18", kindCode(m_invoice.kind)},
                        {"cash", code(DocumentKind::CashReceived)},
                        {"cheque", code(DocumentKind::ChequeReceived)},
                        {"card", code(DocumentKind::CardTerminalReceipt)}};
    const QSqlQuery q =
        sqlExec(db,
                u"UPDATE BMali SET Mali02 = :p02, Mali03 = :p03, Mali04 = :p04, Mali05 = :p05,"
                " Mali06 = :p06, Mali07 = :p07, Mali08 = :p08, Mali09 = :p09, Mali10 = :p10,"
                " Mali11 = :p11, Mali12 = :p12, Mali13 = :p13, Mali17 = :p17, Mali19 = :p19,"
                " Mali20 = :p20, Mali21 = :p21, Mali23 = :p23, Mali24 = :p24, Mali25 = :p25"
                " WHERE Mali00 = :id AND Mali16 = :p16 AND Mali18 = :p18"
                " AND Mali21 IN (:cash, :cheque, :card) AND %1"_s.arg(stillInHand()),
                values);
    // No touched row means that the WHERE failed: the row has moved on, is gone, belongs to
    // another invoice or is not a receipt. The first case leaves through an exception, the others
    // return NotEditable.
    if (rowsTouched(q) < 1) {
        // A cheque or a card receipt that has moved on since it was taken stays as it
        // is, and says so.
        refuseMovedOn(db, *editedRow, false);
        return PaymentCheck::NotEditable;
    }
    transaction.commit();
    return result;
}

// Works on the caller's connection and commits nothing itself, so the claim and the DELETE belong
// to the caller's transaction. True means that the row was deleted and false that no such receipt
// was found; one that has moved on ends in RowGone.
bool SettlementStore::remove(const QSqlDatabase &db, qint64 rowId) const
{
    claimInvoice(db, m_invoice.kind, m_invoice.number, RowGone::Delete);
    const QSqlQuery q = sqlExec(db,
                                u"DELETE FROM BMali WHERE Mali00 = :id AND Mali16 = :p1"
                                " AND Mali18 = :p2 AND Mali21 IN (:cash, :cheque, :card)"
                                " AND %1"_s.arg(stillInHand()),
                                {{"id", rowId},
                                 {"p1", m_invoice.number},
                                 {"p2", kindCode(m_invoice.kind)},
                                 {"cash", code(DocumentKind::CashReceived)},
                                 {"cheque", code(DocumentKind::ChequeReceived)},
                                 {"card", code(DocumentKind::CardTerminalReceipt)}});
    if (rowsTouched(q) > 0)
        return true;
    refuseMovedOn(db, rowId, true);
    return false;
}

void SettlementStore::writePaidSums() const
{
    // For callers without a transaction of their own; settleAtOnce() calls writeSums() directly
    // because it is already inside one.
    const QSqlDatabase db = database();
    Transaction transaction(db);
    try {
        writeSums(db);
    } catch (const RowGone &) {
        // The invoice another station deleted has no header to keep the figures: the
        // form closing over it closes.
        return;
    }
    transaction.commit();
}

void SettlementStore::writeSums(const QSqlDatabase &db) const
{
    // sums() reads through database(), so db must be that same connection, or payments written in
    // a transaction still open would be missed. The courier's share is not written back, since the
    // header is where it comes from.
    const SettlementSums s = sums();
    updateInvoiceHeader(
        db, m_invoice.kind, m_invoice.number,
        {{u"SFact10"_s, s.cash}, {u"SFact11"_s, s.cheque}, {u"SFact12"_s, s.card}});
}

bool SettlementStore::isEditable(const QSqlRecord &row)
{
    // Judges by the kind alone. Whether a cheque or card receipt has moved on is tested later, in
    // the statement that writes.
    return isReceipt(row.value(u"Mali21"_s).toInt());
}

QString SettlementStore::rowsSql()
{
    // The caller binds p1 to the invoice's number and p2 to its kind code. All columns are
    // selected, so each record also carries the Mali21 that isEditable() reads.
    return u"SELECT * FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 <> 16"
           " ORDER BY Mali01"_s;
}

double SettlementStore::paidBy(DocumentKind kind) const
{
    // Matches the exact kind: asked for cash, it leaves out the courier settlements that sums()
    // counts as cash.
    return sqlValue(
               database(),
               u"SELECT COALESCE(SUM(Mali05), 0) FROM BMali WHERE Mali16 = :p1"
               " AND Mali18 = :p2 AND Mali21 = :p3"_s,
               {{"p1", m_invoice.number}, {"p2", kindCode(m_invoice.kind)}, {"p3", code(kind)}})
        .toDouble();
}

double SettlementStore::stillToPayBy(DocumentKind kind) const
{
    // What would be owed if this kind had paid nothing. With 1000 payable, 300 in cash and 200 by
    // card the balance is 500, and 800 is left for cash. settleAtOnce() can post less than this,
    // because receipts already collected stay.
    return balance() + paidBy(kind);
}

// Replaces the payments of one kind by a single row for the remainder and returns its amount. The
// payment is taken by value because its amount is set here, whatever the caller put in.
double SettlementStore::settleAtOnce(Payment payment) const
{
    const QSqlDatabase db = database();
    double posted = 0;
    const NumberSeries ledger = NumberSeries::ledger();
    saveUnderFreshNumber(db, {ledger}, [&](Numbers &numbers) {
        // Taken before the old rows go and the balance is read, so that payments saved under the
        // same lock at another station cannot slip in between.
        numbers.lock();
        // A card receipt already collected stays, and counts as paid.
        sqlExec(db,
                u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"
                " AND %1"_s.arg(stillInHand()),
                {{"p1", m_invoice.number},
                 {"p2", kindCode(m_invoice.kind)},
                 {"p3", code(payment.kind)}});
        // Read after the DELETE, so the replaced rows no longer count as paid. With 1000 payable,
        // a cheque of 400 and an old cash row of 100, the cash row goes, 600 is left and 600 is
        // posted.
        const double left = balance();
        // An invoice that is paid or overpaid gets no new row and draws no number, and 0 is
        // returned. The DELETE above and the header's sums below still take effect.
        posted = left > kRial ? left : 0;
        if (posted > 0) {
            payment.amount = posted;
            insertRow(double(numbers.next(ledger)), payment, description(payment.note));
        }
        // Written in the same transaction as the payment, so the header and the ledger change
        // together.
        writeSums(db);
    });
    return posted;
}

double SettlementStore::settleInCash(int cashBox, const QString &invoiceDate,
                                     const QString &note) const
{
    Payment p;
    p.kind = DocumentKind::CashReceived;
    p.cashBox = cashBox;
    // Cash carries the date the caller gives for the invoice, whereas settleByCard() uses today's
    // date.
    p.date = invoiceDate;
    p.note = note;
    return settleAtOnce(p);
}

double SettlementStore::settleByCard(int terminalAccount, std::optional<int> bank,
                                     const QString &voucher, const QString &note) const
{
    Payment p;
    p.kind = DocumentKind::CardTerminalReceipt;
    p.terminalAccount = terminalAccount;
    // An empty bank is allowed and is stored as NULL by paymentColumns().
    p.bank = bank;
    p.voucher = voucher;
    p.date = JalaliToday();
    p.note = note;
    return settleAtOnce(p);
}

bool SettlementStore::terminalSettlesAtOnce(int terminalAccount)
{
    // The sort by Pos01 settles which row comes first when several terminals share one account. An
    // empty Pos05 converts to 0, so the receipt then starts as outstanding.
    return sqlValue(database(), u"SELECT Pos05 FROM BDevicePos WHERE Pos02 = :p1 ORDER BY Pos01"_s,
                    {{"p1", terminalAccount}})
               .toInt() == 1;
}
