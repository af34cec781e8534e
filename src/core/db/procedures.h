#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QSqlDatabase;
struct ServerAddress;

// The database's own procedures, as functions of the program. Each throws DbError
// when it fails, with the statement or the tool that failed.
//
// The master-data delete guards (SP_D_Customer, SP_D_Account, ...) are data: each is
// declared by the folder that owns the table it protects and counted through
// deleteGuardCount() (core/db/delete_guards.h). The ledger and price procedures live
// with the folders that own their tables, under the same names
// (treasury/ledger_procedures.h, sales/price_procedures.h).

// A full backup of the open database into the file `path` (which must not exist
// yet): a self-contained SQLite file, or a pg_dump archive on PostgreSQL.
void SP_Auto_Backup(const QSqlDatabase &db, const QString &path);

// Creates the database `newName` as a copy of the open database `current`; the
// copy passes through the file `transferFile` (DBBackUp.Dat beside the program),
// which the caller deletes afterwards. Fails when `newName` exists. `prepare`, when
// given, finishes the copy (throwing DbError) while it is still under its temporary
// name: what it does is part of the copy, there whole or not at all.
void SP_Create_Year_Mali(const QSqlDatabase &current, const ServerAddress &server,
                         const QString &transferFile, const QString &newName,
                         const std::function<void(const QSqlDatabase &)> &prepare = {});

// Empties the tables that hold one fiscal year's documents, in one transaction, so
// a copied year's database starts the new year without them. Every table states
// what a new year does with it (TableDef::yearlyDocuments / keptAcrossYears): the
// year's documents, ledger rows, logs and scratch rows are emptied; master data,
// settings, users and rights are kept; a kept table with a carry-over (cash boxes,
// bank accounts, parties) takes its closing balance over as its opening row, read
// before and written after the emptying. Refused when a registered table states
// no rule.
void SP_Clear_DB(const QSqlDatabase &db);

// The databases of this program on the server ("NarvekRDB", "NarvekRDB1393", ...).
QStringList sp_helpdb(const ServerAddress &server);
