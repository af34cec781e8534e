/*
 * Checks, saves and loads one sales invoice across its header (BSarFact), lines (BDetailFact) and
 * ledger rows (BMali). A save writes the header first, because the lines and postings carry its
 * number; an edit then drops its old postings and redirects its settlement rows before the new
 * legs, the referral and any courier settlement are written. The number travels as a TakenNumber,
 * since a new invoice's number may still be only a name inside the SQL. The lines pass through
 * ScratchLines, the user's working lines, which load fills and which refusals and save read.
 */
#include "sales/sale_invoice_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/delete_guards.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "sales/invoice_header.h"
#include "sales/scratch_lines.h"
#include "treasury/money_in_hand.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// A ledger row belongs to an invoice by its number (Mali16) and invoice kind (Mali18). Mali21 then
// separates the postings that a save rewrites (kPosting) from the settlement rows that it keeps.
const int kSale = kindCode(InvoiceKind::Sale);
const int kPosting = kindCode(DocumentKind::InvoicePosting);
const int kPartyKind = kindCode(PartyKind::Party);

QString timeText()
{
    return currentDateTime().time().toString(u"HH:mm:ss"_s);
}

// A default QVariant is stored as NULL. The value is computed before the call whatever the
// condition says, so it must be harmless to compute: toInt() on a blank guests text gives 0, which
// is then dropped.
QVariant orNull(bool condition, const QVariant &value)
{
    return condition ? value : QVariant();
}

// One leg of the invoice in the ledger: the amount moves from the credit account to
// the debit account. Each leg is a document of its own number. Its text ends in the
// invoice's number.
struct Leg {
    // Goes to Mali02 with its kind in Mali23; the credit pair goes to Mali03 and Mali24. Code and
    // kind must be filled together, as they name the account between them.
    double debit;
    int debitKind;
    double credit;
    int creditKind;
    double amount;
    QString textBeforeNumber;
};

// Writes the invoice's legs in one statement, each under the next ledger number.
void writeLegs(Numbers &numbers, const QList<Leg> &legs, const TakenNumber &number,
               const QString &date, const QString &stamp)
{
    QStringList rows;
    SqlParams params{{"p04", date},
                     {"p06", kindCode(MovementKind::InvoicePosting)},
                     {"p07", kindCode(ChequeState::Collected)},
                     {"p18", kSale},
                     {"p20", stamp},
                     {"p21", kPosting}};
    // SQL text for the invoice's number, placed in each row as it stands, because a new invoice's
    // number may not be known to the program yet.
    const QString invoice = number.operand(params, u"p16"_s);
    const NumberSeries ledger = NumberSeries::ledger();
    // Each leg has placeholders of its own, numbered by its index: leg 0 uses :next0, :d0 and :a0,
    // leg 1 uses :next1, :d1 and :a1. The names :p04 to :p21 are bound once and shared by the
    // rows.
    for (qsizetype i = 0; i < legs.size(); ++i) {
        const Leg &leg = legs.at(i);
        const QString n = QString::number(i);
        const QString text = number.text(params, u"t"_s + n, leg.textBeforeNumber);
        rows << u"(:next%1, :d%1, :c%1, :p04, :a%1, :p06, :p07, %2, %3, :p18, :p20, :p21,"
                " :dk%1, :ck%1)"_s.arg(n, text, invoice);
        params += SqlParams{{u"d"_s + n, leg.debit},
                            {u"c"_s + n, leg.credit},
                            {u"a"_s + n, leg.amount},
                            {u"dk"_s + n, leg.debitKind},
                            {u"ck"_s + n, leg.creditKind}};
    }
    // The count must match the :next names used in the rows, one for each leg. The list must not
    // be empty, or VALUES would have no row and the statement would fail; save puts the sales leg
    // in first.
    numbers.insertLater(ledger,
                        u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06,"
                        " Mali07, Mali10, Mali16, Mali18, Mali20, Mali21, Mali23, Mali24)"
                        " VALUES "_s + rows.join(u", "_s),
                        params, int(legs.size()));
}

// The party's referrer, read by the save's own statements.
const QString referrerOfParty =
    QStringLiteral("SELECT Cust32 FROM BCustomer WHERE Cust01 = :referred");

// The referral commission of a party that has a referrer: the payable's share at the
// party's rate, from the commission account to the referrer, a document of its own
// number after the invoice's other legs. One INSERT … SELECT from the party's row, so
// the save reads nothing before it.
void writeReferral(Numbers &numbers, double party, double payable, const TakenNumber &number,
                   const QString &date, const QString &stamp)
{
    // The commission account's code is the number of its kind, so it is bound twice: as a double
    // for the account (rd) and as an int for the kind (rdk).
    SqlParams params{{"referred", party},
                     {"payable", payable},
                     {"p04", date},
                     {"p06", kindCode(MovementKind::InvoicePosting)},
                     {"p07", kindCode(ChequeState::Collected)},
                     {"p18", kSale},
                     {"p20", stamp},
                     {"p21", kPosting},
                     {"rd", double(kindCode(PartyKind::ReferralCommission))},
                     {"rdk", kindCode(PartyKind::ReferralCommission)},
                     {"rck", kPartyKind},
                     {"before", u"پورسانت جهت معرفي "_s}};
    const QString invoice = number.operand(params, u"p16"_s);
    const QString text = number.text(params, u"after"_s, u" فاكتور فروش "_s);
    // The SELECT gives no row for a party without a referrer, so no document is written. A payable
    // of 2000 at a rate of 5 posts 2000 * 5 / 100 = 100. COALESCE is needed because || with a null
    // name would make the whole text null.
    numbers.insertIfAny(
        NumberSeries::ledger(),
        u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07, Mali10,"
        " Mali16, Mali18, Mali20, Mali21, Mali23, Mali24) SELECT :next0, :rd, c.Cust32, :p04,"
        " CAST(:payable AS DOUBLE PRECISION) * c.Cust33 / 100, :p06, :p07,"
        " :before || COALESCE(c.Cust02, '') || "_s +
            text + u", "_s + invoice +
            u", :p18, :p20, :p21, :rdk, :rck FROM BCustomer c"
            " WHERE c.Cust01 = :referred AND c.Cust32 IS NOT NULL"_s,
        params);
}

// A fixed account's code equals its kind's code, so one PartyKind fills both fields. With
// accountIsDebit false the party is debited, which raises what it owes; true credits the party, as
// the deductions leg needs.
Leg fixedAccountLeg(PartyKind account, bool accountIsDebit, double party, double amount,
                    const QString &text)
{
    const double code = kindCode(account);
    return accountIsDebit ? Leg{code, kindCode(account), party, kPartyKind, amount, text}
                          : Leg{party, kPartyKind, code, kindCode(account), amount, text};
}

// Writes the header: a new invoice under the next number of `numbers`, taken inside
// its INSERT; an edited one under its own. Returns the invoice's number.
TakenNumber writeHeader(const QSqlDatabase &db, Numbers &numbers, const SaleInvoice &inv,
                        bool insert, const QString &stamp)
{
    const bool courier = !inv.courier.isNull();
    // One list serves both the INSERT and the UPDATE, so a column added here is saved by both.
    // SFact01 and SFact02 are left out because they identify the row. Blank guests become NULL,
    // while a blank discount percent becomes 0.
    const InvoiceColumns columns{
        {u"SFact03"_s, inv.date},
        {u"SFact04"_s, inv.party},
        {u"SFact05"_s, inv.total},
        {u"SFact06"_s, inv.deductions},
        {u"SFact07"_s, inv.additions},
        {u"SFact08"_s, inv.description},
        {u"SFact09"_s, stamp},
        {u"SFact10"_s, inv.paidCash},
        {u"SFact11"_s, inv.paidCheque},
        {u"SFact12"_s, inv.paidCard},
        {u"SFact13"_s, inv.saleKind},
        {u"SFact14"_s, orNull(courier, inv.courier)},
        {u"SFact15"_s, inv.cashier},
        {u"SFact16"_s, inv.cashBox},
        {u"SFact17"_s, inv.sent},
        {u"SFact18"_s, inv.discountPercent.trimmed().toDouble()},
        {u"SFact19"_s, inv.discount},
        {u"SFact20"_s, orNull(!inv.guests.trimmed().isEmpty(), inv.guests.trimmed().toInt())},
        {u"SFact21"_s, inv.subCustomer ? QVariant(*inv.subCustomer) : QVariant()},
        {u"SFact22"_s, inv.table},
        {u"SFact23"_s, orNull(courier, inv.courierCost)},
        {u"SFact24"_s, orNull(courier, 0.0)},
        {u"SFact25"_s, inv.vat},
        {u"SFact26"_s, inv.taxPercent},
        {u"SFact27"_s, inv.taxFixed},
    };
    // An edited invoice's number is already known; it is returned as a TakenNumber too, so the
    // rest of the save handles both cases alike.
    if (!insert) {
        updateInvoiceHeader(db, InvoiceKind::Sale, inv.number, columns);
        return inv.number;
    }
    // Each column's name is also its placeholder's name, SFact03 becoming :SFact03, so names and
    // values stay in step.
    SqlParams params{{"kind", kSale}};
    QStringList names, values;
    for (const auto &[column, value] : columns) {
        names << column;
        values << u":"_s + column;
        params.append({column, value});
    }
    return numbers.insertLater(
        NumberSeries::invoices(InvoiceKind::Sale),
        u"INSERT INTO BSarFact (SFact01, SFact02, %1) VALUES (:next0, :kind, %2)"_s.arg(
            names.join(u", "_s), values.join(u", "_s)),
        params);
}

bool headerExists(const QSqlDatabase &db, qint64 number)
{
    return sqlValue(db, u"SELECT COUNT(*) FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                    {{"p1", number}, {"p2", kSale}})
               .toLongLong() > 0;
}

} // namespace

// The user code decides whose working lines are checked, saved and replaced by load.
SaleInvoiceStore::SaleInvoiceStore(QSqlDatabase db, int userCode)
    : m_db(std::move(db)), m_user(userCode)
{
}

// Collects the reasons instead of stopping at the first. The save does not repeat these checks, so
// a caller has to ask here before saving.
QStringList SaleInvoiceStore::refusals(const SaleInvoice &invoice, FormMode mode) const
{
    QStringList reasons;
    if (invoice.party.isNull())
        reasons << u"لطفا نام مشتري را وارد نمائيد"_s;
    // Read once for both line checks. An empty list fails only the first, since any_of over no
    // lines is false.
    const QList<ScratchLine> lines = ScratchLines(m_db, m_user).lines();
    if (lines.isEmpty())
        reasons << u"کالايي براي ثبت وجود ندارد"_s;
    if (invoice.saleKind.isNull())
        reasons << u"لطفا مدل فروش را تعيين نمائيد"_s;
    // Tests the stored courier and not the one in the invoice passed in, which the user may have
    // changed on the screen. A header that has gone gives null too and is not refused here; save
    // then stores it as a new invoice.
    if (mode == FormMode::Edit &&
        !sqlValue(m_db, u"SELECT SFact14 FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                  {{"p1", invoice.number}, {"p2", kSale}})
             .isNull())
        reasons << u"فاکتور ارسال شده با پيک قابل ويرايش نمي باشد"_s;
    // A line of no quantity or less would sell nothing, or buy back.
    if (std::any_of(lines.cbegin(), lines.cend(),
                    [](const ScratchLine &line) { return !(line.quantity > 0); }))
        reasons << quantityRefusal();
    return reasons;
}

// For a new invoice inv.number is only a proposal and is not used, so the caller must go on with
// the returned number.
qint64 SaleInvoiceStore::save(const SaleInvoice &inv, FormMode mode) const
{
    const QString date = inv.date;
    const double party = inv.party.toDouble();
    const bool courier = !inv.courier.isNull();
    // What needs no lock is read before the transaction begins.
    const bool insert = mode == FormMode::Insert || !headerExists(m_db, inv.number);
    const NumberSeries invoices = NumberSeries::invoices(InvoiceKind::Sale);
    // Carries the number out of the lambda. Its value is asked for only after saveUnderFreshNumber
    // has returned, when a number given by the server is known.
    std::optional<TakenNumber> saved;
    saveUnderFreshNumber(m_db, {invoices, NumberSeries::ledger()}, [&](Numbers &numbers) {
        keepNamedRows(m_db, u"SP_D_Customer"_s, {party, inv.courier},
                      {referrerOfParty, {{"referred", party}}});
        // The day and the hour are read once: the header and the postings record the
        // same moment.
        const QString day = JalaliToday();
        // The header's stamp joins day and time with two dashes, the postings' with one. The sale
        // list cuts HH:mm from the header's stamp at character 13, after ten characters of day and
        // the two dashes, so that form and the zero-padded time must stay.
        const QString time = timeText();
        // An edited invoice rewrites its own rows first and takes the ledger's lock
        // only for its postings. A new one is numbered on the server: its statements
        // name the number there and go in one round trip with the COMMIT.
        TakenNumber number = writeHeader(m_db, numbers, inv, insert, day + u"--"_s + time);
        // Must follow the header, whose number the lines carry. The last argument is true for an
        // edit, which may have stored lines to replace.
        ScratchLines(m_db, m_user).writeInvoiceLines(number, InvoiceKind::Sale, date, !insert);

        // A freshly numbered invoice has no postings or settlements yet.
        if (!insert) {
            const qint64 own = number.value();
            // Has to run before writeLegs, or it would delete the new postings as well. The
            // referral commission is also of this document kind, so it goes here and is written
            // afresh.
            sqlExec(m_db,
                    u"DELETE FROM BMali WHERE Mali16 = :p1 AND Mali18 = :p2 AND Mali21 = :p3"_s,
                    {{"p1", own}, {"p2", kSale}, {"p3", kPosting}});
            // The cash, cheque and card rows of the invoice follow a changed party; the
            // courier's settlement is between the courier and the cash box and stays. A
            // cheque that has moved on, or a card receipt collected, keeps the party who
            // gave it, by the UPDATE's own condition, and the save is refused naming it.
            const SqlParams rows{{"p1", party},
                                 {"p2", own},
                                 {"p3", kSale},
                                 {"p4", kPosting},
                                 {"p5", kindCode(DocumentKind::CourierSettlement)}};
            // Shared by the UPDATE and the check after it, so that both look at the same
            // settlement rows.
            const QString paymentRows =
                u"Mali16 = :p2 AND Mali18 = :p3 AND Mali21 <> :p4 AND Mali21 <> :p5"_s;
            sqlExec(m_db,
                    u"UPDATE BMali SET Mali03 = :p1 WHERE %1 AND %2"_s.arg(
                        paymentRows, MoneyInHand::condition()),
                    rows);
            // A row still credited to another party after the UPDATE is one that its condition
            // held back. When the party has not changed, no row differs, so even a cheque that has
            // moved on does not stop the save.
            MoneyInHand::refuseMovedOn(m_db, paymentRows + u" AND Mali03 <> :p1"_s, rows, false);
        }

        const QString text = u"فاکتور فروش شماره "_s;
        // Total 1000, deductions 50, discount 100, additions 30 and VAT 80, without a courier,
        // debit the party 1000, 30 and 80 and credit it 150, so it owes 960. The sales leg is
        // written even for a total of 0.
        QList<Leg> legs{fixedAccountLeg(PartyKind::Sales, false, party, inv.total, text)};
        // One leg carries the sum of both, so either one above 0 is enough: deductions 0 and
        // discount 100 post 100.
        if (inv.deductions > 0 || inv.discount > 0)
            legs.append(fixedAccountLeg(PartyKind::SalesDeductions, true, party,
                                        inv.deductions + inv.discount,
                                        u"فاکتور فروش شماره  "_s));
        if (inv.additions > 0)
            legs.append(
                fixedAccountLeg(PartyKind::SalesAdditions, false, party, inv.additions, text));
        // A courier with no cost is still stored in the header, but gets neither these two legs
        // nor the automatic settlement.
        const bool handOver = courier && inv.courierCost > 0;
        if (handOver) {
            legs.append(
                fixedAccountLeg(PartyKind::CourierCost, false, party, inv.courierCost, text));
            // Moves the debt for the payable from the party to the courier. The courier has a code
            // of its own, apart from its kind, so fixedAccountLeg cannot build this leg.
            legs.append({inv.courier.toDouble(), kindCode(PartyKind::Courier), party, kPartyKind,
                         inv.payable, text});
        }
        if (inv.vat > 0)
            legs.append(fixedAccountLeg(PartyKind::SalesVat, false, party, inv.vat, text));
        writeLegs(numbers, legs, number, date, day + u"-"_s + time);
        // Called on each save, as the statement itself finds out whether the party has a referrer.
        writeReferral(numbers, party, inv.payable, number, date, day + u"-"_s + time);
        // The settlement takes a plain number, so a new invoice's number has to be read from the
        // database here, inside the transaction.
        if (handOver && courierSettlement)
            courierSettlement(m_db, numbers,
                              {number.read(m_db), inv.payable, inv.courier.toDouble()});
        saved = number;
    }, insert ? LockAt::Begin : LockAt::FirstNumber);
    return saved->value();
}

std::optional<SaleInvoice> SaleInvoiceStore::load(qint64 number) const
{
    ScratchLines lines(m_db, m_user);
    // Comes before the lookup, so a number without an invoice cannot leave an earlier invoice's
    // lines behind.
    lines.clear();
    QSqlQuery q = sqlExec(m_db, u"SELECT * FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                          {{"p1", number}, {"p2", kSale}});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    // Reads by column name, as SELECT * promises no order to rely on. A NULL amount becomes 0;
    // where NULL means "not chosen", as for party, courier or table, it is tested first.
    auto v = [&](const char *column) { return r.value(QLatin1StringView(column)); };
    // The payable is not read back and stays 0. A save posts it to the courier and takes the
    // commission from it, so it must be set again before saving.
    SaleInvoice inv;
    inv.number = v("SFact01").toLongLong();
    inv.date = v("SFact03").toString();
    inv.party = v("SFact04").isNull() ? QVariant() : QVariant(v("SFact04").toDouble());
    inv.total = v("SFact05").toDouble();
    inv.deductions = v("SFact06").toDouble();
    inv.additions = v("SFact07").toDouble();
    inv.description = v("SFact08").toString();
    inv.paidCash = v("SFact10").toDouble();
    inv.paidCheque = v("SFact11").toDouble();
    inv.paidCard = v("SFact12").toDouble();
    inv.saleKind = v("SFact13").isNull() ? QVariant() : QVariant(v("SFact13").toInt());
    inv.courier = v("SFact14").isNull() ? QVariant() : QVariant(v("SFact14").toDouble());
    inv.sent = v("SFact17").toInt() == 1;
    const double percent = v("SFact18").toDouble();
    // The reverse of the save, which stores a blank box as 0: a stored 0 or NULL shows as blank,
    // 12.5 as "12.5".
    inv.discountPercent = percent == 0 ? QString() : QString::number(percent);
    inv.discount = v("SFact19").toDouble();
    inv.guests = v("SFact20").isNull() ? QString() : QString::number(v("SFact20").toInt());
    if (!v("SFact21").isNull())
        inv.subCustomer = v("SFact21").toString();
    inv.table = v("SFact22").isNull() ? QVariant() : QVariant(v("SFact22").toInt());
    inv.courierCost = v("SFact23").toDouble();
    inv.courierSettled = v("SFact24").toDouble();
    inv.vat = v("SFact25").toDouble();
    inv.taxPercent = v("SFact26").toDouble();
    inv.taxFixed = v("SFact27").toDouble();
    inv.cashier = v("SFact15").toDouble();
    inv.cashBox = v("SFact16").toInt();

    // Values are taken by position below, so the order of the selected columns matters. DFact04
    // gives the lines back in their saved order.
    QSqlQuery d = sqlExec(m_db,
                          u"SELECT DFact06, DFact07, DFact09, DFact10 FROM BDetailFact"
                          " WHERE DFact01 = :p1 AND DFact02 = :p2 ORDER BY DFact04"_s,
                          {{"p1", number}, {"p2", kSale}});
    while (d.next()) {
        ScratchLine line;
        line.item = d.value(0).toLongLong();
        line.quantity = d.value(1).toDouble();
        line.price = d.value(2).toDouble();
        line.name = d.value(3).toString();
        // The name comes from the stored line, but the kitchen mark is looked up in the present
        // menu, with one query for each line.
        line.kitchen = isKitchenFood(m_db, line.item);
        lines.add(line);
    }
    return inv;
}

QString quantityRefusal()
{
    return u"تعداد هر سطر بايد بيشتر از صفر باشد"_s;
}

// An unknown food or a NULL mark gives a null value, whose toInt() is 0, hence false.
bool isKitchenFood(const QSqlDatabase &db, qint64 food)
{
    return sqlValue(db, u"SELECT FoodM10 FROM BFoodMenu WHERE FoodM01 = :p1"_s, {{"p1", food}})
               .toInt() == 1;
}

std::optional<double> partyGroupDiscount(const QSqlDatabase &db, double party)
{
    const QVariant percent = sqlValue(db,
                                      u"SELECT CustG03 FROM BCustomerGroup WHERE CustG01 IN"
                                      " (SELECT Cust03 FROM BCustomer WHERE Cust01 = :p1)"_s,
                                      {{"p1", party}});
    // An unknown party, a missing group and a group without a percent all end here; a stored 0
    // does not and is returned as 0.
    if (percent.isNull())
        return std::nullopt;
    return percent.toDouble();
}
