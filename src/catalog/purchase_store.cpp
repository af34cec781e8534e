/*
 * Saves, loads and deletes purchase invoices and purchase returns together with their ledger rows
 * in BMali. A save writes the header, turns the user's scratch lines into the invoice's lines,
 * replaces its posting legs and, when a payment is given, checks the cash box and records the
 * payment. A load goes the other way and refills the scratch lines from BDetailFact. Ledger rows
 * are found again by invoice number, invoice kind and document kind, so the code that writes them
 * and the code that deletes them must agree on these three.
 */
#include "catalog/purchase_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/delete_guards.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "sales/invoice_header.h"
#include "sales/invoice_numbers.h"
#include "sales/invoice_totals.h"
#include "sales/scratch_lines.h"
#include "treasury/ledger_procedures.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

QString timeText()
{
    return currentDateTime().time().toString(u"HH:mm:ss"_s);
}

// One side of a posting leg: the account's code and its PartyKind.
struct Account {
    double code;
    int kind;
};

// A fixed account uses its PartyKind code both as account code and as kind, so no lookup is
// needed.
Account fixed(PartyKind kind)
{
    return {double(kindCode(kind)), kindCode(kind)};
}

// Writes ledger rows for one invoice. The stamp is taken once on construction, so all legs written
// through one instance carry the same time. The number source and the invoice are held by
// reference and must outlive the writer.
class LegWriter {
public:
    LegWriter(const QSqlDatabase &db, Numbers &numbers, const PurchaseInvoice &invoice,
              qint64 number)
        : m_db(db), m_numbers(numbers), m_invoice(invoice), m_number(number),
          m_stamp(JalaliToday() + u"-"_s + timeText())
    {
    }

    // The debit side goes to Mali02 with its kind in Mali23, the credit side to Mali03 with its
    // kind in Mali24, and every row takes its own number from the ledger series. Mali16, Mali18
    // and Mali21 hold the invoice number, invoice kind and document kind by which writeInvoice()
    // and deletePurchase() select rows; a change here has to be made in their statements too.
    void write(Account debit, Account credit, double amount, const QString &text,
               DocumentKind document = DocumentKind::InvoicePosting,
               MovementKind movement = MovementKind::InvoicePosting) const
    {
        sqlExec(m_db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
                " Mali10, Mali16, Mali18, Mali20, Mali21, Mali23, Mali24) VALUES (:p01, :p02,"
                " :p03, :p04, :p05, :p06, :p07, :p10, :p16, :p18, :p20, :p21, :p23, :p24)"_s,
                {{"p01", m_numbers.next(NumberSeries::ledger())},
                 {"p02", debit.code},
                 {"p03", credit.code},
                 {"p04", m_invoice.date},
                 {"p05", amount},
                 {"p06", kindCode(movement)},
                 {"p07", kindCode(ChequeState::Collected)},
                 {"p10", text},
                 {"p16", m_number},
                 {"p18", kindCode(m_invoice.kind)},
                 {"p20", m_stamp},
                 {"p21", kindCode(document)},
                 {"p23", debit.kind},
                 {"p24", credit.kind}});
    }

private:
    QSqlDatabase m_db;
    Numbers &m_numbers;
    const PurchaseInvoice &m_invoice;
    qint64 m_number;
    QString m_stamp;
};

// twoBlanks puts a second blank before the number; writeLegs() asks for it on the deductions legs
// only.
QString legText(const PurchaseInvoice &invoice, qint64 number, bool twoBlanks = false)
{
    const bool purchase = invoice.kind == InvoiceKind::Purchase;
    const QString title =
        twoBlanks ? (purchase ? u"فاکتور خريد شماره  "_s : u"فاکتور برگشت از خريد شماره  "_s)
                  : (purchase ? u"فاکتور خريد شماره "_s : u"فاکتور برگشت از خريد شماره "_s);
    return title + QString::number(number);
}

// The legs together leave the supplier with the payable. For a purchase with total 1000,
// deductions 20, discount 100, additions 50 and VAT 90, he is credited 1000, debited 120, then
// credited 50 and 90, a net credit of 1020. A return swaps the sides and has no discount or VAT
// leg. The leg for the total is written whatever its amount; the others only when above zero.
void writeLegs(const QSqlDatabase &db, Numbers &numbers, const PurchaseInvoice &inv, qint64 number)
{
    const LegWriter legs(db, numbers, inv, number);
    const Account supplier{inv.supplier.toDouble(), kindCode(PartyKind::Party)};
    if (inv.kind == InvoiceKind::Purchase) {
        legs.write(fixed(PartyKind::Purchases), supplier, inv.total, legText(inv, number));
        // Deductions and discount share one leg, so either of them alone is enough to write it.
        if (inv.deductions > 0 || inv.discount > 0)
            legs.write(supplier, fixed(PartyKind::PurchaseDeductions),
                       inv.deductions + inv.discount, legText(inv, number, true));
        if (inv.additions > 0)
            legs.write(fixed(PartyKind::PurchaseAdditions), supplier, inv.additions,
                       legText(inv, number));
        if (inv.vat > 0)
            legs.write(fixed(PartyKind::PurchaseVat), supplier, inv.vat, legText(inv, number));
        return;
    }
    legs.write(supplier, fixed(PartyKind::PurchaseReturns), inv.total, legText(inv, number));
    if (inv.deductions > 0)
        legs.write(fixed(PartyKind::PurchaseReturnDeductions), supplier, inv.deductions,
                   legText(inv, number, true));
    if (inv.additions > 0)
        legs.write(supplier, fixed(PartyKind::PurchaseReturnAdditions), inv.additions,
                   legText(inv, number));
}

// Discount, VAT, tax and cash-paid columns are passed for a purchase only, in line with the
// return's payable, which counts neither discount nor VAT. SFact09 is stamped with the current
// date and time on an edit as well.
void writeHeader(const QSqlDatabase &db, const PurchaseInvoice &inv, qint64 number, FormMode mode)
{
    InvoiceColumns columns{{u"SFact03"_s, inv.date},
                           {u"SFact04"_s, inv.supplier},
                           {u"SFact05"_s, inv.total},
                           {u"SFact06"_s, inv.deductions},
                           {u"SFact07"_s, inv.additions},
                           {u"SFact08"_s, inv.description},
                           {u"SFact09"_s, JalaliToday() + u"--"_s + timeText()}};
    if (inv.kind == InvoiceKind::Purchase)
        columns += {{u"SFact10"_s, inv.cashPaid},   {u"SFact18"_s, inv.discountPercent.toDouble()},
                    {u"SFact19"_s, inv.discount},   {u"SFact25"_s, inv.vat},
                    {u"SFact26"_s, inv.taxPercent}, {u"SFact27"_s, inv.taxFixed}};
    writeInvoiceHeader(db, inv.kind, number, columns, mode);
}

// Does the whole write for both a new invoice and an edit, with the number already settled by the
// caller. The old posting legs are deleted before the new ones are written, since both carry the
// same invoice number, invoice kind and document kind.
void writeInvoice(const QSqlDatabase &db, Numbers &numbers, const PurchaseInvoice &inv,
                  qint64 number, int user, FormMode mode,
                  const std::optional<CashPayment> &payment)
{
    const int kind = kindCode(inv.kind);
    // First: an edit of an invoice another station deleted stops here.
    writeHeader(db, inv, number, mode);
    ScratchLines(db, user).writeInvoiceLines(number, inv.kind, inv.date);
    // The document kind limits this to posting legs; a cash payment of the same invoice has
    // another Mali21 and stays.
    sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
            {{"p1", number}, {"p2", kind}, {"p3", kindCode(DocumentKind::InvoicePosting)}});
    if (mode == FormMode::Edit) {
        // The invoice's other rows (its cash payment) name its supplier: on a purchase
        // as the debit party, on a return as the credit party.
        const QString side = inv.kind == InvoiceKind::Purchase ? u"Mali02"_s : u"Mali03"_s;
        sqlExec(db,
                u"UPDATE BMali SET %1 = :p1 WHERE Mali16 = :p2 AND Mali18 = :p3"
                " AND Mali21 <> :p4"_s.arg(side),
                {{"p1", inv.supplier},
                 {"p2", number},
                 {"p3", kind},
                 {"p4", kindCode(DocumentKind::InvoicePosting)}});
    }
    writeLegs(db, numbers, inv, number);
    // Without a payment an earlier payment row is kept, changed at most by the supplier update
    // above.
    if (!payment)
        return;
    const int paymentKind = kindCode(DocumentKind::PurchaseCashPayment);
    // The earlier payment goes before the balance is read, so that it does not count against the
    // cash box twice. If the box holds 500 after a payment of 300, the balance read below is 800,
    // and raising the payment to 700 passes.
    sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
            {{"p1", number}, {"p2", kind}, {"p3", paymentKind}});
    // The balance is read again under the ledger's lock: another station may have
    // paid from the same cash box since the form checked it.
    numbers.lock();
    // The header, the lines and the legs are already written at this point, so the exception has
    // to leave the save without a commit. It carries the balance that was found.
    if (const auto shortfall =
            cashBoxShortfall(db, payment->cashBox, payment->amount, JalaliToday()))
        throw CashShortfall(*shortfall);
    // Debits the supplier and credits the cash box, which offsets the credit he got from the
    // purchase legs. Only the document and movement kinds tell this row from a posting leg.
    LegWriter(db, numbers, inv, number)
        .write({inv.supplier.toDouble(), kindCode(PartyKind::Party)},
               {payment->cashBox, kindCode(PartyKind::CashBox)}, payment->amount,
               legText(inv, number), DocumentKind::PurchaseCashPayment,
               MovementKind::OutOfCashBox);
}

} // namespace

CashShortfall::CashShortfall(double balance)
    : std::runtime_error("cash box shortfall"), m_balance(balance)
{
}

PurchaseTotals purchaseTotals(double total, double discountPercent, double additions,
                              double deductions, double taxPercent, double taxFixed)
{
    // A purchase is the sales invoice's computation without a courier or payments.
    InvoiceAmounts amounts;
    // The discount is given here as a percentage only, so the flag is fixed; the amount it comes
    // to is returned along with the VAT and the payable.
    amounts.linesTotal = total;
    amounts.discountIsPercent = true;
    amounts.discountPercent = discountPercent;
    amounts.additions = additions;
    amounts.deductions = deductions;
    amounts.taxPercent = taxPercent;
    amounts.taxFixed = taxFixed;
    const InvoiceTotals t = computeInvoiceTotals(amounts);
    return {t.total, t.discount, t.vat, t.payable};
}

// Must agree with the return branch of payableSql() in purchase_list.cpp, or the list would show
// another payable. With total 1000, additions 50 and deductions 20 both give 1030.
double returnPayable(double total, double additions, double deductions)
{
    return total + additions - deductions;
}

// A setting of -1 stands for no chosen box and selects the cash-box account with the lowest code,
// or nothing when there is none. Any other setting is returned as it is, without a look at
// BAccount.
std::optional<double> paymentCashBox(const QSqlDatabase &db, double setting)
{
    if (setting != -1)
        return setting;
    const QVariant first =
        sqlValue(db, u"SELECT Acct01 FROM BAccount WHERE Acct04 = :p1 ORDER BY Acct01, Acct02"_s,
                 {{"p1", kindCode(AccountType::CashBox)}});
    return first.isNull() ? std::nullopt : std::optional<double>(first.toDouble());
}

// Returns the balance when it is too small and nothing when the amount is covered. Paying exactly
// the balance is allowed: with 500 in the box, 500 passes and 501 returns 500.
std::optional<double> cashBoxShortfall(const QSqlDatabase &db, double cashBox, double amount,
                                       const QString &today)
{
    const double balance = SP_Remain_Amount(db, cashBox, today, kindCode(PartyKind::CashBox));
    return amount > balance ? std::optional<double>(balance) : std::nullopt;
}

// On an insert invoice.number is not used: the number comes from saveNewInvoice() and is returned
// to the caller. An edit keeps invoice.number and returns it.
qint64 savePurchase(const QSqlDatabase &db, const PurchaseInvoice &invoice, FormMode mode,
                    int user, const std::optional<CashPayment> &payment)
{
    if (mode == FormMode::Insert)
        return saveNewInvoice(db, invoice.kind, [&](qint64 number, Numbers &numbers) {
            writeInvoice(db, numbers, invoice, number, user, mode, payment);
        });
    // The legs take fresh ledger numbers, as a new invoice's do.
    saveUnderFreshNumber(db, {NumberSeries::ledger()}, [&](Numbers &numbers) {
        keepNamedRows(db, u"SP_D_Customer"_s, {invoice.supplier});
        writeInvoice(db, numbers, invoice, invoice.number, user, mode, payment);
    });
    return invoice.number;
}

// Besides returning the header, this replaces the user's scratch rows with the stored lines, so
// whatever he was editing there is lost once the invoice is found.
std::optional<PurchaseInvoice> loadPurchase(const QSqlDatabase &db, qint64 number,
                                            InvoiceKind kind, int user)
{
    // One transaction covers clearing and refilling, so that a failure halfway does not leave the
    // scratch rows partly replaced.
    Transaction t(db);
    QSqlQuery q = sqlExec(db,
                          u"SELECT SFact03, SFact04, SFact05, SFact06, SFact07, SFact08, SFact10,"
                          " SFact18, SFact19, SFact25, SFact26, SFact27 FROM BSarFact"
                          " WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                          {{"p1", number}, {"p2", kindCode(kind)}});
    // Leaving here, before the clear, keeps the user's scratch rows as they were when the invoice
    // does not exist.
    if (!q.next())
        return std::nullopt;
    PurchaseInvoice inv{kind};
    inv.number = number;
    inv.date = q.value(0).toString();
    // A null supplier stays null and does not become code 0.
    inv.supplier = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toDouble());
    inv.total = q.value(2).toDouble();
    inv.deductions = q.value(3).toDouble();
    inv.additions = q.value(4).toDouble();
    inv.description = q.value(5).toString();
    inv.cashPaid = q.value(6).toDouble();
    // Fifteen significant digits keep what was entered without showing binary rounding: 12.34567
    // comes back unchanged, where the default of six digits would give 12.3457.
    inv.discountPercent = QString::number(q.value(7).toDouble(), 'g', 15);
    inv.discount = q.value(8).toDouble();
    inv.vat = q.value(9).toDouble();
    inv.taxPercent = q.value(10).toDouble();
    inv.taxFixed = q.value(11).toDouble();

    ScratchLines lines(db, user);
    lines.clear();
    // The lines are added in the order of DFact04, so the scratch rows follow the stored sequence.
    QSqlQuery stored = sqlExec(db,
                               u"SELECT DFact05, DFact06, DFact07, DFact08, DFact09, DFact10"
                               " FROM BDetailFact WHERE DFact01 = :p1 AND DFact02 = :p2"
                               " ORDER BY DFact04"_s,
                               {{"p1", number}, {"p2", kindCode(kind)}});
    while (stored.next()) {
        ScratchLine line;
        // Warehouse and unit are optional. A null leaves the field unset, which the print takes as
        // no unit, where a 0 would be looked up as a code.
        if (!stored.value(0).isNull())
            line.warehouse = stored.value(0).toInt();
        line.item = stored.value(1).toLongLong();
        line.quantity = stored.value(2).toDouble();
        if (!stored.value(3).isNull())
            line.unit = stored.value(3).toInt();
        line.price = stored.value(4).toDouble();
        line.name = stored.value(5).toString();
        lines.add(line);
    }
    t.commit();
    return inv;
}

// Needs an open transaction of the caller, because the lines and ledger rows go before it is known
// whether the header still exists.
void deletePurchase(const QSqlDatabase &db, qint64 number, InvoiceKind kind, bool withPayment)
{
    const SqlParams params{{"p1", number}, {"p2", kindCode(kind)}};
    sqlExec(db, u"DELETE FROM BDetailFact WHERE DFact01 = :p1 AND DFact02 = :p2"_s, params);
    sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
            params + SqlParams{{"p3", kindCode(DocumentKind::InvoicePosting)}});
    // When withPayment is false the payment row stays in BMali and still carries the deleted
    // invoice's number and kind.
    if (withPayment)
        sqlExec(db, u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
                params + SqlParams{{"p3", kindCode(DocumentKind::PurchaseCashPayment)}});
    // Last: an invoice another station deleted meanwhile touches nothing here, and
    // the caller's transaction rolls the rest back.
    deleteInvoiceHeader(db, kind, number);
}
