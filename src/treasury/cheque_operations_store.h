#pragma once

#include "core/db/list_query.h"
#include "core/search_panel.h"
#include "treasury/treasury_lists.h"

#include <QString>

#include <optional>

// What the cheque-operations screen lists: for each operation the cheques it applies
// to, narrowed by the screen's filters. Every value is bound.
enum class ChequeOperation {
    CollectPaid,        // paid cheques, outstanding
    CollectInCash,      // received cheques lying in the chosen cash box
    Lodge,              // the same cheques, to be lodged in a bank account
    CollectThroughBank, // received cheques lodged in a bank account
    Bounce,             // received cheques outstanding or passed on
};

// The screen's search: one box searched in the column its combo chooses (the cheque
// number, the account number, the amount or the cheque date), always applied.
SearchFilter chequeSearchFilter();

struct ChequeOperationFilter {
    ChequeOperation operation = ChequeOperation::CollectPaid;
    bool expense = false; // paid cheques for expenses, otherwise to parties
    double cashBox = 0;   // where the cash-box lists stand
    // The bank account: the paying account of a paid cheque, the account a lodged
    // cheque lies in; other operations ignore it.
    std::optional<double> bankAccount;
    // The due-date range; "1300/00/00" (or an empty text) leaves an end open.
    bool dueDates = false;
    QString dueFrom;
    QString dueTo;
    // The conditions of the search (chequeSearchFilter()) as its panel gives them.
    ListQuery search;
};

// The rows: every ledger column with the giver's (or payee's) name Cust02, the bank's
// Bank01 and Bank02 and the paying bank account's BAcc01 to BAcc13.
TreasuryList chequeOperationList(const ChequeOperationFilter &filter);
