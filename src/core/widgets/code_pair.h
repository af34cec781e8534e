#pragma once

class CodeCombo;
class DigitEdit;
class QVariant;

// A code box and its combo name one record: a code typed selects it (none when no
// record has it), a choice in the combo writes its code back.
void pairCodeAndCombo(DigitEdit *code, CodeCombo *combo);
// Chooses the combo's record of that code and writes the code into the code box (emptied
// when the combo has no such record).
void setCodeAndCombo(DigitEdit *code, CodeCombo *combo, const QVariant &value);
