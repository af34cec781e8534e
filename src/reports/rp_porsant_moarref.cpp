/*
 * Lists the sales invoices of one referrer's customers with the commission each earns, and totals
 * that commission. The commission is one SQL expression, used in the rows and again inside the
 * total's Sum, so the two cannot drift apart. The referrer's combo decides when a search may run:
 * readyToSearch asks for a choice with a message, while searchOnDateChange tests it silently. The
 * panel that holds the combo is kept open and its toggles hidden.
 */
#include "reports/rp_porsant_moarref.h"

#include "core/desktop.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "reports/invoice_reports.h"
#include "reports/register.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The name the panel knows the referrer's filter by.
const QString referrerFilter = u"chb_moarref"_s;

} // namespace

// The commission is the customer's percent of the paid amount: 5 percent of 2,000,000 gives 5 *
// 2,000,000 / 100 = 100,000. The brackets around the paid expression keep the percent on the whole
// of it.
ReportDescription Tfr_rp_porsant_moarref::describe()
{
    namespace f = invoiceReport;
    const QString paid = invoicePayable(true);
    // A customer without a percent earns the referrer nothing.
    const QString commission = u"COALESCE(BCustomer.Cust33, 0) * ("_s + paid + u") / 100"_s;
    // The join stays in the clause for the totals as well, since both the percent (Cust33) and the
    // referrer (Cust32) are columns of BCustomer. The referrer's condition also drops invoices
    // without a customer.
    const QString from = u"FROM BSarFact "
                         "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04 "
                         "WHERE BSarFact.SFact02 = "_s +
                         QString::number(kindCode(InvoiceKind::Sale));
    ReportDescription d;
    d.formName = u"fr_rp_porsant_moarref"_s;
    d.title = u"گزارش پورسانت معرفين"_s;
    // The party ledger's help list.
    d.menuCode = 143;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    d.rows = u"SELECT BSarFact.*, BCustomer.Cust01, BCustomer.Cust02, BCustomer.Cust32, "
             "BCustomer.Cust33, "_s +
             paid + u" AS PricePardakhti, "_s + commission + u" AS PricePorsant "_s + from;
    d.totalsFrom = from;
    d.dateColumn = u"SFact03"_s;
    // The referrer is no choice the user ticks: its caption stands as a label and it
    // always applies.
    SearchFilter referrer{SearchFilter::Lookup,
                          u"BCustomer.Cust32"_s,
                          referrerFilter,
                          u"نام معرف :"_s,
                          {u"ed_code_cust"_s, u"cmb_customer"_s},
                          {},
                          ReportLookup::Referrer};
    referrer.alwaysOn = true;
    d.filters = {referrer};
    d.filtersPerLine = 1;
    d.columns = {
        {u"Cust02"_s, u"نام مشتري"_s, 180, false, {}, 40},
        {u"SFact01"_s, u"شماره فاكتور"_s, 90, false, {}, 22},
        {u"SFact03"_s, u"تاريخ"_s, 90, false, {}, 22},
        {u"Cust33"_s, u"درصد پورسانت"_s, 90, false, {}, 26},
        {u"PricePardakhti"_s, u"مبلغ پرداختي"_s, 120, true, {}, 34},
        {u"PricePorsant"_s, u"مبلغ پورسانت"_s, 120, true, {}, 34},
    };
    // The Sum repeats the expression because the alias PricePorsant does not exist in the totals
    // query. This must be set before d.print, which reads the first total's caption.
    d.totals = {{u"ed_sum_porsant"_s, u"مجموع مبلغ پورسانت :"_s, u"Sum("_s + commission + u")"_s}};
    // The summary names what it sums, as the box under the grid does.
    d.print = {.title = u".:: گزارش پورسانت معرفين"_s,
               .sums = {u"PricePorsant"_s},
               .sumCaption = d.totals.first().caption};
    // F is the sixth column, the commission; the letter must move if a column is added before it.
    d.sheet = {.title = u"گزارش پورسانت معرفين"_s,
               .sheetName = u"گزارش پورسانت معرفين"_s,
               .columns = {{u"Cust02"_s, u"نام مشتري"_s, 25},
                           {u"SFact01"_s, u"شماره فاكتور"_s, 12},
                           {u"SFact03"_s, u"تاريخ"_s, 12},
                           {u"Cust33"_s, u"درصد پورسانت"_s, 12},
                           {u"PricePardakhti"_s, u"مبلغ پرداختي"_s, 25},
                           {u"PricePorsant"_s, u"مبلغ پورسانت"_s, 25}},
               .totalColumns = {'F'}};
    d.fileStem = u"Porsant_Moarref"_s;
    // No referrer is chosen when the form opens, so a search then could only ask for one.
    d.searchAtOpening = false;
    return d;
}

Tfr_rp_porsant_moarref::Tfr_rp_porsant_moarref(QWidget *parent) : ReportFrame(describe(), parent)
{
    // Without a search at opening nothing has filled the box yet, so it starts at zero.
    totalBox(u"ed_sum_porsant"_s)->setText(u"0"_s);
}

// Index 1 is the combo, after the code box, in the order of the filter's box names in describe().
CodeCombo *Tfr_rp_porsant_moarref::referrer() const
{
    return filters()->box<CodeCombo>(referrerFilter, 1);
}

void Tfr_rp_porsant_moarref::FormShow()
{
    ReportFrame::FormShow();
    // The panel holds the required referrer: it stays open.
    pnl_search->setVisible(true);
    // Both buttons go because the panel must not close; showSearch() is empty for the same reason.
    sp_search->hide();
    SpeedButton2->hide();
}

// False tells the frame not to search. The focus moves to the combo so that the user can choose at
// once.
bool Tfr_rp_porsant_moarref::readyToSearch()
{
    if (referrer()->hasChoice())
        return true;
    ShowMsg(u"پيام"_s, u"لطفا نام معرف را وارد نمائيد"_s);
    referrer()->setFocus();
    return false;
}

// Changing a date before a referrer is chosen starts no search, and so does not bring up the
// message of readyToSearch().
bool Tfr_rp_porsant_moarref::searchOnDateChange()
{
    return referrer()->hasChoice();
}

void registerPorsantMoarrefReport()
{
    FormRegistration(u"Tfr_rp_porsant_moarref"_s, modalForm<Tfr_rp_porsant_moarref>());
}
