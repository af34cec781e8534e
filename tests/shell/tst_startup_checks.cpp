/*
 * Tests the checks made at program start, the loading form that reports them, and the about box.
 * Each case rewrites the server name file and, where needed, deletes a file, then expects one
 * message, an empty message standing for success. The same table drives the bare
 * RunStartupChecks() call and the form, so the two must agree on every case. The form is driven by
 * calling its timer slot directly instead of waiting for the timer.
 */
#include "core/db/connection.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "shell/about_us.h"
#include "shell/loading.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class tst_startup_checks : public DatabaseTest {
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void formShowsTheFirstFailure_data();
    void formShowsTheFirstFailure();
    void aboutBoxClosesOnClick();

private:
    // Sets up the case named in the data table.
    void arrange(const QString &setup);
};

void tst_startup_checks::arrange(const QString &setup)
{
    // This case needs an entry that names a server, so it returns before the file is rewritten
    // with "." for the embedded databases.
    if (setup == u"unreachable server") {
        m_db->writeServerNameFile({u"127.0.0.1:1"_s, u"narvek"_s, u"secret"_s});
        return;
    }
    // The embedded databases of the fixture's program folder.
    m_db->writeServerNameFile({u"."_s});
    if (setup == u"no file") {
        QVERIFY(QFile::remove(QDir::current().filePath(u"ServerName.txt"_s)));
    } else if (setup == u"no database") {
        // The connection is closed first because some platforms, Windows among them, refuse to
        // delete an open file.
        m_db->db().close();
        QVERIFY(QFile::remove(embeddedDatabasePath(baseDatabaseName())));
    } else if (setup == u"only a year's database") {
        // The year's database is made while the base connection is still open; the base file goes
        // afterwards, which leaves the year's file alone.
        QVERIFY(m_db->createDatabase(yearDatabaseName(1393)).isEmpty());
        m_db->db().close();
        QVERIFY(QFile::remove(embeddedDatabasePath(baseDatabaseName())));
    }
}

void tst_startup_checks::checks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    QTest::newRow("all present") << u"all present"_s << QString();
    // A year's database without the base one still passes, hence the empty message.
    QTest::newRow("only a year's database") << u"only a year's database"_s << QString();
    QTest::newRow("no file") << u"no file"_s << u"فايل ServerName.txt پيدا نشد"_s;
    QTest::newRow("no database") << u"no database"_s << u"ديتابيس برنامه موجود نمي باشد"_s;
    QTest::newRow("unreachable server")
        << u"unreachable server"_s << u"برقراري ارتباط با سرور ديتابيس امکان پذير نمي باشد"_s;
}

void tst_startup_checks::checks()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    if (m_db->isPostgres())
        QSKIP("the cases are arranged on the embedded databases");
    arrange(setup);

    const StartupCheckResult result = RunStartupChecks();
    QCOMPARE(result.message(), message);
    QCOMPARE(result.passed(), message.isEmpty());
}

void tst_startup_checks::formShowsTheFirstFailure_data()
{
    checks_data();
}

void tst_startup_checks::formShowsTheFirstFailure()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    if (m_db->isPostgres())
        QSKIP("the cases are arranged on the embedded databases");
    arrange(setup);

    QWidget owner;
    Tfr_loading form(&owner);
    form.FormShow();
    auto *bar = form.findChild<QProgressBar *>(u"PBar"_s);
    auto *timer = form.findChild<QTimer *>(u"Timer1"_s);
    QVERIFY(timer->isActive());
    QCOMPARE(bar->value(), 0);
    // The checks have not run before the bar reaches 10.
    form.Timer1Timer();
    QVERIFY(!form.result().fileFound);
    int ticks = 1;
    // The limit of 20 ticks makes a timer that never stops fail the check below instead of looping
    // forever.
    while (timer->isActive() && ticks < 20) {
        form.Timer1Timer();
        ++ticks;
    }
    QVERIFY(!timer->isActive());
    QCOMPARE(bar->value(), 100);

    auto *error = form.findChild<QWidget *>(u"img_error"_s);
    auto *ok = form.findChild<QWidget *>(u"img_ok"_s);
    auto *label = form.findChild<QLabel *>(u"lbl_error"_s);
    // isHidden() is used because the owner is never shown, so isVisible() would be false for these
    // widgets in either outcome.
    QCOMPARE(ok->isHidden(), !message.isEmpty());
    QCOMPARE(error->isHidden(), message.isEmpty());
    QCOMPARE(label->isHidden(), message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(label->text(), message);

    // Showing it again starts over.
    form.FormShow();
    QVERIFY(error->isHidden() && ok->isHidden() && label->isHidden());
    QCOMPARE(bar->value(), 0);
}

void tst_startup_checks::aboutBoxClosesOnClick()
{
    QWidget owner;
    Tfr_aboutus about(&owner);
    QVERIFY(about.findChild<QLabel *>()->text() == u"نرم افزار رستوران و حسابداري"_s);
    // The box lives on the stack and is shown again below, so the click may only hide it, with
    // Accepted as its result.
    about.show();
    QVERIFY(about.isVisible());
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    // It stays for the next showing.
    about.show();
    QVERIFY(about.isVisible());
}

QTEST_MAIN(tst_startup_checks)
#include "tst_startup_checks.moc"
