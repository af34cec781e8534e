// Closing the main window: the questions, the backup at exit and NarvekLog.txt.
#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/paths.h"
#include "database_test.h"
#include "shell/exit_sequence.h"
#include "shell/main.h"
#include "shell/startup.h"

#include <QCalendar>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Which of the two is asked depends on Tanz62: the tests set 1 for the question with a backup and
// 0 for the plain one.
const QString backupQuestion = u"آيا مايل به خروج و پشتيبان گيري مي باشيد؟؟"_s;
const QString exitQuestion = u"آيا از برنامه خارج مي شويد؟؟"_s;

QString logPath()
{
    return ProgramPath(u"NarvekLog.txt"_s);
}

QByteArray logContent()
{
    // The marker keeps a file that cannot be opened apart from one that is empty.
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

int backupRows()
{
    return sqlValue(u"SELECT COUNT(*) FROM BBackup"_s).toInt();
}

void setSetting(const QString &column, const QVariant &value)
{
    Tfr_dm::instance().setSetting(column, value);
}

} // namespace

class tst_exit : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTest::init();
        // A failed check in the base init returns from it alone, so the failure is looked up here
        // before the clock is replaced.
        if (QTest::currentTestFailed())
            return;
        // 1392/03/04 at 09:07:05.
        const QDate day(1392, 3, 4, QCalendar(QCalendar::System::Jalali));
        // With time standing still the backup's name is known beforehand: this moment gives
        // Narvek13920304090705.bak, month, day and hour padded with zeros.
        m_previousClock =
            Clock::install(std::make_unique<FixedClock>(QDateTime(day, QTime(9, 7, 5))));
    }
    void cleanup()
    {
        // Nothing is held if init stopped early.
        if (m_previousClock)
            Clock::install(std::move(m_previousClock));
        DatabaseTest::cleanup();
    }

    void errorLogDump_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty log") << 0 << QByteArray("No Error\n");
        // Rows come out numbered from 1 with their outer blanks trimmed. The file is in the
        // system's local 8-bit encoding, so the expected bytes are made with that same conversion.
        QTest::newRow("two rows, trimmed")
            << 2
            << QString(u"1 * 1392/03/04 * fr_Customer_Group * رکورد تکراري است\n"
                       "2 * 1392/03/04 * Fr_Backup * disk full\n"_s)
                   .toLocal8Bit();
    }

    void errorLogDump()
    {
        QFETCH(int, rows);
        QFETCH(QByteArray, expected);
        // Without a backup the sequence asks a single question, so one answer is enough below.
        setSetting(u"Tanz62"_s, 0);
        const QList<QStringList> entries{
            {u"1392/03/04"_s, u"  fr_Customer_Group "_s, u" رکورد تکراري است  "_s},
            {u"1392/03/04"_s, u"Fr_Backup "_s, u" disk full"_s}};
        // rows must not exceed the two entries above.
        for (int i = 0; i < rows; ++i)
            sqlExec(u"INSERT INTO BLog (RegisterDate, FormName, Description)"
                    " VALUES (:p1, :p2, :p3)"_s,
                    {{"p1", entries[i][0]}, {"p2", entries[i][1]}, {"p3", entries[i][2]}});
        // An older file is replaced whole.
        QFile old(logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than either expected text, so any remainder of the old file would show in the
        // comparison.
        old.write(QByteArray(4000, 'x'));
        old.close();

        // The answer is queued before the call, since RunExitSequence asks its question and uses
        // the answer before it returns.
        m_desktop->answerConfirm(Desktop::Yes);
        QVERIFY(RunExitSequence());
        QCOMPARE(logContent(), expected);
    }

    void questionWithoutBackup_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("yes") << int(Desktop::Yes) << true;
        QTest::newRow("no") << int(Desktop::No) << false;
        QTest::newRow("Esc") << int(Desktop::Cancel) << false;
    }

    void questionWithoutBackup()
    {
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        setSetting(u"Tanz62"_s, 0);
        m_desktop->answerConfirm(answer);
        QCOMPARE(RunExitSequence(), leaves);
        QCOMPARE(m_desktop->shown.first().text, exitQuestion);
        // The log is written on the way out; a refused exit leaves no file.
        QCOMPARE(QFile::exists(logPath()), leaves);
        QCOMPARE(backupRows(), 0);
    }

    void backupAtExit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("yes") << int(Desktop::Yes) << true;
        QTest::newRow("no") << int(Desktop::No) << false;
        QTest::newRow("Esc") << int(Desktop::Cancel) << false;
    }

    void backupAtExit()
    {
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        setSetting(u"Tanz62"_s, 1);
        m_desktop->answerConfirm(answer);
        QCOMPARE(RunExitSequence(), leaves);
        // A backup that works is not announced: the question is the only thing shown.
        QCOMPARE(m_desktop->shown.size(), 1);
        QCOMPARE(m_desktop->shown.first().text, backupQuestion);

        const QDir folder(ProgramPath(u"BackupFiles"_s));
        // entryList gives an empty list for a folder that does not exist, so the count of 0 also
        // holds when the user stays and no folder was made.
        const QStringList files = folder.entryList(QDir::Files);
        QCOMPARE(files.size(), leaves ? 1 : 0);
        QCOMPARE(backupRows(), leaves ? 1 : 0);
        QCOMPARE(QFile::exists(logPath()), leaves);
        if (!leaves)
            return;
        QCOMPARE(files.first(), u"Narvek13920304090705.bak"_s);
        QSqlQuery q = sqlExec(u"SELECT Back02, Back03, Back04, Back05 FROM BBackup"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), files.first());
        QCOMPARE(q.value(1).toString(), Tfr_dm::instance().DatabaseName);
        // The recorded path may hold native separators, so they are turned into Qt's slashes
        // before the comparison.
        QCOMPARE(QDir::fromNativeSeparators(q.value(2).toString()),
                 folder.filePath(files.first()));
        QCOMPARE(q.value(3).toString(), u"1392/03/04"_s);
    }

    void failedBackupLetsTheUserChoose_data()
    {
        QTest::addColumn<bool>("leaveWithout");
        QTest::newRow("leave without a backup") << true;
        QTest::newRow("stay") << false;
    }

    void failedBackupLetsTheUserChoose()
    {
        QFETCH(bool, leaveWithout);
        // A folder that cannot exist: its parent is a file.
        QFile blocker(QDir(m_db->folder()).filePath(u"not-a-folder"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setSetting(u"Tanz18"_s, blocker.fileName() + u"/backups"_s);
        setSetting(u"Tanz62"_s, 1);
        // Used up in order: the first answers the backup question, the second whether to leave
        // without one.
        m_desktop->answerConfirm(Desktop::Yes);
        m_desktop->answerConfirm(leaveWithout ? Desktop::Yes : Desktop::No);

        QCOMPARE(RunExitSequence(), leaveWithout);
        // The backup question, the error and the second question, which is why index 1 is the
        // error and index 2 the confirm.
        QCOMPARE(m_desktop->shown.size(), 3);
        QCOMPARE(m_desktop->shown[1].kind, u"error"_s);
        QVERIFY(!m_desktop->shown[1].text.isEmpty());
        QCOMPARE(m_desktop->shown[2].kind, u"confirm"_s);
        // A failed backup must not be recorded, whichever way the user then decides.
        QCOMPARE(backupRows(), 0);
        QCOMPARE(QFile::exists(logPath()), leaveWithout);
    }

    void quoteInTheFolderIsNoFailure()
    {
        // An apostrophe would end a text literal if the path were pasted into an SQL statement, so
        // the recorded row is checked as well as the file.
        const QString folder = QDir(m_db->folder()).filePath(u"O'Brien's backups"_s);
        QVERIFY(QDir().mkpath(folder));
        setSetting(u"Tanz18"_s, folder);
        setSetting(u"Tanz62"_s, 1);
        m_desktop->answerConfirm(Desktop::Yes);
        QVERIFY(RunExitSequence());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"Narvek13920304090705.bak"_s});
        QCOMPARE(backupRows(), 1);
    }

    void mainWindowCloseRunsTheSequence()
    {
        m_db->writeServerNameFile();
        setSetting(u"Tanz61"_s, 1);
        setSetting(u"Tanz62"_s, 0);
        Tfr_main window;
        StartupForms forms;
        // These take the place of the first-run and login forms, so FormShow gets through without
        // a user; they have to be set before it is called.
        forms.firstRun = [](QWidget *) { return true; };
        forms.login = [](QWidget *, const QString &, const QString &, const QString &) {
            Tfr_dm::instance().UserCode = 1;
            return true;
        };
        window.setStartupForms(forms);
        QVERIFY(!window.FormShow().has_value());
        window.show();

        m_desktop->answerConfirm(Desktop::No);
        // close() returns false when the window refuses the close event.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // Esc asks the same question.
        window.activateWindow();
        // The key is sent once the window is active, as it would be for a user.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        m_desktop->answerConfirm(Desktop::No);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        // A second Esc closes the question without an answer: the till stays open.
        m_desktop->answerConfirm(Desktop::Cancel);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        m_desktop->answerConfirm(Desktop::Yes);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(logContent(), QByteArray("No Error\n"));
        // One question per attempt: close() once and Esc three times.
        QCOMPARE(m_desktop->shown.size(), 4);
    }

private:
    std::unique_ptr<Clock> m_previousClock;
};

QTEST_MAIN(tst_exit)
#include "tst_exit.moc"
