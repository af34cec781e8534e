// The backup form: the path it offers, the backup it takes and what it records.
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/paths.h"
#include "database_test.h"
#include "shell/backup.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "widget_testing.h"

#include <QCalendar>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The tests compare it letter for letter with the form's message, so a change of wording there has
// to be made here too.
const QString doneText = u"عمليات پشتيبان گيري با موفقيت انجام شد"_s;

// Takes the date in Jalali terms to match the digits in the file name: 1392, 5, 9 at 14:03:07
// gives 13920509140307.
QDateTime jalali(int year, int month, int day, QTime time)
{
    return QDateTime(QDate(year, month, day, QCalendar(QCalendar::System::Jalali)), time);
}

// The tests build paths with forward slashes, while the form shows and records them with the
// platform's own separators.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class tst_backup_form : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase() { registerShell(); }

    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init returns from that function alone, so without this test
        // the lines below would still run.
        if (QTest::currentTestFailed())
            return;
        Tfr_dm::instance().UserCode = 1;
        setClock(jalali(1392, 5, 9, QTime(14, 3, 7)));
    }
    void cleanup()
    {
        // The form goes first, while the clock and the database it was opened with are still in
        // place.
        m_form.reset();
        // Empty when init stopped before setClock, and then there is nothing to put back.
        if (m_previousClock)
            Clock::install(std::move(m_previousClock));
        DatabaseTest::cleanup();
    }

    void reachableFromItsMenuItem() { QVERIFY(FormRegistry::contains(u"TFr_Backup"_s)); }

    void offeredPath_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("BackupFiles beside the program") << false;
        QTest::newRow("the folder of the settings") << true;
    }

    void offeredPath()
    {
        QFETCH(bool, ownFolder);
        const QString folder = ownFolder ? QDir(m_db->folder()).filePath(u"Arshiv"_s)
                                         : ProgramPath(u"BackupFiles"_s);
        if (ownFolder) {
            QVERIFY(QDir().mkpath(folder));
            Tfr_dm::instance().setSetting(u"Tanz18"_s, native(folder));
        }
        open();
        QCOMPARE(box()->text(), native(folder + u"/Narvek13920509140307.bak"_s));
        QVERIFY(box()->isReadOnly());
        // The BackupFiles row creates no folder itself, so for that row this shows the folder is
        // there once the form has opened.
        QVERIFY(QFileInfo(folder).isDir());
        // The trailing blanks count in this comparison; the audit row in the next test holds the
        // same words without them.
        QCOMPARE(m_form->title(), u"تهيه و بازيابي فايل پشتيبان                 "_s);
    }

    void backupIsTakenAndRecorded()
    {
        open();
        // Another folder chosen a minute later gives a name with the later time.
        const QString other = QDir(m_db->folder()).filePath(u"Digar"_s);
        QVERIFY(QDir().mkpath(other));
        setClock(jalali(1392, 5, 9, QTime(14, 4, 7)));
        // click() returns after its handler has run, so the answer to the folder question must be
        // waiting beforehand.
        m_desktop->answerPath(other);
        child<QPushButton>(*m_form, u"btn_change_path"_s)->click();
        const QString path = native(other + u"/Narvek13920509140407.bak"_s);
        QCOMPARE(box()->text(), path);

        child<QPushButton>(*m_form, u"btn_ok"_s)->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{doneText});
        // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and
        // an empty backup.
        QVERIFY(QFileInfo(QDir::fromNativeSeparators(path)).size() > 0);
        QSqlQuery q = sqlExec(u"SELECT Back02, Back03, Back04, Back05 FROM BBackup"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"Narvek13920509140407.bak"_s);
        QCOMPARE(q.value(1).toString(), Tfr_dm::instance().DatabaseName);
        QCOMPARE(q.value(2).toString(), path);
        QCOMPARE(q.value(3).toString(), u"1392/05/09"_s);
        QVERIFY(!q.next());
        QSqlQuery audit = sqlExec(u"SELECT inus02, inus05, inus07 FROM BInOutUser"_s);
        QVERIFY(audit.next());
        QCOMPARE(audit.value(0).toInt(), 1);
        QCOMPARE(audit.value(1).toString(), u"تهيه و بازيابي فايل پشتيبان"_s);
        QCOMPARE(audit.value(2).toString(), u"پشتيبان گيري"_s);
    }

    void failureIsToldAndLogged()
    {
        open();
        // The clock stands still at 14:03:07, so both clicks aim at the same file name.
        child<QPushButton>(*m_form, u"btn_ok"_s)->click();
        QCOMPARE(m_desktop->takeMessages(), QStringList{doneText});
        // The same second again: the file is there and is never overwritten.
        child<QPushButton>(*m_form, u"btn_ok"_s)->click();
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList({u"عمليات پشتيبان گيري موفقيت آميز نبود"_s,
                              u"در برنامه خطايي رخ داده است"_s}));
        // The failed click adds a BLog row but no backup row and no audit row, so both counts stay
        // at 1.
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BBackup"_s).toInt(), 1);
        QCOMPARE(sqlValue(u"SELECT FormName FROM BLog"_s).toString(), u"Fr_Backup"_s);
        QCOMPARE(sqlValue(u"SELECT COUNT(*) FROM BInOutUser"_s).toInt(), 1);
    }

private:
    void setClock(const QDateTime &at)
    {
        std::unique_ptr<Clock> previous = Clock::install(std::make_unique<FixedClock>(at));
        // Only the first call stores what it replaced. When a test moves the time from 14:03:07 to
        // 14:04:07, the first FixedClock comes back and is dropped, and the clock from before the
        // test stays kept for cleanup.
        if (!m_previousClock)
            m_previousClock = std::move(previous);
    }

    void open()
    {
        m_form = std::make_unique<TFr_Backup>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    QLineEdit *box() { return child<QLineEdit>(*m_form, u"ed_FileNameBack"_s); }

    std::unique_ptr<TFr_Backup> m_form;
    std::unique_ptr<Clock> m_previousClock;
};

QTEST_MAIN(tst_backup_form)
#include "tst_backup_form.moc"
