/*
 * Describes the list of bank transfers received from parties, for MoneyList to run. A single
 * MoneyListKind carries the query and the grid, filters, printing, receipt, export and entry form
 * that depend on its columns. There is only one variant, so the tag that MoneyList passes is
 * dropped. Two bank columns run through the whole description and must not be mixed up: Mali02 is
 * the account that received the money, Mali11 the bank named on the transfer.
 */
#include "treasury/ListDHavale.h"

#include "core/kinds.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/DHavale.h"
#include "treasury/register.h"

using namespace Qt::StringLiterals;

MoneyListKind Tfr_ListDHavale::describe()
{
    MoneyListKind k;
    k.title = u" ليست حواله هاي دريافتي - طرف حساب              "_s;
    k.menuCode = 120;
    // Outer joins keep a transfer in the list when its party, bank or account has no matching row;
    // only the joined cell is then empty.
    k.select = u"SELECT BMali.*, BCustomer.Cust02, BBank.Bank02, BBankAccount.BAcc12 FROM BMali"
               " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali03"
               " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"
               " LEFT OUTER JOIN BBankAccount ON BBankAccount.BAcc01 = BMali.Mali02"_s;
    // Unlike the list of received cheques, this one sets no condition on Mali16, so transfers are
    // listed whether or not that column is filled.
    k.scope = {u"Mali21 = :p1 AND Mali07 = :p2 AND Mali06 = :p3"_s,
               {{"p1", kindCode(DocumentKind::TransferReceived)},
                {"p2", kindCode(ChequeState::Collected)},
                {"p3", kindCode(MovementKind::IntoBankAccount)}}};
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"Cust02"_s, u"(از) طرف حساب"_s, 140},
                 {u"BAcc12"_s, u"(به) حساب بانکي"_s, 130},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Bank02"_s, u"نام بانک"_s, 100},
                 {u"Mali12"_s, u"نام شعبه"_s, 90},
                 {u"Mali13"_s, u"شماره فيش"_s, 90},
                 {u"Mali10"_s, u"توضيحات"_s, 150}};
    // The account filter on Mali02 names two controls, a code field and a combo, while the bank
    // filter on Mali11 has a combo only.
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::party(),
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_hesab"_s,
         u"حساب بانکي :"_s,
         {u"ed_code_hesab"_s, u"cmb_bank_acc"_s},
         {},
         MoneyLookup::BankAccount},
        moneyFilters::description(),
        moneyFilters::amounts(),
        {SearchFilter::Lookup,
         u"Mali11"_s,
         u"chb_bank"_s,
         u"نام بانک"_s,
         {u"cmb_bank"_s},
         {},
         MoneyLookup::Bank},
        {SearchFilter::Digits, u"Mali13"_s, u"chb_fish"_s, u"شماره فيش :"_s, {u"ed_fish"_s}},
        {SearchFilter::Text, u"Mali12"_s, u"chb_shobe"_s, u"شعبه :"_s, {u"ed_shobe"_s}},
    };
    k.searchEntry = u"N8"_s;
    k.printTitle = u".:: ليست حواله هاي دريافتي - طرف حساب"_s;
    k.printColumns = {
        {u"شماره سند"_s, u"Mali01"_s, 20},     {u"تاريخ سند"_s, u"Mali04"_s, 22},
        {u"(از) طرف حساب"_s, u"Cust02"_s, 38}, {u"(به) حساب بانکي"_s, u"BAcc12"_s, 36},
        {u"نام بانک"_s, u"Bank02"_s, 28},      {u"شعبه"_s, u"Mali12"_s, 24},
        {u"شماره فيش"_s, u"Mali13"_s, 26},     {u"مبلغ"_s, u"Mali05"_s, 28, true},
        {u"توضيحات"_s, u"Mali10"_s, 43}};
    k.landscape = true;
    // Two lines for one document: a transfer of 800 gives the party with bestankar 800 and the
    // bank account with bedehkar 800, the party first because its bedehkar is 0. Mali24 = 5 stands
    // in the WHERE clause and drops a row that fails it, but Mali23 = 2 stands in the join, so
    // there a failing row keeps its line and loses only C and N.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali13, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, Mali12, Cust01 AS C, Cust02 AS N FROM BMali"
        " LEFT OUTER JOIN BCustomer ON Cust01 = Mali03"
        " WHERE Mali01 = :doc1 AND Mali24 = 5"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali13, Mali10, Mali05 AS bedehkar,"
        " 0 AS bestankar, Mali12, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali02 AND Mali23 = 2"
        " WHERE Mali01 = :doc2"
        " ORDER BY bedehkar"_s;
    // Mali13 and Mali12 are columns of the receipt query, which is why both of its halves select
    // Mali12. Bank02 is not among them; it comes from the list's select and carries the "row."
    // prefix.
    k.receiptHeader = {{u"شماره فيش حواله :"_s, u"Mali13"_s},
                       {u"نـــام بـانک :"_s, u"row.Bank02"_s},
                       {u"نـــام شعبـه :"_s, u"Mali12"_s}};
    k.exportStem = u"DHavale-Cust"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportReceivedTransfersToExcel(model, path, total);
    };
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_DHavale>(list, list); };
    return k;
}

// describe() takes no tag here, so a lambda adapts it to the signature the base class expects.
Tfr_ListDHavale::Tfr_ListDHavale(QWidget *parent)
    : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_ListDHavale"_s);
}

void registerListDHavale()
{
    FormRegistration(u"Tfr_ListDHavale"_s, modalForm<Tfr_ListDHavale>());
}
