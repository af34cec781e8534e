#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

enum class FormMode;

// The five small registers of sales (party groups, workplaces, sale kinds, table
// locations, dining tables) are one family: the same screen, commands, checks and
// messages. What differs between them is data, gathered here once per member.
struct SmallRegister {
    // When a save shows "اطلاعات با موفقيت ثبت شد".
    enum class Success { BothModes, InsertOnly, Never };

    QString formClass; // the class the menu opens: "Tfr_Customer_Group"
    QString formName;  // the name in the error log: "fr_Customer_Group"
    QString title;     // the title bar, as it stands (with its trailing blanks)
    int menuCode = 0;

    QString table;
    QString keyColumn;
    // The user types the code (proposed as the largest plus one); otherwise the
    // database gives the key and no code box is shown.
    bool typedCode = false;
    // Columns whose values together may not repeat, and whether the check also runs
    // when a row is edited (the row itself then does not count).
    QStringList uniqueColumns;
    bool uniqueOnEdit = false;
    QString codeDuplicate;   // the message of a repeated code
    QString uniqueDuplicate; // the message of repeated unique values

    QString guard; // the delete guard
    Success success = Success::BothModes;
    // The grid's row on opening: the last, or the first.
    bool lastRowOnOpening = false;

    // The statement of the grid (the shared query of the data module).
    QString listSql;

    // The title without its blanks: the first part of every audit place.
    QString place() const { return title.trimmed(); }
};

const SmallRegister &customerGroupRegister();
const SmallRegister &jobLocationRegister();
const SmallRegister &saleKindRegister();
const SmallRegister &tableLocationRegister();
const SmallRegister &diningTableRegister();

// The rules of one register on a connection; failures throw DbError.
class SmallRegisterStore {
public:
    SmallRegisterStore(QSqlDatabase db, const SmallRegister &reg);

    // The largest code plus one; 1 for an empty register. Takes no lock: the save's
    // unique key refuses the second of two stations given the same code.
    qint64 proposeCode() const;
    bool codeTaken(const QVariant &code) const;
    // Whether another row than `ownKey` (null on insert) holds the same values of the
    // unique columns.
    bool duplicate(const QVariantMap &values, const QVariant &ownKey = {}) const;

    // Writes one row in one transaction: a new row (with `key` as its code where the
    // user types it), or the row of `key` changed. `values` holds the register's
    // columns; their names come from the register's own description. A typed code
    // and the unique values are checked again under the register's lock: nothing is
    // written when another row holds them.
    enum class Saved { Yes, CodeTaken, ValuesTaken };
    Saved save(FormMode mode, const QVariant &key, const QVariantMap &values) const;
    // The delete statement, run inside the caller's transaction.
    bool remove(const QSqlDatabase &db, const QVariant &key) const;

private:
    QSqlDatabase m_db;
    const SmallRegister &m_reg;
};
