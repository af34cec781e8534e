/*
 * Lists the ledger rows that pass between couriers, customers and cash boxes for sales invoices.
 * Three SELECTs over BMali, one for each kind of movement, are joined by UNION ALL and wrapped in
 * an outer query, where the period condition and the sort apply to all of them. Each part gives
 * the same columns, with the debtor's name as Bedehkar and the creditor's as bestankar. As the
 * report has no filters, its search key searches directly.
 */
#include "reports/rp_tasvie_peik.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

ReportDescription Tfr_rp_tasvie_peik::describe()
{
    // Turns a kind from any of the enums into the number the ledger stores, as text for the SQL.
    const auto code = [](auto kind) { return QString::number(kindCode(kind)); };
    const QString courier = code(PartyKind::Courier);
    const QString share = code(PartyKind::CourierShare);
    // Begins with AND, so it can only follow a WHERE that already has a condition.
    const QString ofSales = u" AND Mali18 = "_s + code(InvoiceKind::Sale);
    // Each part numbers itself, so that the rows of one invoice come in the same order
    // every time: the courier's debt, the courier's share, the money handed in.
    const QString common = u"Mali00, Mali01, Mali02 AS code_bed, Mali03 AS code_bes, Mali04, "
                           "Mali05, Mali10, Mali16, Mali18, Mali23, Mali24, "_s;
    // Mali02 is the debtor and Mali23 its kind, Mali03 the creditor and Mali24 its kind. Here the
    // courier is the debtor and the creditor anyone but the courier's share. BCustomer is joined
    // twice, once for each side. The three parts must keep the same number and order of columns,
    // because UNION ALL matches them by position and takes the names from this first one.
    const QString debt = u"SELECT 1 AS RowPart, "_s + common +
                         u"BCustomer.Cust01 AS Cust01, BCustomer.Cust02 AS bestankar, "
                         "BPeik.Cust01 AS CodePeik, BPeik.Cust02 AS Bedehkar "
                         "FROM BMali "
                         "LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali03 "
                         "LEFT OUTER JOIN BCustomer BPeik ON BPeik.Cust01 = BMali.Mali02 "
                         "WHERE Mali23 = "_s +
                         courier + u" AND Mali24 <> "_s + share + ofSales;
    // The creditor here is the share itself and not a party, so its code and a fixed text stand
    // where the other parts read a name.
    const QString shareRows = u"SELECT 2 AS RowPart, "_s + common + share +
                              u" AS Cust01, 'هزينه مربوط به پيک' AS bestankar, "
                              "BPeik.Cust01 AS CodePeik, BPeik.Cust02 AS Bedehkar "
                              "FROM BMali "
                              "LEFT OUTER JOIN BCustomer BPeik ON BPeik.Cust01 = BMali.Mali02 "
                              "WHERE Mali23 = "_s +
                              courier + u" AND Mali24 = "_s + share + ofSales;
    // The sides turn round: the courier is now the creditor and the cash box the debtor, so the
    // name under Bedehkar comes from BAccount. A debtor that is no cash box leaves that name
    // empty.
    const QString handedIn =
        u"SELECT 3 AS RowPart, "_s + common +
        u"BPeik.Cust01 AS Cust01, BPeik.Cust02 AS bestankar, "
        "BAccount.Acct01 AS CodePeik, BAccount.Acct02 AS Bedehkar "
        "FROM BMali "
        "LEFT OUTER JOIN BCustomer BPeik ON BPeik.Cust01 = BMali.Mali03 "
        "LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BMali.Mali02 AND BAccount.Acct04 = "_s +
        code(AccountType::CashBox) + u" WHERE Mali24 = "_s + courier + ofSales;

    ReportDescription d;
    d.formName = u"fr_rp_tasvie_peik"_s;
    d.title = u"گزارش اطلاعات تسويه فاکتور ها با پيک"_s;
    d.menuCode = 158;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    // The period applies to the three parts alike.
    d.rows = u"SELECT * FROM ("_s + debt + u" UNION ALL "_s + shareRows + u" UNION ALL "_s +
             handedIn + u") courierRows WHERE 1 = 1"_s;
    // For invoice 120 the debt comes first, then the share, then the money handed in; Mali00
    // settles the order within a part.
    d.orderBy = u" ORDER BY Mali16, RowPart, Mali00"_s;
    d.dateColumn = u"Mali04"_s;
    // The amounts are not totalled: the same money can appear as a debt and again when it is
    // handed in, so a sum would count it twice.
    d.columns = {
        {u"Mali16"_s, u"شماره فاکتور"_s, 90, false, {}, 22},
        {u"Mali04"_s, u"تاريخ"_s, 90, false, {}, 20, u"تاريخ "_s},
        {u"Bedehkar"_s, u"بدهکار"_s, 160, false, {}, 36},
        {u"bestankar"_s, u"بستانکار"_s, 160, false, {}, 36},
        {u"Mali05"_s, u"مبلغ"_s, 110, true, {}, 26},
        {u"Mali10"_s, u"توضيحات"_s, 250, false, {}, 38},
    };
    d.print = {.title = u".:: گزارش تسويه فاکتور ها با پيک"_s};
    d.sheet = {.title = u"تسويه فاکتور با پيک"_s,
               .sheetName = u"گزارش تسويه فاکتورها با پيک"_s,
               .columns = {{u"Mali16"_s, u"شماره فاکتور"_s, 14},
                           {u"Mali04"_s, u"تاريخ"_s, 12},
                           {u"Bedehkar"_s, u"بدهکار"_s, 25},
                           {u"bestankar"_s, u"بستانکار"_s, 25},
                           {u"Mali05"_s, u"مبلغ"_s, 25},
                           {u"Mali10"_s, u"توضيحات"_s, 45}}};
    d.fileStem = u"Tasvie-Peik"_s;
    return d;
}

Tfr_rp_tasvie_peik::Tfr_rp_tasvie_peik(QWidget *parent) : ReportFrame(describe(), parent) {}

// There are no filters to show, so the key that would open the panel runs the search.
void Tfr_rp_tasvie_peik::showSearch()
{
    search();
}

void registerTasviePeikReport()
{
    FormRegistration(u"Tfr_rp_tasvie_peik"_s, modalForm<Tfr_rp_tasvie_peik>());
}
