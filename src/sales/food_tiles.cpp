/*
 * Reads the menu into pages of tiles, works out tile geometry, and turns a touch on a tile into a
 * change of the user's scratch lines. The geometry functions are pure integer arithmetic around
 * one designed tile size, so a caller takes a size from the screen first and then asks for places
 * and rows with it.
 */
#include "sales/food_tiles.h"

#include "core/db/query.h"
#include "sales/scratch_lines.h"

#include <QSize>
#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPerRow = 5;
constexpr int kDesignedTile = 85;
constexpr int kDesignedStep = 90;

} // namespace

QList<FoodTilePage> loadFoodTiles(const QSqlDatabase &db)
{
    QList<FoodTilePage> pages;
    QSqlQuery groups = sqlExec(db, u"select FoodG01, FoodG02 from BFoodGroup order by FoodG01"_s);
    while (groups.next())
        pages.append({groups.value(0).toInt(), groups.value(1).toString(), {}});
    // Runs one query per group; a group without menu items keeps its page, with no tiles.
    for (FoodTilePage &page : pages) {
        QSqlQuery items = sqlExec(db,
                                  u"select FoodM01, FoodM02, FoodM05 from BFoodMenu"
                                  " where FoodM03= :para1 order by FoodM01"_s,
                                  {{"para1", page.group}});
        while (items.next())
            page.tiles.append({items.value(0).toLongLong(), items.value(1).toString(),
                               items.value(2).toByteArray()});
    }
    return pages;
}

// The extra row keeps a partly filled last row inside the space: 7 items give 1 + 1 = 2 rows, 8
// give 2 + 1 = 3, none give 1.
int tileRows(int items)
{
    return int(std::lround(items / double(kPerRow))) + 1;
}

QRect tilePlace(int index, int tileSize)
{
    // Multiplying before the integer division keeps the ratio: size 85 gives step 90 and margin 5,
    // so index 7 (column 2, row 1) sits at 185, 95.
    const int step = tileSize * kDesignedStep / kDesignedTile;
    const int margin = step - tileSize;
    return {step * (index % kPerRow) + margin, step * (index / kPerRow) + margin, tileSize,
            tileSize};
}

int tileSizeFor(const QSize &screen)
{
    // A width of 1920 gives 159; 800 would give 66 and is raised to 85.
    return qMax(kDesignedTile, kDesignedTile * screen.width() / 1024);
}

TileTouch addFoodByTile(const QSqlDatabase &db, int user, qint64 food,
                        const std::function<double(qint64, double)> &price)
{
    ScratchLines lines(db, user);
    // Existing lines are tried before the menu, so one more of a food keeps its line's price and
    // is not checked for sale again.
    for (ScratchLine line : lines.lines()) {
        if (line.item == food) {
            line.quantity += 1;
            lines.update(line);
            return TileTouch::OneMore;
        }
    }
    QSqlQuery q = sqlExec(db,
                          u"select FoodM01, FoodM02, FoodM04, FoodM10 from BfoodMenu"
                          " where FoodM06=0 and FoodM01= :para1"_s,
                          {{"para1", food}});
    if (!q.next())
        return TileTouch::NotForSale;
    ScratchLine line;
    line.item = food;
    line.quantity = 1;
    line.price = price(food, q.value(2).toDouble());
    line.name = q.value(1).toString();
    line.kitchen = q.value(3).toInt() == 1;
    lines.add(line);
    return TileTouch::Added;
}
