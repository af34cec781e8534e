/*
 * Looks up, adds and deletes rows of BTanzimatPrinter. AddPrinterRow asks for the pair first and,
 * when the insert still fails, decides from the error or a second look whether it was a duplicate.
 * DeletePrinterRow reads the row before removing it, so the caller can still name it, for instance
 * through printerAuditPlace.
 */
#include "shell/printer_store.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kind_words.h"

#include <QSqlQuery>

QString printerAuditPlace(const QString &formTitle, const PrinterRow &row)
{
    return formTitle.trimmed() + u'/' + row.printer + u'/' +
           codeWord(CodeColumn::PrintList, row.printList);
}

bool PrinterRowExists(const PrinterRow &row)
{
    return sqlExec(QStringLiteral("select * from BTanzimatPrinter where TanzP02= :para1 and"
                                  " TanzP03= :para2"),
                   {{"para1", row.printer}, {"para2", row.printList}})
        .next();
}

PrinterSave AddPrinterRow(const PrinterRow &row, int copies)
{
    if (PrinterRowExists(row))
        return PrinterSave::Duplicate;
    // The transaction lives inside the try block, so it is already destroyed when the handler
    // queries the table again.
    try {
        Transaction transaction(Tfr_dm::instance().connection());
        sqlExec(QStringLiteral("INSERT INTO BTanzimatPrinter (TanzP02, TanzP03, TanzP04)"
                               " VALUES (:p1, :p2, :p3)"),
                {{"p1", row.printer}, {"p2", row.printList}, {"p3", copies}});
        transaction.commit();
    } catch (const DbError &e) {
        // The table's unique pair: another station saved the same pair in between.
        if (e.isDuplicateKey() || PrinterRowExists(row))
            return PrinterSave::Duplicate;
        // Any other database error goes on to the caller.
        throw;
    }
    return PrinterSave::Saved;
}

std::optional<PrinterRow> DeletePrinterRow(int rowId)
{
    Transaction transaction(Tfr_dm::instance().connection());
    QSqlQuery found = sqlExec(
        QStringLiteral("select TanzP02, TanzP03 from BTanzimatPrinter where TanzP01= :para1"),
        {{"para1", rowId}});
    if (!found.next())
        return std::nullopt;
    const PrinterRow row{found.value(0).toString(), found.value(1).toInt()};
    // Releases the finished select before the delete and the commit; its values were copied into
    // row above.
    found = QSqlQuery();
    sqlExec(QStringLiteral("delete from BTanzimatPrinter where TanzP01= :para1"),
            {{"para1", rowId}});
    transaction.commit();
    return row;
}
