/*
 * Reads and writes parties in BCustomer together with the rows that depend on them: an
 * opening-balance row in the ledger table BMali and a copy in BPhoneBook. A save runs as one
 * transaction in which the party row goes first and the two dependent rows are deleted and written
 * anew. The ledger row is found again by its negated party code, so the lookup and the insert must
 * agree on that convention. The same opening-row code serves the year carry-over, which collects
 * balances from one database and applies them to another. The remaining functions supply the
 * statements and figures for the list, the picker and the party history.
 */
#include "sales/party_store.h"

#include "core/db/row_change.h"
#include "core/db/list_query.h"

#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/numbering.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "treasury/ledger_procedures.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kOpeningText = u"مانده اول دوره"_s;
// Shared on purpose: saveParty() registers this series for the transaction and
// writePhoneBookMirror() draws the next number from it, so both must name the same one.
const NumberSeries phoneBook = NumberSeries::codes(u"BPhoneBook"_s, u"Phone01"_s);

// The party's opening-balance row: the first with minus its code and the party on
// the debit side, else the first with it on the credit side.
struct OpeningRow {
    // Stays 0 when no opening row was found; writeOpeningRow() tests it before using the other
    // fields.
    qint64 id = 0;
    QString date;
    double amount = 0;
    int side = 0;
};

OpeningRow findOpeningRow(const QSqlDatabase &db, double code)
{
    const QString sides[] = {u"Mali23"_s, u"Mali24"_s};
    for (const QString &kindColumn : sides) {
        // Opening rows carry minus the party's code in Mali01, so party 12 is looked up as -12.
        // The column name is put in with arg() because only values can be bound. With several
        // matches, the lowest Mali00 wins.
        QSqlQuery q =
            sqlExec(db,
                    u"SELECT Mali00, Mali04, Mali05, Mali06 FROM BMali"
                    " WHERE Mali01 = :p1 AND %1 = :p2 ORDER BY Mali00 LIMIT 1"_s.arg(kindColumn),
                    {{"p1", -code}, {"p2", kindCode(PartyKind::Party)}});
        if (q.next()) {
            // The side comes from the movement kind in Mali06, not from the column that matched; a
            // kind other than PartyOpeningCreditor counts as debtor.
            const int movement = q.value(3).toInt();
            return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(),
                    movement == kindCode(MovementKind::PartyOpeningCreditor)
                        ? kindCode(BalanceSide::Creditor)
                        : kindCode(BalanceSide::Debtor)};
        }
    }
    return {};
}

void writeOpeningRow(const QSqlDatabase &db, const PartyRecord &party, const QString &today)
{
    // The old row is read before it is deleted, because its date, amount and side decide the date
    // of the new one.
    const OpeningRow old = findOpeningRow(db, party.code);
    // Deleting comes before the side check, so a party changed to neither debtor nor creditor
    // loses its opening row and gets no new one.
    if (old.id)
        sqlExec(db, u"DELETE FROM BMali WHERE Mali00 = :p1"_s, {{"p1", old.id}});
    const bool debtor = party.side == kindCode(BalanceSide::Debtor);
    if (!debtor && party.side != kindCode(BalanceSide::Creditor))
        return;
    // A save that leaves amount and side as they were does not move the balance to
    // today: reports up to an earlier date would lose it.
    const QString date =
        old.id && old.amount == party.opening && old.side == party.side ? old.date : today;
    const int partyKind = kindCode(PartyKind::Party);
    const int openingKind = kindCode(PartyKind::OpeningBalance);
    // The party takes the debit columns Mali02 and Mali23 when it is debtor and the credit columns
    // Mali03 and Mali24 when it is creditor; the opening-balance kind fills the other pair. For
    // party 12 as debtor, Mali01 is -12, Mali02 is 12 and Mali23 is the Party kind.
    // findOpeningRow() relies on this layout, so a change here has to be made there too.
    sqlExec(db,
            u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
            " Mali10, Mali23, Mali24) VALUES (:m01, :m02, :m03, :m04, :m05, :m06, :m07,"
            " :m10, :m23, :m24)"_s,
            {{"m01", -party.code},
             {"m02", debtor ? party.code : double(openingKind)},
             {"m03", debtor ? double(openingKind) : party.code},
             {"m04", date},
             {"m05", party.opening},
             {"m06", kindCode(debtor ? MovementKind::PartyOpeningDebtor
                                     : MovementKind::PartyOpeningCreditor)},
             {"m07", kindCode(ChequeState::Collected)},
             {"m10", kOpeningText},
             {"m23", debtor ? partyKind : openingKind},
             {"m24", debtor ? openingKind : partyKind}});
}

void writePhoneBookMirror(const QSqlDatabase &db, Numbers &numbers, const PartyRecord &party)
{
    if (party.tel1.isEmpty() && party.tel2.isEmpty() && party.mobile1.isEmpty() &&
        party.mobile2.isEmpty())
        return;
    // The row is found by the party's code, not by its phone-book number, because each rewrite
    // gives it a new number.
    sqlExec(db, u"DELETE FROM BPhoneBook WHERE Phone03 = :p1"_s, {{"p1", party.code}});
    const qint64 number = numbers.next(phoneBook);
    sqlExec(db,
            u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone03, Phone04, Phone05, Phone06,"
            " Phone07, Phone08, Phone09, Phone10, Phone13) VALUES (:n, :name, :code, :grp,"
            " :t1, :t2, :m1, :m2, :addr, :mail, :birth)"_s,
            {{"n", number},
             {"name", party.name},
             {"code", party.code},
             {"grp", party.group},
             {"t1", party.tel1},
             {"t2", party.tel2},
             {"m1", party.mobile1},
             {"m2", party.mobile2},
             {"addr", party.address},
             {"mail", party.email},
             {"birth", party.birthDate}});
}

void writePartyRow(const QSqlDatabase &db, const PartyRecord &party, FormMode mode)
{
    // These columns are written whatever the role or mode. An empty photo is stored as null, which
    // loadParty() turns back into empty bytes.
    QList<std::pair<QString, QVariant>> cols{
        {u"Cust02"_s, party.name},
        {u"Cust03"_s, party.group},
        {u"Cust04"_s, party.tel1},
        {u"Cust05"_s, party.tel2},
        {u"Cust07"_s, party.mobile1},
        {u"Cust08"_s, party.mobile2},
        {u"Cust09"_s, party.address},
        {u"Cust10"_s, party.email},
        {u"Cust11"_s, party.opening},
        {u"Cust12"_s, party.side},
        {u"Cust13"_s, 0},
        {u"Cust14"_s, party.photo.isEmpty() ? QVariant() : QVariant(party.photo)},
        {u"Cust15"_s, party.role},
        {u"Cust16"_s, party.birthDate},
        {u"Cust17"_s, party.company},
        {u"Cust18"_s, party.courierCost},
    };
    if (party.role == kindCode(PartyRole::Employee)) {
        cols.append({{u"Cust19"_s, party.father},
                     {u"Cust20"_s, party.idNumber},
                     {u"Cust21"_s, party.nationalCode},
                     {u"Cust22"_s, party.employeeKind},
                     {u"Cust23"_s, party.startDate},
                     {u"Cust24"_s, party.position},
                     {u"Cust25"_s, party.guarantee}});
    }
    cols.append({u"Cust26"_s, party.accountNumber});
    if (!party.bank.isNull())
        cols.append({u"Cust27"_s, party.bank});
    cols.append({{u"Cust28"_s, party.accountHolder},
                 {u"Cust29"_s, party.registered},
                 {u"Cust30"_s, party.description},
                 {u"Cust31"_s, party.subCustomers}});
    if (!party.referrer.isNull()) {
        cols.append({{u"Cust32"_s, party.referrer}, {u"Cust33"_s, party.commission}});
    }

    // One column list feeds both statements, so an insert and an update cannot differ in what they
    // write. Each column name is also its placeholder: Cust02 yields "Cust02" and ":Cust02" for
    // the insert and "Cust02 = :Cust02" for the update. The code is bound separately as "code",
    // since it is a new row's key and the update's condition.
    SqlParams params{{"code", party.code}};
    QStringList names, values, sets;
    for (const auto &[column, value] : cols) {
        names << column;
        values << u":"_s + column;
        sets << column + u" = :"_s + column;
        params.append({column, value});
    }
    if (mode == FormMode::Insert)
        sqlExec(db,
                u"INSERT INTO BCustomer (Cust01, %1) VALUES (:code, %2)"_s.arg(
                    names.join(u", "_s), values.join(u", "_s)),
                params);
    else
        // Deleted by another station since the card read it: no opening row or phone-book
        // row for a party that is gone.
        sqlEditRow(db, u"UPDATE BCustomer SET %1 WHERE Cust01 = :code"_s.arg(sets.join(u", "_s)),
                   params);
}

} // namespace

// The checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. Role and employee kind are tested for below 0 because 0 is a valid code; the employee kind
// matters only for an employee.
PartyCheck checkParty(const PartyRecord &party)
{
    if (party.code <= 0)
        return {u"لطفا کد را وارد نمائيد"_s, u"ed_code"_s};
    if (party.name.trimmed().isEmpty())
        return {u"لطفا نام طرف حساب را وارد نمائيد"_s, u"ed_name"_s};
    if (party.group.isNull())
        return {u"لطفا گروه را انتخاب نمائيد"_s, u"cmb_group"_s};
    if (party.role < 0)
        return {u"لطفا نوع طرف حساب را انتخاب نمائيد"_s, u"cmb_kind"_s};
    if (party.role == kindCode(PartyRole::Employee) && party.employeeKind < 0)
        return {u"لطفا نوع کارمند را انتخاب نمائيد"_s, u"cmb_kind_p"_s};
    return {};
}

// The number is only a suggestion for the card: two stations can be offered the same one, which is
// why saveParty() checks the code again.
double proposePartyCode(const QSqlDatabase &db)
{
    return double(proposeNumber(db, NumberSeries::codes(u"BCustomer"_s, u"Cust01"_s)));
}

bool partyCodeTaken(const QSqlDatabase &db, double code)
{
    return sqlValue(db, u"SELECT COUNT(*) FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", code}})
               .toLongLong() > 0;
}

PartyCheck saveParty(const QSqlDatabase &db, const PartyRecord &party, FormMode mode,
                     const QString &today)
{
    // The phone-book number is taken inside the transaction, and a new party's code,
    // which the user types, is checked there under the register's lock: another
    // station may have saved it since the card's check.
    const NumberSeries parties = NumberSeries::codes(u"BCustomer"_s, u"Cust01"_s);
    PartyCheck refusal;
    saveUnderFreshNumber(db, {phoneBook, parties}, [&](Numbers &numbers) {
        // Cleared on entry so that a message from an earlier run of this body cannot survive if it
        // is run again. It lives outside the lambda to carry the result to the caller.
        refusal = {};
        if (mode == FormMode::Insert) {
            numbers.lock();
            if (partyCodeTaken(db, party.code)) {
                refusal = {u"کد تکراري مي باشد"_s, u"ed_code"_s};
                return;
            }
        }
        // The party row must come first: an update that finds its party gone has to fail before
        // the opening and phone-book rows are written.
        writePartyRow(db, party, mode);
        writeOpeningRow(db, party, today);
        writePhoneBookMirror(db, numbers, party);
    });
    return refusal;
}

PartyRecord loadParty(const QSqlDatabase &db, double code)
{
    QSqlQuery q = sqlExec(db, u"SELECT * FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", code}});
    PartyRecord p;
    if (!q.next())
        return p;
    const QSqlRecord r = q.record();
    auto v = [&](const char *column) { return r.value(QLatin1StringView(column)); };
    // Keeps a stored null apart from a real 0, which toInt() alone would merge. A null Cust15
    // becomes -1, "no item", and checkParty() then refuses it, whereas 0 would pass as the first
    // role.
    auto intOr = [&](const char *column, int fallback) {
        const QVariant x = v(column);
        return x.isNull() ? fallback : x.toInt();
    };
    p.code = v("Cust01").toDouble();
    p.name = v("Cust02").toString();
    p.group = v("Cust03").isNull() ? QVariant() : QVariant(v("Cust03").toInt());
    p.tel1 = v("Cust04").toString();
    p.tel2 = v("Cust05").toString();
    p.mobile1 = v("Cust07").toString();
    p.mobile2 = v("Cust08").toString();
    p.address = v("Cust09").toString();
    p.email = v("Cust10").toString();
    p.opening = v("Cust11").toDouble();
    p.side = intOr("Cust12", 0);
    p.photo = v("Cust14").toByteArray();
    p.role = intOr("Cust15", -1);
    p.birthDate = v("Cust16").toString();
    p.company = v("Cust17").toString();
    p.courierCost = v("Cust18").toDouble();
    p.father = v("Cust19").toString();
    p.idNumber = v("Cust20").toString();
    p.nationalCode = v("Cust21").toString();
    p.employeeKind = intOr("Cust22", -1);
    p.startDate = v("Cust23").isNull() ? u"1300/00/00"_s : v("Cust23").toString();
    p.position = v("Cust24").toString();
    p.guarantee = v("Cust25").toString();
    p.accountNumber = v("Cust26").toString();
    p.bank = v("Cust27").isNull() ? QVariant() : QVariant(v("Cust27").toInt());
    p.accountHolder = v("Cust28").toString();
    p.registered = v("Cust29").toString();
    p.description = v("Cust30").toString();
    p.subCustomers = v("Cust31").toInt() != 0;
    p.referrer = v("Cust32").isNull() ? QVariant() : QVariant(v("Cust32").toDouble());
    p.commission = v("Cust33").toDouble();
    return p;
}

// Returns false when no row had this code, for instance because it was already deleted.
bool deleteParty(const QSqlDatabase &db, double code)
{
    return rowsTouched(
               sqlExec(db, u"DELETE FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", code}})) > 0;
}

QString partyListSql()
{
    // The outer join keeps parties whose group is null or has no row in BCustomerGroup; their
    // group columns come back null.
    return u"select * from BCustomer"
           " left outer join BCustomerGroup on BCustomerGroup.CustG01=BCustomer.Cust03"_s;
}

PartyQuery partySearchQuery(const ListQuery &conditions, bool referrersOnly)
{
    // The condition on Cust01 is there so that a "where" exists in each case. The referrer
    // restriction and the panel's conditions are appended as they are, so the text in `conditions`
    // must be empty or begin with " and".
    QString sql = partyListSql() + u" where Cust01 is not null"_s;
    if (referrersOnly)
        sql += u" and Cust01 in (select Cust32 from BCustomer where Cust32 is not null)"_s;
    return {sql + conditions.sql, conditions.params};
}

PartyHistory partyHistory(const QSqlDatabase &db, double code, const QVariant &group)
{
    PartyHistory h;
    // A null group matches no row, since SQL equality with null is not true, and so gives an empty
    // title.
    h.group =
        sqlValue(db, u"SELECT CustG02 FROM BCustomerGroup WHERE CustG01 = :p1"_s, {{"p1", group}})
            .toString();
    const SqlParams party{{"p1", code}, {"k", kindCode(InvoiceKind::Sale)}};
    // First and last go by invoice number, not by date: if invoice 5 is dated later than invoice
    // 9, firstDate is still that of 5.
    h.firstDate = sqlValue(db,
                           u"SELECT SFact03 FROM BSarFact WHERE SFact02 = :k AND SFact04 = :p1"
                           " ORDER BY SFact01 ASC LIMIT 1"_s,
                           party)
                      .toString();
    h.lastDate = sqlValue(db,
                          u"SELECT SFact03 FROM BSarFact WHERE SFact02 = :k AND SFact04 = :p1"
                          " ORDER BY SFact01 DESC LIMIT 1"_s,
                          party)
                     .toString();
    h.invoiceCount =
        sqlValue(db, u"SELECT COUNT(*) FROM BSarFact WHERE SFact02 = :k AND SFact04 = :p1"_s,
                 party)
            .toInt();
    return h;
}

QString partyInvoicesSql()
{
    return u"select SFact01, SFact02, SFact03, SFact05 from BSarFact"
           " where SFact02 = 1 and SFact04 = :p1 order by SFact01"_s;
}

QString partyFoodsSql()
{
    // The kind is tested on the lines as well as on the invoices, because a match on the number
    // alone would also take lines of another kind that bear the same number. No order is set, so
    // callers cannot count on one.
    return u"select DFact06, DFact09, DFact10 from BDetailFact where DFact02 = 1"
           " and DFact01 in (select SFact01 from BSarFact where SFact02 = 1"
           " and SFact04 = :p1)"_s;
}

// Works in two phases because the balances come from ledger rows that are gone by the time the new
// year is written. Everything is therefore read from `db` now, and the returned step touches only
// the database it is given.
std::function<void(const QSqlDatabase &)> carryPartyBalances(const QSqlDatabase &db)
{
    QList<PartyRecord> parties;
    QSqlQuery q = sqlExec(db, u"SELECT Cust01 FROM BCustomer"_s);
    while (q.next()) {
        PartyRecord party;
        party.code = q.value(0).toDouble();
        const double balance =
            SP_Remain_Amount(db, party.code, QString(OpenUpperDate), kindCode(PartyKind::Party));
        // The sign moves into the side, as the opening amount is never negative: a balance of
        // -2500 becomes 2500 on the creditor side. Only code, opening and side are filled, which
        // is all writeOpeningRow() reads.
        party.opening = std::abs(balance);
        party.side = kindCode(balance > 0   ? BalanceSide::Debtor
                              : balance < 0 ? BalanceSide::Creditor
                                            : BalanceSide::None);
        parties.append(party);
    }
    // The list is captured by value because the step runs after this function has returned and its
    // locals are gone.
    return [parties](const QSqlDatabase &year) {
        const QString today = JalaliToday();
        for (const PartyRecord &party : parties) {
            sqlExec(year, u"UPDATE BCustomer SET Cust11 = :p1, Cust12 = :p2 WHERE Cust01 = :p3"_s,
                    {{"p1", party.opening}, {"p2", party.side}, {"p3", party.code}});
            // With the ledger emptied no old row is found, so the new one is dated today. Run
            // before that, an unchanged amount and side would keep the old date.
            writeOpeningRow(year, party, today);
        }
    };
}
