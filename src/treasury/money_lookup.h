#pragma once

class CodeCombo;
class DigitEdit;
class QVariant;

// The lists a combo of a money document or of a search panel chooses from.
enum class MoneyLookup { None, Party, CashBox, Bank, BankAccount, Terminal, Expense, Employee };

// Fills the combo from its list (key and name as the treasury's combos show them),
// keeping its choice where the list still holds it. Throws DbError.
void fillLookup(CodeCombo *combo, MoneyLookup lookup);

// A code box and its combo name one record: a code typed selects it (none when no
// record has it), a choice in the combo writes its code back.
void pairCodeAndCombo(DigitEdit *code, CodeCombo *combo);
// Chooses the combo's record of that code and writes the code into the code box (emptied
// when the combo has no such record).
void setCodeAndCombo(DigitEdit *code, CodeCombo *combo, const QVariant &value);
