#pragma once

#include "core/form_commands.h"
#include "core/kinds.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The ledger row of one money document that takes money out of a cash box or a bank
// account: a payment to a party or an expense, or a transfer between the business's
// own accounts. Every such document is one BMali row; the stores of the payments and
// transfers fill this and write it through the two functions below.
struct OutgoingDocument {
    double number = 0;       // Mali01; the number the form showed (a proposal on insert)
    DocumentKind kind{};     // Mali21
    double debit = 0;        // Mali02
    PartyKind debitKind{};   // Mali23
    double credit = 0;       // Mali03
    PartyKind creditKind{};  // Mali24
    QString date;            // Mali04
    double amount = 0;       // Mali05
    MovementKind movement{}; // Mali06
    ChequeState state = ChequeState::Collected; // Mali07
    QVariant cheque;        // Mali08: cheque or tracking number; null when none
    QVariant due;           // Mali09: the cheque's date; null when none
    QString description;    // Mali10
    QVariant bank;          // Mali11; null when none (an edit then keeps the old one)
    QVariant branch;        // Mali12
    QVariant slip;          // Mali13
    QVariant chequeAccount; // Mali17: the account a transfer's cheque went into
    QVariant electronic;    // Mali22; null on documents that have no such switch
};

// Writes a new document under a fresh number taken inside the save's transaction
// (core/db/numbering.h), with today's entry stamp; returns the number it took, which
// differs from the one shown when another station saved first. Throws DbError.
double insertOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document);

// Rewrites document `number` of the document's kind in one transaction: every column
// but the number, with a new entry stamp; a document without a bank keeps the bank it
// had. Throws DbError, also when the document is no longer there.
void updateOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document);

// The one or the other by the form's mode; returns the document's number.
double saveOutgoingDocument(const QSqlDatabase &db, const OutgoingDocument &document,
                            FormMode mode);

// The entry stamp of a money document: today, one blank, the time of day.
QString documentEntryStamp();
