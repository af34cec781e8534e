/*
 * Describes the list of cash payments in two variants, one for parties and one for expense
 * headings, and registers the list as a modal form. describe() turns a tag into a MoneyListKind
 * that holds the query, the grid columns, the search filters, the print layout, the receipt query,
 * the export routine and a factory for the Tfr_Pnaghd entry form. One Payee value, settled at the
 * top, steers the variants, so the title, joins, lookups and entry form agree. Grid and print
 * columns refer to fields by name, so the select has to deliver those names.
 */
#include "treasury/ListPnaghd.h"

#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/payment_store.h"
#include "treasury/Pnaghd.h"
#include "treasury/register.h"

using namespace Qt::StringLiterals;

MoneyListKind Tfr_ListPnaghd::describe(int tag)
{
    // Tag 2 alone means expense; any other value falls back to the party list.
    const Payee payee = tag == 2 ? Payee::Expense : Payee::Party;
    const bool party = payee == Payee::Party;
    const QString counterpart = party ? u"(به) نام طرف حساب"_s : u"(به) عنوان هزينه"_s;
    MoneyListKind k;
    k.title = party ? u"ليست پرداخت (نقد) - طرف حساب              "_s
                    : u"پرداخت (نقد) - هزينه              "_s;
    k.menuCode = party ? 121 : 122;
    // Both variants name the counterpart's title Bedehkar, so one set of grid and print columns
    // serves both. The outer joins keep a payment in the list even when its party, box or bank row
    // is missing. The Acct04 conditions matter because cash boxes (1) and headings (0) number
    // apart: with a box 3 and a heading 3 both present, a join on Acct01 alone would return the
    // payment twice.
    k.select = (party ? u"SELECT BMali.*, BCustomer.Cust02 AS Bedehkar,"_s
                      : u"SELECT BMali.*, TBBed.Acct02 AS Bedehkar,"_s) +
               u" BAccount.Acct01, BAccount.Acct02, BAccount.Acct03, BAccount.Acct04,"
               " BBank.Bank01, BBank.Bank02 FROM BMali"_s +
               (party ? u" LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali02"_s
                      : u" LEFT OUTER JOIN BAccount AS TBBed ON (TBBed.Acct01 = BMali.Mali02"
                        " AND TBBed.Acct04 = 0)"_s) +
               u" LEFT OUTER JOIN BAccount ON (BAccount.Acct01 = BMali.Mali03"
               " AND BAccount.Acct04 = 1)"
               " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"_s;
    k.scope = cashPaymentScope(payee);
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"Acct02"_s, u"(از) صندوق"_s, 120},
                 {u"Bedehkar"_s, counterpart, 150},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Bank02"_s, u"نام بانک"_s, 100},
                 {u"Mali12"_s, u"نام شعبه"_s, 90},
                 {u"Mali13"_s, u"شماره فيش"_s, 90},
                 {u"Mali10"_s, u"توضيحات"_s, 180}};
    k.filters = {
        moneyFilters::documentNumbers(),
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_cust"_s,
         party ? u"طرف حساب:"_s : u"عنوان هزينه :"_s,
         {u"ed_code_cust"_s, u"cmb_cust"_s},
         {},
         party ? MoneyLookup::Party : MoneyLookup::Expense},
        moneyFilters::description(),
        moneyFilters::amounts(),
        {SearchFilter::Lookup,
         u"Mali03"_s,
         u"chb_sandogh"_s,
         u"صندوق  :"_s,
         {u"ed_code_sandogh"_s, u"cmb_sandogh"_s},
         {},
         MoneyLookup::CashBox},
        {SearchFilter::Lookup,
         u"Mali11"_s,
         u"chb_bank"_s,
         u"نام بانک :"_s,
         {u"cmb_bank"_s},
         {},
         MoneyLookup::Bank},
    };
    // The slip number and the branch compare whole texts.
    SearchFilter slip{
        SearchFilter::Digits, u"Mali13"_s, u"chb_fish"_s, u"شماره فيش :"_s, {u"ed_fish"_s}};
    slip.whole = true;
    SearchFilter branch{
        SearchFilter::Text, u"Mali12"_s, u"chb_shobe"_s, u"شعبه :"_s, {u"ed_shobe"_s}};
    branch.whole = true;
    k.filters << slip << branch;
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The window title ends in padding blanks, which the printed heading drops.
    k.printTitle = k.title.trimmed();
    k.printColumns = {{u"شماره سند"_s, u"Mali01"_s, 18},   {u"تاريخ سند"_s, u"Mali04"_s, 22},
                      {u"(از) صندوق "_s, u"Acct02"_s, 32}, {counterpart, u"Bedehkar"_s, 38},
                      {u"نام بانک"_s, u"Bank02"_s, 26},    {u"نام شعبه"_s, u"Mali12"_s, 24},
                      {u"شماره فيش"_s, u"Mali13"_s, 24},   {u"مبلغ"_s, u"Mali05"_s, 28, true},
                      {u"توضيحات"_s, u"Mali10"_s, 50}};
    k.landscape = true;
    // The receipt is two rows for one document, the box's credit and the payee's debit. A payment
    // of 5000 gives bedehkar 0 and bestankar 5000 for the box, then 5000 and 0 for the payee;
    // sorting by bedehkar puts the box first. UNION matches columns by position, so both halves
    // must keep the same column order, and :doc1 and :doc2 both need the document's number.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali08, Mali09, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, Acct01 AS C, Acct02 AS N FROM BMali"
        " LEFT OUTER JOIN BAccount ON Acct01 = Mali03 AND Acct04 = 1"
        " WHERE Mali01 = :doc1 AND Mali24 = 1"
        " UNION"_s +
        (party ? u" SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali08, Mali09, Mali10,"
                 " Mali05 AS bedehkar, 0 AS bestankar, Cust01 AS C, Cust02 AS N FROM BMali"
                 " LEFT OUTER JOIN BCustomer ON Cust01 = Mali02"
                 " WHERE Mali01 = :doc2 AND Mali23 = 5"_s
               : u" SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali08, Mali09, Mali10,"
                 " Mali05 AS bedehkar, 0 AS bestankar, Acct01 AS C, Acct02 AS N FROM BMali"
                 " LEFT OUTER JOIN BAccount ON Acct01 = Mali02 AND Acct04 = 0"
                 " WHERE Mali01 = :doc2 AND Mali23 = 7"_s) +
        u" ORDER BY bedehkar"_s;
    k.exportStem = u"Pardakht-Naghd"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportCashPaymentsToExcel(model, path, total);
    };
    // payee is captured by value because the factory outlives this call. The list is passed twice:
    // as the form's list and as its parent widget.
    k.makeForm = [payee](MoneyList *list) {
        return std::make_unique<Tfr_Pnaghd>(list, payee, list);
    };
    return k;
}

Tfr_ListPnaghd::Tfr_ListPnaghd(QWidget *parent) : MoneyList(&Tfr_ListPnaghd::describe, parent)
{
    setObjectName(u"fr_ListPnaghd"_s);
}

void registerListPnaghd()
{
    FormRegistration(u"Tfr_ListPnaghd"_s, modalForm<Tfr_ListPnaghd>());
}
