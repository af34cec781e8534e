#pragma once

#include "core/db/query.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/form_registry.h"

#include <QCheckBox>

// How the sales-invoice list opens an invoice screen (keyboard or touch) through the
// form registry: FormRequest::mode "Insert" starts a new invoice; "Edit" loads the
// saved invoice whose number is FormRequest::key, with what its courier has already
// settled, under the cashier's title and marked as saved. The screen registers with
//
//     FormRegistration(u"Tfr_factor_forosh"_s, saleScreenOpener<Tfr_factor_forosh>());
//
// A screen offers Mode, CourierSettledAmount, bool LoadInvoice(qint64), chb_sabt and
// the frame's setTitle().
template <class Screen> FormOpener saleScreenOpener()
{
    return [](const FormRequest &request) {
        Screen screen(request.owner);
        if constexpr (requires(Screen & s) { s.Tag = 0; })
            screen.Tag = request.tag;
        if (formMode(request.mode) == FormMode::Edit) {
            const qint64 number = request.key.toLongLong();
            const QVariant settled =
                sqlValue(QStringLiteral(
                             "SELECT SFact24 FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"),
                         {{"p1", number}, {"p2", kindCode(InvoiceKind::Sale)}});
            screen.Mode = formModeText(FormMode::Edit);
            screen.CourierSettledAmount = settled.toDouble();
            if (!screen.LoadInvoice(number))
                return;
            const Tfr_dm &dm = Tfr_dm::instance();
            screen.setTitle(QStringLiteral("   .:: فاکتور فروش  - ") + dm.CashierName +
                            QStringLiteral(" - ") + dm.CashBoxName);
            screen.chb_sabt->setChecked(true);
        } else {
            screen.Mode = formModeText(FormMode::Insert);
            screen.CourierSettledAmount = 0;
        }
        screen.exec();
    };
}
