/*
 * Describes a report on sales invoice lines and leaves its running to ReportFrame, of which
 * nothing is overridden. describe() puts together the SQL, the filters and the column lists, the
 * constructor hands the result to the base, and the registration function offers the form under
 * its class name. Columns and SQL meet only through field names, so a field renamed in the SELECT
 * has to be renamed in the grid's list and in the workbook's list too.
 */
#include "reports/rp_CustomerOrders.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_CustomerOrders::describe()
{
    using F = SearchFilter;
    // The code is used twice: in the join for the lines and in WHERE for the invoices. With the
    // line test moved to WHERE, an invoice without lines would vanish, because its DFact02 is null
    // after the outer join.
    const QString sale = QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_CustomerOrders"_s;
    d.title = u"گزارش مشتريان و سفارشات"_s;
    d.menuCode = 160;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The lines of each sales invoice (of the same number and kind), its customer and
    // its sale kind.
    d.rows = u"SELECT BSarFact.SFact01, BSarFact.SFact03, BSarFact.SFact04, BSarFact.SFact15, "
             "BDetailFact.DFact06, BDetailFact.DFact10, BCustomer.Cust02, BDetailFact.DFact07, "
             "BDetailFact.DFact09, BSaleTitle.SaleT02 "
             "FROM BSarFact "
             "LEFT OUTER JOIN BDetailFact ON BDetailFact.DFact01 = BSarFact.SFact01 "
             "AND BDetailFact.DFact02 = "_s +
             sale +
             u" LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
             "LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13 "
             "WHERE BSarFact.SFact02 = "_s +
             sale;
    d.orderBy = u" ORDER BY BSarFact.SFact03, BSarFact.SFact01, BDetailFact.DFact04"_s;
    d.dateColumn = u"BSarFact.SFact03"_s;
    // A food condition compares DFact06, which is null on the row of an invoice without lines, so
    // choosing a food also removes those rows.
    d.filters = {
        {F::Lookup,
         u"BDetailFact.DFact06"_s,
         u"chb_food"_s,
         u"نام غذا :"_s,
         {u"ed_foodID"_s, u"cmb_food"_s},
         {},
         ReportLookup::Food},
        {F::Lookup,
         u"BSarFact.SFact04"_s,
         u"chb_customer"_s,
         u"نام مشتري :"_s,
         {u"ed_customerID"_s, u"cmb_customer"_s},
         {},
         ReportLookup::Party},
    };
    // The sixth value is the width on paper: 22 + 45 + 40 + 18 + 25 + 28 = 178.
    d.columns = {
        {u"SFact03"_s, u"تاريخ"_s, 90, false, {}, 22},
        {u"DFact10"_s, u"نام غذا"_s, 180, false, {}, 45},
        {u"Cust02"_s, u"نام مشتري"_s, 160, false, {}, 40},
        {u"DFact07"_s, u"تعداد خريداري شده"_s, 110, StripedGrid::Quantity, {}, 18, u"تعداد"_s},
        {u"DFact09"_s, u"مبلغ جزء"_s, 110, true, {}, 25, u"مبلغ جز"_s},
        {u"SaleT02"_s, u"مدل فروش"_s, 120, false, {}, 28},
    };
    d.print = {u".:: گزارش مشتريان و سفارشات"_s};
    d.sheet = {.title = u"مشتريان وسفارشات"_s,
               .sheetName = u"گزارش مشتريان و سفارشات"_s,
               .columns = {{u"SFact03"_s, u"تاريخ"_s, 14},
                           {u"DFact10"_s, u"نام غذا"_s, 25},
                           {u"Cust02"_s, u"نام مشتري"_s, 25},
                           {u"DFact07"_s, u"تعداد"_s, 12},
                           {u"DFact09"_s, u"مبلغ جزء"_s, 20},
                           {u"SaleT02"_s, u"مدل فروش"_s, 20}}};
    d.fileStem = u"CustomerOrder"_s;
    d.openingPreset = ThisMonth;
    return d;
}

Tfr_rp_CustomerOrders::Tfr_rp_CustomerOrders(QWidget *parent) : ReportFrame(describe(), parent) {}

void registerCustomerOrdersReport()
{
    FormRegistration(u"Tfr_rp_CustomerOrders"_s, modalForm<Tfr_rp_CustomerOrders>());
}
