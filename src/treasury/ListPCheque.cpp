/*
 * Describes the lists of cheques paid out, in three variants chosen by the form's tag: to parties,
 * for expenses, and those open at the start of the period. describe() first turns the tag into a
 * Payee, and the later choices of query, columns, filters and receipt follow from that value. In
 * each variant Mali03 is the bank account that pays and Mali02 the side that is debited. The same
 * Payee is handed to the entry form, so a form opened from a list works on that list's kind of
 * cheque.
 */
#include "treasury/ListPCheque.h"

#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/payment_store.h"
#include "treasury/Pcheque.h"
#include "treasury/register.h"

using namespace Qt::StringLiterals;

namespace {

// The opening cheques have no menu code of their own; they are gated like the cheques
// paid to parties.
constexpr int partyChequesMenuCode = 123;

} // namespace

MoneyListKind Tfr_ListPCheque::describe(int tag)
{
    // Tag 2 gives expenses and tag 3 the opening cheques; any other value, including an unset 0,
    // falls back to parties.
    const Payee payee = tag == 2   ? Payee::Expense
                        : tag == 3 ? Payee::OpeningCheques
                                   : Payee::Party;
    const bool opening = payee == Payee::OpeningCheques;
    const bool party = payee == Payee::Party;
    // The opening cheques also get the expense wording here, but it is not shown, since their grid
    // and printout leave out the counterpart column.
    const QString counterpart = party ? u"(به) نام طرف حساب"_s : u"(به) عنوان هزينه"_s;
    MoneyListKind k;
    k.title = opening ? u"ليست پرداخت (چک) - اول دوره              "_s
              : party ? u"ليست پرداخت (چک) - طرف حساب              "_s
                      : u"پرداخت (چک) - هزينه              "_s;
    k.menuCode = payee == Payee::Expense ? 124 : partyChequesMenuCode;
    const QString account =
        u" LEFT OUTER JOIN BBankAccount ON BBankAccount.BAcc01 = BMali.Mali03"_s;
    // The three queries differ only in where the debited side's name comes from, and share the
    // aliases bedCode and BedName so that the code below need not know the source. The bank
    // account is joined the same way in each. Acct04 = 0 keeps the expense join from matching an
    // account of another type with the same code.
    if (payee == Payee::Expense)
        k.select = u"SELECT BMali.*, BBankAccount.*, BAccount.Acct01 AS bedCode,"
                   " BAccount.Acct02 AS BedName FROM BMali"_s +
                   account +
                   u" LEFT OUTER JOIN BAccount ON (BAccount.Acct01 = BMali.Mali02"
                   " AND BAccount.Acct04 = 0)"_s;
    else if (party)
        k.select = u"SELECT BMali.*, BBankAccount.*, BCustomer.Cust01 AS bedCode,"
                   " BCustomer.Cust02 AS BedName FROM BMali"_s +
                   account + u" LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali02"_s;
    else
        // The debit side of an opening cheque is a fixed account, not a party.
        k.select = u"SELECT BMali.*, BBankAccount.*, NULL AS bedCode, NULL AS BedName"
                   " FROM BMali"_s +
                   account;
    k.scope = chequePaymentScope(payee);
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"BAcc12"_s, u"(از) حساب بانکي"_s, 170}};
    // Columns are appended in display order, so the counterpart has to be added here to stand
    // between the bank account and the cheque number.
    if (!opening)
        k.columns << StripedGrid::Column{u"BedName"_s, counterpart, 150};
    k.columns << StripedGrid::Column{u"Mali08"_s, u"شماره چک/پيگيري"_s, 100}
              << StripedGrid::Column{u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount}
              << StripedGrid::Column{u"Mali09"_s, u"تاريخ چک"_s, 80}
              << StripedGrid::Column{u"Mali10"_s, u"شرح"_s, 180};
    k.filters = {moneyFilters::documentNumbers()};
    // Both the label and the lookup follow the payee, because Mali02 holds a party code in one
    // list and an expense code in the other. Opening cheques have no counterpart to search by.
    if (!opening)
        k.filters << SearchFilter{SearchFilter::Lookup,
                                 u"Mali02"_s,
                                 u"chb_cust"_s,
                                 party ? u"طرف حساب:"_s : u"عنوان هزينه :"_s,
                                 {u"ed_code_cust"_s, u"cmb_cust"_s},
                                 {},
                                 party ? MoneyLookup::Party : MoneyLookup::Expense};
    SearchFilter number{
        SearchFilter::Digits, u"Mali08"_s, u"chb_num"_s, u" شماره چک :"_s, {u"ed_num"_s}};
    number.whole = true;
    k.filters << moneyFilters::description() << moneyFilters::amounts()
              << moneyFilters::fromBankAccount() << number << moneyFilters::chequeDates();
    k.periodRunsSearch = true;
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The window titles end in padding spaces, which trimmed() removes for the printout.
    k.printTitle = k.title.trimmed();
    k.printColumns = {{u"شماره سند"_s, u"Mali01"_s, 18},
                      {u"تاريخ سند"_s, u"Mali04"_s, 22},
                      {u"(از) حساب بانکي "_s, u"BAcc12"_s, 50}};
    if (!opening)
        k.printColumns << ListPrintColumn{counterpart, u"BedName"_s, 40};
    k.printColumns << ListPrintColumn{u"شماره چک / پيگيري"_s, u"Mali08"_s, 30}
                   << ListPrintColumn{u"تاريخ چک"_s, u"Mali09"_s, 22}
                   << ListPrintColumn{u"مبلغ"_s, u"Mali05"_s, 28, true}
                   << ListPrintColumn{u"توضيحات"_s, u"Mali10"_s, 50};
    k.printTotalCaption = u"مجموع پرداختي ها :"_s;
    k.landscape = true;
    // The first half, common to both payees, credits the bank account; the second debits the party
    // or the expense. A cheque of 900 to a party gives the account with bestankar 900, then the
    // party with bedehkar 900. The brackets around the choice are needed because + binds tighter
    // than ?:. Columns are matched by position, so a column added to one half must be added to the
    // other two texts as well. For opening cheques receiptSql stays unset.
    if (!opening)
        k.receiptSql =
            u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali08, Mali09, Mali10,"
            " 0 AS bedehkar, Mali05 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
            " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali03"
            " WHERE Mali01 = :doc1 AND Mali24 = 2"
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
    k.exportStem = u"Pardakht-Cheque"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportPaidChequesToExcel(model, path, total);
    };
    // payee is captured by value because the lambda is stored in k and runs after describe() has
    // returned, when a reference to the local would dangle.
    k.makeForm = [payee](MoneyList *list) {
        return std::make_unique<Tfr_Pcheque>(list, payee, list);
    };
    return k;
}

// Passes describe() itself, so that the base class can call it with the tag that picks the
// variant.
Tfr_ListPCheque::Tfr_ListPCheque(QWidget *parent) : MoneyList(&Tfr_ListPCheque::describe, parent)
{
    setObjectName(u"fr_ListPCheque"_s);
}

void registerListPCheque()
{
    FormRegistration(u"Tfr_ListPCheque"_s, modalForm<Tfr_ListPCheque>());
}
