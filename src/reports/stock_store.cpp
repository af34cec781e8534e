#include "reports/stock_store.h"

#include "core/date_range.h"
#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "reports/report_scratch.h"

#include <QSqlDatabase>

using namespace Qt::StringLiterals;

namespace {

// The condition on recipe rows that keeps the materials asked: one material, the
// materials kept in one warehouse; empty when every material is asked.
QString recipesAsked(const StockSelection &s, ListQuery &query)
{
    query.sql.clear();
    if (s.materialTicked)
        query.addChoice(u"BProductFormula.ProF02"_s, s.material);
    else if (s.warehouseTicked && s.warehouse.isNull())
        query.addNothing();
    else if (s.warehouseTicked)
        query.sql = u" AND BProductFormula.ProF02 IN (SELECT Kala01 FROM BKala WHERE Kala04 = "_s +
                    query.bind(s.warehouse) + u")"_s;
    const QString conditions = query.sql;
    query.sql.clear();
    return conditions;
}

// The portions sold on sales lines over every date, per menu item whose recipe has a
// row of `recipes` (every item when empty): one material's stock reads the lines of
// the few items that use it, each a seek of the lines' index on item and kind.
QString soldPortions(const QString &recipes, ListQuery &query)
{
    QString sql = u"SELECT DFact06 AS food, SUM(DFact07) AS portions FROM BDetailFact"
                  " WHERE DFact02 = "_s +
                  query.bind(kindCode(InvoiceKind::Sale));
    if (!recipes.isEmpty())
        sql += u" AND DFact06 IN (SELECT BProductFormula.ProF01 FROM BProductFormula"
               " WHERE 1 = 1"_s +
               recipes + u")"_s;
    return sql + u" GROUP BY DFact06"_s;
}

// The opening and purchase lines of the materials asked, summed per material. In the
// list modes each material counts only the lines of its own warehouse, through the
// join on its own row. Returns do not count.
QString movedLines(const StockSelection &s, ListQuery &query)
{
    const QString opening = query.bind(kindCode(InvoiceKind::OpeningStock));
    const QString purchase = query.bind(kindCode(InvoiceKind::Purchase));
    QString sql = u"SELECT DFact06 AS material, SUM(CASE WHEN DFact02 = %1 THEN DFact07 END)"
                  " AS opening, SUM(CASE WHEN DFact02 = %2 THEN DFact07 END) AS bought"
                  " FROM BDetailFact"_s.arg(opening, purchase);
    if (!s.materialTicked)
        sql += u" INNER JOIN BKala own ON own.Kala01 = DFact06 AND own.Kala04 = DFact05"_s;
    sql += u" WHERE DFact02 IN (%1, %2)"_s.arg(query.bind(kindCode(InvoiceKind::OpeningStock)),
                                               query.bind(kindCode(InvoiceKind::Purchase)));
    query.sql.clear();
    if (s.materialTicked)
        query.addChoice(u"DFact06"_s, s.material);
    if (s.warehouseTicked)
        query.addChoice(u"DFact05"_s, s.warehouse);
    const QString conditions = query.sql;
    query.sql.clear();
    return sql + conditions + u" GROUP BY DFact06"_s;
}

} // namespace

void fillStockReport(const QSqlDatabase &db, const StockSelection &selection)
{
    ListQuery query;
    const QString moved = movedLines(selection, query);
    // Per recipe row of the materials asked, its quantity per portion times the
    // portions sold of its item, over every date and warehouse.
    const QString sold = soldPortions(recipesAsked(selection, query), query);
    const QString consumed = u"SELECT BProductFormula.ProF02 AS material,"
                             " SUM(BProductFormula.ProF05 * sold.portions) AS consumed"
                             " FROM BProductFormula INNER JOIN ("_s +
                             sold + u") sold ON sold.food = BProductFormula.ProF01 WHERE 1 = 1"_s +
                             recipesAsked(selection, query) +
                             u" GROUP BY BProductFormula.ProF02"_s;
    query.sql.clear();
    if (selection.materialTicked) {
        query.addChoice(u"BKala.Kala01"_s, selection.material);
        if (selection.warehouseTicked && selection.warehouse.isNull())
            query.addNothing();
    } else if (selection.warehouseTicked) {
        query.addChoice(u"BKala.Kala04"_s, selection.warehouse);
    }
    const QString opening = u"COALESCE(moved.opening, 0)"_s;
    const QString bought = u"COALESCE(moved.bought, 0)"_s;
    const QString used = u"COALESCE(used.consumed, 0)"_s;
    const QString sql = u"INSERT INTO "_s + reportScratch::remainKala +
                        u" (TRep01, TRep02, TRep03, TRep04, TRep05, TRep06, TRep07)"
                        " SELECT BKala.Kala02, BAnbar.Anbar02, "_s +
                        opening + u" + "_s + bought + u" - "_s + used + u", "_s + opening +
                        u", "_s + bought + u", "_s + used +
                        u", BVahed.Vahed02 FROM BKala"
                        " LEFT OUTER JOIN BAnbar ON BAnbar.Anbar01 = BKala.Kala04"
                        " LEFT OUTER JOIN BVahed ON BVahed.Vahed01 = BKala.Kala03"
                        " LEFT OUTER JOIN ("_s +
                        moved + u") moved ON moved.material = BKala.Kala01 LEFT OUTER JOIN ("_s +
                        consumed + u") used ON used.material = BKala.Kala01 WHERE 1 = 1"_s +
                        query.sql + u" ORDER BY BKala.Kala01"_s;

    Transaction transaction(db);
    reportScratch::empty(db, reportScratch::remainKala);
    sqlExec(db, sql, query.params);
    transaction.commit();
}

void fillFoodSales(const QSqlDatabase &db, const QString &from, const QString &to, bool foodTicked,
                   const QVariant &food)
{
    ListQuery query;
    const QString sale = query.bind(kindCode(InvoiceKind::Sale));
    query.addPeriod(u"DFact03"_s, from, to);
    const QString period = query.sql;
    // A period within one month reads its own lines only: each item's sum is one seek
    // of the lines' index on item, kind and date. A longer one reads the sales lines
    // once, summed per item, which costs less than a seek per item when most of the
    // year's lines fall in it. Both give the same rows.
    const bool withinMonth =
        !isOpenLowerDate(from) && !isOpenUpperDate(to) && from.left(7) == to.left(7);
    const QString portions =
        withinMonth ? u"(SELECT SUM(DFact07) FROM BDetailFact WHERE DFact06 = BFoodMenu.FoodM01"
                      " AND DFact02 = "_s +
                          sale + period + u")"_s
                    : u"sold.portions"_s;
    const QString sold = withinMonth ? QString()
                                     : u" LEFT OUTER JOIN (SELECT DFact06 AS food, SUM(DFact07)"
                                       " AS portions FROM BDetailFact WHERE DFact02 = "_s +
                                           sale + period +
                                           u" GROUP BY DFact06) sold"
                                           " ON sold.food = BFoodMenu.FoodM01"_s;
    query.sql.clear();
    if (foodTicked)
        query.addChoice(u"BFoodMenu.FoodM01"_s, food);
    const QString sql = u"INSERT INTO "_s + reportScratch::report +
                        u" (TRep01, TRep03, TRep06) SELECT BFoodMenu.FoodM01, COALESCE("_s +
                        portions + u", 0), BFoodMenu.FoodM02 FROM BFoodMenu"_s + sold +
                        u" WHERE 1 = 1"_s + query.sql + u" ORDER BY BFoodMenu.FoodM01"_s;

    Transaction transaction(db);
    reportScratch::empty(db, reportScratch::report);
    sqlExec(db, sql, query.params);
    transaction.commit();
}

ListQuery foodInvoices(const QVariant &food)
{
    ListQuery query;
    const QString sale = query.bind(kindCode(InvoiceKind::Sale));
    query.sql = u"SELECT BSarFact.SFact01, BSarFact.SFact03, BSarFact.SFact05, BSarFact.SFact13,"
                " BSarFact.SFact04, BCustomer.Cust02, BSaleTitle.SaleT02 FROM BSarFact"
                " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BSarFact.SFact04"
                " LEFT OUTER JOIN BSaleTitle ON BSaleTitle.SaleT01 = BSarFact.SFact13"
                " WHERE BSarFact.SFact02 = %1 AND BSarFact.SFact01 IN"
                " (SELECT DFact01 FROM BDetailFact WHERE DFact02 = %2 AND DFact06 = %3)"
                " ORDER BY BSarFact.SFact01"_s.arg(sale, query.bind(kindCode(InvoiceKind::Sale)),
                                                   query.bind(food));
    return query;
}
