/*
 * Turns typed text into a number or a refusal message, and a number back into plain text;
 * numberRefusal() leaves the parsing to typedNumber().
 */
#include "core/widgets/typed_number.h"

#include "core/amounts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

std::optional<double> typedNumber(const QString &text)
{
    QString latin = toLatinDigits(text).trimmed();
    // Separators are dropped wherever they stand, so "1,234.5" and "12,34.5" both give 1234.5.
    latin.remove(u',').remove(QChar(0x066C));
    latin.replace(QChar(0x066B), u'.').replace(QChar(0x2212), u'-');
    static const QRegularExpression number(u"^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"_s);
    if (!number.match(latin).hasMatch())
        return std::nullopt;
    return latin.toDouble();
}

QString notANumberText(const QString &text)
{
    return u"مقدار \""_s + text + u"\" عدد معتبري نيست"_s;
}

QString numberRefusalTitle()
{
    return u"پيام"_s;
}

QString numberRefusal(const QString &text, const NumberRule &rule, const QString &caption)
{
    const std::optional<double> value = typedNumber(text);
    if (!value)
        return notANumberText(text);
    if (rule.positive && !(*value > 0)) {
        if (!rule.notPositive.isEmpty())
            return rule.notPositive;
        // A label such as "Price:" loses its colon to become the subject of the sentence.
        QString subject = caption.trimmed();
        if (subject.endsWith(u':'))
            subject = subject.chopped(1).trimmed();
        return (subject.isEmpty() ? u"مقدار"_s : subject) + u" بايد بيشتر از صفر باشد"_s;
    }
    return {};
}

QString plainNumber(double value)
{
    // 12.500000 becomes 12.5 and 100.000000 becomes 100: the point keeps the match away from the
    // whole part's zeros.
    return QString::number(value, 'f', 6).remove(QRegularExpression(u"[.]?0+$"_s));
}
