#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlDatabase;
enum class Backend;

// The schema of the program's databases, written once for both backends.
//
// Each table has one description, kept in a .cpp file of the folder that owns the
// table and registered in that unit's register function, which the folder's own
// register function calls (core/register.h):
//
//     void registerUnitTables()
//     {
//         TableRegistration(TableDef("BVahed")
//                               .int32("Vahed01")
//                               .wideText("Vahed02", 50)
//                               .primaryKey({"Vahed01"}));
//     }
//
// A program holds the tables of the folders it registers; the program registers
// every folder.
//
// A new database is created with every registered table, its indexes and its
// first-run rows (createSchema). Nothing else lists the tables.
//
// Column types are neutral and render per backend. Booleans are 16-bit integers
// holding 0 or 1 on both, so "Year03 = 1" runs unchanged everywhere. Text lengths
// are enforced on both backends. Fixed texts store what they are given without
// padding, so a value reads back the same on both.
enum class ColumnType {
    Int16,
    Int32,
    Int64,
    Identity32, // assigned by the database; the table's key
    Identity64,
    Float,
    Text,      // 8-bit text of at most n characters
    FixedText, // text of exactly n characters
    WideText,  // Unicode text of at most n characters
    Boolean,
    Blob,
};

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0;
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
};

// A column that names a row of a master table (a party, a cash box, a unit), or a
// settings column that names one. The master's delete guard (core/db/delete_guards.h)
// counts the rows whose column holds the code, so a master row in use is never
// deleted; a table added later is guarded by declaring its references.
struct ReferenceDef {
    QString column;
    // The master's delete guard ("SP_D_Customer").
    QString guard;
    // Only rows whose conditionColumn holds conditionValue (a kind column); none
    // when empty.
    QString conditionColumn;
    QVariant conditionValue;
    // Only rows whose kindColumn holds the kind the guard is asked with (none when
    // empty): one column naming a cash box, a bank account or an expense heading.
    QString kindColumn;
    // Counted only when the guard is asked with this kind (any when null).
    QVariant onlyForKind;
};

class TableDef {
public:
    explicit TableDef(const char *name);

    TableDef &int16(const char *column);
    TableDef &int32(const char *column);
    TableDef &int64(const char *column);
    TableDef &identity32(const char *column);
    TableDef &identity64(const char *column);
    TableDef &real(const char *column);
    TableDef &text(const char *column, int size);
    TableDef &fixedText(const char *column, int size);
    TableDef &wideText(const char *column, int size);
    TableDef &boolean(const char *column);
    TableDef &blob(const char *column);

    TableDef &primaryKey(std::initializer_list<const char *> columns);
    TableDef &unique(std::initializer_list<const char *> columns);
    TableDef &index(std::initializer_list<const char *> columns);

    // Rows a new database starts with; each row gives the named columns in order.
    TableDef &rows(std::initializer_list<const char *> columns, QList<QVariantList> values);
    // Rows built by code (long lists kept in their own file); called inside the
    // creating transaction with the new database.
    TableDef &fill(std::function<void(const QSqlDatabase &)> filler);
    // What a new fiscal year does with the table. Every table states it, since a new
    // year's database starts as a copy of the current one (SP_Clear_DB):
    // - yearlyDocuments(): the year's own records (documents, their lines and
    //   ledger rows, the activity and error logs, scratch rows): emptied;
    // - keptAcrossYears(): master data, settings, users and rights: kept as they are;
    //   with a carry-over, the table's owner also takes the old year's closing
    //   figures into the new one (an account's balance as its opening row).
    // A table stating neither is refused by the clearing (and by the schema tests).
    TableDef &yearlyDocuments();
    TableDef &keptAcrossYears();
    // Runs in the copy inside the clearing's transaction, before any table is
    // emptied: reads what is to be carried and returns the step that writes it once
    // the year's documents are gone.
    using YearCarryOver =
        std::function<std::function<void(const QSqlDatabase &)>(const QSqlDatabase &)>;
    TableDef &keptAcrossYears(YearCarryOver carryOver);
    // An index that a filler creates (one the description cannot express, such as
    // a partial unique key); a database without it is not complete.
    TableDef &requiresIndex(const char *name);

    // The column names a master row, whose delete `guard` counts this table's rows
    // holding the code (see ReferenceDef); narrowed to rows whose conditionColumn
    // holds `value`, or whose kindColumn holds the kind the guard is asked with.
    TableDef &refersTo(const char *column, const char *guard);
    TableDef &refersTo(const char *column, const char *guard, const char *conditionColumn,
                       const QVariant &value);
    TableDef &refersToOfKind(const char *column, const char *guard, const char *kindColumn);
    // Narrows the reference declared last to the guard's calls with this kind.
    TableDef &forKind(const QVariant &kind);
    const QList<ReferenceDef> &references() const { return m_references; }

    QString name() const { return m_name; }
    const QList<ColumnDef> &columns() const { return m_columns; }
    const ColumnDef *column(const QString &name) const;
    const QList<IndexDef> &indexes() const { return m_indexes; }
    QStringList primaryKeyColumns() const { return m_primaryKey; }
    enum class YearRule { Unstated, YearlyDocuments, Kept };
    YearRule yearRule() const { return m_yearRule; }
    bool holdsYearlyDocuments() const { return m_yearRule == YearRule::YearlyDocuments; }
    const YearCarryOver &yearCarryOver() const { return m_carryOver; }
    // The names of every index a complete database has on the table, as created.
    QStringList indexNames() const;

    // The statements that create the table, its keys and indexes on a backend.
    QStringList createStatements(Backend backend) const;
    // Inserts the first-run rows.
    void insertRows(const QSqlDatabase &db) const;

private:
    TableDef &add(const char *column, ColumnType type, int size = 0);

    QString m_name;
    QList<ColumnDef> m_columns;
    QStringList m_primaryKey;
    QList<IndexDef> m_indexes;
    QStringList m_rowColumns;
    QList<QVariantList> m_rows;
    QList<std::function<void(const QSqlDatabase &)>> m_fillers;
    QStringList m_requiredIndexes;
    QList<ReferenceDef> m_references;
    YearRule m_yearRule = YearRule::Unstated;
    YearCarryOver m_carryOver;
};

// Adds a table description to the schema of every new database. Made in the
// register function of the unit that owns the table (see core/register.h).
class TableRegistration {
public:
    explicit TableRegistration(TableDef table);
};

// Every registered table, sorted by name.
QList<const TableDef *> registeredTables();
const TableDef *registeredTable(const QString &name);

// Creates every registered table with its first-run rows in one transaction
// (throws DbError; on failure nothing is left behind).
void createSchema(const QSqlDatabase &db);

// Whether the open database holds what this program expects of one of its own:
// every registered table with its primary key and every index, above all the
// unique keys that keep numbers from repeating. A database left half-made by a
// crash or a failed copy is refused. `missing` receives the first thing not found.
bool hasExpectedSchema(const QSqlDatabase &db, QString *missing = nullptr);

// The statements that make the plain (not unique) indexes a database made by an
// earlier release lacks on the registered tables it has. Such an index only speeds
// reading, so it is made on the way in; a unique key that is missing is not.
QStringList missingPlainIndexes(const QSqlDatabase &db);

// The registered tables that do not say what a new fiscal year does with them.
QStringList tablesWithoutYearRule();

// Whether a table exists in the open database.
bool tableExists(const QSqlDatabase &db, const QString &table);
