/*
 * Records how the money a courier brought back is settled, as amounts in the invoice header and
 * rows in the BMali ledger. A CourierSettlement is checked first, then the header is updated, and
 * then the ledger gets no row, one or two, depending on the mode. The settlement is either handed
 * in ready to save or built from the BTanzimat settings row for the automatic run, which writes
 * with its caller's numbers. Giving the invoice another courier later depends on the party kinds
 * stored with each ledger row.
 */
#include "sales/tasvie_peik_store.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "core/settings_store.h"
#include "sales/invoice_header.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Reads one column of the settings row with the lowest Tanz01. An empty table, an absent column
// and a stored NULL all come back as a null QVariant, so callers need only one test for a setting
// that was not made.
QVariant settingOf(const QSqlDatabase &db, const QString &column)
{
    QSqlQuery q = sqlExec(db, u"SELECT * FROM BTanzimat ORDER BY Tanz01 LIMIT 1"_s);
    if (!q.next())
        return {};
    // Looking the column up in the record lets a database without it read as unset; naming it in
    // the SELECT would make the statement fail.
    const int index = q.record().indexOf(column);
    return index < 0 ? QVariant() : q.value(index);
}

// The debit and credit values are party codes, and the two kinds tell what sort of party each code
// belongs to: Mali23 qualifies Mali02, Mali24 qualifies Mali03. changeInvoiceCourier() finds the
// courier's side through this pairing, so the kinds must be passed in the same order as the codes.
void insertRow(const QSqlDatabase &db, Numbers &numbers, const CourierSettlement &s, double debit,
               double credit, double amount, PartyKind debitKind, PartyKind creditKind)
{
    // Read once, so that Mali04 and the date part of Mali20 agree.
    const QString today = JalaliToday();
    sqlExec(db,
            u"Insert Into BMali "
            " (Mali01,Mali02,Mali03,Mali04,Mali05,Mali06,Mali07,Mali10,Mali16,Mali18,Mali20,"
            "Mali21,Mali23,Mali24) "
            " values "
            "(:p01,:p02,:p03,:p04,:p05,:p06,:p07,:p10,:p16,:p18,:p20,:p21,:p23,:p24)"_s,
            {{"p01", double(numbers.next(NumberSeries::ledger()))},
             {"p02", debit},
             {"p03", credit},
             {"p04", today},
             {"p05", amount},
             {"p06", kindCode(MovementKind::IntoCashBox)},
             {"p07", kindCode(ChequeState::Collected)},
             {"p10", s.description + u"فاکتور فروش شماره "_s + QString::number(s.invoice)},
             {"p16", s.invoice},
             {"p18", kindCode(InvoiceKind::Sale)},
             {"p20", today + u"-"_s + currentDateTime().time().toString(u"HH:mm:ss"_s)},
             {"p21", kindCode(DocumentKind::CourierSettlement)},
             {"p23", kindCode(debitKind)},
             {"p24", kindCode(creditKind)}});
}

} // namespace

CourierSplit splitByPercent(double amount, double percent)
{
    // Only the courier's share is rounded and the cash box takes the rest: 15 percent of 1001 is
    // 150.15, so the courier gets 150 and the cash box 851.
    const auto courier = double(wholeRials(percent / 100.0 * amount));
    return {percent, courier, amount - courier};
}

CourierSplit splitByCourierAmount(double amount, double courierAmount)
{
    // A zero amount would make this division yield infinity or NaN. Otherwise the percent stays
    // unrounded: 150 of 1000 gives 15, 150 of 1001 about 14.985.
    const double percent = amount == 0 ? 0 : courierAmount * 100.0 / amount;
    return {percent, courierAmount, amount - courierAmount};
}

CourierSplit splitByCashBoxAmount(double amount, double cashBoxAmount)
{
    // The courier gets what the cash box leaves, and the percent follows from that: 700 of 1000
    // leaves 300, which is 30 percent.
    const double courier = amount - cashBoxAmount;
    const double percent = amount == 0 ? 0 : courier * 100.0 / amount;
    return {percent, courier, cashBoxAmount};
}

QString percentText(double percent)
{
    // The 'g' format drops trailing zeros, and 15 significant digits hide the noise of binary
    // fractions: 30 shows as 30, a third as 33.3333333333333.
    return QString::number(percent, 'g', 15);
}

// The base class keeps a UTF-8 copy for what(), while m_message keeps the QString that
// runAutomaticCourierSettlement() extends and throws again.
CourierSettlementRefused::CourierSettlementRefused(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString courierSettlementRefusal(const CourierSettlement &s)
{
    // The range test needs ToCashBox to have the lowest code and PercentToCourier the highest; a
    // mode added outside that range would be refused as no choice.
    if (s.mode < kindCode(CourierMode::ToCashBox) ||
        s.mode > kindCode(CourierMode::PercentToCourier))
        return u"لطفا يک گزينه را انتخاب نمائيد"_s;
    // An incomplete split matters in this mode alone, since the other two never read the split
    // amounts.
    if (s.mode == kindCode(CourierMode::PercentToCourier) && !s.splitComplete)
        return u"اطلاعات را کامل وارد نمائيد"_s;
    return {};
}

void writeCourierSettlement(const QSqlDatabase &db, Numbers &numbers, const CourierSettlement &s)
{
    // Checked here as well as in saveCourierSettlement(), because the automatic run calls this
    // function directly.
    const QString refusal = courierSettlementRefusal(s);
    if (!refusal.isEmpty())
        throw CourierSettlementRefused(refusal);
    // The header first: a settlement of an invoice another station deleted stops here.
    switch (static_cast<CourierMode>(s.mode)) {
    case CourierMode::ToCashBox:
        updateInvoiceHeader(db, InvoiceKind::Sale, s.invoice, {{u"SFact10"_s, s.amount}});
        // One row for the whole amount, with the cash box on the debit side and the courier on the
        // credit side.
        insertRow(db, numbers, s, s.cashBox, s.courier, s.amount, PartyKind::CashBox,
                  PartyKind::Courier);
        break;
    // Nothing reaches the cash box, so only the header changes: no ledger row is inserted and no
    // ledger number is drawn.
    case CourierMode::AllToCourier:
        updateInvoiceHeader(db, InvoiceKind::Sale, s.invoice, {{u"SFact24"_s, s.amount}});
        break;
    case CourierMode::PercentToCourier:
        updateInvoiceHeader(db, InvoiceKind::Sale, s.invoice,
                            {{u"SFact10"_s, s.cashBoxAmount}, {u"SFact24"_s, s.courierAmount}});
        insertRow(db, numbers, s, s.cashBox, s.courier, s.cashBoxAmount, PartyKind::CashBox,
                  PartyKind::Courier);
        // The second row debits the courier with his own share; its credit side has no party of
        // its own, so the kind code of CourierShare serves as the code too. For 1000 at 30 percent
        // the header gets 700 and 300, the first row 700 and this one 300.
        insertRow(db, numbers, s, s.courier, kindCode(PartyKind::CourierShare), s.courierAmount,
                  PartyKind::Courier, PartyKind::CourierShare);
        break;
    }
}

void saveCourierSettlement(const QSqlDatabase &db, const CourierSettlement &s)
{
    // Refusing at this point means no number is requested for a settlement that cannot be written.
    const QString refusal = courierSettlementRefusal(s);
    if (!refusal.isEmpty())
        throw CourierSettlementRefused(refusal);
    saveUnderFreshNumber(db, {NumberSeries::ledger()},
                         [&](Numbers &numbers) { writeCourierSettlement(db, numbers, s); });
}

CourierSettlement automaticCourierSettlement(const QSqlDatabase &db, qint64 invoice, double amount,
                                             double courier, double cashBox)
{
    CourierSettlement s;
    s.invoice = invoice;
    s.amount = amount;
    s.courier = courier;
    s.cashBox = cashBox;
    s.description = u"تسويه اتومات"_s;
    const QVariant mode = settingOf(db, u"Tanz58"_s);
    // A null QVariant converts to 0, so it is mapped to -1 explicitly, the value the struct uses
    // for no choice.
    s.mode = mode.isNull() ? -1 : mode.toInt();
    if (s.mode == kindCode(CourierMode::PercentToCourier)) {
        const QVariant percent = settingOf(db, u"Tanz59"_s);
        // An unset percent marks the split incomplete, and the refusal check then stops it before
        // the zero percent computed below is written. A stored 0 counts as complete and sends
        // everything to the cash box.
        s.splitComplete = !percent.isNull();
        const CourierSplit split = splitByPercent(amount, percent.toDouble());
        s.courierAmount = split.courierAmount;
        s.cashBoxAmount = split.cashBoxAmount;
    }
    return s;
}

bool runAutomaticCourierSettlement(const QSqlDatabase &db, Numbers &numbers, qint64 invoice,
                                   double amount, double courier, double cashBox)
{
    // An unset Tanz60 converts to 0 and therefore means no automatic run.
    if (settingOf(db, u"Tanz60"_s).toInt() != 1)
        return false;
    // Only refusals are caught and reworded; other exceptions reach the caller unchanged.
    try {
        writeCourierSettlement(db, numbers,
                               automaticCourierSettlement(db, invoice, amount, courier, cashBox));
    } catch (const CourierSettlementRefused &refused) {
        // The cashier never sees the settlement form: the message names the setting
        // that lacks what it asks for.
        throw CourierSettlementRefused(refused.message() + u"\n"_s + courierSettingCaption());
    }
    return true;
}

QString courierSettingCaption()
{
    return u"نحوه تسويه با پيک"_s;
}

QString courierSettlementSavedText()
{
    return u"اطلاعات با موفقيت ثبت شد"_s;
}

void changeInvoiceCourier(const QSqlDatabase &db, qint64 invoice, double courier)
{
    const int courierKind = kindCode(PartyKind::Courier);
    const int sale = kindCode(InvoiceKind::Sale);
    Transaction t(db);
    // The header first: the courier of an invoice another station deleted is not changed.
    updateInvoiceHeader(db, InvoiceKind::Sale, invoice, {{u"SFact14"_s, courier}});
    // Two updates are needed because the courier can stand on either side: a split has him as
    // credit in its first row and as debit in its second. The kind test keeps the cash box and
    // share codes untouched.
    sqlExec(db,
            u"Update BMali set Mali02= :para2 where Mali16=:p2 and Mali18=:kind"
            " and Mali23=:courier"_s,
            {{"para2", courier}, {"p2", invoice}, {"kind", sale}, {"courier", courierKind}});
    sqlExec(db,
            u"Update BMali set Mali03= :para3 where Mali16=:p3 and Mali18=:kind"
            " and Mali24=:courier"_s,
            {{"para3", courier}, {"p3", invoice}, {"kind", sale}, {"courier", courierKind}});
    t.commit();
}
