#pragma once

#include <QChar>

class QToolButton;
class QWidget;

// Persian typing without touching the desktop's keyboard layout. While Persian is on
// (SetKeyboardLayout(false) below), a program-wide event filter turns
// the Latin characters typed into edit boxes into the letters that the same keys give
// on the standard Persian keyboard (ISIRI 9147, as on Windows' Persian layout). The
// number row keeps its Latin digits, which is how amounts and dates are stored.
// Boxes marked as Latin input, such as e-mail and web-address boxes, are left alone,
// and so are password boxes and the boxes of a file dialog: login names, passwords,
// file names and paths are typed as they are.
//
// As a system layout does, Alt+Shift switches between Persian and English anywhere in
// the program, and a small indicator shows what the keys give in the box that has the
// focus ("FA" or "EN"); a click on it switches too.

// Switches typing between Persian (false) and English (true) for the whole program.
// Persian letters come from the program's own key map on edit boxes, so the
// desktop's keyboard layout is never changed.
void SetKeyboardLayout(bool english);

// Marks (or unmarks) a box whose text is always typed in Latin letters.
void setLatinInput(QWidget *box, bool latin = true);
bool isLatinInput(const QWidget *box);

// Whether the Persian key map is on.
bool persianKeysOn();

// Whether the keys typed into this box go through the Persian key map while it is on.
bool takesPersianKeys(const QWidget *box);

// The language indicator: shows "FA" or "EN" for the focused box, follows every switch
// and switches when clicked.
QToolButton *keyboardIndicator(QWidget *parent);

// The character the Persian key map gives for a character typed on a Latin keyboard,
// with Shift held or not; a null QChar for a key it leaves as it is. Letters follow
// Shift alone, so Caps Lock changes nothing.
QChar persianKeyFor(QChar typed, bool shift);
