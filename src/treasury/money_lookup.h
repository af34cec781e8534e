#pragma once

#include "core/widgets/code_pair.h"

class CodeCombo;
class DigitEdit;
class QVariant;

// The lists a combo of a money document or of a search panel chooses from.
enum class MoneyLookup { None, Party, CashBox, Bank, BankAccount, Terminal, Expense, Employee };

// Fills the combo from its list (key and name as the treasury's combos show them),
// keeping its choice where the list still holds it. Throws DbError.
void fillLookup(CodeCombo *combo, MoneyLookup lookup);
