#pragma once

#include "core/db/query.h"

#include <QList>
#include <QString>
#include <QVariant>

class QSqlDatabase;

// The delete guards of the master data (SP_D_Customer, SP_D_Account, ...): before a
// code is deleted, a guard counts the rows that use it, and a count above what the
// caller allows refuses the delete. A guard is registered by name in the folder that
// owns the table it protects, in that folder's guards unit, whose register function
// the folder's register function calls (core/register.h). Its uses are declared
// beside the tables that make them, as references (TableDef::refersTo), so a table
// added later is guarded by its own description:
//
//     TableRegistration(TableDef("BSarFact") ... .refersTo("SFact04", "SP_D_Customer"));
//     DeleteGuardRegistration(DeleteGuard("SP_D_Customer"));
//
// A guard may add uses of its own (use()) where a rule is not a table's reference.
// Each use names a table and the column that holds the code, optionally narrowed by
// a fixed value of another column (a kind column). Guards whose second argument is
// a kind (SP_D_Account: the same code names a cash box, a bank account or an
// expense heading) narrow a use by that argument instead (useOfKind), or count a use
// only for one kind (forKind). Names of tables and columns come from these
// declarations only; the code, the kind and the fixed values are always bound.
struct DeleteGuardUse {
    QString table;
    QString column;
    // A fixed condition: conditionColumn = conditionValue (none when empty).
    QString conditionColumn;
    QVariant conditionValue;
    // The guard's kind argument must equal this column (none when empty).
    QString kindColumn;
    // The use counts only when the guard is asked with this kind (any when null).
    QVariant onlyForKind;
};

class DeleteGuard {
public:
    explicit DeleteGuard(const char *name);

    // Rows of `table` whose `column` holds the code.
    DeleteGuard &use(const char *table, const char *column);
    // ... and whose `conditionColumn` holds `value`.
    DeleteGuard &use(const char *table, const char *column, const char *conditionColumn,
                     const QVariant &value);
    // ... and whose `kindColumn` holds the kind the guard is asked with.
    DeleteGuard &useOfKind(const char *table, const char *column, const char *kindColumn);
    // Narrows the use declared last to the guard's calls with this kind.
    DeleteGuard &forKind(const QVariant &kind);

    // The master rows the guard keeps: `key` of `table` holds the code.
    DeleteGuard &rows(const char *table, const char *key);

    QString name() const { return m_name; }
    const QList<DeleteGuardUse> &uses() const { return m_uses; }
    QString table() const { return m_table; }
    QString key() const { return m_key; }

private:
    QString m_name;
    QList<DeleteGuardUse> m_uses;
    QString m_table;
    QString m_key;
};

// Adds a guard to the program's guards; a second guard of the same name is a
// programming error.
class DeleteGuardRegistration {
public:
    explicit DeleteGuardRegistration(DeleteGuard guard);
};

// The registered guard of that name, or null.
const DeleteGuard *registeredDeleteGuard(const QString &name);

// Every use the guard counts: the references the registered tables declare to it,
// then its own uses.
QList<DeleteGuardUse> deleteGuardUses(const DeleteGuard &guard);

// How many rows use `code`, by the guard `name` (one counting statement per use, on
// either backend). `kind` is the guard's second argument where it takes one. Throws
// DbError when a statement fails or no guard of that name is registered.
qint64 deleteGuardCount(const QSqlDatabase &db, const QString &name, const QVariant &code,
                        const QVariant &kind = {});

// A master row cannot vanish under a save that names it. On a PostgreSQL server, where a
// delete's recount does not see a save that has not committed yet, the two meet on the
// row's lock: the delete takes it for update before it counts (lockForDelete), the save
// takes a key share on every row it names, in its own round trip (keepNamedRows). The
// one that comes second waits for the first: a delete after the save counts the saved
// document and refuses; a save after the delete finds its row gone and is refused whole.
// On SQLite the write lock that every transaction takes at its BEGIN serialises them,
// and the save checks the rows are there. Guards that name no rows (rows()) do nothing.

// Inside the delete's transaction, before its recount. Throws DbError.
void lockForDelete(const QSqlDatabase &db, const QString &guard, const QVariant &code);

// Inside the save's transaction: every code (null and 0 ignored) must name a row of the
// guard's; throws RowGone with the words below when one is gone, on a server from the
// call that sends the save's next round trip. `namedBy`, when given, is a statement
// whose one value is one code more (or null) that the database itself reads, so that a
// row named by another row (a party's referrer) is kept in the same round trip.
struct NamedByRow {
    QString sql;
    SqlParams params;
};
void keepNamedRows(const QSqlDatabase &db, const QString &guard, const QVariantList &codes,
                   const NamedByRow &namedBy = {});

// "What this document names was deleted at another station; the document was not saved."
QString namedRowGoneText();
