// The stock, food-sales and customers-and-orders reports as their forms search: for a
// day and for the year (the stock report reads every date whatever the period), each
// beside its bare statement.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/errors.h"
#include "core/db/list_query.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/kinds.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/rp_CustomerOrders.h"
#include "reports/rp_Food_Sale_Info.h"
#include "reports/rp_mojoodi_kala.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// What the year lacks for these reports: the units, warehouses and materials the
// purchases name, the menu items the sales name, their recipes and the opening stock.
void addCatalog(const QSqlDatabase &db, int materials, int menuItems, const QString &firstDay)
{
    // The seed is fixed, so runs with the same counts and the same standard library fill in the
    // same quantities and recipes, which keeps their timings comparable. The draws come from one
    // sequence: adding or moving a call to uniform() changes every value drawn after it.
    std::mt19937 random(152);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Every insert below belongs to this one transaction, so the rows share a single commit
    // instead of paying for one each.
    Transaction transaction(db);
    sqlExec(db, u"INSERT INTO BVahed (Vahed02) VALUES ('kg')"_s);
    // The insert leaves Vahed01 to the database, so the unit's number is read back as the highest
    // one. The materials below store it in Kala03.
    const QVariant unit = sqlValue(db, u"SELECT MAX(Vahed01) FROM BVahed"_s);
    for (int w = 1; w <= 3; ++w)
        sqlExec(db, u"INSERT INTO BAnbar (Anbar01, Anbar02) VALUES (:p1, :p2)"_s,
                {{"p1", w}, {"p2", u"انبار %1"_s.arg(w)}});
    SqlStatement material(db, u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04)"
                              " VALUES (:p1, :p2, :p3, :p4)"_s);
    // :p3 is bound once and used twice: the material's number goes into DFact06 and also into
    // DFact04, which therefore differs on each of these lines although they all share DFact01 = 1.
    SqlStatement line(db,
                      u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04,"
                      " DFact05, DFact06, DFact07) VALUES (1, :p1, :p2, :p3, :p4, :p3, :p5)"_s);
    for (int m = 1; m <= materials; ++m) {
        // Most materials are kept where they are bought.
        const int warehouse = m % 5 == 0 ? 2 : 1;
        material.exec({{"p1", m}, {"p2", u"ماده %1"_s.arg(m)}, {"p3", unit}, {"p4", warehouse}});
        // The opening line names the same warehouse as the material's Kala04. The bare stock
        // statement joins on that equality, so a line placed in another warehouse would drop out
        // of its sums.
        line.exec({{"p1", kindCode(InvoiceKind::OpeningStock)},
                   {"p2", firstDay},
                   {"p3", m},
                   {"p4", warehouse},
                   {"p5", uniform(10, 200)}});
    }
    // The year has its menu items already; each gets a recipe here.
    SqlStatement recipe(db, u"INSERT INTO BProductFormula (ProF01, ProF02, ProF05)"
                            " VALUES (:p1, :p2, :p3)"_s);
    for (int f = 1; f <= menuItems; ++f) {
        const int first = uniform(1, materials);
        const int count = uniform(2, 5);
        // The remainder keeps ProF02 within 1 to materials: with 40 materials and first = 38, the
        // recipe takes 39, then 6, then 13. Steps of 7 give a recipe different materials unless
        // the number of materials divides 7, 14, 21 or 28. Dividing by 20.0 rather than 20 keeps
        // the fractions, from 0.05 to 2. The number of materials must be at least 1, both for the
        // draw of first and for the remainder.
        for (int i = 0; i < count; ++i)
            recipe.exec({{"p1", f},
                         {"p2", 1 + (first + i * 7) % materials},
                         {"p3", uniform(1, 40) / 20.0}});
    }
    transaction.commit();
}

// One report's search beside its bare statement; true when it is too slow.
bool printRow(const QString &name, const Timing &path, const Timing &floor, double limit)
{
    // Either bound is enough to fail. With a limit of 100 ms, 60 ms against a bare 25 ms is slow
    // because it exceeds 50, and 100 ms against a bare 90 ms is slow because the limit itself is
    // already too much.
    const bool slow = path.ms >= limit || path.ms > 2 * floor.ms;
    out() << QStringLiteral("%1 %2 %3 %4 %5%6")
                 .arg(name, -40)
                 .arg(u"%1/%2"_s.arg(path.value.toInt()).arg(floor.value.toInt()), 9)
                 .arg(path.ms, 10, 'f', 3)
                 .arg(floor.ms, 10, 'f', 3)
                 .arg(path.ms / floor.ms, 7, 'f', 2)
                 .arg(slow ? u"  OVER %1 ms OR 2x"_s.arg(limit) : QString())
          << Qt::endl;
    return slow;
}

// A report searched for a period as its form searches: the rows worked out, the grid
// opened and drawn.
template <class Form> QVariant searched(Form &form, const QString &from, const QString &to)
{
    // The period reaches the search through the form's two date fields, so both are set before
    // search() is called.
    form.ed_az->setDate(from);
    form.ed_ta->setDate(to);
    form.search();
    form.DBGrid1->repaint();
    return form.DBGrid1->model()->rowCount();
}

} // namespace

// Returns how many of the five searches were too slow, 0 when none was. The catalog goes in first
// and outside the timings, because the reports join to it. Its warehouses and materials have fixed
// numbers, so a second call on the same database would insert the same numbers again.
int benchStockReports(const QSqlDatabase &db, int materials, int menuItems,
                      const QString &firstDay, const QString &day, const QString &lastDay)
{
    addCatalog(db, materials, menuItems, firstDay);
    int failures = 0;
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(u"stock and food reports"_s, -40)
                 .arg(u"rows"_s, 7)
                 .arg(u"form ms"_s, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;

    // Every material in its own warehouse, over every date.
    Tfr_rp_mojoodi_kala stock;
    stock.resize(1200, 700);
    // Purchases and consumption are each summed per material before they are joined; joining the
    // raw lines would multiply one by the other. Consumption is the recipe's quantity times the
    // portions sold: an opening 100, 50 bought and 40 portions at 0.5 leave 100 + 50 - 20 = 130.
    // COALESCE turns a missing side into 0, as a single NULL would make the whole balance NULL.
    const QString stockBare =
        u"SELECT BKala.Kala02, BAnbar.Anbar02, COALESCE(moved.opening, 0) + "
        "COALESCE(moved.bought, 0) - COALESCE(used.consumed, 0), COALESCE(moved.opening, 0), "
        "COALESCE(moved.bought, 0), COALESCE(used.consumed, 0), BVahed.Vahed02 FROM BKala "
        "LEFT OUTER JOIN BAnbar ON BAnbar.Anbar01 = BKala.Kala04 "
        "LEFT OUTER JOIN BVahed ON BVahed.Vahed01 = BKala.Kala03 "
        "LEFT OUTER JOIN (SELECT DFact06 AS material, SUM(CASE WHEN DFact02 = 3 THEN DFact07 "
        "END) AS opening, SUM(CASE WHEN DFact02 = 2 THEN DFact07 END) AS bought FROM "
        "BDetailFact INNER JOIN BKala own ON own.Kala01 = DFact06 AND own.Kala04 = DFact05 "
        "WHERE DFact02 IN (3, 2) GROUP BY DFact06) moved ON moved.material = BKala.Kala01 "
        "LEFT OUTER JOIN (SELECT BProductFormula.ProF02 AS material, "
        "SUM(BProductFormula.ProF05 * sold.portions) AS consumed FROM BProductFormula "
        "INNER JOIN (SELECT DFact06 AS food, SUM(DFact07) AS portions FROM BDetailFact "
        "WHERE DFact02 = 1 GROUP BY DFact06) sold ON sold.food = BProductFormula.ProF01 "
        "GROUP BY BProductFormula.ProF02) used ON used.material = BKala.Kala01 "
        "ORDER BY BKala.Kala01"_s;
    // No dates are set here, so the year's limit of 1000 ms applies. C++ does not fix which of the
    // two timed arguments runs first, so neither may rely on the other having run.
    failures += printRow(u"stock, every material"_s, timed([&] {
                             stock.search();
                             stock.DBGrid1->repaint();
                             return QVariant(stock.DBGrid1->model()->rowCount());
                         }),
                         timed([&] { return bareRead(db, stockBare); }), 1000);

    Tfr_rp_Food_Sale_Info food;
    food.resize(1200, 700);
    for (const auto &[name, from, limit] :
         {std::tuple{u"food sales, a day"_s, day, 100.0},
          std::tuple{u"food sales, the year"_s, firstDay, 1000.0}}) {
        // The start date alone tells the two cases apart. Were firstDay equal to day, the second
        // pass would also cover a single day, still with the limit of 1000 ms.
        const QString to = from == day ? day : lastDay;
        ListQuery period;
        // The period's condition is placed inside the sums, not on the outer query, so a menu item
        // with no sales in the period keeps its row and shows 0.
        period.addPeriod(u"DFact03"_s, from, to);
        // The statement's shape for a day (a seek per item) and for the year (one pass).
        const QString bare =
            from == day
                ? u"SELECT BFoodMenu.FoodM01, COALESCE((SELECT SUM(DFact07) FROM BDetailFact "
                  "WHERE DFact06 = BFoodMenu.FoodM01 AND DFact02 = 1"_s +
                      period.sql +
                      u"), 0), BFoodMenu.FoodM02 FROM BFoodMenu ORDER BY BFoodMenu.FoodM01"_s
                : u"SELECT BFoodMenu.FoodM01, COALESCE(sold.portions, 0), BFoodMenu.FoodM02 "
                  "FROM BFoodMenu LEFT OUTER JOIN (SELECT DFact06 AS food, SUM(DFact07) AS "
                  "portions FROM BDetailFact WHERE DFact02 = 1"_s +
                      period.sql +
                      u" GROUP BY DFact06) sold ON sold.food = BFoodMenu.FoodM01 "
                      "ORDER BY BFoodMenu.FoodM01"_s;
        failures += printRow(name, timed([&] { return searched(food, from, to); }),
                             timed([&] { return bareRead(db, bare, period.params); }), limit);
    }

    Tfr_rp_CustomerOrders orders;
    orders.resize(1200, 700);
    // The bare statement is put together from the report's own description, so a change to its
    // rows, date column or order is carried into the comparison.
    const ReportDescription described = Tfr_rp_CustomerOrders::describe();
    for (const auto &[name, from, limit] :
         {std::tuple{u"customers and orders, a day"_s, day, 100.0},
          std::tuple{u"customers and orders, the year"_s, firstDay, 1000.0}}) {
        const QString to = from == day ? day : lastDay;
        // A new query for each pass keeps the day's condition out of the year's statement.
        ListQuery where;
        where.addPeriod(described.dateColumn, from, to);
        // The grid shows its first screenful; the bare statement reads as many.
        const QString bare = described.rows + where.sql + described.orderBy + u" LIMIT "_s +
                             QString::number(StripedGrid::firstBlockRows);
        failures += printRow(name, timed([&] { return searched(orders, from, to); }),
                             timed([&] { return bareRead(db, bare, where.params); }), limit);
    }
    return failures;
}
