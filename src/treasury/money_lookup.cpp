/*
 * Loads a combo with the codes and names that a MoneyLookup value selects. Parties and employees
 * come from statements written here, the other lists from the treasury's query functions, whose
 * SQL and bound values are handed on together.
 */
#include "treasury/money_lookup.h"

#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "treasury/treasury_lists.h"

using namespace Qt::StringLiterals;

void fillLookup(CodeCombo *combo, MoneyLookup lookup)
{
    // Taken before the refill, so that the earlier code can be set again whatever fill() does to
    // the current choice.
    const QVariant chosen = combo->code();
    switch (lookup) {
    case MoneyLookup::None:
        // Returns instead of breaking, so the combo's items and choice stay untouched.
        return;
    case MoneyLookup::Party:
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer ORDER BY Cust01"_s, u"Cust01"_s,
                    u"Cust02"_s);
        break;
    case MoneyLookup::Employee:
        // Employees are rows of the same BCustomer table as the parties, narrowed by Cust15.
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 ORDER BY Cust01"_s,
                    u"Cust01"_s, u"Cust02"_s, {{"p1", kindCode(PartyRole::Employee)}});
        break;
    case MoneyLookup::CashBox: {
        const TreasuryList list = qry_sandogh();
        combo->fill(list.sql, u"Acct01"_s, u"Acct02"_s, list.params);
        break;
    }
    case MoneyLookup::Bank: {
        const TreasuryList list = qry_bank();
        combo->fill(list.sql, u"Bank01"_s, u"Bank02"_s, list.params);
        break;
    }
    case MoneyLookup::BankAccount: {
        const TreasuryList list = qry_bank_acc();
        combo->fill(list.sql, u"BAcc01"_s, u"BAcc12"_s, list.params);
        break;
    }
    case MoneyLookup::Expense: {
        const TreasuryList list = qry_Hazine();
        combo->fill(list.sql, u"Acct01"_s, u"Acct02"_s, list.params);
        break;
    }
    case MoneyLookup::Terminal: {
        const TreasuryList list = qry_pos();
        combo->fill(list.sql, u"Pos02"_s, u"Pos06"_s, list.params);
        break;
    }
    }
    // With no earlier choice, the combo stays as fill() left it.
    if (!chosen.isNull())
        combo->setCode(chosen);
}

