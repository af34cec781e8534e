#pragma once

#include "core/db/query.h"

#include <QString>
#include <QVariant>

// The conditions a list's search panel adds to its statement, each appended as
// " AND ..." with its values bound, never pasted into the text. The same conditions
// serve the grid's query and the query of its totals, so the totals describe the rows
// shown. A search panel (core/search_panel.h) fills one from its ticked filters.
struct ListQuery {
    QString sql;
    SqlParams params;

    // column BETWEEN from AND to; or >= from, or <= to, when only one end is set;
    // nothing when neither is. Bound as given: a number as a number (so it compares
    // as a number on both backends), a date as its text.
    void addRange(const QString &column, const QVariant &from, const QVariant &to);
    // The period from..to on a date column: the empty date ("1300/00/00") or an empty
    // text leaves that end open, and so does a no-limit upper end (core/date_range.h).
    void addPeriod(const QString &column, const QString &from, const QString &to);
    // column = value, when the value is set.
    void addEqual(const QString &column, const QVariant &value);
    // column = value for a ticked choice: a null value (nothing chosen) finds nothing.
    void addChoice(const QString &column, const QVariant &value);
    // The text found anywhere in the column, "%", "_" and quotes as themselves, yeh
    // and kaf as one letter whichever way typed (core/db/letters.h) and Latin letters
    // (A to Z) whatever their case, the same rows on both backends; nothing when the
    // text is empty.
    void addContains(const QString &column, const QString &text);
    // The column's whole text equal to the text, yeh and kaf as one letter and Latin
    // letters whatever their case.
    void addSameText(const QString &column, const QString &text);
    // Digits found anywhere in the column, "%" and "_" as themselves; nothing when
    // empty.
    void addContainsDigits(const QString &column, const QString &digits);
    // A condition no row meets.
    void addNothing();
    // Adds the value to the parameters under a name no other value has and returns its
    // placeholder, for a condition the calls above do not build.
    QString bind(const QVariant &value);

private:
    // The column as a text search compares it, with the text folded in place to match.
    QString foldedForSearch(const QString &column, QString &text);
};

// The text as a LIKE pattern finds it anywhere, with "\" escaping "%", "_" and itself
// (the statement says ESCAPE '\').
QString containsPattern(const QString &text);
