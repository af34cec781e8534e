#pragma once

#include "core/db/list_query.h"

#include "core/db/query.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

enum class FormMode;

// One party of BCustomer as the party card edits it. A null QVariant is "not chosen"
// (group, bank, referrer); -1 is "no item" for the role and the employee kind.
struct PartyRecord {
    double code = 0;
    QString name;
    QVariant group;
    QString tel1, tel2, mobile1, mobile2;
    QString address;
    QString email;
    double opening = 0; // Cust11, never negative; its side is `side`
    int side = 0;       // BalanceSide
    QByteArray photo;   // BMP bytes; empty when there is none
    int role = -1;      // PartyRole
    QString birthDate = QStringLiteral("1300/00/00");
    QString company;
    double courierCost = 0;
    // Employees (role 3) only.
    QString father, idNumber, nationalCode;
    int employeeKind = -1;
    QString startDate = QStringLiteral("1300/00/00");
    QString position, guarantee;
    QString accountNumber;
    QVariant bank;
    QString accountHolder;
    QString registered = QStringLiteral("1300/00/00");
    QString description;
    bool subCustomers = false;
    QVariant referrer;
    double commission = 0;
};

// The first failing check of a card about to be saved: the message and the control
// that gets the focus; an empty message when every check passes.
struct PartyCheck {
    QString message;
    QString control;
};
PartyCheck checkParty(const PartyRecord &party);

// The largest code plus one; 1 with no party yet. Takes no lock.
double proposePartyCode(const QSqlDatabase &db);
bool partyCodeTaken(const QSqlDatabase &db, double code);

// Saves the card in one transaction: the party row, its opening-balance row in BMali
// (rewritten; it keeps its date when neither amount nor side changed, otherwise it is
// dated `today`; none for "بي حساب") and, when the party has a number, its mirror
// row in the phone book under a fresh number. In Edit mode the employee columns are
// written only for an employee, the bank only when one is chosen and the referrer
// with its commission only when one is chosen; the rest of the row stays. A new
// party's code is checked inside the transaction, under the register's lock: when
// another party has it, nothing is saved and the card's message is returned (empty
// when saved). Throws DbError; then nothing is saved.
PartyCheck saveParty(const QSqlDatabase &db, const PartyRecord &party, FormMode mode,
                     const QString &today);

// The stored party; a record with code 0 when there is none.
PartyRecord loadParty(const QSqlDatabase &db, double code);

// The party row only: its ledger and phone-book rows stay. Runs inside the caller's
// transaction.
bool deleteParty(const QSqlDatabase &db, double code);

struct PartyQuery {
    QString sql;
    SqlParams params;
};

// The statement of the party list with its group's columns under the search panel's
// conditions (PartySearchPanel); with `referrersOnly` only parties that are some
// party's referrer (the commission report is open).
PartyQuery partySearchQuery(const ListQuery &conditions, bool referrersOnly = false);
// The standing statement: every party with its group.
QString partyListSql();

// What the party history shows of one party's sales invoices.
struct PartyHistory {
    QString group;     // the group's title; empty without one
    QString firstDate; // of the lowest-numbered sales invoice; empty without one
    QString lastDate;  // of the highest-numbered
    int invoiceCount = 0;
};
PartyHistory partyHistory(const QSqlDatabase &db, double code, const QVariant &group);
// The party's sales invoices, by number, and the lines on them; bound to "p1".
QString partyInvoicesSql();
QString partyFoodsSql();

// A new fiscal year's carry-over (TableDef::keptAcrossYears): reads each party's
// closing balance in the copied database and returns the step that, once the
// year's ledger is emptied, makes it the party's opening amount and side and its
// opening row ("مانده اول دوره"); a party that closed square opens with none.
std::function<void(const QSqlDatabase &)> carryPartyBalances(const QSqlDatabase &db);
