#pragma once

#include <QString>
#include <QtGlobal>

// What the pickers hand to the open forms that asked for a choice (each form a
// ChoiceReceiver<Choice>, core/picker.h). The pickers live with the folders that own
// their tables, while the forms that take their choices sit in folders above or
// beside them (a report takes a party, a material and a food), so the choices live
// here, where every folder sees them, and a form never includes a picker's header.

// A party: its code, which a code box shows as text and a party combo takes as its key.
struct PartyChoice {
    double code = 0;
};

// A bank: the bank's id (Bank01).
struct BankChoice {
    int bank = 0;
};

// An expense heading's standing amount, grouped with commas, as the menu-item form's
// other-cost box shows it.
struct OtherCostChoice {
    QString amount;
};

// A sellable menu item's code.
struct FoodChoice {
    qint64 food = 0;
};

// A raw material's code.
struct KalaChoice {
    qint64 code = 0;
};
