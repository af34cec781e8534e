#include "core/db/letters.h"

#include <array>
#include <utility>

namespace {

// Every coding of yeh and kaf and the letter it folds to.
constexpr std::array<std::pair<char16_t, char16_t>, 21> kFolds{{
    {u'\u06CC', u'\u064A'}, // Farsi yeh
    {u'\u0649', u'\u064A'}, // alef maksura, typed for a final yeh
    {u'\uFBFC', u'\u064A'}, // Farsi yeh: isolated, final, initial, medial
    {u'\uFBFD', u'\u064A'}, {u'\uFBFE', u'\u064A'}, {u'\uFBFF', u'\u064A'},
    {u'\uFEEF', u'\u064A'},                         // alef maksura: isolated, final
    {u'\uFEF0', u'\u064A'}, {u'\uFEF1', u'\u064A'}, // Arabic yeh: isolated, final, initial, medial
    {u'\uFEF2', u'\u064A'}, {u'\uFEF3', u'\u064A'}, {u'\uFEF4', u'\u064A'},
    {u'\u06A9', u'\u0643'}, // keheh, the Farsi kaf
    {u'\uFB8E', u'\u0643'}, // keheh: isolated, final, initial, medial
    {u'\uFB8F', u'\u0643'}, {u'\uFB90', u'\u0643'}, {u'\uFB91', u'\u0643'},
    {u'\uFED9', u'\u0643'}, // Arabic kaf: isolated, final, initial, medial
    {u'\uFEDA', u'\u0643'}, {u'\uFEDB', u'\u0643'}, {u'\uFEDC', u'\u0643'},
}};

} // namespace

QString foldLetters(QString text)
{
    for (const auto &[from, to] : kFolds)
        text.replace(QChar(from), QChar(to));
    return text;
}

QString foldLettersSql(const QString &expression)
{
    QString sql = expression;
    const auto replace = [&sql](char16_t from, char16_t to) {
        sql = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(sql, QChar(from), QChar(to));
    };
    for (const auto &[from, to] : kFolds)
        replace(from, to);
    return sql;
}
