/*
 * Describes the shared invoice filters as plain values, each built anew per call: the kind of
 * filter, the column it works on, the names and caption of its boxes and, for a lookup, the list
 * it draws on. A report combines the ones it needs.
 */
#include "reports/invoice_filters.h"

#include "reports/report_frame.h"

using namespace Qt::StringLiterals;

namespace invoiceReport {

SearchFilter number()
{
    return {SearchFilter::NumberRange,
            u"SFact01"_s,
            u"chb_num"_s,
            u"شماره فاکتور :"_s,
            {u"ed_num1"_s, u"ed_num2"_s}};
}

SearchFilter cashier()
{
    // The empty braces hold the place between the box names and the lookup kind; the values go by
    // position, so leaving them out would shift the lookup.
    return {SearchFilter::Lookup,
            u"SFact15"_s,
            u"chb_cashier"_s,
            u"صندوقدار :"_s,
            {u"ed_code_cashier"_s, u"cmb_cashier"_s},
            {},
            ReportLookup::Cashier};
}

SearchFilter customer()
{
    return {SearchFilter::Lookup,
            u"SFact04"_s,
            u"chb_customer"_s,
            u"طرف حساب :"_s,
            {u"ed_code_cust"_s, u"cmb_customer"_s},
            {},
            ReportLookup::Party};
}

SearchFilter cashBox()
{
    return {SearchFilter::Lookup,
            u"SFact16"_s,
            u"chb_cash"_s,
            u"نام صندوق :"_s,
            {u"ed_code_cash"_s, u"cmb_cash"_s},
            {},
            ReportLookup::CashBox};
}

SearchFilter saleKind()
{
    return {SearchFilter::Lookup, u"SFact13"_s, u"chb_sale"_s,         u"مدل فروش :"_s,
            {u"cmb_sales"_s},     {},           ReportLookup::SaleKind};
}

SearchFilter amounts(const QString &column, const QString &check, const QString &caption,
                     const QString &prefix)
{
    // The prefix names both boxes, so two amount filters on one form need different prefixes.
    return {SearchFilter::AmountRange, column, check, caption, {prefix + u"1"_s, prefix + u"2"_s}};
}

} // namespace invoiceReport
