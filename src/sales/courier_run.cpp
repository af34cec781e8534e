// The automatic courier settlement of a courier's sales invoice: the sales screens'
// save runs it inside its own transaction when the settings ask for it.

#include "core/dm.h"
#include "sales/factor_forosh.h"
#include "sales/register.h"
#include "sales/tasvie_peik_store.h"

void registerCourierRun()
{
    saleScreenServices().courierSettlement = [](const QSqlDatabase &db, Numbers &numbers,
                                                const CourierHandOver &invoice) {
        // A refusal throws before anything is written; the save's rollback then
        // leaves the invoice unsaved and the screen shows why.
        runAutomaticCourierSettlement(db, numbers, invoice.number, invoice.payable,
                                      invoice.courier, Tfr_dm::instance().CashBoxCode);
    };
}
