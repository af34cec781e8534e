/*
 * Converts numbers between their stored, displayed and spoken forms. Display functions round or
 * trim first and then pass the bare digits to GroupDigits(), adding the sign afterwards.
 * RemoveCommas() goes the other way, and RegroupEdit() chains both directions on a live edit box.
 * NumberToPersianWords() builds its text from the word tables, three digits at a time.
 */
#include "core/amounts.h"

#include <QLineEdit>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

QString toLatinDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

QString GroupDigits(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 3);
    // Works from the right: in 1234567 a comma follows the third and sixth characters counted. The
    // i > 0 test keeps 123456 from starting with one.
    for (qsizetype count = 1; count <= text.size(); ++count) {
        const qsizetype i = text.size() - count;
        out.prepend(text.at(i));
        if (count % 3 == 0 && i > 0)
            out.prepend(QLatin1Char(','));
    }
    return out;
}

qint64 wholeRials(double amount)
{
    return std::llround(amount);
}

QString formatAmount(double amount)
{
    const qint64 rials = wholeRials(amount);
    // The sign stays out of the grouping, because GroupDigits() counts it as a character: -123
    // would become -,123.
    return (rials < 0 ? u"-"_s : QString()) + GroupDigits(QString::number(qAbs(rials)));
}

namespace {

// The number with at most `decimals` decimals, none of them a trailing 0, and no "-0".
QString trimmedDecimals(double number, int decimals)
{
    QString text = QString::number(number, 'f', decimals);
    // Zeros are trimmed only behind a decimal point; otherwise 100 would shrink to 1.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative rounds to this: -0.0004 at three decimals is -0.000, trimmed to -0.
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

} // namespace

QString groupedNumber(double number, int decimals)
{
    QString text = trimmedDecimals(number, decimals);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    // Only the part before the point is grouped: 2500000.5 splits into 2500000 and .5, giving
    // 2,500,000.5.
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    return (negative ? u"-"_s : QString()) + GroupDigits(whole) +
           (point < 0 ? QString() : text.mid(point));
}

QString formatQuantity(double quantity)
{
    return groupedNumber(quantity, 3);
}

QString formatPlainNumber(double number)
{
    return trimmedDecimals(number, 3);
}

QString RemoveCommas(const QString &text)
{
    return toLatinDigits(text).remove(QLatin1Char(','));
}

QString RegroupDigits(const QString &text)
{
    return GroupDigits(RemoveCommas(text));
}

void RegroupEdit(QLineEdit &edit)
{
    const QString text = edit.text();
    if (text.size() <= 3)
        return;
    const QString regrouped = RegroupDigits(text);
    // Leaving unchanged text alone avoids a setText(), which would move the caret and clear the
    // undo history.
    if (regrouped == text)
        return;
    // Commas come and go on both sides of the caret: keep it behind the same
    // character by counting the characters before it that are not commas.
    const qsizetype before = edit.cursorPosition();
    const qsizetype kept = before - text.first(before).count(QLatin1Char(','));
    // With a 9 typed into 123,456 after the 1, the box holds 1923,456 and the caret is at 2, so
    // two characters are kept. In 1,923,456 the loop passes the 1, the comma and the 9, and stops
    // at 3.
    qsizetype caret = 0;
    for (qsizetype seen = 0; caret < regrouped.size() && seen < kept; ++caret) {
        if (regrouped.at(caret) != QLatin1Char(','))
            ++seen;
    }
    edit.setText(regrouped);
    // Has to follow setText(), which puts the caret at the end.
    edit.setCursorPosition(int(caret));
}

namespace {

// Zero has no entry in these tables, so a value of 1 is at index 0, 20 at tens[0] and 100 at
// hundreds[0].
const std::array<QString, 19> ones = {
    u"يك"_s,     u"دو"_s,     u"سه"_s,   u"چهار"_s,  u"پنج"_s,    u"شش"_s,    u"هفت"_s,
    u"هشت"_s,    u"نه"_s,     u"ده"_s,   u"يازده"_s, u"دوازده"_s, u"سيزده"_s, u"چهارده"_s,
    u"پانزده"_s, u"شانزده"_s, u"هفده"_s, u"هيجده"_s, u"نوزده"_s,
};
const std::array<QString, 8> tens = {
    u"بيست"_s, u"سي"_s, u"چهل"_s, u"پنجاه"_s, u"شصت"_s, u"هفتاد"_s, u"هشتاد"_s, u"نود"_s,
};
const std::array<QString, 9> hundreds = {
    u"يکصد"_s, u"دويست"_s, u"سيصد"_s,  u"چهارصد"_s, u"پانصد"_s,
    u"ششصد"_s, u"هفتصد"_s, u"هشتصد"_s, u"نهصد"_s,
};
// Thousand, million, billion, trillion.
const std::array<QString, 4> scales = {
    u"هزار"_s,
    u"ميليون"_s,
    u"ميليارد"_s,
    u"تريليون"_s,
};
const QString joiner = u" و "_s;
const QString blank = u" "_s;

constexpr quint64 trillion = 1'000'000'000'000ULL;

QString joined(const QString &front, const QString &back)
{
    if (front.isEmpty())
        return back;
    if (back.isEmpty())
        return front;
    return front + joiner + back;
}

QString words(quint64 v)
{
    // The scale words end at trillion; larger amounts are counted in trillions.
    if (v >= 1000 * trillion)
        return joined(words(v / trillion) + blank + scales[3], words(v % trillion));

    QString result;
    // Groups are taken from the right and put in front of the result. Below 1000 trillion there
    // are at most five groups, so group - 1 stays within scales. A zero group adds nothing:
    // 1,000,005 reads as one million and five.
    for (std::size_t group = 0; v > 0; ++group, v /= 1000) {
        QString part;
        // For 345, c is 45, which takes tens[2] and ones[4]; h is 3, which puts hundreds[2] in
        // front. Values 1 to 19 have words of their own.
        const auto c = std::size_t(v % 100);
        if (c >= 1 && c <= 19)
            part = ones[c - 1];
        else if (c >= 20)
            part = joined(tens[c / 10 - 2], c % 10 != 0 ? ones[c % 10 - 1] : QString());
        const auto h = std::size_t(v % 1000 / 100);
        if (h > 0)
            part = joined(hundreds[h - 1], part);
        if (!part.isEmpty()) {
            if (group > 0)
                part += blank + scales[group - 1];
            result = joined(part, result);
        }
    }
    return result;
}

} // namespace

QString NumberToPersianWords(qint64 value)
{
    // The magnitude of the most negative value does not fit a qint64.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return words(magnitude);
}

int LastPos(const QString &text, QChar character)
{
    // lastIndexOf() gives -1 when nothing is found, which becomes 0.
    return int(text.lastIndexOf(character) + 1);
}
