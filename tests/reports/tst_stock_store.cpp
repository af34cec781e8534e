/*
 * Tests the stock report, the food sales report and the food invoice query against rows written
 * straight into the database tables. A small fixture of one material, one food and its recipe goes
 * in before a test runs, and tests add their own lines on top. Both reports leave their result in
 * scratch tables, so a test calls the fill function first and then reads the table back in TRep00
 * order. Expected figures are worked out by hand from the fixture or, for random data, by a slow
 * reference that runs one plain query per figure.
 */
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "database_test.h"
#include "reports/register.h"
#include "reports/report_scratch.h"
#include "reports/stock_store.h"

#include <QRandomGenerator>
#include <QtTest>

// Lets a StockSelection be stored in a QVariant, which is how addColumn and QFETCH carry it from a
// _data slot to its test.
Q_DECLARE_METATYPE(StockSelection)

using namespace Qt::StringLiterals;

namespace {

constexpr int sale = kindCode(InvoiceKind::Sale);
constexpr int purchase = kindCode(InvoiceKind::Purchase);
constexpr int opening = kindCode(InvoiceKind::OpeningStock);
constexpr int salesReturn = kindCode(InvoiceKind::SalesReturn);
constexpr int purchaseReturn = kindCode(InvoiceKind::PurchaseReturn);

void addWarehouse(int code, const QString &name)
{
    sqlExec(u"INSERT INTO BAnbar (Anbar01, Anbar02) VALUES (:p1, :p2)"_s,
            {{"p1", code}, {"p2", name}});
}

// The key is not passed in, so it is read back as the highest Vahed01 right after the insert. This
// holds as long as new keys are larger than the old ones and nothing else inserts units in
// between.
int addUnit(const QString &name)
{
    sqlExec(u"INSERT INTO BVahed (Vahed02) VALUES (:p1)"_s, {{"p1", name}});
    return sqlValue(u"SELECT MAX(Vahed01) FROM BVahed"_s).toInt();
}

void addMaterial(qint64 code, const QString &name, int unit, int warehouse)
{
    sqlExec(u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (:p1, :p2, :p3, :p4)"_s,
            {{"p1", code}, {"p2", name}, {"p3", unit}, {"p4", warehouse}});
}

void addFood(qint64 code, const QString &name)
{
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06)"
            " VALUES (:p1, :p2, 1, 1000, 0)"_s,
            {{"p1", code}, {"p2", name}});
}

void addRecipe(qint64 food, qint64 material, double amount)
{
    sqlExec(u"INSERT INTO BProductFormula (ProF01, ProF02, ProF05) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", food}, {"p2", material}, {"p3", amount}});
}

// DFact06 takes a food code for sales and sales returns and a material code for the other kinds,
// so the item only has a meaning together with the kind. The defaults put a line in warehouse 1,
// on 1405/09/01 and on invoice 1; tests about warehouses, periods or invoices must pass their own.
void addLine(int kind, qint64 item, double quantity, int warehouse = 1,
             const QString &date = u"1405/09/01"_s, qint64 invoice = 1)
{
    sqlExec(u"INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact05, DFact06, DFact07)"
            " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"_s,
            {{"p1", invoice},
             {"p2", kind},
             {"p3", date},
             {"p4", warehouse},
             {"p5", item},
             {"p6", quantity}});
}

// Writes the invoice head only. Its lines come from addLine and belong to it by number and kind
// together, since a sale and a purchase may carry the same number.
void addSaleInvoice(qint64 number, const QString &date, int kind = sale)
{
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05)"
            " VALUES (:p1, :p2, :p3, 0, 0)"_s,
            {{"p1", number}, {"p2", kind}, {"p3", date}});
}

// stockRows fills this by position from TRep01 to TRep07, so the order of the fields must stay the
// order of its SELECT: remaining comes before the three figures it is made from.
struct StockRow {
    QString material;
    QString warehouse;
    double remaining = 0;
    double opening = 0;
    double bought = 0;
    double consumed = 0;
    QString unit;
};

QList<StockRow> stockRows()
{
    QList<StockRow> rows;
    QSqlQuery q =
        sqlExec(u"SELECT TRep01, TRep02, TRep03, TRep04, TRep05, TRep06, TRep07 FROM "_s +
                reportScratch::remainKala + u" ORDER BY TRep00"_s);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                     q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(),
                     q.value(6).toString()});
    return rows;
}

// The report goes to a scratch table and not to the caller, so it must be filled before it is
// read. The rows returned are a copy and stay as they are when a later call fills the table again.
QList<StockRow> stock(const StockSelection &selection)
{
    fillStockReport(mainConnection(), selection);
    return stockRows();
}

StockSelection every()
{
    return {};
}
// A null warehouse leaves the warehouse box unticked, so alone(10) means all warehouses. A box
// that is ticked with no warehouse chosen cannot be built here and has to be written out as a
// StockSelection.
StockSelection alone(qint64 material, QVariant warehouse = {})
{
    return {true, material, !warehouse.isNull(), warehouse};
}
// Ticks the warehouse box even when the value is null; the test for a missing choice relies on
// that.
StockSelection inWarehouse(QVariant warehouse)
{
    return {false, {}, true, warehouse};
}

const StockRow *rowOf(const QList<StockRow> &rows, const QString &material)
{
    for (const StockRow &row : rows)
        if (row.material == material)
            return &row;
    return nullptr;
}

// Sums taken in a different order may differ in their last bits, so figures are compared with a
// tolerance that grows with their size. Two values near 27.5 may differ by about 5.5e-8, while for
// values near zero the floor of 1.0 keeps the limit at 1e-9.
bool same(double a, double b)
{
    return qAbs(a - b) <= 1e-9 * qMax(1.0, qAbs(a) + qAbs(b));
}

// The stock of one material worked out step by step, one statement per figure and
// one per recipe row: the reference the grouped statement must agree with.
StockRow stepByStep(qint64 material, const QVariant &warehouse, bool ownWarehouseName)
{
    const auto sum = [&](int kind, qint64 item, const QVariant &store) {
        QString sql =
            u"SELECT SUM(DFact07) FROM BDetailFact WHERE DFact02 = :p1 AND DFact06 = :p2"_s;
        SqlParams params{{"p1", kind}, {"p2", item}};
        // A null store leaves the warehouse condition out, so the sum runs over all warehouses.
        if (!store.isNull()) {
            sql += u" AND DFact05 = :p3"_s;
            params.append({"p3", store});
        }
        return sqlValue(sql, params).toDouble();
    };
    StockRow row;
    row.opening = sum(opening, material, warehouse);
    row.bought = sum(purchase, material, warehouse);
    QSqlQuery recipes = sqlExec(u"SELECT ProF01, ProF05 FROM BProductFormula WHERE ProF02 = :p1"_s,
                                {{"p1", material}});
    // The recipe rows are copied out first, so no sum is queried while the recipe query is still
    // being read.
    QList<QPair<qint64, double>> uses;
    while (recipes.next())
        uses.append({recipes.value(0).toLongLong(), recipes.value(1).toDouble()});
    // Sales are summed with a null store even when a warehouse was asked for, because consumption
    // is not split by warehouse. With the fixture this is 0.25 * (4 + 6) = 2.5.
    for (const auto &[food, amount] : uses)
        row.consumed += amount * sum(sale, food, {});
    row.remaining = row.opening + row.bought - row.consumed;
    // The outer join keeps a material whose unit is not found; its unit name is then empty. The
    // material itself must exist, as the result of next() is not checked.
    QSqlQuery own = sqlExec(
        u"SELECT Kala02, Kala04, Vahed02 FROM BKala LEFT OUTER JOIN BVahed ON Vahed01 = Kala03"
        " WHERE Kala01 = :p1"_s,
        {{"p1", material}});
    own.next();
    row.material = own.value(0).toString();
    row.unit = own.value(2).toString();
    // The warehouse whose lines are counted and the one that is named can differ: material 10
    // asked for in W2 counts the lines of W2 but is still shown under W1, its own.
    const QVariant named = ownWarehouseName ? own.value(1) : warehouse;
    row.warehouse =
        sqlValue(u"SELECT Anbar02 FROM BAnbar WHERE Anbar01 = :p1"_s, {{"p1", named}}).toString();
    return row;
}

// The three names go in through one arg call, so a percent sign inside a name is not taken for a
// later placeholder. The fixture's row reads m/W1/kg: R 27.5 F 20 B 10 S 2.5.
QString describe(const StockRow &r)
{
    return u"%1/%2/%3: R %4 F %5 B %6 S %7"_s.arg(r.material, r.warehouse, r.unit)
        .arg(r.remaining)
        .arg(r.opening)
        .arg(r.bought)
        .arg(r.consumed);
}

} // namespace

// Qt Test calls a _data slot once before init runs for its rows, so a _data slot can use neither
// the fixture nor m_unit. Expected values that need the database are therefore worked out in the
// test itself.
class tst_stock_store : public DatabaseTest {
    Q_OBJECT

private:
    // Key of the unit kg, set by fixture() and used by tests that add further materials.
    int m_unit = 0;

    // Material 10 ("m", kept in W1) is used at 0.25 per portion of food 500, sold 10
    // times in two warehouses; it opened with 20 and was bought 10 in W1.
    void fixture()
    {
        addWarehouse(1, u"W1"_s);
        addWarehouse(2, u"W2"_s);
        m_unit = addUnit(u"kg"_s);
        addMaterial(10, u"m"_s, m_unit, 1);
        addFood(500, u"food"_s);
        addRecipe(500, 10, 0.25);
        addLine(opening, 10, 20, 1);
        addLine(purchase, 10, 10, 1);
        addLine(sale, 500, 4, 1);
        // The two sales differ in warehouse and in year. The stock tests must add them up to 10
        // portions, while the period tests must tell the 4 from the 6.
        addLine(sale, 500, 6, 2, u"1404/01/05"_s);
    }

private slots:
    void initTestCase() { registerReports(); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init only returns from that function, so the failure is asked
        // for here before anything is written to the tables.
        if (QTest::currentTestFailed())
            return;
        fixture();
    }

    void figuresOfOneMaterial_data()
    {
        QTest::addColumn<int>("ownWarehouse");
        QTest::addColumn<int>("mode");
        for (int own : {1, 2})
            for (int mode : {0, 1, 2})
                QTest::addRow("kept in W%d, mode %d", own, mode) << own << mode;
    }

    // Consumption follows the recipe over every warehouse; opening and purchases are
    // the material's own lines.
    void figuresOfOneMaterial()
    {
        QFETCH(int, ownWarehouse);
        QFETCH(int, mode);
        sqlExec(u"UPDATE BKala SET Kala04 = :p1"_s, {{"p1", ownWarehouse}});
        // Opening and purchase lines move along with the material, while the sales stay split
        // between W1 and W2. The figures must therefore be the same for both warehouses: 20 + 10 -
        // 2.5 = 27.5.
        sqlExec(u"UPDATE BDetailFact SET DFact05 = :p1 WHERE DFact02 <> :p2"_s,
                {{"p1", ownWarehouse}, {"p2", sale}});
        const StockSelection selection = mode == 0   ? every()
                                         : mode == 1 ? alone(10)
                                                     : inWarehouse(ownWarehouse);
        const QList<StockRow> rows = stock(selection);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].material, u"m"_s);
        QCOMPARE(rows[0].warehouse, u"W%1"_s.arg(ownWarehouse));
        QCOMPARE(rows[0].unit, u"kg"_s);
        QCOMPARE(rows[0].opening, 20.0);
        QCOMPARE(rows[0].bought, 10.0);
        QCOMPARE(rows[0].consumed, 2.5);
        QCOMPARE(rows[0].remaining, 27.5);
    }

    void materialWithoutLinesHasZeros()
    {
        // Kept in W2, so that inWarehouse(2) lists it while the fixture's material stays in W1.
        addMaterial(11, u"idle"_s, m_unit, 2);
        for (const StockSelection &selection : {every(), alone(11), inWarehouse(2)}) {
            const StockRow *row = rowOf(stock(selection), u"idle"_s);
            QVERIFY(row);
            QCOMPARE(row->warehouse, u"W2"_s);
            QCOMPARE(row->unit, u"kg"_s);
            QCOMPARE(row->opening, 0.0);
            QCOMPARE(row->bought, 0.0);
            QCOMPARE(row->consumed, 0.0);
            QCOMPARE(row->remaining, 0.0);
        }
    }

    // Alone without a warehouse the material counts every warehouse; in a list it
    // counts its own; with a warehouse chosen that warehouse's lines, while the
    // warehouse column still names its own.
    void warehouseRule_data()
    {
        QTest::addColumn<StockSelection>("selection");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("bought");
        QTest::addColumn<QString>("warehouse");
        QTest::newRow("alone, every warehouse") << alone(10) << 20.0 << 15.0 << u"W1"_s;
        QTest::newRow("every material") << every() << 20.0 << 10.0 << u"W1"_s;
        QTest::newRow("the materials of W1") << inWarehouse(1) << 20.0 << 10.0 << u"W1"_s;
        QTest::newRow("alone in W1") << alone(10, 1) << 20.0 << 10.0 << u"W1"_s;
        // The opening of 20 lies in W1 and drops out, but consumption still covers all sales, so
        // what remains is 0 + 5 - 2.5 = 2.5.
        QTest::newRow("alone in W2") << alone(10, 2) << 0.0 << 5.0 << u"W1"_s;
    }

    void warehouseRule()
    {
        QFETCH(StockSelection, selection);
        // From here on opening is the fetched figure and hides the invoice kind of the same name,
        // so an opening line cannot be added by that name in this function.
        QFETCH(double, opening);
        QFETCH(double, bought);
        QFETCH(QString, warehouse);
        // A second purchase outside the material's own warehouse: bought is 15 over all
        // warehouses, 10 in W1 and 5 in W2.
        addLine(purchase, 10, 5, 2);
        const QList<StockRow> rows = stock(selection);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].warehouse, warehouse);
        QCOMPARE(rows[0].opening, opening);
        QCOMPARE(rows[0].bought, bought);
        QCOMPARE(rows[0].consumed, 2.5);
        QCOMPARE(rows[0].remaining, opening + bought - 2.5);
    }

    void returnsChangeNothing()
    {
        // If returns were netted, consumption would fall to (10 - 3) * 0.25 = 1.75 and purchases
        // to 10 - 4 = 6.
        addLine(salesReturn, 500, 3, 1);
        addLine(purchaseReturn, 10, 4, 1);
        for (const StockSelection &selection : {every(), alone(10), alone(10, 1)}) {
            const QList<StockRow> rows = stock(selection);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].opening, 20.0);
            QCOMPARE(rows[0].bought, 10.0);
            QCOMPARE(rows[0].consumed, 2.5);
        }
    }

    // A ticked box with nothing chosen matches nothing, and the rows of the search
    // before are gone.
    void tickedWithoutChoiceIsEmpty_data()
    {
        QTest::addColumn<StockSelection>("selection");
        QTest::newRow("material ticked, none chosen") << StockSelection{true, {}, false, {}};
        QTest::newRow("only the warehouse, none chosen") << inWarehouse({});
        QTest::newRow("both, no warehouse") << StockSelection{true, 10, true, {}};
        // W2 does have a sale line, but a list by warehouse picks materials by where they are
        // kept, and material 10 is kept in W1.
        QTest::newRow("a warehouse no material is kept in") << inWarehouse(2);
    }

    void tickedWithoutChoiceIsEmpty()
    {
        QFETCH(StockSelection, selection);
        // Puts one row in the scratch table first, so an empty result afterwards also shows that
        // the old row was cleared.
        QCOMPARE(stock(every()).size(), 1);
        QCOMPARE(stock(selection).size(), 0);
    }

    // Ten materials and twenty menu items with recipes and lines of every kind in
    // three warehouses: the grouped statement gives, row for row, what the steps
    // one material at a time give.
    void groupedAgreesWithSteps_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("every material") << u"every"_s;
        QTest::newRow("each material alone") << u"alone"_s;
        QTest::newRow("each material alone in each warehouse") << u"aloneIn"_s;
        QTest::newRow("the materials of each warehouse") << u"warehouse"_s;
    }

    void groupedAgreesWithSteps()
    {
        QFETCH(QString, mode);
        addWarehouse(3, u"W3"_s);
        const int litre = addUnit(u"l"_s);
        // The fixed seed lets the same build draw the same data on each run and in each mode, so a
        // failure can be repeated.
        QRandomGenerator random(4711);
        // Codes are appended in ascending order, 10 and then 21 to 29. Expected rows follow this
        // list and are compared by position, so the order matters.
        QList<qint64> materials{10};
        for (qint64 code = 21; code <= 29; ++code) {
            addMaterial(code, u"m%1"_s.arg(code), code % 2 ? m_unit : litre,
                        1 + random.bounded(3));
            materials.append(code);
        }
        QList<qint64> foods{500};
        for (qint64 code = 601; code <= 619; ++code) {
            addFood(code, u"f%1"_s.arg(code));
            foods.append(code);
        }
        for (qint64 food : foods) {
            QList<qint64> left = materials;
            // The fixture already has a recipe row for food 500 and material 10. Leaving 10 out
            // here, and taking each drawn material out of the list below, keeps every pair of food
            // and material to one row.
            if (food == 500)
                left.removeOne(10);
            // Draws 0 to 3 materials per food, so some foods may have no recipe. Amounts run from
            // 0.125 to 4.875 in eighths, which a double holds exactly.
            for (int n = random.bounded(4); n > 0 && !left.isEmpty(); --n)
                addRecipe(food, left.takeAt(random.bounded(left.size())),
                          random.bounded(1, 40) / 8.0);
        }
        for (int i = 0; i < 300; ++i) {
            // Draws a kind code from 1 to 5. The item must come from the list that fits the kind,
            // foods for sales and their returns, materials for the rest.
            const int kind = 1 + random.bounded(5);
            const bool isFood = kind == sale || kind == salesReturn;
            const qint64 item = isFood ? foods[random.bounded(foods.size())]
                                       : materials[random.bounded(materials.size())];
            addLine(kind, item, random.bounded(1, 20) / 2.0, 1 + random.bounded(3));
        }

        QList<QPair<StockSelection, QList<StockRow>>> cases;
        const auto ownOf = [](qint64 m) {
            return sqlValue(u"SELECT Kala04 FROM BKala WHERE Kala01 = :p1"_s, {{"p1", m}}).toInt();
        };
        if (mode == u"every"_s) {
            QList<StockRow> expected;
            // In the full list each material counts the lines of its own warehouse, so that
            // warehouse is passed for the sums.
            for (qint64 m : materials)
                expected.append(stepByStep(m, ownOf(m), true));
            cases.append({every(), expected});
        }
        for (qint64 m : materials) {
            if (mode == u"alone"_s)
                cases.append({alone(m), {stepByStep(m, {}, true)}});
            if (mode == u"aloneIn"_s)
                for (int w : {1, 2, 3})
                    cases.append({alone(m, w), {stepByStep(m, w, true)}});
        }
        if (mode == u"warehouse"_s)
            for (int w : {1, 2, 3}) {
                QList<StockRow> expected;
                // Only materials kept in the warehouse are expected, so the warehouse asked for is
                // also their own. If none is kept there, the expected list is empty and the report
                // must be empty too.
                for (qint64 m : materials)
                    if (ownOf(m) == w)
                        expected.append(stepByStep(m, w, false));
                cases.append({inWarehouse(w), expected});
            }

        for (const auto &[selection, expected] : cases) {
            const QList<StockRow> rows = stock(selection);
            // A failed QCOMPARE leaves the test, so the loop below runs only when both lists have
            // the same length and expected[i] exists.
            QCOMPARE(rows.size(), expected.size());
            for (int i = 0; i < rows.size(); ++i) {
                const StockRow &a = rows[i];
                const StockRow &e = expected[i];
                const bool equal = a.material == e.material && a.warehouse == e.warehouse &&
                                   a.unit == e.unit && same(a.remaining, e.remaining) &&
                                   same(a.opening, e.opening) && same(a.bought, e.bought) &&
                                   same(a.consumed, e.consumed);
                QVERIFY2(equal, qPrintable(describe(a) + u" against "_s + describe(e)));
            }
        }
    }

    // Portions sold in the period per menu item, zero for an item not sold in it; a
    // period within a month and a longer one alike.
    void foodSales_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QVariant>("food");
        QTest::addColumn<QStringList>("rows");
        // Each expected row is code, name and portions. Food 500 sold 6 on 1404/01/05 and 4 on
        // 1405/09/01, and food 501 sold 3 on 1404/05/05. With 1300/00/00 at both ends all of them
        // count, giving 10 and 3.
        QTest::newRow("every date") << u"1300/00/00"_s << u"1300/00/00"_s << false << QVariant()
                                    << QStringList{u"500 food 10"_s, u"501 other 3"_s};
        QTest::newRow("this month") << u"1405/09/01"_s << u"1405/09/30"_s << false << QVariant()
                                    << QStringList{u"500 food 4"_s, u"501 other 0"_s};
        QTest::newRow("a day") << u"1405/09/01"_s << u"1405/09/01"_s << false << QVariant()
                               << QStringList{u"500 food 4"_s, u"501 other 0"_s};
        QTest::newRow("two months") << u"1405/08/01"_s << u"1405/09/30"_s << false << QVariant()
                                    << QStringList{u"500 food 4"_s, u"501 other 0"_s};
        // Only the start is open here, so the 4 portions sold in 1405 drop out and 6 and 3 remain.
        QTest::newRow("up to last year")
            << u"1300/00/00"_s << u"1404/12/29"_s << false << QVariant()
            << QStringList{u"500 food 6"_s, u"501 other 3"_s};
        QTest::newRow("one food") << u"1405/09/01"_s << u"1405/09/30"_s << true << QVariant(501)
                                  << QStringList{u"501 other 0"_s};
        QTest::newRow("ticked, none chosen")
            << u"1300/00/00"_s << u"1300/00/00"_s << true << QVariant() << QStringList{};
    }

    void foodSales()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, ticked);
        QFETCH(QVariant, food);
        QFETCH(QStringList, rows);
        addFood(501, u"other"_s);
        addLine(sale, 501, 3, 1, u"1404/05/05"_s);
        // This return falls inside the month that is tested, where 501 must still show 0.
        addLine(salesReturn, 501, 2, 1, u"1405/09/02"_s);
        // A purchase line of a material whose code is the food's.
        addMaterial(501, u"same code"_s, m_unit, 1);
        // If lines were matched by code alone, these 7 would show up as portions of food 501.
        addLine(purchase, 501, 7, 1, u"1405/09/02"_s);
        fillFoodSales(mainConnection(), from, to, ticked, food);
        QStringList found;
        QSqlQuery q = sqlExec(u"SELECT TRep01, TRep06, TRep03 FROM "_s + reportScratch::report +
                              u" ORDER BY TRep00"_s);
        while (q.next())
            found.append(u"%1 %2 %3"_s.arg(q.value(0).toLongLong())
                             .arg(q.value(1).toString())
                             .arg(q.value(2).toDouble()));
        QCOMPARE(found, rows);
    }

    // Every sales invoice that ever had the food, whatever the date; not a purchase
    // or a return of the same number, nor a sale of another food.
    void foodInvoicesOfEveryPeriod()
    {
        addFood(501, u"other"_s);
        addMaterial(500, u"same code"_s, m_unit, 1);
        addSaleInvoice(1, u"1404/01/05"_s);
        addSaleInvoice(2, u"1405/09/01"_s);
        addSaleInvoice(3, u"1405/09/02"_s);
        addSaleInvoice(4, u"1405/09/03"_s);
        // The same number as the sale above but of another kind, so invoice 3 exists twice and
        // only the kind tells the two apart.
        addSaleInvoice(3, u"1405/09/02"_s, purchase);
        addLine(sale, 500, 1, 1, u"1404/01/05"_s, 1);
        addLine(sale, 500, 2, 1, u"1405/09/01"_s, 2);
        // A second line of the same food on invoice 2, which must still be listed once. Invoice 1
        // is in the same position, as the fixture's sales also carry number 1.
        addLine(sale, 500, 1, 1, u"1405/09/01"_s, 2);
        addLine(purchase, 500, 9, 1, u"1405/09/02"_s, 3);
        addLine(salesReturn, 500, 1, 1, u"1405/09/02"_s, 3);
        addLine(sale, 501, 1, 1, u"1405/09/03"_s, 4);
        // The function only returns the statement and its parameters; the test runs them itself.
        const ListQuery query = ::foodInvoices(500);
        QSqlQuery q = sqlExec(query.sql, query.params);
        QList<qint64> numbers;
        while (q.next())
            numbers.append(q.value(u"SFact01"_s).toLongLong());
        // The lists are compared in order, so the query must also give the invoices by rising
        // number.
        QCOMPARE(numbers, (QList<qint64>{1, 2}));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it for
// the test to link.
QTEST_MAIN(tst_stock_store)
#include "tst_stock_store.moc"
