#include "sales/invoice_numbers.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/kinds.h"

#include <QSqlDatabase>

qint64 proposeInvoiceNumber(const QSqlDatabase &db, InvoiceKind kind)
{
    if (kind == InvoiceKind::OpeningStock)
        return 1;
    return sqlValue(db,
                    QStringLiteral("SELECT COALESCE(MAX(SFact01), 0) + 1 FROM BSarFact"
                                   " WHERE SFact02 = :p1"),
                    {{"p1", kindCode(kind)}})
        .toLongLong();
}

qint64 saveNewInvoice(const QSqlDatabase &db, InvoiceKind kind,
                      const std::function<void(qint64 number)> &write)
{
    qint64 number = 0;
    saveUnderFreshNumber(
        db,
        [&] {
            number = proposeInvoiceNumber(db, kind);
            write(number);
        },
        QStringLiteral("BSarFact/%1").arg(kindCode(kind)));
    return number;
}
