#pragma once

#include "core/db/query.h"
#include "core/form_commands.h"
#include "treasury/refusal.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// The catalog's small registers: food groups and units (a title each, keyed by the
// database) and warehouses (a typed code, a name and a storekeeper). Each save and
// delete is one statement in one transaction; the checks come first and write
// nothing.

enum class TitleRegister { FoodGroup, Unit };

// A register whose new rows take a code the user types and a name used once: its
// table and columns, and the form's words and box for each that is taken.
struct CodeAndName {
    QString table, codeColumn, nameColumn;
    QString codeTaken, codeBox, nameTaken, nameBox;
};
// The form's refusal ("پيام") when another row has the code or, whichever way its yeh
// and kaf were typed, the name; none when both are free. Run it inside the save under
// the register's lock, so that no other station saves them in between.
Refusable codeOrNameTaken(const QSqlDatabase &db, const CodeAndName &reg, const QVariant &code,
                          const QString &name);

// The register's list, in key order.
QString titleListSql(TitleRegister which);
// An empty title, and in Insert mode a title that is taken.
Refusable checkTitle(const QSqlDatabase &db, TitleRegister which, const QString &title,
                     FormMode mode);
// Appends a row (Insert) or renames the row `key` (Edit). A new title is checked
// again under the register's lock; refused when another row holds it.
Refusable saveTitle(const QSqlDatabase &db, TitleRegister which, FormMode mode,
                    const QVariant &key, const QString &title);
// The delete statement; run inside the guarded delete's transaction.
bool deleteTitle(const QSqlDatabase &db, TitleRegister which, const QVariant &key);
// The delete guard of the register.
QString titleGuard(TitleRegister which);

struct AnbarRecord {
    int code = 0;
    QString name;
    QVariant storekeeper; // Cust01 of a party with role 2; null when none is chosen
    QString telephone;
    QString address;
    QString description;
};

// The warehouses with their storekeeper's name Cust02, in code order.
QString anbarListSql();
// The parties that keep stores, for the storekeeper combo (Cust01, Cust02).
QString storekeeperListSql();
SqlParams storekeeperListParams();
int proposeAnbarCode(const QSqlDatabase &db);
// Code, name and storekeeper given; in Insert mode a code or name that is taken.
Refusable checkAnbar(const QSqlDatabase &db, const AnbarRecord &record, FormMode mode,
                     bool codeGiven);
// Saves the warehouse in one transaction. A new one's code and name are checked again
// inside it, under the register's lock, so that two stations never save one code or
// one name twice: refused (nothing written) when another warehouse has them.
Refusable saveAnbar(const QSqlDatabase &db, const AnbarRecord &record, FormMode mode);
bool deleteAnbar(const QSqlDatabase &db, int code);
