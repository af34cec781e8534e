/*
 * Describes the list of cash received from parties, for MoneyList to run. The rows are those saved
 * by Tfr_Dnaghd, which is also the form that the list opens. The cash box, stored as a code in
 * Mali02, is joined to its name for the grid and the printout, and the same column serves as a
 * filter.
 */
#include "treasury/ListDNaghd.h"

#include "core/kinds.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/Dnaghd.h"
#include "treasury/register.h"

using namespace Qt::StringLiterals;

MoneyListKind Tfr_ListDNaghd::describe()
{
    MoneyListKind k;
    k.title = u"دريافت (نقد) - طرف حساب              "_s;
    k.menuCode = 116;
    // BAccount also holds accounts of other types, so the join needs Acct04 as well as the code;
    // otherwise another account with the same number could be shown or double the row.
    k.select = u"SELECT BMali.*, BAccount.Acct02, BCustomer.Cust02 FROM BMali"
               " LEFT OUTER JOIN BAccount ON (BMali.Mali02 = BAccount.Acct01"
               " AND BAccount.Acct04 = 1)"
               " LEFT OUTER JOIN BCustomer ON BMali.Mali03 = BCustomer.Cust01"_s;
    // The three codes repeat what Tfr_Dnaghd::columns() writes; if only one side is changed, new
    // receipts no longer appear here.
    k.scope = {u"Mali21 = :p1 AND Mali07 = :p2 AND Mali06 = :p3"_s,
               {{"p1", kindCode(DocumentKind::CashReceived)},
                {"p2", kindCode(ChequeState::Collected)},
                {"p3", kindCode(MovementKind::IntoCashBox)}}};
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"شماره سند"_s, 80, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 90},
                 {u"Cust02"_s, u"(از) طرف حساب"_s, 170},
                 {u"Acct02"_s, u"(به) صندوق"_s, 140},
                 {u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
                 {u"Mali10"_s, u"توضيحات"_s, 200}};
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::party(),
        moneyFilters::description(),
        moneyFilters::amounts(),
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_sandogh"_s,
         u"صندوق  :"_s,
         {u"ed_code_sandogh"_s, u"cmb_sandogh"_s},
         {},
         MoneyLookup::CashBox},
    };
    k.printTitle = u".:: ليست دريافت نقدي - طرف حساب"_s;
    k.printColumns = {{u"شماره سند"_s, u"Mali01"_s, 20},     {u"تاريخ"_s, u"Mali04"_s, 22},
                      {u"(از) طرف حساب"_s, u"Cust02"_s, 38}, {u"(به) صندوق"_s, u"Acct02"_s, 32},
                      {u"مبلغ"_s, u"Mali05"_s, 26, true},    {u"توضيحات"_s, u"Mali10"_s, 40}};
    // A receipt of 300 prints as the party with bestankar 300, then the cash box with bedehkar
    // 300. Each half tests the kind of its own side, Mali24 or Mali23, which Tfr_Dnaghd writes
    // only on insert; a row lacking one of them loses that line.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali13, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, Cust01 AS C, Cust02 AS N FROM BMali"
        " LEFT OUTER JOIN BCustomer ON Cust01 = Mali03"
        " WHERE Mali01 = :doc1 AND Mali24 = 5"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali13, Mali10, Mali05 AS bedehkar,"
        " 0 AS bestankar, Acct01 AS C, Acct02 AS N FROM BMali"
        " LEFT OUTER JOIN BAccount ON Acct01 = Mali02 AND Acct04 = 1"
        " WHERE Mali01 = :doc2 AND Mali23 = 1"
        " ORDER BY bedehkar"_s;
    k.exportStem = u"DNaghd-Cust"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportCashReceiptsToExcel(model, path, total);
    };
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_Dnaghd>(list, list); };
    return k;
}

// The lambda discards the tag, as this list has a single variant.
Tfr_ListDNaghd::Tfr_ListDNaghd(QWidget *parent) : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_ListDNaghd"_s);
}

void registerListDNaghd()
{
    FormRegistration(u"Tfr_ListDNaghd"_s, modalForm<Tfr_ListDNaghd>());
}
