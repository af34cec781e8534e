/*
 * Fills food groups and foods straight into the tables, then checks how they come back as pages of
 * tiles and what touching a tile does to a user's scratch lines. The first test covers page order,
 * pictures and tile geometry. The second builds up one line touch by touch, so its steps depend on
 * their order.
 */
#include "catalog/register.h"
#include "core/db/query.h"
#include "database_test.h"
#include "sales/food_tiles.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Numbers the foods upward from firstFood, all at list price 1000, and gives a picture to the
// first one only. notForSale is a food number, not an index; its default 0 matches none of the
// foods used here.
int addGroup(const QString &title, int items, int firstFood, int notForSale = 0)
{
    sqlExec(u"INSERT INTO BFoodGroup (FoodG02) VALUES (:p1)"_s, {{"p1", title}});
    // The new group's number is read back by its title, so titles must differ within a test.
    const int group =
        sqlValue(u"SELECT FoodG01 FROM BFoodGroup WHERE FoodG02 = :p1"_s, {{"p1", title}}).toInt();
    for (int i = 0; i < items; ++i)
        sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM05, FoodM06,"
                " FoodM10) VALUES (:c, :n, :g, 1000, :pic, :s, 1)"_s,
                {{"c", firstFood + i},
                 {"n", u"غذا %1"_s.arg(firstFood + i)},
                 {"g", group},
                 {"pic", i == 0 ? QVariant(QByteArray("BM")) : QVariant()},
                 {"s", firstFood + i == notForSale ? 1 : 0}});
    return group;
}

} // namespace

class tst_food_tiles : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerSales();
        registerCatalog();
    }

    void pagesAndRows()
    {
        addGroup(u"پنج"_s, 5, 100);
        addGroup(u"هفت"_s, 7, 200);
        addGroup(u"هشت"_s, 8, 300);
        const QList<FoodTilePage> pages = loadFoodTiles(m_db->db());
        QCOMPARE(pages.size(), 3);
        QList<int> rows;
        for (const FoodTilePage &p : pages)
            rows.append(tileRows(int(p.tiles.size())));
        // Not a plain rounding up of tiles over five, which would give 1, 2 and 2.
        QCOMPARE(rows, (QList<int>{2, 2, 3}));
        QCOMPARE(pages.at(1).title, u"هفت"_s);
        QCOMPARE(pages.at(1).tiles.at(0).food, 200);
        QVERIFY(!pages.at(1).tiles.at(0).picture.isEmpty());
        QVERIFY(pages.at(1).tiles.at(1).picture.isEmpty());
        // Five a row: the sixth tile starts the second row.
        QCOMPARE(tilePlace(0, 85), QRect(5, 5, 85, 85));
        // One step is the tile plus a gap of 5: 5 + 4 * (85 + 5) = 365.
        QCOMPARE(tilePlace(4, 85), QRect(365, 5, 85, 85));
        QCOMPARE(tilePlace(5, 85), QRect(5, 95, 85, 85));
        QCOMPARE(tileSizeFor(QSize(1024, 768)), 85);
        QVERIFY(tileSizeFor(QSize(1920, 1080)) > 85);
    }

    void touches()
    {
        addGroup(u"گروه"_s, 3, 10, 12);
        // Doubling makes the source of the price visible: a line at 2000 got it from this
        // function, one at 1000 from the menu.
        const auto price = [](qint64, double listPrice) { return listPrice * 2; };
        const QSqlDatabase db = m_db->db();
        QCOMPARE(addFoodByTile(db, 1, 10, price), TileTouch::Added);
        QCOMPARE(addFoodByTile(db, 1, 10, price), TileTouch::OneMore);
        QCOMPARE(addFoodByTile(db, 1, 10, price), TileTouch::OneMore);
        QCOMPARE(addFoodByTile(db, 1, 12, price), TileTouch::NotForSale);
        // Another user's touch is his own line.
        QCOMPARE(addFoodByTile(db, 2, 10, price), TileTouch::Added);
        const QList<ScratchLine> lines = ScratchLines(db, 1).lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).quantity, 3.0);
        QCOMPARE(lines.at(0).price, 2000.0);
        QCOMPARE(lines.at(0).kitchen, std::optional<bool>(true));
        // A quantity changed by hand still takes one more.
        sqlExec(u"UPDATE BTempDetailFact SET DTFact07 = 7 WHERE UserID = 1"_s);
        addFoodByTile(db, 1, 10, price);
        QCOMPARE(ScratchLines(db, 1).lines().at(0).quantity, 8.0);
    }
};

QTEST_MAIN(tst_food_tiles)
#include "tst_food_tiles.moc"
