/*
 * Builds SQL text for invoice totals out of one null-proof column term, so the payable, paid and
 * open amounts share the same rules.
 */
#include "sales/invoice_amounts.h"

using namespace Qt::StringLiterals;

QString invoiceAmount(const QString &column)
{
    return u"COALESCE("_s + column + u", 0)"_s;
}

QString invoicePayable(bool withVat)
{
    return u"("_s + invoiceAmount(u"SFact05"_s) + u" + "_s + invoiceAmount(u"SFact07"_s) +
           u" + "_s + invoiceAmount(u"SFact23"_s) +
           (withVat ? u" + "_s + invoiceAmount(u"SFact25"_s) : QString()) + u") - ("_s +
           invoiceAmount(u"SFact06"_s) + u" + "_s + invoiceAmount(u"SFact19"_s) + u")"_s;
}

QString invoicePaid()
{
    return u"("_s + invoiceAmount(u"SFact10"_s) + u" + "_s + invoiceAmount(u"SFact11"_s) +
           u" + "_s + invoiceAmount(u"SFact12"_s) + u" + "_s + invoiceAmount(u"SFact24"_s) +
           u")"_s;
}

QString invoiceOpen(bool withVat)
{
    // The payable comes as a bare difference and needs parentheses here; the paid sum brings its
    // own, so all four settlements are subtracted.
    return u"("_s + invoicePayable(withVat) + u") - "_s + invoicePaid();
}
