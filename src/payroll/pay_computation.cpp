/*
 * Computes a pay slip from the texts of its boxes. Each text passes through payNumber, which
 * throws on anything that is not a number, so a bad box stops the whole computation. Work amounts
 * are summed first, additions and other deductions then give the base, and the percentages are
 * taken from that base to reach the net pay.
 */
#include "payroll/pay_computation.h"

#include "core/amounts.h"

using namespace Qt::StringLiterals;

QString PayNumberError::message() const
{
    return u"مقدار \""_s + text + u"\" عدد معتبري نيست"_s;
}

double payNumber(const QString &text)
{
    bool ok = false;
    // "1,250" gives 1250, while an empty box fails the conversion and throws instead of counting
    // as 0.
    const double value = RemoveCommas(text).toDouble(&ok);
    if (!ok)
        throw PayNumberError{text};
    return value;
}

QString payNumberText(double value)
{
    // Trailing zeros are dropped, and a value of 1e15 or more comes out with an exponent.
    return QString::number(value, 'g', 15);
}

QString groupedPayText(double value)
{
    const QString text = payNumberText(value);
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    // A number too large for its digits reads with an exponent: left as it is.
    if (text.contains(u'e'))
        return text;
    // For -1234567.5 only "1234567" is grouped, giving "-1,234,567.5".
    return text.left(sign) + GroupDigits(text.mid(sign, end - sign)) + text.mid(end);
}

double workAmount(const WorkBoxes &boxes, const WorkRate &rate)
{
    const double days = payNumber(boxes.days);
    const double hours = payNumber(boxes.time.mid(0, 2));
    const double minutes = payNumber(boxes.time.mid(3, 2));
    // The part of an hour is taken as its text shows it, so 20 minutes are
    // 0.333333333333333 of an hour and not a third.
    const double fraction = payNumber(payNumberText(minutes / 60));
    return days * rate.daily + hours * rate.hourly + fraction * rate.hourly;
}

PaySlipFigures computePaySlip(const PaySlipBoxes &boxes, const std::optional<WorkRates> &rates)
{
    PaySlipFigures f;
    for (int line = 0; line < WorkLineCount; ++line) {
        const double amount = rates ? workAmount(boxes.work[line], (*rates)[line]) : 0.0;
        f.workAmountTexts[line] = groupedPayText(amount);
        // Read back from what the box shows.
        f.workAmounts[line] = payNumber(f.workAmountTexts[line]);
    }
    const auto amount = [&f](WorkLine line) { return f.workAmounts[int(line)]; };
    // Short work is the one line subtracted: 1000 normal, 200 overtime, 100 mission and 50 short
    // give 1250.
    f.workTotal = amount(WorkLine::Normal) + amount(WorkLine::Overtime) +
                  amount(WorkLine::Mission) - amount(WorkLine::Short);
    f.workTotalText = groupedPayText(f.workTotal);

    for (const QString &addition : boxes.additions)
        f.additions += payNumber(addition);
    f.base = f.workTotal + f.additions - payNumber(boxes.otherDeductions);

    // All four percentages apply to the same base, so their order does not matter. With a base of
    // 10000, 7 percent plus a fixed 50 gives 750.
    for (int d = 0; d < DeductionCount; ++d)
        f.deductions[d] = payNumber(boxes.deductions[d].percent) / 100 * f.base +
                          payNumber(boxes.deductions[d].amount);
    const auto deduction = [&f](Deduction d) { return f.deductions[int(d)]; };
    f.net = f.base - (deduction(Deduction::Insurance) + deduction(Deduction::AccidentInsurance) +
                      deduction(Deduction::SupplementaryInsurance) + deduction(Deduction::Tax));
    f.netText = groupedPayText(f.net);
    return f;
}
