/*
 * Stores each pay slip as a BSalary row together with the BMali ledger row that pays it, both
 * under one number. A save first computes the figures from the employee's pay base, then turns
 * header, boxes and figures into named parameters from which the INSERT or UPDATE is built.
 * Refusals for a missing employee or a negative net come before any write. The ledger row is found
 * again by its number and the salary document kind, so both must stay as first written.
 */
#include "payroll/pay_slip_store.h"

#include "core/db/delete_guards.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "payroll/pay_base_store.h"
#include "treasury/money_store.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString salColumn(int n)
{
    // Pads to two digits, so 7 gives Sal07.
    return u"Sal%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

// Sal03..Sal34 of the slip.
SqlParams slipColumns(const PaySlipHeader &h, const PaySlipBoxes &boxes, const PaySlipFigures &f)
{
    SqlParams p{{"Sal03", h.date},
                {"Sal04", h.periodFrom},
                {"Sal05", h.periodTo},
                {"Sal06", h.description}};
    // The counter gives Sal07 to Sal18 to the work lines (days, time, amount), Sal19 to Sal24 to
    // the additions and Sal25 to Sal32 to the deductions. Sal33 and Sal34 are written out below,
    // so they fit only while these counts stay the same.
    int n = 7;
    for (int line = 0; line < WorkLineCount; ++line) {
        // Days are parsed again here, so a bad text throws even for an employee without a pay
        // base, whose work boxes computePaySlip does not read.
        p.append({salColumn(n++), payNumber(boxes.work[line].days)});
        p.append({salColumn(n++), boxes.work[line].time});
        p.append({salColumn(n++), f.workAmounts[line]});
    }
    for (const QString &addition : boxes.additions)
        p.append({salColumn(n++), payNumber(addition)});
    for (const DeductionBoxes &d : boxes.deductions) {
        p.append({salColumn(n++), payNumber(d.amount)});
        p.append({salColumn(n++), payNumber(d.percent)});
    }
    p.append({u"Sal33"_s, payNumber(boxes.otherDeductions)});
    p.append({u"Sal34"_s, f.net});
    return p;
}

void insertLedgerRow(const QSqlDatabase &db, double number, const PaySlipHeader &h, double net)
{
    // Mali02 with Mali23 names the payroll account and Mali03 with Mali24 the employee as a party.
    // Mali21 marks the row as a salary document, which the later update and delete search by.
    sqlExec(db,
            u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
            " Mali06, Mali07, Mali10, Mali20, Mali21) VALUES (:n, :account, :accountKind,"
            " :employee, :party, :date, :net, :movement, 1, :description, :stamp,"
            " :document)"_s,
            {{"n", number},
             {"account", kindCode(PartyKind::Payroll)},
             {"accountKind", kindCode(PartyKind::Payroll)},
             {"employee", h.employee},
             {"party", kindCode(PartyKind::Party)},
             {"date", h.date},
             {"net", net},
             {"movement", kindCode(MovementKind::Salary)},
             {"description", h.description},
             {"stamp", maliEntryStamp(u"-")},
             {"document", kindCode(DocumentKind::Salary)}});
}

} // namespace

PaySlipSave savePaySlip(const QSqlDatabase &db, const PaySlipHeader &header,
                        const PaySlipBoxes &boxes, FormMode mode, double number)
{
    PaySlipSave saved;
    if (header.employee <= 0) {
        saved.refusal =
            Refusal{u"پيام"_s, u"لطفا نام کارمند را وارد نمائيد"_s, u"dcmb_name_cust"_s};
        return saved;
    }
    // Runs before any transaction is opened, so a PayNumberError leaves the database untouched.
    // Without a pay base the work amounts are 0.
    saved.figures = computePaySlip(boxes, payBaseRates(db, header.employee));
    // A net of exactly 0 is accepted. The refused result still carries the computed figures.
    if (saved.figures.net < 0) {
        saved.refusal = Refusal{u"پيام"_s, u"مبلغ حقوق پرداختي منفي است!!!!"_s, u"ed_pay"_s};
        return saved;
    }
    SqlParams params = slipColumns(header, boxes, saved.figures);
    QStringList names;
    for (const SqlParam &p : params)
        names << p.name.mid(1); // without its colon

    if (mode == FormMode::Insert) {
        // The key columns join the names only for Insert, so an Edit cannot rewrite the slip's
        // number or employee.
        names << u"Sal01"_s << u"Sal02"_s;
        QStringList values;
        for (const QString &name : names)
            values << u":"_s + name;
        const QString sql = u"INSERT INTO BSalary ("_s + names.join(u", "_s) + u") VALUES ("_s +
                            values.join(u", "_s) + u")"_s;
        // The slip shares the ledger's one number series with every money document.
        const NumberSeries ledger = NumberSeries::ledger();
        saveUnderFreshNumber(db, {ledger}, [&](Numbers &numbers) {
            keepNamedRows(db, u"SP_D_Customer"_s, {header.employee});
            saved.number = double(numbers.next(ledger));
            // The number is known only inside this callback, so the keys go onto a copy and the
            // shared parameters stay free of them.
            SqlParams withKey = params;
            withKey.append({u"Sal01"_s, saved.number});
            withKey.append({u"Sal02"_s, header.employee});
            sqlExec(db, sql, withKey);
            // Uses the number just given to the slip, which is what ties the two rows together.
            insertLedgerRow(db, saved.number, header, saved.figures.net);
        });
        return saved;
    }

    QStringList sets;
    for (const QString &name : names)
        sets << name + u" = :"_s + name;
    // These two are bound for the WHERE clause alone; they are not among the SET columns.
    params.append({u"Sal01"_s, number});
    params.append({u"Sal02"_s, header.employee});
    Transaction t(db);
    const QSqlQuery slip = sqlExec(db,
                                   u"UPDATE BSalary SET "_s + sets.join(u", "_s) +
                                       u" WHERE Sal01 = :Sal01 AND Sal02 = :Sal02"_s,
                                   params);
    // No row matched both number and employee. Returning here, before the ledger is touched and
    // without a commit, keeps a deleted slip from getting a new ledger row.
    if (slip.numRowsAffected() == 0) {
        saved.refusal = Refusal{u"پيام"_s, u"اين سند حذف شده است"_s, {}};
        return saved;
    }
    // The accounts and the employee are left out of the SET list because they stay the same for
    // the life of a slip.
    const QSqlQuery ledger =
        sqlExec(db,
                u"UPDATE BMali SET Mali04 = :date, Mali05 = :net, Mali06 = :movement,"
                " Mali07 = 1, Mali10 = :description, Mali20 = :stamp"
                " WHERE Mali01 = :n AND Mali21 = :document"_s,
                {{"date", header.date},
                 {"net", saved.figures.net},
                 {"movement", kindCode(MovementKind::Salary)},
                 {"description", header.description},
                 {"stamp", maliEntryStamp(u"-")},
                 {"n", number},
                 {"document", kindCode(DocumentKind::Salary)}});
    // A slip whose ledger row went missing is paid again, so the ledger and the slips
    // agree.
    if (ledger.numRowsAffected() == 0)
        insertLedgerRow(db, number, header, saved.figures.net);
    t.commit();
    // Set only after the commit, so a refused edit returns 0 as its number.
    saved.number = number;
    return saved;
}

std::optional<QSqlRecord> loadPaySlip(const QSqlDatabase &db, double number, double employee)
{
    // Both number and employee must match; a right number with another employee gives an empty
    // result.
    QSqlQuery q = sqlExec(db, u"SELECT * FROM BSalary WHERE Sal01 = :p1 AND Sal02 = :p2"_s,
                          {{"p1", number}, {"p2", employee}});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

bool deletePaySlip(const QSqlDatabase &db, double number, double employee)
{
    // The document kind narrows the delete to the salary row of that number.
    sqlExec(db, u"DELETE FROM BMali WHERE Mali01 = :p1 AND Mali21 = :p2"_s,
            {{"p1", number}, {"p2", kindCode(DocumentKind::Salary)}});
    // The result tells only whether the slip's own row was deleted, not whether a ledger row went
    // with it.
    return rowsTouched(sqlExec(db, u"DELETE FROM BSalary WHERE Sal01 = :p1 AND Sal02 = :p2"_s,
                               {{"p1", number}, {"p2", employee}})) > 0;
}
