// A pay slip's figures from its boxes.
#include "core/amounts.h"
#include "payroll/pay_computation.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the arithmetic that turns the text boxes of a pay slip and an employee's rates into
// amounts, a base, deductions and a net, with no database involved. The table-driven test fills a
// few boxes, computes once and compares the figures with its row. The other two tests cover the
// grouped texts that the total is read back from, and the exception raised when a box can't be
// read as a number. Work lines that are given no rate here have a rate of zero, so they add
// nothing.
WorkRates ratesOf(WorkRate normal, WorkRate shortWork = {})
{
    WorkRates rates{};
    rates[int(WorkLine::Normal)] = normal;
    rates[int(WorkLine::Short)] = shortWork;
    return rates;
}

} // namespace

class tst_pay_computation : public QObject {
    Q_OBJECT

private slots:
    void slipFigures_data()
    {
        QTest::addColumn<bool>("hasBase");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("daily");
        QTest::addColumn<double>("hourly");
        QTest::addColumn<QString>("shortDays");
        QTest::addColumn<QString>("addition");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("insuranceAmount");
        QTest::addColumn<QString>("insurancePercent");
        QTest::addColumn<QString>("normalText"); // the normal-work amount, ungrouped
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("insurance");
        QTest::addColumn<QString>("netText");

        // 2 days x 1000 plus 3.5 hours x 100 = 2350.
        QTest::newRow("days and half an hour")
            << true << u"2"_s << u"03:30"_s << 1000.0 << 100.0 << u"0"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s << u"2350"_s << 2350.0 << 0.0 << u"2,350"_s;
        // A blank in the hour's first place reads as zero, so " 3:30" is 3.5 hours: 3.5 x 100 =
        // 350.
        QTest::newRow("hour's first digit left blank")
            << true << u"0"_s << u" 3:30"_s << 1000.0 << 100.0 << u"0"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s << u"350"_s << 350.0 << 0.0 << u"350"_s;
        // Twenty minutes are the text of a third, not a third.
        QTest::newRow("minutes through their text")
            << true << u"0"_s << u"00:20"_s << 0.0 << 300.0 << u"0"_s << u"0"_s << u"0"_s << u"0"_s
            << u"0"_s << u"99.9999999999999"_s << 99.9999999999999 << 0.0 << u"99.9999999999999"_s;
        // The base is 10 x 1000 + 2000 - 1000 = 11000, so other deductions come off before the
        // percentage is taken. Insurance is 10 % of that, 1100, plus the fixed 500, and the net is
        // 11000 - 1600 = 9400.
        QTest::newRow("percent of the base plus a fixed amount")
            << true << u"10"_s << u"00:00"_s << 1000.0 << 0.0 << u"0"_s << u"2,000"_s << u"1,000"_s
            << u"500"_s << u"10"_s << u"10000"_s << 11000.0 << 1600.0 << u"9,400"_s;
        // The short day costs its own rate of 500, not the normal 1000: 10000 - 500 = 9500. The
        // normal-work amount itself stays at 10000.
        QTest::newRow("short work is taken off the work total")
            << true << u"10"_s << u"00:00"_s << 1000.0 << 0.0 << u"1"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s << u"10000"_s << 9500.0 << 0.0 << u"9,500"_s;
        // Without a pay base the days and hours count for nothing, but additions and deductions
        // still do: 3000 less 10 % is 2700.
        QTest::newRow("no pay base: no work amounts")
            << false << u"10"_s << u"01:00"_s << 1000.0 << 100.0 << u"0"_s << u"3000"_s << u"0"_s
            << u"0"_s << u"10"_s << u"0"_s << 3000.0 << 300.0 << u"2,700"_s;
        // The computation reports 1000 - 1500 as it is; a negative net is neither cut to zero nor
        // refused at this stage.
        QTest::newRow("deductions above the base give a negative net")
            << true << u"1"_s << u"00:00"_s << 1000.0 << 0.0 << u"0"_s << u"0"_s << u"0"_s
            << u"1500"_s << u"0"_s << u"1000"_s << 1000.0 << 1500.0 << u"-500"_s;
        // Grouping must not count the minus sign as a digit: 1000 - 3500 gives -2,500.
        QTest::newRow("a negative net of thousands keeps its sign before the digits")
            << true << u"1"_s << u"00:00"_s << 1000.0 << 0.0 << u"0"_s << u"0"_s << u"0"_s
            << u"3500"_s << u"0"_s << u"1000"_s << 1000.0 << 3500.0 << u"-2,500"_s;
        // 0.333333333333333 x 30000 = 9999.99999999999; commas go into the whole part and the
        // decimals are left ungrouped.
        QTest::newRow("a fraction is shown after the grouped whole part")
            << true << u"0"_s << u"00:20"_s << 0.0 << 30000.0 << u"0"_s << u"0"_s << u"0"_s
            << u"0"_s << u"0"_s << u"9999.99999999999"_s << 9999.99999999999 << 0.0
            << u"9,999.99999999999"_s;
    }
    void slipFigures()
    {
        QFETCH(bool, hasBase);
        QFETCH(QString, days);
        QFETCH(QString, time);
        QFETCH(double, daily);
        QFETCH(double, hourly);
        QFETCH(QString, shortDays);
        QFETCH(QString, addition);
        QFETCH(QString, other);
        QFETCH(QString, insuranceAmount);
        QFETCH(QString, insurancePercent);

        // Boxes not set below keep their defaults, and the expected figures hold only if those
        // count as zero.
        PaySlipBoxes boxes;
        boxes.work[int(WorkLine::Normal)] = {days, time};
        boxes.work[int(WorkLine::Short)] = {shortDays, u"00:00"_s};
        boxes.additions[0] = addition;
        boxes.otherDeductions = other;
        boxes.deductions[int(Deduction::Insurance)] = {insuranceAmount, insurancePercent};
        // The short-work rate is 500 a day in each row that has a pay base, and has an effect only
        // where shortDays isn't 0. An empty optional stands for an employee without a pay base.
        const std::optional<WorkRates> rates =
            hasBase ? std::optional(ratesOf({daily, hourly}, {500, 0})) : std::nullopt;

        const PaySlipFigures f = computePaySlip(boxes, rates);

        // QTEST compares with the named column of the current data row. The amount is stripped of
        // its commas first, because the column holds it ungrouped.
        QTEST(RemoveCommas(f.workAmountTexts[int(WorkLine::Normal)]), "normalText");
        QTEST(f.base, "base");
        QTEST(f.deductions[int(Deduction::Insurance)], "insurance");
        QTEST(f.netText, "netText");
        // Reading the shown net back must give exactly the number held in net, sign, commas and
        // decimals included.
        QCOMPARE(payNumber(f.netText), f.net);
    }

    // The boxes show amounts grouped, and the total is read back from them.
    void amountsAreShownGrouped()
    {
        PaySlipBoxes boxes;
        boxes.work[int(WorkLine::Normal)] = {u"30"_s, u"00:00"_s};
        boxes.work[int(WorkLine::Overtime)] = {u"0"_s, u"02:00"_s};
        // 30 x 41152.3 = 1,234,569 for normal work; the overtime rate set next adds 2 x 1000,
        // which makes a total of 1,236,569.
        WorkRates rates = ratesOf({41152.3, 0});
        rates[int(WorkLine::Overtime)] = {0, 1000};
        const PaySlipFigures f = computePaySlip(boxes, rates);
        QCOMPARE(f.workAmountTexts[int(WorkLine::Normal)], u"1,234,569"_s);
        QCOMPARE(f.workAmountTexts[int(WorkLine::Overtime)], u"2,000"_s);
        QCOMPARE(f.workTotalText, u"1,236,569"_s);
        QCOMPARE(f.netText, u"1,236,569"_s);
    }

    void aBoxThatIsNoNumberStopsTheComputation_data()
    {
        QTest::addColumn<QString>("addition");
        QTest::addColumn<QString>("time");
        QTest::newRow("letters in an addition") << u"12a"_s << u"00:00"_s;
        // An emptied box isn't taken as zero; the user has to leave a 0 in it.
        QTest::newRow("an emptied box") << u""_s << u"00:00"_s;
        // Blank minutes are an error, unlike the blank first digit of the hour in the figures
        // above.
        QTest::newRow("minutes left blank") << u"0"_s << u"01:  "_s;
    }
    void aBoxThatIsNoNumberStopsTheComputation()
    {
        QFETCH(QString, addition);
        QFETCH(QString, time);
        PaySlipBoxes boxes;
        boxes.additions[2] = addition;
        boxes.work[int(WorkLine::Mission)].time = time;
        try {
            // The rates are present but all zero, so the bad box must be caught even where its
            // amount would come to nothing.
            computePaySlip(boxes, WorkRates{});
            QFAIL("computed from a box that is no number");
        } catch (const PayNumberError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_pay_computation)
#include "tst_pay_computation.moc"
