/*
 * Builds the SQL and the refusals for the title registers and the warehouses. The forms call a
 * check first, which takes no lock, and then the save, which repeats the duplicate lookup under
 * the register's lock before an insert. Both title registers share one set of functions, steered
 * by a TitleTable; the warehouses have their own statements. A save hands a refusal back as its
 * result, and an empty result means the row was written.
 */
#include "catalog/register_store.h"

#include "core/db/letters.h"
#include "core/db/numbering.h"
#include "core/db/row_change.h"
#include "core/kinds.h"

#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace {

// The table, its key and title columns, the delete guard's name, and the texts for an empty and
// for a duplicate title. The names are placed into the SQL text, since identifiers cannot be
// bound; titles and keys are bound as parameters.
struct TitleTable {
    QString table, key, title, guard, missing, taken;
};

// The descriptions are static, so the returned reference stays valid after the call.
const TitleTable &table(TitleRegister which)
{
    static const TitleTable foodGroups{u"BFoodGroup"_s,
                                       u"FoodG01"_s,
                                       u"FoodG02"_s,
                                       u"SP_D_FoodGrp"_s,
                                       u"لطفا عنوان گروه غذايي را وارد نمائيد"_s,
                                       u"عنوان گروه غذايي تکراري مي باشد"_s};
    static const TitleTable units{u"BVahed"_s,
                                  u"Vahed01"_s,
                                  u"Vahed02"_s,
                                  u"SP_D_Vahed"_s,
                                  u"لطفا واحد را وارد نمائيد"_s,
                                  u"واحد تکراري مي باشد"_s};
    return which == TitleRegister::FoodGroup ? foodGroups : units;
}

// Titles compare without their blanks: "کيلو " is taken when "کيلو" is.
bool titleTaken(const QSqlDatabase &db, const TitleTable &t, const QString &title)
{
    // The same title whichever way its yeh and kaf were typed, and without its blanks.
    return !sqlValue(db,
                     u"SELECT %1 FROM %2 WHERE %3 = :p1"_s.arg(
                         t.key, t.table, foldLettersSql(u"TRIM(%1)"_s.arg(t.title))),
                     {{"p1", foldLetters(title.trimmed())}})
                .isNull();
}

} // namespace

// Selects all columns, and the title form reads the key and title by position, so the table's
// column order matters to it.
QString titleListSql(TitleRegister which)
{
    const TitleTable &t = table(which);
    return u"SELECT * FROM %1 ORDER BY %2"_s.arg(t.table, t.key);
}

// A title of blanks counts as empty. The duplicate lookup is left out in Edit mode, where an
// unchanged title would find its own row.
Refusable checkTitle(const QSqlDatabase &db, TitleRegister which, const QString &title,
                     FormMode mode)
{
    const TitleTable &t = table(which);
    if (title.trimmed().isEmpty())
        return Refusal{u"پيام"_s, t.missing, u"ed_title"_s};
    if (mode == FormMode::Insert && titleTaken(db, t, title))
        return Refusal{u"پيام"_s, t.taken, u"ed_title"_s};
    return std::nullopt;
}

Refusable saveTitle(const QSqlDatabase &db, TitleRegister which, FormMode mode,
                    const QVariant &key, const QString &title)
{
    const TitleTable &t = table(which);
    Refusable refusal;
    saveUnderFreshNumber(db, {NumberSeries::codes(t.table, t.key)}, [&](Numbers &numbers) {
        // Cleared at the start of each run of this body, so a refusal from an earlier run cannot
        // be returned after a later one has written the row.
        refusal = std::nullopt;
        if (mode == FormMode::Insert) {
            // Checked again under the register's lock: another station may have
            // saved the same title since the form's check.
            numbers.lock();
            if (titleTaken(db, t, title)) {
                refusal = Refusal{u"پيام"_s, t.taken, u"ed_title"_s};
                return;
            }
            // Only the title is inserted; the key comes from the database.
            sqlExec(db, u"INSERT INTO %1 (%2) VALUES (:p1)"_s.arg(t.table, t.title),
                    {{"p1", title}});
        } else {
            sqlEditRow(db, u"UPDATE %1 SET %2 = :p1 WHERE %3 = :p2"_s.arg(t.table, t.title, t.key),
                       {{"p1", title}, {"p2", key}});
        }
    });
    return refusal;
}

// False when no row had that key, for instance because it was already deleted.
bool deleteTitle(const QSqlDatabase &db, TitleRegister which, const QVariant &key)
{
    const TitleTable &t = table(which);
    return rowsTouched(sqlExec(db, u"DELETE FROM %1 WHERE %2 = :p1"_s.arg(t.table, t.key),
                               {{"p1", key}})) > 0;
}

QString titleGuard(TitleRegister which)
{
    return table(which).guard;
}

// The outer join keeps a warehouse whose storekeeper has no party row; its Cust02 is then null.
QString anbarListSql()
{
    return u"SELECT BAnbar.*, BCustomer.Cust02 FROM BAnbar"
           " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BAnbar.Anbar03"
           " ORDER BY Anbar01"_s;
}

// The role is left as :p1, so this query must run with storekeeperListParams.
QString storekeeperListSql()
{
    return u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 ORDER BY Cust01"_s;
}

SqlParams storekeeperListParams()
{
    return {{"p1", kindCode(PartyRole::Storekeeper)}};
}

// Only a suggestion for the code box: saveAnbar writes the code in the record, and a proposal
// taken by another station meanwhile is refused there.
int proposeAnbarCode(const QSqlDatabase &db)
{
    return int(proposeNumber(db, NumberSeries::codes(u"BAnbar"_s, u"Anbar01"_s)));
}

// The code is looked up first, so when both are taken the user hears about the code. A lookup that
// finds no row gives null, which means free. The name is folded on both sides of the comparison,
// the column in SQL and the typed text here, or the two spellings would not match.
Refusable codeOrNameTaken(const QSqlDatabase &db, const CodeAndName &reg, const QVariant &code,
                          const QString &name)
{
    const QString rowWith = u"SELECT %1 FROM %2 WHERE "_s.arg(reg.codeColumn, reg.table);
    if (!sqlValue(db, rowWith + reg.codeColumn + u" = :p1"_s, {{"p1", code}}).isNull())
        return Refusal{u"پيام"_s, reg.codeTaken, reg.codeBox};
    if (!sqlValue(db, rowWith + foldLettersSql(reg.nameColumn) + u" = :p1"_s,
                  {{"p1", foldLetters(name)}})
             .isNull())
        return Refusal{u"پيام"_s, reg.nameTaken, reg.nameBox};
    return std::nullopt;
}

namespace {

// A new warehouse's code or name another warehouse has, in the form's words.
Refusable anbarTaken(const QSqlDatabase &db, const AnbarRecord &r)
{
    static const CodeAndName warehouses{
        u"BAnbar"_s,        u"Anbar01"_s,
        u"Anbar02"_s,       u"کد انبار تکراري مي باشد"_s,
        u"ed_code"_s,       u"نام انبار تکراري مي باشد"_s,
        u"ed_anbar_name"_s,
    };
    return codeOrNameTaken(db, warehouses, r.code, r.name);
}

} // namespace

// Reports the first problem only, in the order code, name, storekeeper, and reads the database
// only once all three are given. `codeGiven` is separate because the record's code is an int: its
// default 0 cannot tell an empty box from a typed 0.
Refusable checkAnbar(const QSqlDatabase &db, const AnbarRecord &r, FormMode mode, bool codeGiven)
{
    const QString message = u"پيام"_s;
    if (!codeGiven)
        return Refusal{message, u"لطفا کد انبار را وارد نمائيد"_s, u"ed_code"_s};
    if (r.name.trimmed().isEmpty())
        return Refusal{message, u"لطفا نام انبار را وارد نمائيد"_s, u"ed_anbar_name"_s};
    if (r.storekeeper.isNull())
        return Refusal{message, u"لطفا نام انباردار را انتخاب نمائيد"_s, u"cmb_name"_s};
    if (mode == FormMode::Insert)
        return anbarTaken(db, r);
    return std::nullopt;
}

Refusable saveAnbar(const QSqlDatabase &db, const AnbarRecord &r, FormMode mode)
{
    // One set of values serves both statements. In the UPDATE :p1 only finds the row, so an edit
    // cannot change a warehouse's code.
    const SqlParams values{{"p1", r.code},      {"p2", r.name},    {"p3", r.storekeeper},
                           {"p4", r.telephone}, {"p5", r.address}, {"p6", r.description}};
    const NumberSeries warehouses = NumberSeries::codes(u"BAnbar"_s, u"Anbar01"_s);
    Refusable refusal;
    saveUnderFreshNumber(db, {warehouses}, [&](Numbers &numbers) {
        refusal = std::nullopt;
        if (mode == FormMode::Edit) {
            sqlEditRow(db,
                       u"UPDATE BAnbar SET Anbar02 = :p2, Anbar03 = :p3, Anbar04 = :p4,"
                       " Anbar05 = :p5, Anbar06 = :p6 WHERE Anbar01 = :p1"_s,
                       values);
            return;
        }
        // Checked again under the register's lock: another station may have saved the
        // same code or name since the form's check.
        numbers.lock();
        // The assignment is also the test: a refusal is kept for the caller and the body ends
        // before the INSERT.
        if ((refusal = anbarTaken(db, r)))
            return;
        sqlExec(db,
                u"INSERT INTO BAnbar (Anbar01, Anbar02, Anbar03, Anbar04, Anbar05, Anbar06)"
                " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"_s,
                values);
    });
    return refusal;
}

// As in deleteTitle, false means that no warehouse had the code.
bool deleteAnbar(const QSqlDatabase &db, int code)
{
    return rowsTouched(sqlExec(db, u"DELETE FROM BAnbar WHERE Anbar01 = :p1"_s, {{"p1", code}})) >
           0;
}
