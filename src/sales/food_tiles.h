#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QSqlDatabase;

// The food tiles of the touch screen: one page per food group, one tile per menu
// item of the group (for sale or not), five tiles a row in the order the menu lists
// them. A touch adds the food to the user's open invoice, or one more of it.

struct FoodTile {
    qint64 food = 0;
    QString name;
    QByteArray picture; // empty: the tile says it has no picture
};

struct FoodTilePage {
    int group = 0;
    QString title;
    QList<FoodTile> tiles;
};

QList<FoodTilePage> loadFoodTiles(const QSqlDatabase &db);

// The rows of tile space a page of that many items is given: a fifth of the items,
// rounded to the nearest whole, plus one.
int tileRows(int items);

// A tile's place on its page at a tile size (85 at the designed size): five a row, the
// step a little larger than the tile.
QRect tilePlace(int index, int tileSize);

// The tile size for a screen of the given size: the designed 85 at 1024 wide, larger
// on larger screens, never smaller than the design.
int tileSizeFor(const QSize &screen);

enum class TileTouch { OneMore, Added, NotForSale };

// A touch on a food's tile, for the user's scratch lines: a line that already holds the
// food gets one more; otherwise a food for sale is added with quantity 1 at the price
// `price` gives for it; a food not for sale adds nothing. Throws DbError.
TileTouch addFoodByTile(const QSqlDatabase &db, int user, qint64 food,
                        const std::function<double(qint64 food, double listPrice)> &price);
