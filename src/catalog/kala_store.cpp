/*
 * Reads, checks, saves and deletes raw materials in BKala, and rewrites a material's opening-stock
 * line in BDetailFact whenever the material is saved. The card proposes a code, runs checkKala and
 * then calls saveKala, which repeats the check for a taken code or name under a lock before it
 * writes. The material, its line and the invoice header in BSarFact are written in one callback,
 * so they belong to one save. The two search functions only build statements; the caller runs
 * them.
 */
#include "catalog/kala_store.h"

#include "catalog/register_store.h"

#include "core/db/row_change.h"

#include "core/clock.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/numbering.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "sales/price_procedures.h"

#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace {

// The kind stored in DFact02 and SFact02. Together with invoice number 1 it picks out the one
// opening-stock invoice.
constexpr int openingStock = kindCode(InvoiceKind::OpeningStock);

// A new material's code or name another material has, in the card's words.
Refusable kalaTaken(const QSqlDatabase &db, const KalaRecord &record)
{
    // The order matters: table, code column, name column, then the message and card field for a
    // taken code, then the same pair for a taken name.
    static const CodeAndName materials{u"BKala"_s,   u"Kala01"_s,
                                       u"Kala02"_s,  u"کد کالا تکراري مي باشد"_s,
                                       u"ed_code"_s, u"نام کالا تکراري مي باشد"_s,
                                       u"ed_name"_s};
    return codeOrNameTaken(db, materials, record.code, record.name);
}

} // namespace

QString kalaListSql()
{
    // The outer joins keep a material in the list when its unit or warehouse has no matching row;
    // an inner join would hide it. The text ends after the joins so that a caller can append its
    // own WHERE, as kalaSearch does.
    return u"SELECT BKala.*, BVahed.Vahed02, BAnbar.Anbar02 FROM BKala"
           " LEFT OUTER JOIN BVahed ON BVahed.Vahed01 = BKala.Kala03"
           " LEFT OUTER JOIN BAnbar ON BAnbar.Anbar01 = BKala.Kala04"_s;
}

qint64 proposeKalaCode(const QSqlDatabase &db)
{
    // This is a proposal and reserves nothing, which is why saveKala looks again for a taken code.
    return proposeNumber(db, NumberSeries::codes(u"BKala"_s, u"Kala01"_s));
}

// Returns the first failure, or no value when the record may be saved. codeGiven is passed apart
// from the record because a code of 0 cannot tell an empty box from a typed zero.
Refusable checkKala(const QSqlDatabase &db, const KalaRecord &record, FormMode mode,
                    bool codeGiven)
{
    const QString message = u"پيام"_s;
    if (!codeGiven)
        return Refusal{message, u"لطفا کد کالا را وارد نمائيد"_s, u"ed_code"_s};
    if (record.name.trimmed().isEmpty())
        return Refusal{message, u"لطفا نام کالا را وارد نمائيد"_s, u"ed_name"_s};
    if (record.unit.isNull())
        return Refusal{message, u"لطفا واحد کالا را انتخاب نمائيد"_s, u"cmb_vahed"_s};
    if (record.warehouse.isNull())
        return Refusal{message, u"لطفا نام انبار را انتخاب نمائيد"_s, u"cmb_anbar"_s};
    // Zero-padded "YYYY/MM/DD" texts sort in date order, so a string comparison is enough:
    // "1402/09/30" is less than "1402/10/01". Equal dates pass.
    if (record.registered > record.expires)
        return Refusal{QString(), u"تاريخ ثبت بزرگتر از تاريخ انقضا مي باشد."_s,
                       u"ed_date_engheza"_s};
    // An edited material is already in the table under its own code, so the check is for new ones.
    if (mode == FormMode::Insert)
        return kalaTaken(db, record);
    return std::nullopt;
}

Refusable saveKala(const QSqlDatabase &db, const KalaRecord &r, FormMode mode)
{
    // One list serves both the INSERT and the UPDATE. In the UPDATE, p1 appears in the WHERE
    // clause alone, so an edit cannot change a material's code.
    const SqlParams values{{"p1", r.code},      {"p2", r.name},        {"p3", r.unit},
                           {"p4", r.warehouse}, {"p5", r.price},       {"p6", r.opening},
                           {"p7", r.maximum},   {"p8", r.minimum},     {"p9", r.registered},
                           {"p10", r.expires},  {"p11", r.description}};
    // The item's opening stock is a line of the one opening-stock invoice, numbered
    // after its other lines.
    const NumberSeries lines = NumberSeries::invoiceLines(1, InvoiceKind::OpeningStock);
    // No number is drawn from this series here, since the code comes from the card; it is handed
    // over beside the line series for the locked check of a new material.
    const NumberSeries materials = NumberSeries::codes(u"BKala"_s, u"Kala01"_s);
    Refusable refusal;
    saveUnderFreshNumber(db, {lines, materials}, [&](Numbers &numbers) {
        // Reset inside the callback, so that the value returned belongs to its latest run.
        refusal = std::nullopt;
        if (mode == FormMode::Insert) {
            // Checked again under the register's lock: another station may have saved
            // the same code or name since the card's check.
            numbers.lock();
            // Leaves before the first write; the captured refusal carries the reason out to the
            // caller.
            if ((refusal = kalaTaken(db, r)))
                return;
        }
        if (mode == FormMode::Insert)
            sqlExec(db,
                    u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04, Kala05, Kala06, Kala07,"
                    " Kala08, Kala09, Kala10, Kala11) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7,"
                    " :p8, :p9, :p10, :p11)"_s,
                    values);
        else
            sqlEditRow(db,
                       u"UPDATE BKala SET Kala02 = :p2, Kala03 = :p3, Kala04 = :p4, Kala05 = :p5,"
                       " Kala06 = :p6, Kala07 = :p7, Kala08 = :p8, Kala09 = :p9, Kala10 = :p10,"
                       " Kala11 = :p11 WHERE Kala01 = :p1"_s,
                       values);

        // The old line goes before a number is drawn, so it is not among the lines the new one is
        // numbered after. For an edit this also prevents a second line for the same material.
        sqlExec(db,
                u"DELETE FROM BDetailFact WHERE DFact01 = 1 AND DFact02 = :p1 AND DFact06 = :p2"_s,
                {{"p1", openingStock}, {"p2", r.code}});
        const qint64 line = numbers.next(lines);
        const QString today = JalaliToday();
        sqlExec(db,
                u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact05, DFact06,"
                " DFact07, DFact08, DFact09, DFact10) VALUES (1, :p1, :p2, :p3, :p4, :p5, :p6,"
                " :p7, :p8, :p9)"_s,
                {{"p1", openingStock},
                 {"p2", today},
                 {"p3", line},
                 {"p4", r.warehouse},
                 {"p5", r.code},
                 {"p6", r.opening},
                 {"p7", r.unit},
                 {"p8", r.price},
                 {"p9", r.name}});

        const QString stamp = today + u"--"_s + currentDateTime().time().toString(u"HH:mm:ss"_s);
        // The WHERE clause fixes SFact01 to 1, so a row that is found cannot give null here; null
        // means there is no header yet.
        const bool hasHeader = !sqlValue(db,
                                         u"SELECT SFact01 FROM BSarFact"
                                         " WHERE SFact01 = 1 AND SFact02 = :p1"_s,
                                         {{"p1", openingStock}})
                                    .isNull();
        // The header gets EmptyDate as its date, while the line above carries today's. The stamp
        // is today's date, two dashes and the time, ending for example in "--14:07:09".
        if (hasHeader)
            sqlExec(db,
                    u"UPDATE BSarFact SET SFact03 = :p2, SFact09 = :p3"
                    " WHERE SFact01 = 1 AND SFact02 = :p1"_s,
                    {{"p1", openingStock}, {"p2", QString(EmptyDate)}, {"p3", stamp}});
        else
            sqlExec(db,
                    u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact09)"
                    " VALUES (1, :p1, :p2, :p3)"_s,
                    {{"p1", openingStock}, {"p2", QString(EmptyDate)}, {"p3", stamp}});
    });
    return refusal;
}

bool deleteKala(const QSqlDatabase &db, qint64 code)
{
    // The result depends on the BKala row alone; the lines below are removed even when no material
    // had this code.
    const int deleted =
        rowsTouched(sqlExec(db, u"DELETE FROM BKala WHERE Kala01 = :p1"_s, {{"p1", code}}));
    // No invoice number is given, so the material's lines go from all purchase invoices. Lines of
    // kinds other than these two stay.
    sqlExec(db,
            u"DELETE FROM BDetailFact WHERE DFact06 = :p1 AND (DFact02 = :p2 OR DFact02 = :p3)"_s,
            {{"p1", code}, {"p2", kindCode(InvoiceKind::Purchase)}, {"p3", openingStock}});
    return deleted > 0;
}

ListQuery kalaSearch(const ListQuery &conditions)
{
    // The IS NOT NULL term gives the statement a WHERE clause to which the panel's conditions can
    // be appended, also when there are none.
    ListQuery query{kalaListSql() + u" WHERE Kala01 IS NOT NULL"_s + conditions.sql,
                    conditions.params};
    query.sql += u" ORDER BY BKala.Kala01"_s;
    return query;
}

ListQuery kalaPickerSearch(bool byCode, const QString &text)
{
    if (text.isEmpty())
        return {u"SELECT * FROM BKala ORDER BY Kala01"_s, {}};
    ListQuery q{u"SELECT * FROM BKala WHERE Kala01 IS NOT NULL"_s, {}};
    // The code is a number, so it is cast to text to be searched by part: "12" finds 12, 120 and
    // 312.
    if (byCode)
        q.addContainsDigits(u"CAST(Kala01 AS VARCHAR(20))"_s, text);
    else
        q.addContains(u"Kala02"_s, text);
    q.sql += u" ORDER BY Kala01"_s;
    return q;
}
