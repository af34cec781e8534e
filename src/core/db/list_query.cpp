/*
 * Builds a WHERE tail piece by piece: each condition appends its text to sql and, through bind(),
 * its values to params, so the two must be passed on together. An unset value or open end mostly
 * adds nothing, but addChoice() then matches no row. Text searches first pass column and text
 * through foldedForSearch(), which makes both sides comparable on either backend.
 */
#include "core/db/list_query.h"

#include "core/date_range.h"
#include "core/db/letters.h"

using namespace Qt::StringLiterals;

// For example, 5%_a becomes %5\%\_a%: the outer signs match anything, the escaped ones only
// themselves.
QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u"%"_s + escaped + u"%"_s;
}

QString ListQuery::bind(const QVariant &value)
{
    // Parameters put in by other code may carry their name with or without the leading colon, so
    // both spellings count as taken.
    const auto taken = [this](const QString &name) {
        for (const SqlParam &p : params)
            if (p.name == name || p.name == u':' + name)
                return true;
        return false;
    };
    // Usually free at once; with p1 and p3 present the count proposes p3, which is taken, and the
    // result is p4.
    int n = params.size() + 1;
    while (taken(u"p%1"_s.arg(n)))
        ++n;
    const QString name = u"p%1"_s.arg(n);
    params.append({name, value});
    return u":"_s + name;
}

void ListQuery::addRange(const QString &column, const QVariant &from, const QVariant &to)
{
    // The lower end is bound in a statement of its own because C++ leaves the order of evaluating
    // arguments open; this way it always gets its name first.
    if (!from.isNull() && !to.isNull()) {
        const QString first = bind(from);
        sql += u" AND %1 BETWEEN %2 AND %3"_s.arg(column, first, bind(to));
    } else if (!from.isNull()) {
        sql += u" AND %1 >= %2"_s.arg(column, bind(from));
    } else if (!to.isNull()) {
        sql += u" AND %1 <= %2"_s.arg(column, bind(to));
    }
}

void ListQuery::addPeriod(const QString &column, const QString &from, const QString &to)
{
    addRange(column, isOpenLowerDate(from) ? QVariant() : QVariant(from),
             isOpenUpperDate(to) ? QVariant() : QVariant(to));
}

void ListQuery::addEqual(const QString &column, const QVariant &value)
{
    if (!value.isNull())
        sql += u" AND %1 = %2"_s.arg(column, bind(value));
}

void ListQuery::addChoice(const QString &column, const QVariant &value)
{
    if (value.isNull())
        addNothing();
    else
        addEqual(column, value);
}

// Rewrites text in place, so callers must bind it only after this call. For "Anna" the text
// becomes "anna" and the column is wrapped in two REPLACE calls, A to a and N to n, with four
// bound values; a repeated letter adds no further call.
QString ListQuery::foldedForSearch(const QString &column, QString &text)
{
    text = foldLetters(text);
    // Latin letters are found whatever their case, the same on both backends: SQLite's
    // LIKE already ignores it and PostgreSQL's does not, whose LOWER() also lowers letters
    // SQLite's leaves. So the text is written in small letters and, in the column, the
    // capitals of only the letters the text holds, since no other capital can match it.
    QString folded = foldLettersSql(column);
    QString letters;
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
        if (c >= u'a' && c <= u'z' && !letters.contains(c)) {
            letters += c;
            const QString capital = bind(QString(QChar(c.unicode() - (u'a' - u'A'))));
            folded = u"REPLACE(%1, %2, %3)"_s.arg(folded, capital, bind(QString(c)));
        }
    }
    return folded;
}

void ListQuery::addContains(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return;
    // A copy, since the folding changes it; the pattern is made from the folded text, so its
    // escapes are added last.
    QString folded = text;
    const QString expression = foldedForSearch(column, folded);
    sql += u" AND %1 LIKE %2 ESCAPE '\\'"_s.arg(expression, bind(containsPattern(folded)));
}

// Unlike addContains(), an empty text still adds its condition, and no LIKE is involved, so
// nothing needs escaping.
void ListQuery::addSameText(const QString &column, const QString &text)
{
    QString folded = text;
    const QString expression = foldedForSearch(column, folded);
    sql += u" AND %1 = %2"_s.arg(expression, bind(folded));
}

// The column is compared as it stands, without the folding that letters need.
void ListQuery::addContainsDigits(const QString &column, const QString &digits)
{
    if (!digits.isEmpty())
        sql += u" AND %1 LIKE %2 ESCAPE '\\'"_s.arg(column, bind(containsPattern(digits)));
}

void ListQuery::addNothing()
{
    sql += u" AND 1 = 0"_s;
}
