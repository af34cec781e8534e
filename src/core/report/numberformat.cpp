/*
 * Turns a number into display text: the format is matched first, then the value is rounded,
 * grouped where asked and padded.
 */
#include "core/report/numberformat.h"

#include "core/amounts.h"

#include <QRegularExpression>

#include <cmath>

namespace report {

// Only the whole part goes to GroupDigits: "-1234567.50" is split into "-", "1234567" and ".50",
// then joined again.
QString groupThousands(const QString &digits)
{
    QString sign;
    QString whole = digits;
    if (whole.startsWith(u'-')) {
        sign = QStringLiteral("-");
        whole.remove(0, 1);
    }
    QString fraction;
    const qsizetype dot = whole.indexOf(u'.');
    if (dot >= 0) {
        fraction = whole.mid(dot);
        whole.truncate(dot);
    }
    return sign + GroupDigits(whole) + fraction;
}

QString formatNumber(double value, const QString &format)
{
    static const QRegularExpression spec(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([nfdqNFDQ])$"));
    const QRegularExpressionMatch m = spec.match(format);
    if (!m.hasMatch() || !std::isfinite(value))
        return QString::number(value, 'g', 15);
    const int width = m.captured(1).toInt();
    const QChar kind = m.captured(3).at(0).toLower();
    // A format that names no decimals, such as "%n", shows two.
    int decimals = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
    if (kind == u'd')
        decimals = 0;
    decimals = qMin(decimals, 10);
    // Round half away from zero on the decimal text, as money is read by people.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(std::abs(value) * scale) / scale;
    if (value < 0)
        rounded = -rounded;
    // -0.4 without decimals arrives here as -0, which compares equal to 0.
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString text = QString::number(rounded, 'f', decimals);
    if (kind == u'n')
        text = groupThousands(text);
    else if (kind == u'q')
        text = groupedNumber(rounded, decimals);
    // Pads but never cuts: with width 2, "5" becomes " 5" and "1,234" stays whole.
    return text.rightJustified(width, u' ');
}

} // namespace report
