// Daily notes and the rules of text messages.
#include "core/clock.h"
#include "core/db/query.h"
#include "database_test.h"
#include "payroll/office_store.h"
#include "payroll/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Exercises saving a daily note and scheduling text messages against a test database, and checks
// both the returned result and the rows written. Before a test the database is set up and then the
// clock is fixed, since a saved note is stamped with the current day; cleanup undoes the two in
// reverse order. The note test is driven by a table of inputs, while the scheduling test goes on
// with one set of phone book rows through calls by group, by entry and by number.
class tst_office_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerPayroll(); }
    void init()
    {
        DatabaseTest::init();
        // 1 July 2024 is 1403/04/11 in the Persian calendar, the day the note test expects in
        // Note02.
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2024, 7, 1), QTime(9, 0))));
    }
    void cleanup()
    {
        Clock::install(nullptr);
        DatabaseTest::cleanup();
    }

    void aNoteNeedsItsReminderAndText_data()
    {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // The blanks around the date are deliberate: Note03 must come back as 1403/05/01 without
        // them.
        QTest::newRow("saved") << u" 1403/05/01 "_s << u"خريد برنج"_s << QString();
        // A date of 1300/00/00 counts as not chosen and gets the same refusal as an empty one.
        QTest::newRow("the empty date")
            << u"1300/00/00"_s << u"خريد برنج"_s << u"تاريخ يادآوري را انتخاب نمائيد"_s;
        QTest::newRow("no date") << u""_s << u"خريد برنج"_s << u"تاريخ يادآوري را انتخاب نمائيد"_s;
        QTest::newRow("no text") << u"1403/05/01"_s << u""_s << u"متن يادآوري را وارد نمائيد"_s;
    }
    void aNoteNeedsItsReminderAndText()
    {
        QFETCH(QString, reminder);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        const Refusable refused = saveNote(m_db->db(), reminder, text, 4);

        QCOMPARE(refused ? refused->text : QString(), refusal);
        QSqlQuery q =
            sqlExec(m_db->db(), u"SELECT Note02, Note03, Note04, Note05 FROM BNoteBook"_s);
        // A refused note must leave the table empty, so a row is expected exactly when no refusal
        // text is.
        QCOMPARE(q.next(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(q.value(0).toString(), u"1403/04/11"_s);
            QCOMPARE(q.value(1).toString(), u"1403/05/01"_s);
            QCOMPARE(q.value(2).toString(), text);
            QCOMPARE(q.value(3).toInt(), 4);
        }
    }

    void messageRules()
    {
        // A line break counts as two characters: 2 + 2 + 2 = 6, though the string holds five.
        QCOMPARE(smsCharacterCount(u"ab\ncd"_s), 6);
        QCOMPARE(smsCharacterCount(u"سلام"_s), 4);
        // The balance goes out when the flag is set and the text has a "*" to put it in; either
        // one missing turns it off.
        QVERIFY(sendsBalance(true, u"مانده شما * ريال"_s));
        QVERIFY(!sendsBalance(true, u"مانده شما"_s));
        QVERIFY(!sendsBalance(false, u"مانده شما * ريال"_s));
    }

    // A group is scheduled at once; an entry without a mobile is counted, not sent.
    void scheduleForAGroup()
    {
        const QSqlDatabase db = m_db->db();
        // Group 3 covers three cases: a number in Phone07, one in Phone08 with Phone07 empty, and
        // neither. Entry 4 is in group 4 and must stay out of the result.
        sqlExec(db,
                u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone03, Phone04, Phone07, Phone08)"
                " VALUES (1, 'a', 20, 3, '0912', NULL), (2, 'b', NULL, 3, '', '0935'),"
                " (3, 'c', 21, 3, '', ''), (4, 'd', 22, 4, '0910', NULL)"_s);
        const ScheduleTerms terms{u"1403/04/11"_s, u"1403/04/12"_s, u"سلام"_s, true, true};

        const ScheduleSave saved = scheduleForGroup(db, terms, 3);

        QVERIFY(!saved.refusal);
        QCOMPARE(saved.written, 2);
        QCOMPARE(saved.skipped, 1);
        QVERIFY(!saved.balance); // no "*" in the text
        QSqlQuery rows = sqlExec(db, u"SELECT Sch04, Sch08, Sch06, Sch07, Sch09 FROM BScheduleSMS"
                                     " ORDER BY Sch04"_s);
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), u"0912"_s);
        QCOMPARE(rows.value(1).toInt(), 20);
        QCOMPARE(rows.value(2).toInt(), 1);
        QCOMPARE(rows.value(3).toInt(), 0);
        QCOMPARE(rows.value(4).toInt(), 0);
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), u"0935"_s);
        QCOMPARE(rows.value(1).toInt(), 0); // typed into the book, no party
        QVERIFY(!rows.next());

        // Here 3 is the entry's own number, not the group: entry 3 has no mobile. What the group
        // run merely counted as skipped is a refusal when asked for alone.
        const ScheduleSave none = scheduleForEntry(db, terms, 3);
        QCOMPARE(none.refusal->text, u"شماره موبايل براي طرف حساب تعريف نشده است"_s);
        ScheduleTerms undated = terms;
        undated.due = u"1300/00/00"_s;
        QCOMPARE(scheduleForNumber(db, undated, 1, u"0912"_s).refusal->text,
                 u"لطفا تاريخ زمانبندي را وارد نمائيد"_s);
        ScheduleTerms withBalance = terms;
        withBalance.text = u"مانده: *"_s;
        // The number is given with blanks and must be stored as 0910. With the "*" in the text the
        // row is marked 1 in Sch09, where the group's rows had 0.
        const ScheduleSave one = scheduleForNumber(db, withBalance, 4, u" 0910 "_s);
        QVERIFY(one.balance);
        QCOMPARE(sqlValue(db, u"SELECT COUNT(*) FROM BScheduleSMS WHERE Sch09 = 1"
                              " AND Sch04 = '0910' AND Sch08 = 4"_s)
                     .toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(tst_office_store)
#include "tst_office_store.moc"
