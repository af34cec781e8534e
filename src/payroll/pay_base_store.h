#pragma once

#include "core/form_commands.h"
#include "payroll/pay_computation.h"
#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

class QSqlDatabase;

// An employee's pay base (one per employee), without widgets: what a slip's work is
// paid at, and the additions and deductions a new slip is offered.

// A fixed amount plus a percent of the slip's base.
struct DeductionTerms {
    double amount = 0;
    double percent = 0;
};

// Extra salary, housing, family allowance, cash bonus, seniority (Base18..Base22).
inline constexpr int PayBaseAdditionCount = 5;

struct PayBase {
    double employee = 0;      // the party's code
    QVariant personnelNumber; // null when the box was left empty
    QVariant insuranceNumber; // null when the box was left empty
    int insuranceMonths = 0;
    int status = 0; // 0 active, 1 inactive
    QString post;
    int education = 0;
    int children = 0;
    int marital = 0;
    WorkRates rates{};
    std::array<double, PayBaseAdditionCount> additions{};
    std::array<DeductionTerms, DeductionCount> deductions{}; // in Deduction's order
    QVariant workplace;                                      // null when none was chosen
};

// Saves the pay base in one transaction: Insert writes a new row, refused when the
// employee already has a pay base; Edit rewrites every column but the employee, and
// the workplace only when one was chosen. Refused too without an employee.
// Throws DbError.
Refusable savePayBase(const QSqlDatabase &db, const PayBase &base, FormMode mode);
// Deletes the employee's pay base; the slips stay. Runs inside the caller's
// transaction (the list's delete). Throws DbError.
bool deletePayBase(const QSqlDatabase &db, double employee);
// The employee's pay base, if there is one. Throws DbError.
std::optional<PayBase> loadPayBase(const QSqlDatabase &db, double employee);
// Just the rates a slip's work is paid at. Throws DbError.
std::optional<WorkRates> payBaseRates(const QSqlDatabase &db, double employee);
