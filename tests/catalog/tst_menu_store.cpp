/*
 * Runs the food menu's storage functions and its list form against a database and checks what the
 * tables and the grid hold afterwards. A recipe is edited as scratch rows belonging to a user
 * number, saveFood turns that user's rows into the stored recipe, and the expectations read
 * BFoodMenu and BProductFormula back with SQL. The filter tests instead set the form's widgets,
 * call search and read the dish codes from the grid.
 */
#include "catalog/ListMenu.h"
#include "catalog/menu_store.h"
#include "catalog/register.h"
#include "catalog_rows.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// A record that checkFood accepts as it stands, so a test can spoil one field and know which rule
// answers. The three costs add up to 36000, the figure savedItemKeepsItsColumns expects in
// Hazine_kol.
FoodRecord kebab(qint64 code, int group)
{
    FoodRecord r;
    r.code = code;
    r.name = u"کباب %1"_s.arg(code);
    r.group = group;
    r.price = 150000;
    r.rawCost = 30000;
    r.productionCost = 5000;
    r.otherCost = 1000;
    r.kitchen = true;
    r.secondCode = u"k1"_s;
    return r;
}

// The stored recipe of an item as "material:amount:price", by material.
QStringList storedRecipe(qint64 item)
{
    // An item without recipe rows gives an empty list, which is how the tests see that a recipe is
    // gone.
    QSqlQuery q = sqlExec(u"SELECT ProF02, ProF05, ProF06 FROM BProductFormula"
                          " WHERE ProF01 = :p1 ORDER BY ProF02"_s,
                          {{"p1", item}});
    QStringList rows;
    while (q.next())
        rows.append(u"%1:%2:%3"_s.arg(q.value(0).toLongLong())
                        .arg(q.value(1).toDouble())
                        .arg(q.value(2).toDouble()));
    return rows;
}

QList<qint64> codes(const StripedGrid *grid)
{
    // Kept in grid order, so an expected {1, 2, 10} also fixes the order of the rows; sorted as
    // text, 10 would stand before 2.
    QList<qint64> list;
    for (int row = 0; row < grid->rowCount(); ++row)
        list.append(grid->value(row, u"FoodM01"_s).toLongLong());
    return list;
}

} // namespace

class tst_menu_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init only returns from that function, so without this test
        // the rows below would be added to a database that may not be ready.
        if (QTest::currentTestFailed())
            return;
        m_group = addGroup(u"کباب ها"_s);
        const int unit = addUnit(u"کيلو"_s);
        addMaterial(1, u"گوشت"_s, 15000, unit);
        addMaterial(2, u"برنج"_s, 4000, unit);
    }
    void cleanup() { DatabaseTest::cleanup(); }

    void recipeCostsAmountTimesPrice()
    {
        RecipeScratch recipe(m_db->db(), 1);
        QCOMPARE(recipe.rawCost(), 0.0);
        // The returned value identifies the scratch row, not the material: setAmount and remove
        // take it, while contains takes the material code.
        const qint64 meat = recipe.addMaterial(1);
        const QList<RecipeRow> rows = recipe.rows();
        QCOMPARE(rows.size(), 1);
        // A new row starts at amount 1 with the material's name and price, so raising the amount
        // to 2 makes the raw cost 2 x 15000 = 30000.
        QCOMPARE(rows[0].amount, 1.0);
        QCOMPARE(rows[0].price, 15000.0);
        QCOMPARE(rows[0].name, u"گوشت"_s);
        recipe.setAmount(meat, 2);
        QCOMPARE(recipe.rawCost(), 30000.0);
        QVERIFY(recipe.contains(1));
        QVERIFY(!recipe.contains(2));
        recipe.remove(meat);
        QCOMPARE(recipe.rawCost(), 0.0);
    }

    void usersKeepTheirOwnRecipes()
    {
        RecipeScratch mine(m_db->db(), 1);
        RecipeScratch theirs(m_db->db(), 2);
        mine.addMaterial(1);
        const qint64 rice = theirs.addMaterial(2);
        theirs.addMaterial(1); // the same material in another user's recipe
        mine.remove(rice);     // not his row: nothing happens
        mine.clear();
        QCOMPARE(mine.rows().size(), 0);
        QCOMPARE(theirs.rows().size(), 2);
        QVERIFY(!mine.contains(2));
    }

    void saveMakesTheStoredRecipeEqualTheScratchRows()
    {
        const QSqlDatabase db = m_db->db();
        RecipeScratch recipe(db, 1);
        RecipeScratch other(db, 2);
        other.addMaterial(2); // another user's editing stays out of the save
        recipe.setAmount(recipe.addMaterial(1), 2);
        QCOMPARE(proposeFoodCode(db), 1);
        // The third argument is the user whose scratch rows become the recipe; user 2's row for
        // material 2 must not appear in the result below.
        saveFood(db, kebab(1, m_group), 1, FormMode::Insert);
        QCOMPARE(storedRecipe(1), QStringList{u"1:2:15000"_s});
        QCOMPARE(proposeFoodCode(db), 2);

        // Loaded for an edit, then every row removed, saved: no recipe left.
        recipe.clear();
        recipe.loadStored(1);
        QCOMPARE(recipe.rows().size(), 1);
        QCOMPARE(recipe.rawCost(), 30000.0);
        for (const RecipeRow &row : recipe.rows())
            recipe.remove(row.id);
        FoodRecord edited = kebab(1, m_group);
        edited.name = u"کباب برگ"_s;
        saveFood(db, edited, 1, FormMode::Edit);
        // An edit replaces the stored recipe instead of adding to it, so saving with no scratch
        // rows deletes the old ones.
        QCOMPARE(storedRecipe(1), QStringList{});
        QCOMPARE(sqlValue(u"SELECT FoodM02 FROM BFoodMenu WHERE FoodM01 = 1"_s).toString(),
                 edited.name);
        QCOMPARE(other.rows().size(), 1);
    }

    void savedItemKeepsItsColumns()
    {
        const QSqlDatabase db = m_db->db();
        FoodRecord r = kebab(5, m_group);
        saveFood(db, r, 1, FormMode::Insert);
        QSqlQuery q = sqlExec(foodMenuSql() + u" WHERE FoodM01 = 5"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(u"FoodG02"_s).toString(), u"کباب ها"_s);
        QCOMPARE(q.value(u"Hazine_kol"_s).toDouble(), 36000.0);
        QCOMPARE(q.value(u"FoodM10"_s).toInt(), 1);
        QCOMPARE(q.value(u"FoodM11"_s).toString(), u"k1"_s);
        QVERIFY(q.value(u"FoodM05"_s).toByteArray().isEmpty());

        // The length is passed because the third byte is zero and a plain C string would end
        // there: 2 letters, 2 control bytes and 7 letters make 11.
        r.picture = QByteArray("BM\x00\x01picture", 11);
        saveFood(db, r, 1, FormMode::Edit);
        QCOMPARE(sqlValue(u"SELECT FoodM05 FROM BFoodMenu WHERE FoodM01 = 5"_s).toByteArray(),
                 r.picture);
    }

    void checks_data()
    {
        // field names what the checks slot spoils, edit picks the form mode, and an empty message
        // means that no refusal is expected. The last two rows use the same taken name: inserting
        // is refused, editing is allowed.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "code" << false << "لطفا کد غذا را وارد نمائيد";
        QTest::newRow("no name") << "name" << false << "لطفا نام غذا را وارد نمائيد";
        QTest::newRow("no group") << "group" << false << "لطفا گروه غذايي را انتخاب نمائيد";
        QTest::newRow("no price") << "price" << false << "لطفا قيمت فروش را وارد نمائيد";
        QTest::newRow("no status") << "status" << false << "لطفا وضعيت فروش را انتخاب نمائيد";
        QTest::newRow("code taken") << "takenCode" << false << "کد غذا تکراري مي باشد";
        QTest::newRow("name taken") << "takenName" << false << "نام غذا تکراري مي باشد";
        QTest::newRow("edit keeps a taken name") << "takenName" << true << "";
    }

    void checks()
    {
        QFETCH(QString, field);
        QFETCH(bool, edit);
        QFETCH(QString, message);
        addFood(3, u"جوجه"_s, m_group);
        FoodRecord r = kebab(4, m_group);
        if (field == u"name"_s)
            r.name.clear();
        if (field == u"group"_s)
            r.group = QVariant();
        if (field == u"status"_s)
            r.status = -1;
        if (field == u"takenCode"_s)
            r.code = 3;
        if (field == u"takenName"_s)
            r.name = u"جوجه"_s;
        // A missing code and a missing price are told to checkFood through its last two arguments,
        // not through the record, so those two rows leave r unchanged.
        const Refusable refusal =
            checkFood(m_db->db(), r, edit ? FormMode::Edit : FormMode::Insert, field != u"code"_s,
                      field != u"price"_s);
        QCOMPARE(refusal ? refusal->text : QString(), message);
    }

    void listFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<qint64>>("expected");
        // The expected codes refer to the three dishes listFilters adds. Ticking the status filter
        // without a choice gives no rows instead of all of them. The raw cost row sets both bounds
        // to 100 and still finds the three dishes, so the bounds are inclusive.
        QTest::newRow("none") << "" << QList<qint64>{1, 2, 10};
        QTest::newRow("status ticked, none chosen") << "statusNone" << QList<qint64>{};
        QTest::newRow("not for sale") << "status1" << QList<qint64>{2};
        QTest::newRow("code up to") << "codeTo" << QList<qint64>{1, 2};
        QTest::newRow("name") << "name" << QList<qint64>{10};
        QTest::newRow("second group on") << "group" << QList<qint64>{10};
        QTest::newRow("raw cost between") << "raw" << QList<qint64>{1, 2, 10};
        QTest::newRow("other cost from") << "other" << QList<qint64>{};
    }

    void listFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QList<qint64>, expected);
        const int second = addGroup(u"نوشيدني"_s);
        addFood(1, u"کباب"_s, m_group);
        addFood(2, u"جوجه"_s, m_group, 1);
        addFood(10, u"دوغ"_s, second);
        Tfr_ListMenu list;
        list.show();
        if (filter == u"statusNone"_s) {
            list.chb_status->setChecked(true);
        } else if (filter == u"status1"_s) {
            list.chb_status->setChecked(true);
            list.cmb_status->setCurrentIndex(1);
        } else if (filter == u"codeTo"_s) {
            list.chb_code->setChecked(true);
            // Only the upper bound is filled in. Compared as numbers, 9 leaves out 10; compared as
            // text it would let it through.
            list.ed_code2->setText(u"9"_s);
        } else if (filter == u"name"_s) {
            list.chb_name->setChecked(true);
            list.ed_name->setText(u"دو"_s);
        } else if (filter == u"group"_s) {
            list.chb_group->setChecked(true);
            list.cmb_group1->setCode(second);
        } else if (filter == u"raw"_s) {
            list.chb_hazine_first->setChecked(true);
            list.ed_hazine_first_1->setText(u"100"_s);
            list.ed_hazine_first_2->setText(u"100"_s);
        } else if (filter == u"other"_s) {
            list.chb_hazine_select->setChecked(true);
            list.ed_hazine_select_1->setText(u"4"_s);
        }
        list.search();
        QCOMPARE(codes(list.DBGrid1), expected);
    }

    void deleteRefusedWhileSold()
    {
        addFood(1, u"کباب"_s, m_group);
        RecipeScratch recipe(m_db->db(), 1);
        recipe.addMaterial(1);
        saveFood(m_db->db(), kebab(2, m_group), 1, FormMode::Insert);
        addLine(InvoiceKind::Sale, 1);
        addLine(InvoiceKind::Purchase, 2); // a material of the same code counts for nothing
        auto remove = [](qint64 code) {
            return guardedDelete(
                {.formName = u"fr_ListMenu"_s,
                 .place = u"ليست منو غذايي/x"_s,
                 .guard = u"SP_D_Food"_s,
                 .code = code,
                 .remove = [code](const QSqlDatabase &db) { return deleteFood(db, code); }});
        };
        // Dish 1 has a sale line and is refused before an answer has been queued; dish 2 shares
        // its code with a purchased material and still goes once the confirmation is answered.
        QCOMPARE(remove(1), DeleteResult::InUse);
        m_desktop->answerConfirm(6);
        QCOMPARE(remove(2), DeleteResult::Deleted);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BFoodMenu"_s), 1);
        QCOMPARE(storedRecipe(2), QStringList{});
    }

private:
    int m_group = 0;
};

QTEST_MAIN(tst_menu_store)
#include "tst_menu_store.moc"
