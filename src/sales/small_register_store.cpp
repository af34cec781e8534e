/*
 * Describes five small tables as data and runs the same duplicate checks, insert, update and
 * delete on whichever one it is given. Table and key names go into the SQL text from the
 * description, while values are bound as parameters. The form calls codeTaken and duplicate before
 * a save so that it can answer early; save() calls the same two again under the register's lock,
 * and that second answer decides whether the row is written.
 */
#include "sales/small_register_store.h"

#include "core/db/letters.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/form_commands.h"

using namespace Qt::StringLiterals;

// The description is built on the first call and lives until the program ends. SmallRegisterForm
// and SmallRegisterStore keep only a reference to it, so it must outlive both.
const SmallRegister &customerGroupRegister()
{
    static const SmallRegister reg{
        .formClass = u"Tfr_Customer_Group"_s,
        .formName = u"fr_Customer_Group"_s,
        .title = u"تعريف گروه مشتريان               "_s,
        .menuCode = 108,
        .table = u"BCustomerGroup"_s,
        .keyColumn = u"CustG01"_s,
        .typedCode = true,
        .uniqueColumns = {u"CustG02"_s},
        .uniqueOnEdit = false,
        .codeDuplicate = u"کد گروه تکراري مي باشد"_s,
        .uniqueDuplicate = u"عنوان گروه تکراري مي باشد"_s,
        .guard = u"SP_D_CustGrp"_s,
        .success = SmallRegister::Success::BothModes,
        .lastRowOnOpening = true,
        .listSql = u"select * from BCustomerGroup"_s,
    };
    return reg;
}

const SmallRegister &jobLocationRegister()
{
    // With InsertOnly a new workplace is confirmed by a message, while a changed one is saved
    // without it.
    static const SmallRegister reg{
        .formClass = u"Tfr_Job_loc"_s,
        .formName = u"fr_Job_loc"_s,
        .title = u" تعريف محل کار                "_s,
        .menuCode = 137,
        .table = u"BJobLoc"_s,
        .keyColumn = u"Job01"_s,
        .typedCode = true,
        .uniqueColumns = {u"Job02"_s},
        .uniqueOnEdit = false,
        .codeDuplicate = u"کد تکراري مي باشد"_s,
        .uniqueDuplicate = u"عنوان محل کار تکراري مي باشد"_s,
        .guard = u"SP_D_JobLoc"_s,
        .success = SmallRegister::Success::InsertOnly,
        .lastRowOnOpening = false,
        .listSql = u"select * from BJobLoc"_s,
    };
    return reg;
}

const SmallRegister &saleKindRegister()
{
    static const SmallRegister reg{
        .formClass = u"Tfr_sales"_s,
        .formName = u"fr_sales"_s,
        .title = u"تعريف مدل هاي فروش            "_s,
        .menuCode = 102,
        .table = u"BSaleTitle"_s,
        .keyColumn = u"SaleT01"_s,
        .typedCode = true,
        .uniqueColumns = {u"SaleT02"_s},
        .uniqueOnEdit = false,
        .codeDuplicate = u"کد تکراري مي باشد"_s,
        .uniqueDuplicate = u"عنوان مدل فروش تکراري مي باشد"_s,
        .guard = u"SP_D_SaleKind"_s,
        .success = SmallRegister::Success::BothModes,
        .lastRowOnOpening = false,
        .listSql = u"select * from BSaleTitle"_s,
    };
    return reg;
}

const SmallRegister &tableLocationRegister()
{
    // The database gives TLoc01, so codeTaken is not asked in a save and the message for a
    // repeated code stays empty.
    static const SmallRegister reg{
        .formClass = u"Tfr_miz_place"_s,
        .formName = u"fr_miz_place"_s,
        .title = u"تعريف محل ميز ها               "_s,
        .menuCode = 106,
        .table = u"BTableLoc"_s,
        .keyColumn = u"TLoc01"_s,
        .typedCode = false,
        .uniqueColumns = {u"TLoc02"_s},
        .uniqueOnEdit = false,
        .codeDuplicate = {},
        .uniqueDuplicate = u"عنوان محل ميز تکراري مي باشد"_s,
        .guard = u"SP_D_LocTB"_s,
        .success = SmallRegister::Success::Never,
        .lastRowOnOpening = true,
        .listSql = u"select * from BTableLoc"_s,
    };
    return reg;
}

const SmallRegister &diningTableRegister()
{
    // The two columns are unique together: table 5 may stand in location 1 and in location 2, but
    // not twice in location 1. Changing the number or the location of an existing table can cause
    // such a clash, so edits are checked too. The outer join keeps a table in the grid even when
    // its location has no row.
    static const SmallRegister reg{
        .formClass = u"Tfr_table"_s,
        .formName = u"fr_table"_s,
        .title = u"دسته بندي ميز ها              "_s,
        .menuCode = 107,
        .table = u"BTable"_s,
        .keyColumn = u"Table01"_s,
        .typedCode = false,
        .uniqueColumns = {u"Table02"_s, u"Table03"_s},
        .uniqueOnEdit = true,
        .codeDuplicate = {},
        .uniqueDuplicate = u"شماره ميز در اين محل تکراري مي باشد"_s,
        .guard = u"SP_D_Table"_s,
        .success = SmallRegister::Success::Never,
        .lastRowOnOpening = false,
        .listSql = u"select * from BTable"
                   " left outer join BTableLoc on BTableLoc.TLoc01=BTable.Table03"_s,
    };
    return reg;
}

// A QSqlDatabase value is a handle, so the store works on the caller's connection and not on a new
// one.
SmallRegisterStore::SmallRegisterStore(QSqlDatabase db, const SmallRegister &reg)
    : m_db(std::move(db)), m_reg(reg)
{
}

qint64 SmallRegisterStore::proposeCode() const
{
    return proposeNumber(m_db, NumberSeries::codes(m_reg.table, m_reg.keyColumn));
}

bool SmallRegisterStore::codeTaken(const QVariant &code) const
{
    return sqlValue(m_db,
                    u"SELECT COUNT(*) FROM %1 WHERE %2 = :p1"_s.arg(m_reg.table, m_reg.keyColumn),
                    {{"p1", code}})
               .toLongLong() > 0;
}

bool SmallRegisterStore::duplicate(const QVariantMap &values, const QVariant &ownKey) const
{
    // The condition that is always true lets each column add its own AND. For an edited dining
    // table the text ends in "AND ... = :u1 AND ... = :u2 AND Table01 <> :own".
    QString sql = u"SELECT COUNT(*) FROM %1 WHERE 1 = 1"_s.arg(m_reg.table);
    SqlParams params;
    int n = 0;
    for (const QString &column : m_reg.uniqueColumns) {
        const QString name = u"u%1"_s.arg(++n);
        // The map must hold every unique column: a missing one comes back as an invalid QVariant
        // and is compared without any folding.
        const QVariant value = values.value(column);
        // A name is the same name whichever way its yeh and kaf were typed, and without
        // its blanks: "کيلو " is "کيلو".
        if (value.typeId() == QMetaType::QString) {
            // Both sides have to be trimmed and folded alike, the column by the database and the
            // typed text here; folding only one would let the same name pass as a new one.
            sql += u" AND %1 = :%2"_s.arg(foldLettersSql(u"TRIM(%1)"_s.arg(column)), name);
            params.append({name, foldLetters(value.toString().trimmed())});
        } else {
            sql += u" AND %1 = :%2"_s.arg(column, name);
            params.append({name, value});
        }
    }
    if (!ownKey.isNull()) {
        sql += u" AND %1 <> :own"_s.arg(m_reg.keyColumn);
        params.append({"own", ownKey});
    }
    return sqlValue(m_db, sql, params).toLongLong() > 0;
}

SmallRegisterStore::Saved SmallRegisterStore::save(FormMode mode, const QVariant &key,
                                                   const QVariantMap &values) const
{
    QStringList columns;
    SqlParams params;
    int n = 0;
    // The map runs in key order, and columns and :v1, :v2 and so on are numbered in the same pass,
    // so each column keeps its own value.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params.append({u"v%1"_s.arg(++n), it.value()});
    }
    QString sql;
    if (mode == FormMode::Insert) {
        QStringList names;
        for (int i = 1; i <= n; ++i)
            names << u":v%1"_s.arg(i);
        if (m_reg.typedCode) {
            // The key goes to the front of both lists to keep them in step: "(CustG01, CustG02)
            // VALUES (:key, :v1)" for a party group with just its title.
            columns.prepend(m_reg.keyColumn);
            names.prepend(u":key"_s);
            params.append({"key", key});
        }
        sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(m_reg.table, columns.join(u", "_s),
                                                       names.join(u", "_s));
    } else {
        QStringList sets;
        // The list counts from 0 and the parameters from 1, so columns[0] is set from :v1.
        for (int i = 0; i < n; ++i)
            sets << u"%1 = :v%2"_s.arg(columns[i]).arg(i + 1);
        sql = u"UPDATE %1 SET %2 WHERE %3 = :key"_s.arg(m_reg.table, sets.join(u", "_s),
                                                        m_reg.keyColumn);
        params.append({"key", key});
    }
    const bool checked = mode == FormMode::Insert || m_reg.uniqueOnEdit;
    Saved saved = Saved::Yes;
    // Only the lock of the number series is used here; the code itself comes from the caller or
    // from the database. The checks run on m_db, the connection of this transaction, so they and
    // the write belong together.
    saveUnderFreshNumber(
        m_db, {NumberSeries::codes(m_reg.table, m_reg.keyColumn)}, [&](Numbers &numbers) {
            // The form checked the typed code and the unique values already; checked
            // again under the register's lock, another station's row counts.
            numbers.lock();
            // Set anew so that a refusal from an earlier run of the lambda, if it is run again,
            // cannot carry over.
            saved = Saved::Yes;
            if (mode == FormMode::Insert && m_reg.typedCode && codeTaken(key))
                saved = Saved::CodeTaken;
            else if (checked && duplicate(values, mode == FormMode::Edit ? key : QVariant()))
                saved = Saved::ValuesTaken;
            // Leaving here ends the transaction with no row written, and the caller learns the
            // reason from the returned value.
            if (saved != Saved::Yes)
                return;
            if (mode == FormMode::Insert)
                sqlExec(m_db, sql, params);
            else
                sqlEditRow(m_db, sql, params);
        });
    return saved;
}

bool SmallRegisterStore::remove(const QSqlDatabase &db, const QVariant &key) const
{
    // Uses the connection passed in and not m_db, so that the delete belongs to the caller's
    // transaction. False means that no row had this key.
    return rowsTouched(
               sqlExec(db, u"DELETE FROM %1 WHERE %2 = :p1"_s.arg(m_reg.table, m_reg.keyColumn),
                       {{"p1", key}})) > 0;
}
