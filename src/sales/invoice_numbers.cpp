/*
 * Proposes a number for display and, at saving, draws the real one within the numbered save.
 */
#include "sales/invoice_numbers.h"

#include "core/db/numbering.h"
#include "core/kinds.h"

#include <QSqlDatabase>

qint64 proposeInvoiceNumber(const QSqlDatabase &db, InvoiceKind kind)
{
    if (kind == InvoiceKind::OpeningStock)
        return 1;
    return proposeNumber(db, NumberSeries::invoices(kind));
}

qint64 saveNewInvoice(const QSqlDatabase &db, InvoiceKind kind,
                      const std::function<void(qint64 number, Numbers &numbers)> &write)
{
    // Set anew on each run of the callback, so after a repeat the number returned is that of the
    // last run.
    qint64 number = 0;
    const NumberSeries invoices = NumberSeries::invoices(kind);
    saveUnderFreshNumber(db, {invoices, NumberSeries::ledger()}, [&](Numbers &numbers) {
        number = numbers.next(invoices);
        write(number, numbers);
    });
    return number;
}
