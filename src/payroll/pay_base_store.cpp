/*
 * Keeps each employee's pay base as one BBaseSalary row keyed by Base01. Saving turns the PayBase
 * into named parameters and builds the column lists of the INSERT or UPDATE from those same names,
 * so the statement and its values cannot drift apart. Loading walks the numbered columns in the
 * same order to fill the struct again, and the slip's rates are taken from that full load.
 */
#include "payroll/pay_base_store.h"

#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString column(int n)
{
    // Pads to two digits, so 1 gives Base01 and 10 gives Base10.
    return u"Base%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

// Base02..Base30 with their values; the employee and the workplace are apart.
SqlParams figureColumns(const PayBase &b)
{
    SqlParams p{{"Base02", b.personnelNumber},
                {"Base03", b.insuranceNumber},
                {"Base04", b.insuranceMonths},
                {"Base05", b.status},
                {"Base06", b.post},
                {"Base07", b.education},
                {"Base08", b.children},
                {"Base09", b.marital}};
    // The counter covers 10 to 17 for the rates, 18 to 22 for the additions and 23 to 30 for the
    // deductions. loadPayBase counts the same way, so a change of order or array size here must be
    // made there too, and would no longer fit rows already stored.
    int n = 10;
    for (const WorkRate &rate : b.rates) {
        p.append({column(n++), rate.daily});
        p.append({column(n++), rate.hourly});
    }
    for (double addition : b.additions)
        p.append({column(n++), addition});
    for (const DeductionTerms &d : b.deductions) {
        p.append({column(n++), d.amount});
        p.append({column(n++), d.percent});
    }
    return p;
}

bool hasPayBase(const QSqlDatabase &db, double employee)
{
    return sqlValue(db, u"SELECT COUNT(*) FROM BBaseSalary WHERE Base01 = :p1"_s,
                    {{"p1", employee}})
               .toInt() > 0;
}

} // namespace

Refusable savePayBase(const QSqlDatabase &db, const PayBase &base, FormMode mode)
{
    if (base.employee <= 0)
        return Refusal{u"پيام"_s, u"لطفا نام کارمند را وارد نمائيد"_s, u"dcmb_name_cust"_s};
    // Zero is a real status (active), so only a negative one counts as not chosen.
    if (base.status < 0)
        return Refusal{u"پيام"_s, u"لطفا وضعيت کارمند  را وارد نمائيد"_s, u"cmb_status"_s};

    SqlParams params = figureColumns(base);
    QStringList names;
    for (const SqlParam &p : params)
        names << p.name.mid(1); // without its colon
    // A null workplace leaves Base31 out of the statement altogether, so an edit keeps the
    // workplace already stored.
    const bool withWorkplace = !base.workplace.isNull();
    if (withWorkplace) {
        params.append({"Base31", base.workplace});
        names << u"Base31"_s;
    }
    // The key is bound for both modes but kept out of the names: Insert adds it to its column list
    // below, while Edit uses it only in the WHERE clause.
    params.append({"Base01", base.employee});

    Transaction t(db);
    if (mode == FormMode::Insert) {
        // Checked inside the transaction, so two stations cannot both add one.
        if (hasPayBase(db, base.employee))
            return Refusal{u"پيام"_s, u"اطلاعات حقوقي اين کارمند قبلا ثبت گرديده است"_s,
                           u"dcmb_name_cust"_s};
        names << u"Base01"_s;
        QStringList values;
        for (const QString &name : names)
            values << u":"_s + name;
        sqlExec(db,
                u"INSERT INTO BBaseSalary ("_s + names.join(u", "_s) + u") VALUES ("_s +
                    values.join(u", "_s) + u")"_s,
                params);
    } else {
        // Gives pairs such as "Base02 = :Base02", each matching a parameter bound above.
        QStringList sets;
        for (const QString &name : names)
            sets << name + u" = :"_s + name;
        sqlEditRow(
            db, u"UPDATE BBaseSalary SET "_s + sets.join(u", "_s) + u" WHERE Base01 = :Base01"_s,
            params);
    }
    t.commit();
    return std::nullopt;
}

bool deletePayBase(const QSqlDatabase &db, double employee)
{
    return rowsTouched(sqlExec(db, u"DELETE FROM BBaseSalary WHERE Base01 = :p1"_s,
                               {{"p1", employee}})) > 0;
}

std::optional<PayBase> loadPayBase(const QSqlDatabase &db, double employee)
{
    QSqlQuery q =
        sqlExec(db, u"SELECT * FROM BBaseSalary WHERE Base01 = :p1"_s, {{"p1", employee}});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    // A NULL column reads as 0 here, as it does through toInt below.
    const auto number = [&r](int n) { return r.value(column(n)).toDouble(); };
    PayBase b;
    b.employee = number(1);
    // The two numbers and the workplace stay variants, so a NULL in the row is still told apart
    // from a zero or an empty text.
    b.personnelNumber = r.value(u"Base02"_s);
    b.insuranceNumber = r.value(u"Base03"_s);
    b.insuranceMonths = r.value(u"Base04"_s).toInt();
    b.status = r.value(u"Base05"_s).toInt();
    b.post = r.value(u"Base06"_s).toString();
    b.education = r.value(u"Base07"_s).toInt();
    b.children = r.value(u"Base08"_s).toInt();
    b.marital = r.value(u"Base09"_s).toInt();
    int n = 10;
    for (WorkRate &rate : b.rates) {
        rate.daily = number(n++);
        rate.hourly = number(n++);
    }
    for (double &addition : b.additions)
        addition = number(n++);
    for (DeductionTerms &d : b.deductions) {
        d.amount = number(n++);
        d.percent = number(n++);
    }
    b.workplace = r.value(u"Base31"_s);
    return b;
}

std::optional<WorkRates> payBaseRates(const QSqlDatabase &db, double employee)
{
    // An empty result means there is no pay base, which differs from a pay base whose rates are
    // all 0.
    const std::optional<PayBase> base = loadPayBase(db, employee);
    if (!base)
        return std::nullopt;
    return base->rates;
}
