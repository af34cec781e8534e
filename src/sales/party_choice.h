#pragma once

#include "core/choices.h"

#include <QStringList>

// The forms the party picker serves, in the order it serves them: every open one
// receives the code.
QStringList partyReceivers();
