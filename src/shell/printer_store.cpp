#include "shell/printer_store.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/kind_words.h"

#include <QSqlQuery>

QString printerAuditPlace(const QString &formTitle, const QString &printer, int printList)
{
    return formTitle.trimmed() + u'/' + printer + u'/' +
           codeWord(CodeColumn::PrintList, printList);
}

bool PrinterRowExists(const QString &printer, int printList)
{
    return sqlExec(QStringLiteral("select * from BTanzimatPrinter where TanzP02= :para1 and"
                                  " TanzP03= :para2"),
                   {{"para1", printer}, {"para2", printList}})
        .next();
}

PrinterSave AddPrinterRow(const QString &formTitle, const QString &printer, int printList,
                          int copies)
{
    if (PrinterRowExists(printer, printList))
        return PrinterSave::Duplicate;
    Tfr_dm &dm = Tfr_dm::instance();
    try {
        Transaction transaction(dm.connection());
        sqlExec(QStringLiteral("INSERT INTO BTanzimatPrinter (TanzP02, TanzP03, TanzP04)"
                               " VALUES (:p1, :p2, :p3)"),
                {{"p1", printer}, {"p2", printList}, {"p3", copies}});
        transaction.commit();
    } catch (const DbError &e) {
        // The table's unique pair: another station saved the same pair in between.
        if (e.isDuplicateKey() || PrinterRowExists(printer, printList))
            return PrinterSave::Duplicate;
        throw;
    }
    dm.InOutUser(dm.UserCode, printerAuditPlace(formTitle, printer, printList),
                 QStringLiteral("ثبت"));
    return PrinterSave::Saved;
}

bool DeletePrinterRow(const QString &formTitle, int rowId)
{
    Tfr_dm &dm = Tfr_dm::instance();
    QString place;
    {
        Transaction transaction(dm.connection());
        QSqlQuery row = sqlExec(
            QStringLiteral("select TanzP02, TanzP03 from BTanzimatPrinter where TanzP01= :para1"),
            {{"para1", rowId}});
        if (!row.next())
            return false;
        place = printerAuditPlace(formTitle, row.value(0).toString(), row.value(1).toInt());
        sqlExec(QStringLiteral("delete from BTanzimatPrinter where TanzP01= :para1"),
                {{"para1", rowId}});
        transaction.commit();
    }
    dm.InOutUser(dm.UserCode, place, QStringLiteral("حذف"));
    return true;
}
