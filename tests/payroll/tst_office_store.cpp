// Daily notes and the rules of text messages.
#include "core/clock.h"
#include "core/db/query.h"
#include "database_test.h"
#include "payroll/office_store.h"
#include "payroll/register.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_office_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerPayroll(); }
    void init()
    {
        DatabaseTest::init();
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
        QTest::newRow("saved") << u" 1403/05/01 "_s << u"خريد برنج"_s << QString();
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
        QCOMPARE(smsCharacterCount(u"ab\ncd"_s), 6);
        QCOMPARE(smsCharacterCount(u"سلام"_s), 4);
        QVERIFY(sendsBalance(true, u"مانده شما * ريال"_s));
        QVERIFY(!sendsBalance(true, u"مانده شما"_s));
        QVERIFY(!sendsBalance(false, u"مانده شما * ريال"_s));
    }
};

QTEST_GUILESS_MAIN(tst_office_store)
#include "tst_office_store.moc"
