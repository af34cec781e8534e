#pragma once

#include "core/form_commands.h"
#include "payroll/pay_computation.h"
#include "treasury/refusal.h"

#include <QSqlRecord>
#include <QString>

#include <optional>

class QSqlDatabase;

// Pay slips and their ledger rows, without widgets. A slip and the ledger row that
// pays it (the payroll account debited, the employee credited) are written, rewritten
// and deleted together in one transaction, and share one number from the ledger's
// series.

struct PaySlipHeader {
    double employee = 0;
    QString date;
    QString periodFrom;
    QString periodTo;
    QString description;
};

struct PaySlipSave {
    Refusable refusal; // set when nothing was written
    double number = 0; // the slip's number as saved
    PaySlipFigures figures;
};

// Computes the slip from the employee's current rates and saves it. Insert takes the
// number inside the transaction; Edit rewrites the slip `number` of that employee
// (its number and employee never change) and its ledger row. Refused without an
// employee, with a negative net pay, or when the slip to edit is gone. Throws
// PayNumberError (before anything is written) and DbError.
PaySlipSave savePaySlip(const QSqlDatabase &db, const PaySlipHeader &header,
                        const PaySlipBoxes &boxes, FormMode mode, double number = 0);

// The slip `number` of that employee as saved (every Sal column), if it is still there.
// Throws DbError.
std::optional<QSqlRecord> loadPaySlip(const QSqlDatabase &db, double number, double employee);

// Deletes the slip and its ledger row; runs inside the caller's transaction (the
// list's delete), so both go or neither. Throws DbError.
bool deletePaySlip(const QSqlDatabase &db, double number, double employee);
