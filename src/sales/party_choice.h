#pragma once

#include <QStringList>

// The party the party picker hands to the open forms that asked for one (a
// ChoiceReceiver<PartyChoice>): its code, which a code box shows as text and a party
// combo takes as its key.
struct PartyChoice {
    double code = 0;
};

// The forms the party picker serves, in the order it serves them: every open one
// receives the code.
QStringList partyReceivers();
