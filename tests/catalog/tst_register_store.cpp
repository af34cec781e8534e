/*
 * Runs the catalogue's title, warehouse and guarded-delete functions against a test database and
 * compares the refusal texts, listed rows and delete results with what a form would get. Saves go
 * through the same store functions the checks belong to, so each check meets rows that an earlier
 * step wrote. The title and in-use tests are data-driven: a data row picks the register or the
 * delete guard, and one body runs for each. Steps inside a test build on each other and cannot be
 * reordered freely.
 */
#include "catalog/register.h"
#include "catalog/register_store.h"
#include "catalog_rows.h"
#include "core/form_commands.h"
#include "database_test.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_rows;

namespace {

// Fills the fields a caller does not vary with fixed values and leaves the description unset, so a
// refusal can be traced to the code, name or storekeeper.
AnbarRecord store(int code, const QString &name, double keeper)
{
    AnbarRecord r;
    r.code = code;
    r.name = name;
    r.storekeeper = keeper;
    r.telephone = u"02188776655"_s;
    r.address = u"خيابان انقلاب"_s;
    return r;
}

} // namespace

class tst_register_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerCatalog(); }

    void titles_data()
    {
        QTest::addColumn<TitleRegister>("which");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("taken");
        QTest::newRow("food groups")
            << TitleRegister::FoodGroup << "لطفا عنوان گروه غذايي را وارد نمائيد"
            << "عنوان گروه غذايي تکراري مي باشد";
        QTest::newRow("units") << TitleRegister::Unit << "لطفا واحد را وارد نمائيد"
                               << "واحد تکراري مي باشد";
    }

    void titles()
    {
        QFETCH(TitleRegister, which);
        QFETCH(QString, missing);
        QFETCH(QString, taken);
        const QSqlDatabase db = m_db->db();
        QCOMPARE(checkTitle(db, which, u" "_s, FormMode::Insert)->text, missing);
        // An insert has no row key yet, hence the empty one. The apostrophe would end an SQL
        // literal if the title were pasted into the statement.
        saveTitle(db, which, FormMode::Insert, {}, u"کيلو'گرم"_s);
        saveTitle(db, which, FormMode::Insert, {}, u"عدد"_s);
        QCOMPARE(checkTitle(db, which, u"کيلو'گرم"_s, FormMode::Insert)->text, taken);
        // Typed with the other yeh and kaf (a Persian keyboard's, or the key map's), it
        // is the same title.
        QString other = u"کيلو'گرم"_s;
        // One chained choice per character makes this a true swap; two replacements in a row would
        // turn the first result back. Here U+06A9 becomes U+0643 and U+064A becomes U+06CC, while
        // the other letters stay.
        for (QChar &c : other)
            c = c == QChar(0x0643)   ? QChar(0x06A9)
                : c == QChar(0x06A9) ? QChar(0x0643)
                : c == QChar(0x064A) ? QChar(0x06CC)
                : c == QChar(0x06CC) ? QChar(0x064A)
                                     : c;
        // Without a real difference the next comparison would only repeat the exact-match one
        // above.
        QVERIFY(other != u"کيلو'گرم"_s);
        QCOMPARE(checkTitle(db, which, other, FormMode::Insert)->text, taken);
        // An edit may give a row the title of another.
        QVERIFY(!checkTitle(db, which, u"عدد"_s, FormMode::Edit));

        QSqlQuery q = sqlExec(titleListSql(which));
        QVERIFY(q.next());
        // Column 0 of the list is the row's key and column 1 its title; the key serves both the
        // edit and the delete below.
        const QVariant first = q.value(0);
        saveTitle(db, which, FormMode::Edit, first, u"گرم"_s);
        q = sqlExec(titleListSql(which));
        QStringList titles;
        while (q.next())
            titles.append(q.value(1).toString());
        // Two titles, not three, show that the edit replaced the first row instead of adding one.
        QCOMPARE(titles, (QStringList{u"گرم"_s, u"عدد"_s}));

        // The answer has to be in place before guardedDelete runs, since the question comes up
        // inside that call.
        m_desktop->answerConfirm(6);
        QCOMPARE(
            guardedDelete(
                {.formName = u"fr_x"_s,
                 .guard = titleGuard(which),
                 .code = first,
                 .remove = [&](const QSqlDatabase &c) { return deleteTitle(c, which, first); }}),
            DeleteResult::Deleted);
        // The list query is counted as a subquery: two titles saved, one deleted, one left.
        QCOMPARE(count(u"SELECT COUNT(*) FROM (%1) t"_s.arg(titleListSql(which))), 1);
    }

    void usedRowsAreKept_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::newRow("unit of a material") << "SP_D_Vahed";
        QTest::newRow("warehouse of a material") << "SP_D_Anbar";
        QTest::newRow("group of a menu item") << "SP_D_FoodGrp";
    }

    void usedRowsAreKept()
    {
        QFETCH(QString, guard);
        const int unit = addUnit(u"کيلو"_s);
        const int group = addGroup(u"کباب ها"_s);
        addWarehouse(4, u"انبار مرکزي"_s);
        sqlExec(u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (1, 'x', :p1, 4)"_s,
                {{"p1", unit}});
        addFood(1, u"کباب"_s, group);
        // Each guard gets the code of the row it protects: the unit and warehouse 4 are named by
        // the material, the group by the menu item.
        const int code = guard == u"SP_D_Vahed"_s ? unit : guard == u"SP_D_Anbar"_s ? 4 : group;
        QCOMPARE(guardedDelete({.formName = u"fr_x"_s,
                                .place = u"x"_s,
                                .guard = guard,
                                .code = code,
                                .remove =
                                    [](const QSqlDatabase &) {
                                        // QFAIL expands to a bare return, which a lambda returning
                                        // bool cannot hold, so the failure is recorded by a direct
                                        // call.
                                        QTest::qFail("deleted", __FILE__, __LINE__);
                                        return false;
                                    }}),
                 DeleteResult::InUse);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser"_s), 0);
    }

    void warehouses()
    {
        const QSqlDatabase db = m_db->db();
        addParty(12, u"رضايي"_s, PartyRole::Storekeeper);
        // The buyer is there to be filtered out: the storekeeper list must return party 12 alone.
        addParty(13, u"احمدي"_s, PartyRole::Buyer);
        QSqlQuery keepers = sqlExec(storekeeperListSql(), storekeeperListParams());
        QStringList names;
        while (keepers.next())
            names.append(keepers.value(1).toString());
        QCOMPARE(names, QStringList{u"رضايي"_s});

        QCOMPARE(proposeAnbarCode(db), 1);
        AnbarRecord r = store(1, u"انبار مرکزي"_s, 12);
        QVERIFY(!checkAnbar(db, r, FormMode::Insert, true));
        saveAnbar(db, r, FormMode::Insert);
        QCOMPARE(proposeAnbarCode(db), 2);
        QSqlQuery list = sqlExec(anbarListSql());
        QVERIFY(list.next());
        QCOMPARE(list.value(u"Cust02"_s).toString(), u"رضايي"_s);

        // The last argument alone makes the code count as missing here, as the record still
        // carries code 1. That refusal comes ahead of the duplicates.
        QCOMPARE(checkAnbar(db, r, FormMode::Insert, false)->text,
                 u"لطفا کد انبار را وارد نمائيد"_s);
        QCOMPARE(checkAnbar(db, r, FormMode::Insert, true)->text, u"کد انبار تکراري مي باشد"_s);
        r.code = 2;
        QCOMPARE(checkAnbar(db, r, FormMode::Insert, true)->text, u"نام انبار تکراري مي باشد"_s);
        // The name is still a duplicate at this point, so the message shows that a missing
        // storekeeper is reported before a taken name.
        r.storekeeper = QVariant();
        QCOMPARE(checkAnbar(db, r, FormMode::Insert, true)->text,
                 u"لطفا نام انباردار را انتخاب نمائيد"_s);

        // Code 1 stays the same because it identifies the row to update; the name and description
        // change.
        AnbarRecord edited = store(1, u"انبار شماره يک"_s, 12);
        edited.description = u"زيرزمين"_s;
        saveAnbar(db, edited, FormMode::Edit);
        QSqlQuery q = sqlExec(u"SELECT Anbar02, Anbar06 FROM BAnbar WHERE Anbar01 = 1"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), edited.name);
        QCOMPARE(q.value(1).toString(), edited.description);
    }
};

QTEST_MAIN(tst_register_store)
#include "tst_register_store.moc"
