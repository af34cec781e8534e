#pragma once

#include "core/db/query.h"

#include <QString>
#include <QVariant>

// A list's statement built from the ticked filters of its search panel: each
// condition is appended with its values bound, never pasted into the text.
struct ListQuery {
    QString sql;
    SqlParams params;

    // column BETWEEN from AND to; or >= from, or <= to, when only one end is set;
    // nothing when neither is.
    void addRange(const QString &column, const QVariant &from, const QVariant &to);
    // column = value, when the value is set.
    void addEqual(const QString &column, const QVariant &value);
    // column LIKE %text%, when the text is not empty.
    void addContains(const QString &column, const QString &text);
    // Adds the value to the parameters and returns its placeholder, for a condition
    // the calls above do not build.
    QString bind(const QVariant &value);
};
