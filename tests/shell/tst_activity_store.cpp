/*
 * Runs the query that activityQuery() builds from two dates, a user tick and a user against five
 * audit rows whose actions are the letters a to e. Reading the letters in the order the rows come
 * back checks the filter and the sort order at once. A second test looks at the user names joined
 * to the rows.
 */
#include "core/db/query.h"
#include "database_test.h"
#include "shell/activity_store.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void audit(int user, const QString &date, const QString &action)
{
    sqlExec(u"INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
            " VALUES (:p1, :p2, '10:00:00', 'place', 0, :p3)"_s,
            {{"p1", user}, {"p2", date}, {"p3", action}});
}

} // namespace

class tst_activity_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void init();

    void filters_data();
    void filters();
    void userNamesFromTheirRows();

private:
};

void tst_activity_store::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (2, 'x', 'ali', '', 0)"_s);
    audit(1, u"1399/12/30"_s, u"a"_s);
    audit(2, u"1403/05/09"_s, u"b"_s);
    audit(1, u"1403/05/10"_s, u"c"_s);
    audit(2, u"1403/05/10"_s, u"d"_s);
    audit(2, u"1405/01/01"_s, u"e"_s);
}

void tst_activity_store::filters_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<QVariant>("user");
    QTest::addColumn<QString>("actions");

    // This date means no limit. Taken literally as an upper end it would shut out every row, since
    // all of them are later.
    const QString open = u"1300/00/00"_s;
    QTest::newRow("one day") << u"1403/05/10"_s << u"1403/05/10"_s << false << QVariant()
                             << u"cd"_s;
    QTest::newRow("from a date on") << u"1403/05/10"_s << open << false << QVariant() << u"cde"_s;
    QTest::newRow("up to a date") << open << u"1403/05/09"_s << false << QVariant() << u"ab"_s;
    QTest::newRow("all time") << open << open << false << QVariant() << u"abcde"_s;
    QTest::newRow("empty boxes") << QString() << QString() << false << QVariant() << u"abcde"_s;
    QTest::newRow("one user") << open << open << true << QVariant(2) << u"bde"_s;
    QTest::newRow("one user, one day")
        << u"1403/05/10"_s << u"1403/05/10"_s << true << QVariant(1) << u"c"_s;
    // A tick without a user must find nothing, not fall back to everyone.
    QTest::newRow("user ticked, none chosen") << open << open << true << QVariant() << QString();
    // As a bound value the whole text is one string: it sorts after 1403/05/10, which is its
    // prefix, and before 1405/01/01, so of the five rows e alone is left.
    QTest::newRow("a quote in a date")
        << u"1403/05/10' OR '1'='1"_s << open << false << QVariant() << u"e"_s;
}

void tst_activity_store::filters()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, byUser);
    QFETCH(QVariant, user);
    QFETCH(QString, actions);

    const ActivityQuery query = activityQuery({from, to, byUser, user});
    QSqlQuery q = sqlExec(query.sql, query.params);
    QString got;
    while (q.next())
        got += q.value(u"inus07"_s).toString();
    QCOMPARE(got, actions);
}

void tst_activity_store::userNamesFromTheirRows()
{
    // Audit rows outlive their users: d has just lost its user and 7 never had a BUsers row, yet
    // both must be listed, with an empty name.
    sqlExec(u"DELETE FROM BUsers WHERE User01 = 2"_s);
    audit(7, u"1403/05/10"_s, u"f"_s);
    const ActivityQuery query = activityQuery({u"1403/05/10"_s, u"1403/05/10"_s, false, {}});
    QSqlQuery q = sqlExec(query.sql, query.params);
    QStringList names;
    while (q.next())
        names << q.value(u"UserName"_s).toString();
    QCOMPARE(names, (QStringList{u"admin"_s, QString(), QString()}));
}

QTEST_MAIN(tst_activity_store)
#include "tst_activity_store.moc"
