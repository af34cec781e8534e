#pragma once

#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/form_commands.h"
#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// A raw material as its card holds it (BKala).
struct KalaRecord {
    qint64 code = 0;
    QString name;
    QVariant unit;      // Vahed01; null when none is chosen
    QVariant warehouse; // Anbar01; null when none is chosen
    double price = 0;
    double opening = 0; // the opening stock, in the material's unit
    double maximum = 0;
    double minimum = 0;
    QString registered; // "YYYY/MM/DD"
    QString expires;
    QString description;
};

// The shared raw-material dataset: the materials with their unit's and warehouse's
// names, in code order.
QString kalaListSql();

// The largest material code plus one; 1 for the first material.
qint64 proposeKalaCode(const QSqlDatabase &db);

// The card's checks, in the order the user is told of them: code, name, unit,
// warehouse, the registration date not after the expiry date, and (new materials
// only) a code or name that is taken.
Refusable checkKala(const QSqlDatabase &db, const KalaRecord &record, FormMode mode,
                    bool codeGiven);

// Saves the material and its one line on the opening-stock invoice (number 1, kind 3),
// and stamps that invoice's header, all in one transaction. The line is written anew
// on every save, dated today and numbered by SP_Max_recno_fact_mojodi_first, so
// there is always exactly one line per material, also for an opening stock of 0.
// A new material's code and name are checked again inside the transaction, under the
// register's lock: refused (nothing written) when another station saved them since.
Refusable saveKala(const QSqlDatabase &db, const KalaRecord &record, FormMode mode);

// Deletes the material with its purchase and opening-stock lines. Runs inside the
// caller's transaction (the guarded delete).
bool deleteKala(const QSqlDatabase &db, qint64 code);

// The list's statement: every material that meets the conditions of its search
// panel (core/search_panel.h), in code order.
ListQuery kalaSearch(const ListQuery &conditions);

// The picker's statement: materials whose code (byCode) or name holds the text, every
// material for an empty text, in code order.
ListQuery kalaPickerSearch(bool byCode, const QString &text);
