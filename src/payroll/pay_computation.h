#pragma once

#include <QString>

#include <array>
#include <optional>

// A pay slip's figures from the boxes the user filled, without widgets. Every figure
// is read from a box's text and handed back as the text the box shows, and the next
// step reads that text again: what the user sees is what the net pay was computed from.

// The four kinds of work a slip counts, in the order of their lines and rates.
enum class WorkLine { Normal, Overtime, Short, Mission };
inline constexpr int WorkLineCount = 4;

// The rates of one kind of work in an employee's pay base.
struct WorkRate {
    double daily = 0;
    double hourly = 0;
};
using WorkRates = std::array<WorkRate, WorkLineCount>;

// The deductions, each a percent of the slip's base plus a fixed amount.
enum class Deduction { Insurance, Tax, AccidentInsurance, SupplementaryInsurance };
inline constexpr int DeductionCount = 4;

struct DeductionBoxes {
    QString amount = QStringLiteral("0");
    QString percent = QStringLiteral("0");
};

// Extra salary, housing, family allowance, cash bonus, seniority, shift allowance.
inline constexpr int AdditionCount = 6;

struct WorkBoxes {
    QString days = QStringLiteral("0");
    QString time = QStringLiteral("00:00"); // "hh:mm"; the first hour digit may be blank
};

// The texts of the slip's boxes, as typed (grouped or not).
struct PaySlipBoxes {
    std::array<WorkBoxes, WorkLineCount> work;
    std::array<QString, AdditionCount> additions{QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("0"), QStringLiteral("0")};
    std::array<DeductionBoxes, DeductionCount> deductions;
    QString otherDeductions = QStringLiteral("0");
};

// What the computation shows and saves.
struct PaySlipFigures {
    std::array<QString, WorkLineCount> workAmountTexts; // grouped, as the boxes show them
    std::array<double, WorkLineCount> workAmounts{};
    double workTotal = 0;  // normal + overtime + mission - short work
    QString workTotalText; // grouped
    double additions = 0;
    double base = 0; // work total + additions - other deductions
    std::array<double, DeductionCount> deductions{};
    double net = 0;
    QString netText; // grouped
};

// A box whose text is not a number: nothing is computed or written.
struct PayNumberError {
    QString text;
    // The message for the user.
    QString message() const;
};

// The number in a box: its text without commas; throws PayNumberError.
double payNumber(const QString &text);
// The text form of a number: its shortest decimal text of at most 15 significant
// digits, ungrouped.
QString payNumberText(double value);
// payNumberText with its whole part grouped by thousands; the sign and the fraction stay
// as they are, so payNumber reads the same number back.
QString groupedPayText(double value);

// The amount of one work line: days at the daily rate, the hours (characters 1-2 of
// the time) and the minutes (characters 4-5) at the hourly rate; the minutes' part of
// an hour goes through its text form, as the box would show it. Throws PayNumberError.
double workAmount(const WorkBoxes &boxes, const WorkRate &rate);

// The whole slip. Without rates (no pay base for the employee) the work amounts are 0
// and the rest is computed all the same. Throws PayNumberError.
PaySlipFigures computePaySlip(const PaySlipBoxes &boxes, const std::optional<WorkRates> &rates);
