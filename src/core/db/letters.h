#pragma once

#include <QString>

// The Persian yeh and kaf come in two codings: the program's key map types the Arabic
// letters (U+064A, U+0643), a Persian keyboard or pasted text the Farsi ones (U+06CC,
// U+06A9), and either may arrive in a presentation (isolated, final, initial, medial)
// form. Text the user searches for, checks for a duplicate or logs in with is compared
// with each of these as one letter, on both backends: the value is folded here and the
// column in the statement by foldLettersSql().

// The text with every yeh and kaf written the program's way (the Arabic letters).
QString foldLetters(QString text);

// An SQL expression that gives `expression` folded as foldLetters() folds a text: a
// chain of REPLACE(), the same on SQLite and PostgreSQL. `expression` is a column or an
// expression of the statement, never a user's text.
QString foldLettersSql(const QString &expression);
