/*
 * Describes the list of received cheques that are still outstanding, and leaves the running of it
 * to MoneyList. describe() turns the form's tag into one MoneyListKind holding the query, grid
 * columns, search filters, print layout, receipt query, export and entry form. The column names
 * used in those parts must come from the select text, so a change there reaches several of them.
 * Tag 2 switches the title and the document kind and drops the receipt; the rest is the same for
 * both lists.
 */
#include "treasury/ListDCheque.h"

#include "core/kind_words.h"
#include "core/kinds.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/Dcheque.h"
#include "treasury/register.h"

using namespace Qt::StringLiterals;

MoneyListKind Tfr_ListDCheque::describe(int tag)
{
    const bool opening = tag == 2;
    MoneyListKind k;
    k.title = opening ? u"دريافت (چک) - طرف حساب - اول دوره              "_s
                      : u"دريافت (چک) - طرف حساب              "_s;
    k.menuCode = 117;
    // The joins are outer ones so that a cheque without a matching place, party or bank still
    // shows, with that cell empty. The Acct04 test sits in the join for the same reason: in a
    // WHERE clause it would remove such cheques.
    k.select = u"SELECT BMali.*, BAccount.Acct02, BCustomer.Cust02, BBank.Bank02 FROM BMali"
               " LEFT OUTER JOIN BAccount ON (BMali.Mali17 = BAccount.Acct01"
               " AND BAccount.Acct04 = 1)"
               " LEFT OUTER JOIN BCustomer ON BMali.Mali03 = BCustomer.Cust01"
               " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"_s;
    // These are the codes that Tfr_Dcheque::columns() writes, so a newly saved cheque appears here
    // at once. A cheque leaves the list as soon as its Mali07 is no longer Outstanding.
    k.scope = {u"Mali21 = :p1 AND Mali07 = :p2 AND Mali06 = :p3 AND Mali16 IS NULL"_s,
               {{"p1", kindCode(opening ? DocumentKind::OpeningReceivedCheque
                                        : DocumentKind::ChequeReceived)},
                {"p2", kindCode(ChequeState::Outstanding)},
                {"p3", kindCode(MovementKind::ReceivedCheque)}}};
    k.order = u"ORDER BY BMali.Mali01"_s;
    // Mali02 is a code that the entry form sets to one fixed value, so a single pair of code and
    // word is enough to show it as text.
    k.columns = {
        {u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
        {u"Mali04"_s, u"تاريخ سند"_s, 80},
        {u"Cust02"_s, u"(از) طرف حساب"_s, 140},
        {u"Mali02"_s,
         u"نوع سند"_s,
         90,
         StripedGrid::Text,
         {},
         CodeWords{{kindCode(PartyKind::ReceivedDocuments), u"اسناد دريافتي"_s}}},
        {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
        {u"Mali08"_s, u"شماره چک"_s, 90},
        {u"Mali09"_s, u"تاريخ چک"_s, 80},
        {u"Bank02"_s, u"نام بانک"_s, 100},
        {u"Mali12"_s, u"شعبه"_s, 80},
        {u"Mali19"_s, u"شماره حساب"_s, 100},
        {u"Mali07"_s,
         u"وضعيت سند"_s,
         90,
         StripedGrid::Text,
         {},
         codeWords(CodeColumn::ChequeState)},
        {u"Acct02"_s, u"موقعيت چک"_s, 100},
        {u"Mali25"_s,
         u"نوع چک دريافتي"_s,
         90,
         StripedGrid::Text,
         {},
         codeWords(CodeColumn::ChequeKind)},
        {u"Mali10"_s, u"توضيحات"_s, 150},
    };
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::party(),
        moneyFilters::description(),
        moneyFilters::amounts(),
        {SearchFilter::Lookup,
         u"Mali11"_s,
         u"chb_bank"_s,
         u"نام بانک"_s,
         {u"cmb_bank"_s},
         {},
         MoneyLookup::Bank},
        moneyFilters::chequeNumber(),
        moneyFilters::chequeDates(),
        {SearchFilter::Text, u"Mali12"_s, u"chb_shobe"_s, u"شعبه :"_s, {u"ed_shobe"_s}},
        {SearchFilter::Text, u"Mali19"_s, u"chb_hesab"_s, u"شماره حساب :"_s, {u"ed_hesab"_s}},
        moneyFilters::chequeState(),
        {SearchFilter::Items,
         u"Mali25"_s,
         u"chb_kind_chek"_s,
         u"نوع چک :"_s,
         {u"cmb_kind_chek"_s},
         {},
         MoneyLookup::None,
         {QString(), u"شخصي"_s, u"متفرقه"_s}},
    };
    k.periodRunsSearch = true;
    k.printTitle = u".:: ليست دريافت (چک) - طرف حساب"_s;
    k.printColumns = {{u"شماره سند"_s, u"Mali01"_s, 18},     {u"تاريخ سند"_s, u"Mali04"_s, 20},
                      {u"(از) طرف حساب"_s, u"Cust02"_s, 36}, {u"شماره چک"_s, u"Mali08"_s, 24},
                      {u"تاريخ چک"_s, u"Mali09"_s, 20},      {u"نام بانک"_s, u"Bank02"_s, 26},
                      {u"شماره حساب"_s, u"Mali19"_s, 26},    {u"وضعيت سند"_s, u"Mali07"_s, 22},
                      {u"مبلغ"_s, u"Mali05"_s, 26, true},    {u"توضيحات"_s, u"Mali10"_s, 47}};
    k.landscape = true;
    // The receipt is a UNION of two lines of one document: the party on the credit side and the
    // received documents on the debit side. For a cheque of 500 they are (bedehkar 0, bestankar
    // 500) and (500, 0), and the sort by bedehkar puts the party first. UNION matches columns by
    // position, so both halves must keep the same order; the third one holds the opposite side's
    // code in each. :doc1 and :doc2 must carry the same document number.
    if (!opening)
        k.receiptSql =
            u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali13, Mali10, 0 AS bedehkar,"
            " Mali05 AS bestankar, Cust01 AS C, Cust02 AS N FROM BMali"
            " LEFT OUTER JOIN BCustomer ON Cust01 = Mali03"
            " WHERE Mali01 = :doc1 AND Mali24 = 5"
            " UNION"
            " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali13, Mali10, Mali05 AS bedehkar,"
            " 0 AS bestankar, 0 AS C, 'اسناد دريافتي' AS N FROM BMali"
            " WHERE Mali01 = :doc2"
            " ORDER BY bedehkar"_s;
    k.exportStem = u"DCheque-Cust"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportReceivedChequesToExcel(model, path, total);
    };
    // The list is passed twice, as the form's MoneyList and as its parent widget. The returned
    // unique_ptr owns the form; destroyed before the list, it removes itself from the list's
    // children, so it is not deleted twice.
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_Dcheque>(list, list); };
    return k;
}

// Hands over the function and not its result, since the description depends on a tag that the base
// class supplies.
Tfr_ListDCheque::Tfr_ListDCheque(QWidget *parent) : MoneyList(&Tfr_ListDCheque::describe, parent)
{
    setObjectName(u"fr_ListDCheque"_s);
}

void registerListDCheque()
{
    FormRegistration(u"Tfr_ListDCheque"_s, modalForm<Tfr_ListDCheque>());
}
