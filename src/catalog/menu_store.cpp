/*
 * Stores the food menu in BFoodMenu with its recipes in BProductFormula, and keeps the recipe
 * being edited in BTemp1, separated by user. An edit copies the stored recipe into the scratch
 * rows with loadStored(), the RecipeScratch methods change them, and saveFood() replaces the
 * stored recipe with them. ProF01 means different things in the two tables: in BTemp1 it
 * identifies the single row, in BProductFormula it holds the food's code. That is why copies in
 * either direction do not carry it over.
 */
#include "catalog/menu_store.h"

#include "catalog/register_store.h"

#include "core/db/numbering.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

// The outer join keeps items whose group is not found. COALESCE makes a missing cost count as
// zero; without it one NULL would turn the whole sum into NULL, so 100, NULL and 50 give 150.
QString foodMenuSql()
{
    return u"SELECT BFoodMenu.*, BFoodGroup.FoodG02,"
           " COALESCE(FoodM07, 0) + COALESCE(FoodM08, 0) + COALESCE(FoodM09, 0)"
           " AS Hazine_kol FROM BFoodMenu"
           " LEFT OUTER JOIN BFoodGroup ON BFoodGroup.FoodG01 = BFoodMenu.FoodM03"_s;
}

namespace {

// A new item's code or name another item has, in the form's words.
Refusable foodTaken(const QSqlDatabase &db, const FoodRecord &r)
{
    // Each message is paired with the object name of the box it concerns, which the form uses to
    // set the focus.
    static const CodeAndName items{u"BFoodMenu"_s, u"FoodM01"_s,
                                   u"FoodM02"_s,   u"کد غذا تکراري مي باشد"_s,
                                   u"ed_code"_s,   u"نام غذا تکراري مي باشد"_s,
                                   u"ed_name"_s};
    return codeOrNameTaken(db, items, r.code, r.name);
}

} // namespace

// A suggestion for the code box; the user may type another, and saveFood() tests the code again at
// the moment of saving.
qint64 proposeFoodCode(const QSqlDatabase &db)
{
    return proposeNumber(db, NumberSeries::codes(u"BFoodMenu"_s, u"FoodM01"_s));
}

// Returns the first thing wrong, so the user is told of one box at a time. The database is asked
// last, and just for a new item: in an edit the search would find the item's own row under its
// code.
Refusable checkFood(const QSqlDatabase &db, const FoodRecord &r, FormMode mode, bool codeGiven,
                    bool priceGiven)
{
    const QString message = u"پيام"_s;
    if (!codeGiven)
        return Refusal{message, u"لطفا کد غذا را وارد نمائيد"_s, u"ed_code"_s};
    if (r.name.trimmed().isEmpty())
        return Refusal{message, u"لطفا نام غذا را وارد نمائيد"_s, u"ed_name"_s};
    if (r.group.isNull())
        return Refusal{message, u"لطفا گروه غذايي را انتخاب نمائيد"_s, u"cmb_group"_s};
    if (!priceGiven)
        return Refusal{message, u"لطفا قيمت فروش را وارد نمائيد"_s, u"ed_price_sale"_s};
    if (r.status < 0)
        return Refusal{message, u"لطفا وضعيت فروش را انتخاب نمائيد"_s, u"cmb_status"_s};
    if (mode == FormMode::Insert)
        return foodTaken(db, r);
    return std::nullopt;
}

Refusable saveFood(const QSqlDatabase &db, const FoodRecord &r, int user, FormMode mode)
{
    // The parameter numbers follow the columns, p1 for FoodM01 up to p11 for FoodM11, and serve
    // both the INSERT and the UPDATE. An item without a picture binds a NULL of byte-array type,
    // not an empty value.
    const SqlParams values{{"p1", r.code},
                           {"p2", r.name},
                           {"p3", r.group},
                           {"p4", r.price},
                           {"p5", r.picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                                      : QVariant(r.picture)},
                           {"p6", r.status},
                           {"p7", r.rawCost},
                           {"p8", r.productionCost},
                           {"p9", r.otherCost},
                           {"p10", r.kitchen},
                           {"p11", r.secondCode}};
    const NumberSeries items = NumberSeries::codes(u"BFoodMenu"_s, u"FoodM01"_s);
    Refusable refusal;
    saveUnderFreshNumber(db, {items}, [&](Numbers &numbers) {
        // Cleared at the start of the callback, so that the result speaks for its latest run and
        // not for an earlier one.
        refusal = std::nullopt;
        if (mode == FormMode::Insert) {
            // Checked again under the menu's lock: another station may have saved the
            // same code or name since the form's check.
            numbers.lock();
            // Leaving here skips the recipe statements too, so a refused item does not touch the
            // stored recipe of the item that owns the code.
            if ((refusal = foodTaken(db, r)))
                return;
            sqlExec(db,
                    u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM05, FoodM06,"
                    " FoodM07, FoodM08, FoodM09, FoodM10, FoodM11) VALUES (:p1, :p2, :p3, :p4,"
                    " :p5, :p6, :p7, :p8, :p9, :p10, :p11)"_s,
                    values);
        } else {
            sqlEditRow(
                db,
                u"UPDATE BFoodMenu SET FoodM02 = :p2, FoodM03 = :p3, FoodM04 = :p4,"
                " FoodM05 = :p5, FoodM06 = :p6, FoodM07 = :p7, FoodM08 = :p8, FoodM09 = :p9,"
                " FoodM10 = :p10, FoodM11 = :p11 WHERE FoodM01 = :p1"_s,
                values);
        }
        // The stored recipe is replaced as a whole: deleting first lets removed lines disappear
        // and keeps a second save from doubling the rest. Saving item 12 for user 3 copies user
        // 3's scratch rows with 12 as their ProF01. With no scratch rows the item ends up without
        // a recipe.
        sqlExec(db, u"DELETE FROM BProductFormula WHERE ProF01 = :p1"_s, {{"p1", r.code}});
        sqlExec(db,
                u"INSERT INTO BProductFormula (ProF01, ProF02, ProF03, ProF04, ProF05, ProF06)"
                " SELECT :p1, ProF02, ProF03, ProF04, ProF05, ProF06 FROM BTemp1"
                " WHERE UserID = :p2"_s,
                {{"p1", r.code}, {"p2", user}});
    });
    return refusal;
}

// Removes the item and its recipe lines. The result speaks of the item's row alone: false means
// that no item had this code.
bool deleteFood(const QSqlDatabase &db, qint64 code)
{
    const int deleted =
        rowsTouched(sqlExec(db, u"DELETE FROM BFoodMenu WHERE FoodM01 = :p1"_s, {{"p1", code}}));
    sqlExec(db, u"DELETE FROM BProductFormula WHERE ProF01 = :p1"_s, {{"p1", code}});
    return deleted > 0;
}

RecipeScratch::RecipeScratch(const QSqlDatabase &db, int user) : m_db(db), m_user(user) {}

// Must be run with gridParams(), which binds the user. The outer join keeps lines whose unit is
// not found, and ordering by row id keeps the lines in place when an amount changes.
QString RecipeScratch::gridSql() const
{
    return u"SELECT BTemp1.*, BVahed.Vahed02 AS vahed FROM BTemp1"
           " LEFT OUTER JOIN BVahed ON BVahed.Vahed01 = BTemp1.ProF04"
           " WHERE UserID = :p1 ORDER BY BTemp1.ProF01"_s;
}

SqlParams RecipeScratch::gridParams() const
{
    return {{"p1", m_user}};
}

QList<RecipeRow> RecipeScratch::rows() const
{
    QSqlQuery q = sqlExec(m_db,
                          u"SELECT ProF01, ProF02, ProF03, ProF04, ProF05, ProF06 FROM BTemp1"
                          " WHERE UserID = :p1 ORDER BY ProF01"_s,
                          {{"p1", m_user}});
    QList<RecipeRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                     q.value(3), q.value(4).toDouble(), q.value(5).toDouble()});
    return rows;
}

// Tells whether this user's recipe already has the material; a missing row shows up as a null
// value.
bool RecipeScratch::contains(qint64 material) const
{
    return !sqlValue(m_db, u"SELECT ProF01 FROM BTemp1 WHERE UserID = :p1 AND ProF02 = :p2"_s,
                     {{"p1", m_user}, {"p2", material}})
                .isNull();
}

// Copies the material's name, unit and price from BKala with a starting amount of 1 and a missing
// price taken as 0. The new row's id is read back by user and material, so the material should not
// be in the recipe beforehand; contains() answers that. An unknown material inserts nothing and
// gives 0.
qint64 RecipeScratch::addMaterial(qint64 material)
{
    Transaction t(m_db);
    sqlExec(m_db,
            u"INSERT INTO BTemp1 (ProF02, ProF03, ProF04, ProF05, ProF06, UserID)"
            " SELECT Kala01, Kala02, Kala03, 1, COALESCE(Kala05, 0), :p1 FROM BKala"
            " WHERE Kala01 = :p2"_s,
            {{"p1", m_user}, {"p2", material}});
    const qint64 id =
        sqlValue(m_db, u"SELECT ProF01 FROM BTemp1 WHERE UserID = :p1 AND ProF02 = :p2"_s,
                 {{"p1", m_user}, {"p2", material}})
            .toLongLong();
    t.commit();
    return id;
}

// Matching the user as well as the row id confines the change to this user's own recipe.
void RecipeScratch::setAmount(qint64 id, double amount)
{
    sqlExec(m_db, u"UPDATE BTemp1 SET ProF05 = :p1 WHERE ProF01 = :p2 AND UserID = :p3"_s,
            {{"p1", amount}, {"p2", id}, {"p3", m_user}});
}

void RecipeScratch::remove(qint64 id)
{
    sqlExec(m_db, u"DELETE FROM BTemp1 WHERE ProF01 = :p1 AND UserID = :p2"_s,
            {{"p1", id}, {"p2", m_user}});
}

void RecipeScratch::clear()
{
    sqlExec(m_db, u"DELETE FROM BTemp1 WHERE UserID = :p1"_s, {{"p1", m_user}});
}

// Replaces the scratch rows with the stored recipe in one transaction, so a failed copy does not
// leave the user with just the clearing done. Names and prices come from the recipe as it was
// saved, not from the present BKala rows.
void RecipeScratch::loadStored(qint64 item)
{
    Transaction t(m_db);
    clear();
    sqlExec(m_db,
            u"INSERT INTO BTemp1 (ProF02, ProF03, ProF04, ProF05, ProF06, UserID)"
            " SELECT ProF02, ProF03, ProF04, ProF05, ProF06, :p1 FROM BProductFormula"
            " WHERE ProF01 = :p2 ORDER BY ProF02"_s,
            {{"p1", m_user}, {"p2", item}});
    t.commit();
}

// Sums amount times unit price over the user's rows: 2 * 15,000 + 0.5 * 40,000 = 50,000. SUM over
// no rows is NULL, which COALESCE turns into 0.
double RecipeScratch::rawCost() const
{
    return sqlValue(m_db,
                    u"SELECT COALESCE(SUM(ProF05 * ProF06), 0) FROM BTemp1 WHERE UserID = :p1"_s,
                    {{"p1", m_user}})
        .toDouble();
}

// The base condition holds for every item with a code and gives the caller's text something to
// attach to. That text must therefore begin with its own AND, such as " AND FoodM03 = :p1", or be
// empty for the full list. The ordering is added last, since it has to follow the conditions.
ListQuery foodSearch(const ListQuery &conditions)
{
    ListQuery query{foodMenuSql() + u" WHERE FoodM01 IS NOT NULL"_s + conditions.sql,
                    conditions.params};
    query.sql += u" ORDER BY FoodM01"_s;
    return query;
}
