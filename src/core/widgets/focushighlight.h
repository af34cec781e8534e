#pragma once

class QWidget;

// Data-entry boxes take a pale yellow while they have the focus and the window's
// colour again when they lose it, so the user always sees where typing goes.
void highlightOnFocus(QWidget *box);
// highlightOnFocus for every edit box, editable combo, spin box and text area inside
// root. The base forms call it once when they are first shown.
void highlightDataEntry(QWidget *root);
