/*
 * Checks the table of user rights, BUserTool, through RightsStore on a test database. A right
 * counts as granted when its cell holds the number RightCheckValue gives for that user, menu code
 * and column; 0, 1 or NULL do not count. init() adds user 2 without any rights rows, and the tests
 * that need rows call assignAll first. They then change cells with plain SQL and compare what the
 * store reports and writes.
 */
#include "core/db/query.h"
#include "database_test.h"
#include "shell/rights_store.h"

#include <QTest>

// Lets a QTest table hold the enum in a QVariant. It has to stand at global scope, ahead of the
// column that uses it.
Q_DECLARE_METATYPE(RightColumn)

namespace {

constexpr int User = 2;

int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

int menuRows()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM BMenu"));
}

// The largest number of rows any one user has for one menu code.
int mostRowsPerCode()
{
    // Grouping by user and code gives 1 when no code is doubled. MAX over an empty table is NULL,
    // which COALESCE turns into 0.
    return count(QStringLiteral("SELECT COALESCE(MAX(n), 0) FROM (SELECT COUNT(*) AS n"
                                " FROM BUserTool GROUP BY Utl02, Utl03) AS t"));
}

QVariant cell(int code, RightColumn column)
{
    // A column name cannot be bound as a parameter, so it is put into the text from
    // rightColumnName; the values are bound.
    return sqlValue(QStringLiteral("SELECT %1 FROM BUserTool WHERE Utl02 = :p1 AND Utl03 = :p2")
                        .arg(rightColumnName(column)),
                    {{"p1", User}, {"p2", code}});
}

} // namespace

class tst_rights_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void init();

    void assignGrantsEveryCodeOnce();
    void assignFillsOnlyWhatIsMissing();
    void rowsOfAKind();
    void toggle_data();
    void toggle();
    void toggleWithoutRowChangesNothing();

private:
};

void tst_rights_store::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    sqlExec(QStringLiteral("INSERT INTO BUsers (User01, User02, User03, User04, User05)"
                           " VALUES (2, 'x', 'ali', '', 0)"));
}

void tst_rights_store::assignGrantsEveryCodeOnce()
{
    // With an empty menu the counts below would agree as 0 and 0 and prove nothing.
    QVERIFY(menuRows() > 70);
    QCOMPARE(RightsStore::missingCodes(User), menuRows());
    QCOMPARE(RightsStore::assignAll(User), menuRows());
    QCOMPARE(RightsStore::missingCodes(User), 0);
    QCOMPARE(RightsStore::assignAll(User), 0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = :p1"), {{"p1", User}}),
        menuRows());
    QCOMPARE(mostRowsPerCode(), 1);
    // User 1 gets none of them.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 1")), 0);

    // Every right of every row starts granted, each row copying its menu row.
    QSqlQuery q = sqlExec(QStringLiteral("SELECT Utl01, Utl03, Utl04, Utl05, Utl06, Utl07, Utl08,"
                                         " Menu01, Menu03 FROM BUserTool JOIN BMenu ON Menu02 ="
                                         " Utl03 WHERE Utl02 = :p1"),
                          {{"p1", User}});
    // Counted because the checks in the loop would be skipped without a sound if the query gave no
    // rows.
    int rows = 0;
    while (q.next()) {
        ++rows;
        const int code = q.value(1).toInt();
        QCOMPARE(q.value(0).toInt(), q.value(7).toInt());
        QCOMPARE(q.value(2).toInt(), q.value(8).toInt());
        QCOMPARE(q.value(3).toInt(), RightCheckValue(User, code, RightColumn::Access));
        QCOMPARE(q.value(4).toInt(), RightCheckValue(User, code, RightColumn::Insert));
        QCOMPARE(q.value(5).toInt(), RightCheckValue(User, code, RightColumn::Delete));
        QCOMPARE(q.value(6).toInt(), RightCheckValue(User, code, RightColumn::Edit));
    }
    QCOMPARE(rows, menuRows());
}

void tst_rights_store::assignFillsOnlyWhatIsMissing()
{
    QCOMPARE(RightsStore::assignAll(User), menuRows());
    // He keeps only his data-entry rows, one of them revoked; then the menu grows.
    sqlExec(QStringLiteral("DELETE FROM BUserTool WHERE Utl02 = :p1 AND Utl04 <> 1"),
            {{"p1", User}});
    sqlExec(QStringLiteral("UPDATE BUserTool SET Utl06 = 0 WHERE Utl02 = :p1 AND Utl03 = 100"),
            {{"p1", User}});
    // The new code 179 is of kind 1, the kind he kept, so the gap has to be found by code and not
    // by kind.
    sqlExec(QStringLiteral("INSERT INTO BMenu (Menu01, Menu02, Menu03, Menu04) VALUES"
                           " (500, 179, 1, 'new')"));
    // Counted after the deletion, as these are the rows assignAll has to leave alone. With 80 menu
    // rows and 30 kept, it would have to add 50.
    const int kept =
        count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = :p1"), {{"p1", User}});

    QCOMPARE(RightsStore::missingCodes(User), menuRows() - kept);
    QCOMPARE(RightsStore::assignAll(User), menuRows() - kept);
    QCOMPARE(RightsStore::assignAll(User), 0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = :p1"), {{"p1", User}}),
        menuRows());
    QCOMPARE(mostRowsPerCode(), 1);
    // The revoked cell stays 0: assigning adds missing rows and does not grant again what was
    // taken away.
    QCOMPARE(cell(100, RightColumn::Insert).toInt(), 0);
    QCOMPARE(cell(179, RightColumn::Edit).toInt(), RightCheckValue(User, 179, RightColumn::Edit));
}

void tst_rights_store::rowsOfAKind()
{
    RightsStore::assignAll(User);
    // Access is overwritten in all his rows so that the loop can tell a filled cell from a granted
    // one; delete keeps its check value.
    sqlExec(QStringLiteral("UPDATE BUserTool SET Utl05 = 1 WHERE Utl02 = :p1"), {{"p1", User}});
    for (MenuKind kind : {MenuKind::DataEntry, MenuKind::Reports, MenuKind::Features}) {
        const QList<RightsRow> rows = RightsStore::read(User, kind);
        QCOMPARE(rows.size(),
                 count(QStringLiteral("SELECT COUNT(*) FROM BMenu WHERE Menu03 = :p1"),
                       {{"p1", kindCode(kind)}}));
        QVERIFY(!rows.isEmpty());
        // Strictly rising codes prove the order and rule out doubles as well.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.at(i - 1).code < rows.at(i).code);
        for (const RightsRow &row : rows) {
            QCOMPARE(row.title,
                     sqlValue(QStringLiteral("SELECT Menu04 FROM BMenu WHERE Menu02 = :p1"),
                              {{"p1", row.code}})
                         .toString());
            // 1 typed by hand grants nothing.
            QVERIFY(!row.granted(User, RightColumn::Access));
            QVERIFY(row.granted(User, RightColumn::Delete));
        }
    }
    QVERIFY(RightsStore::read(1, MenuKind::DataEntry).isEmpty());
}

void tst_rights_store::toggle_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<RightColumn>("column");

    // A text stands for the cell's own check value.
    QTest::newRow("granted access") << QVariant(QStringLiteral("granted")) << RightColumn::Access;
    QTest::newRow("revoked insert") << QVariant(0) << RightColumn::Insert;
    QTest::newRow("1 in delete") << QVariant(1) << RightColumn::Delete;
    QTest::newRow("NULL in edit") << QVariant() << RightColumn::Edit;
    // A genuine check value, but worked out for access: in the edit cell it counts as revoked.
    QTest::newRow("another column's value")
        << QVariant(RightCheckValue(User, 120, RightColumn::Access)) << RightColumn::Edit;
}

void tst_rights_store::toggle()
{
    QFETCH(QVariant, before);
    QFETCH(RightColumn, column);
    constexpr int code = 120;
    const qint32 expected = RightCheckValue(User, code, column);
    RightsStore::assignAll(User);
    const bool wasGranted = before.typeId() == QMetaType::QString;
    // The text marker is not written, as assignAll has already put the check value there. An
    // invalid QVariant stands for NULL and is bound as a null of type int.
    if (!wasGranted)
        sqlExec(QStringLiteral("UPDATE BUserTool SET %1 = :p1 WHERE Utl02 = :p2 AND Utl03 = :p3")
                    .arg(rightColumnName(column)),
                {{"p1", before.isValid() ? before : QVariant(QMetaType(QMetaType::Int))},
                 {"p2", User},
                 {"p3", code}});

    // toggle() returns the new state. Whatever is not the check value counts as revoked, so a cell
    // with 1 goes to the check value first and to 0 on the second call.
    QCOMPARE(RightsStore::toggle(User, code, column), !wasGranted);
    QCOMPARE(cell(code, column).toInt(), wasGranted ? 0 : expected);
    QCOMPARE(RightsStore::toggle(User, code, column), wasGranted);
    QCOMPARE(cell(code, column).toInt(), wasGranted ? expected : 0);
    // The other cells of the row and the other rows stay as they were.
    for (RightColumn other :
         {RightColumn::Access, RightColumn::Insert, RightColumn::Delete, RightColumn::Edit})
        if (other != column)
            QCOMPARE(cell(code, other).toInt(), RightCheckValue(User, code, other));
    QCOMPARE(cell(121, column).toInt(), RightCheckValue(User, 121, column));
}

void tst_rights_store::toggleWithoutRowChangesNothing()
{
    // Without assignAll he has no row to change: the answer is false, and toggle() must not make
    // one.
    QVERIFY(!RightsStore::toggle(User, 120, RightColumn::Access));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUserTool")), 0);
}

QTEST_MAIN(tst_rights_store)
#include "tst_rights_store.moc"
