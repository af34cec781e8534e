/*
 * Writes outgoing money documents to the BMali ledger, one row each. saveOutgoingDocument picks
 * insert or update by the form's mode, and both take their values from columnValues, so a column
 * added there must also be named in both statements. The number is bound separately: an insert
 * works it out from the ledger, an update uses the one in the document.
 */
#include "treasury/outgoing_document.h"

#include "core/clock.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/FarsiDate.h"

using namespace Qt::StringLiterals;

namespace {

// The values of every column but the number, by the names both statements use.
SqlParams columnValues(const OutgoingDocument &d)
{
    // m21 is set by the insert, but the update uses it in its WHERE clause, so an edit cannot
    // change a document's kind. The stamp is taken on each call, so it is renewed on every save.
    return {{"m02", d.debit},
            {"m03", d.credit},
            {"m04", d.date},
            {"m05", d.amount},
            {"m06", kindCode(d.movement)},
            {"m07", kindCode(d.state)},
            {"m08", d.cheque},
            {"m09", d.due},
            {"m10", d.description},
            {"m11", d.bank},
            {"m12", d.branch},
            {"m13", d.slip},
            {"m17", d.chequeAccount},
            {"m20", documentEntryStamp()},
            {"m21", kindCode(d.kind)},
            {"m22", d.electronic},
            {"m23", kindCode(d.debitKind)},
            {"m24", kindCode(d.creditKind)}};
}

} // namespace

QString documentEntryStamp()
{
    return JalaliToday() + u" "_s + currentDateTime().time().toString(u"HH:mm:ss"_s);
}

double insertOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document)
{
    double number = 0;
    saveUnderFreshNumber(db, [&] {
        // Opening rows have negative numbers and are left out: with nothing but a row -5 in the
        // ledger, MAX is null and the first document gets 1, where an unfiltered MAX would give
        // -4.
        number = sqlValue(db, u"SELECT COALESCE(MAX(Mali01), 0) + 1 FROM BMali"
                              " WHERE Mali01 > 0"_s)
                     .toDouble();
        // Built inside the lambda together with the number, so the row and the returned value
        // agree.
        SqlParams values = columnValues(document);
        values << SqlParam("m01", number);
        sqlExec(db,
                u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
                " Mali08, Mali09, Mali10, Mali11, Mali12, Mali13, Mali17, Mali20, Mali21,"
                " Mali22, Mali23, Mali24) VALUES (:m01, :m02, :m03, :m04, :m05, :m06, :m07,"
                " :m08, :m09, :m10, :m11, :m12, :m13, :m17, :m20, :m21, :m22, :m23, :m24)"_s,
                values);
    });
    return number;
}

void updateOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document)
{
    SqlParams values = columnValues(document);
    values << SqlParam("m01", document.number);
    Transaction transaction(db);
    // A null m11 makes COALESCE fall back to the stored bank; the other columns are overwritten
    // even with null. The throw below comes before commit, so a missing document leaves nothing
    // committed.
    const QSqlQuery q =
        sqlExec(db,
                u"UPDATE BMali SET Mali02 = :m02, Mali03 = :m03, Mali04 = :m04, Mali05 = :m05,"
                " Mali06 = :m06, Mali07 = :m07, Mali08 = :m08, Mali09 = :m09, Mali10 = :m10,"
                " Mali11 = COALESCE(:m11, Mali11), Mali12 = :m12, Mali13 = :m13, Mali17 = :m17,"
                " Mali20 = :m20, Mali22 = :m22, Mali23 = :m23, Mali24 = :m24"
                " WHERE Mali01 = :m01 AND Mali21 = :m21"_s,
                values);
    // Another station may have deleted the document since the list showed it.
    if (q.numRowsAffected() == 0)
        throw DbError(u"the document is no longer in the ledger"_s, q.lastQuery());
    transaction.commit();
}

double saveOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document,
                            FormMode mode)
{
    if (mode == FormMode::Insert)
        return insertOutgoingDocument(db, document);
    updateOutgoingDocument(db, document);
    return document.number;
}
