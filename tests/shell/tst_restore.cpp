// The login form's restore: the manager's check, the file, the question, the restore.
#include "core/db/procedures.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/Utility.h"
#include "core/wait.h"
#include "database_test.h"
#include "shell/login_store.h"
#include "shell/login_user.h"
#include "shell/restore.h"
#include "widget_testing.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString restoredText = u"فايل پشتيبان بازيابي شد"_s;
const QString managerOnlyText = u"فقط مدير سيستم مي تواند فايل پشتيبان را بازيابي کند"_s;

// The names come in DPath01 order and joined, so that the whole table compares as one text.
QString routeNames()
{
    QStringList names;
    QSqlQuery q = sqlExec(u"SELECT DPath02 FROM BDefinePath ORDER BY DPath01"_s);
    while (q.next())
        names << q.value(0).toString();
    return names.join(u',');
}

void addRoute(const QString &name)
{
    sqlExec(u"INSERT INTO BDefinePath (DPath02) VALUES (:p1)"_s, {{"p1", name}});
}

// Every text a progress bar paints, each once, in order.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QProgressBar *bar) : m_bar(bar) { bar->installEventFilter(this); }
    QStringList texts;

protected:
    // A filter sees the event before the bar handles it, so text() is what is about to be painted.
    // A text set and replaced between two paints is not recorded. Returning false lets the bar go
    // on and paint.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint && !texts.contains(m_bar->text()))
            texts.append(m_bar->text());
        return false;
    }

private:
    QProgressBar *m_bar;
};

} // namespace

// Runs the restore through the login form on a test database, with the desktop's dialogs answered
// in advance. For each row init() makes a backup and then changes the routes, so the table itself
// tells whether a restore took place: شمال,غرب without one, شمال,جنوب after it.
class tst_restore : public DatabaseTest {
    Q_OBJECT

private slots:
    // The login form reaches the restore through this handler, which is set before init() makes
    // the first form.
    void initTestCase() { Tfr_login_user::setRestoreHandler(RestoreFromLogin); }

    void init()
    {
        // This init() hides the base's, so it has to call it, and first, as the statements below
        // need the database. A failed check in there returns from the base's function alone, hence
        // the test for failure before going on.
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        // Static, because hashing is slow and init() runs again for each row.
        static const QString managerHash = HashPassword(u"Modir-1"_s);
        static const QString cashierHash = HashPassword(u"Sandogh-2"_s);
        sqlExec(u"UPDATE BUsers SET User04 = :p1 WHERE User01 = 1"_s, {{"p1", managerHash}});
        sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
                " VALUES (2, 'صندوقدار', 'cashier', :p1, 0)"_s,
                {{"p1", cashierHash}});
        addRoute(u"شمال"_s);
        addRoute(u"جنوب"_s);
        m_backup = QDir(m_db->folder()).filePath(u"Narvek13920304090705.bak"_s);
        // The backup has to come after both users and both routes are in, and before the changes
        // below.
        SP_Auto_Backup(m_db->db(), m_backup);
        // What the backup must undo.
        sqlExec(u"DELETE FROM BDefinePath WHERE DPath02 = 'جنوب'"_s);
        addRoute(u"غرب"_s);
        m_form = std::make_unique<Tfr_login_user>();
        m_form->SqlServer = m_db->server().server;
        m_form->SqlLogin = m_db->server().login;
        m_form->SqlPassword = m_db->server().password;
    }
    void cleanup()
    {
        // The form goes first, so that it is gone before the base cleans up the database it was
        // pointed at.
        m_form.reset();
        DatabaseTest::cleanup();
    }

    void managerRestores()
    {
        QVERIFY(child<QPushButton>(*m_form, u"SpeedButton2"_s)->isEnabled());
        // The wait form tells each step of how many while the restore works: the texts
        // its bar paints.
        QProgressBar *bar = frm_wait()->bar;
        // Installed before the restore starts, since the step texts come and go inside the one
        // call below.
        PaintedTexts painted(bar);
        restore(u"admin"_s, u"Modir-1"_s, m_backup, Desktop::Yes);
        const QStringList shown = painted.texts;
        bar->removeEventFilter(&painted);
        // The restore must leave the wait form hidden and its bar with the format %p% in place of
        // the step text.
        QVERIFY(!frm_wait()->isVisible());
        QCOMPARE(bar->format(), u"%p%"_s);
        QVERIFY2(shown.size() >= 4, qPrintable(shown.join(u" | "_s)));
        for (int step = 1; step <= 4; ++step)
            QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                 [step](const QString &text) {
                                     // Comparing the start leaves free whatever the bar shows
                                     // after the step count.
                                     return text.startsWith(
                                         u"بازيابي فايل پشتيبان: مرحله %1 از 4"_s.arg(step));
                                 }),
                     qPrintable(shown.join(u" | "_s)));
        QCOMPARE(bar->value(), 100);
        QCOMPARE(m_desktop->takeMessages(), QStringList{restoredText});
        QCOMPARE(routeNames(), u"شمال,جنوب"_s);
        // The login works on the restored database at once.
        QCOMPARE(LogUserIn(2, u"Sandogh-2"_s), LoginOutcome::LoggedIn);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asked"); // the file dialog and the question came
        QTest::addColumn<QStringList>("messages"); // how each message starts

        // The right password is not enough here: it belongs to user 2, who is no manager.
        QTest::newRow("a cashier's password") << u"cashier"_s << u"Sandogh-2"_s << QString()
                                              << false << QStringList{managerOnlyText};
        QTest::newRow("a wrong manager password")
            << u"admin"_s << u"modir-1"_s << QString() << false << QStringList{managerOnlyText};
        QTest::newRow("no login at all") << QString() << QString() << QString() << false
                                         << QStringList{managerOnlyText};
        // The failure in the user's words, then the server's report.
        const QStringList failed{u"عدم موفقيت در بازيابي فايل پشتيبان"_s, u"Unable Connect MasterDB or SP----"_s};
        QTest::newRow("a text file") << u"admin"_s << u"Modir-1"_s << u"text"_s << true << failed;
        QTest::newRow("a truncated backup")
            << u"admin"_s << u"Modir-1"_s << u"truncated"_s << true << failed;
    }

    void refused()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, file);
        QFETCH(bool, asked);
        QFETCH(QStringList, messages);

        QString path = m_backup;
        if (file == u"text"_s) {
            path = QDir(m_db->folder()).filePath(u"notes.bak"_s);
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("No Error\n");
        } else if (file == u"truncated"_s) {
            QFile backup(m_backup);
            // Cutting keeps the start of a genuine backup, unlike the text file, so a look at the
            // beginning alone could not tell that it is damaged.
            QVERIFY(backup.resize(backup.size() / 3));
        }
        const QString before = routeNames();
        restore(login, password, path, Desktop::Yes, asked);
        const QStringList shown = m_desktop->takeMessages();
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown.at(i).startsWith(messages.at(i)), qPrintable(shown.at(i)));
        // A failed restore must leave the program with an open connection and the data it had.
        QVERIFY(m_db->db().isOpen());
        QCOMPARE(routeNames(), before);
    }

    void nothingHappensWithoutAYes_data()
    {
        // An answer of 0 means that the question must not come up, so none is queued for it. The
        // file column holds backup for the file made in init(), an empty text for a cancelled file
        // dialog, or else a name in the database folder.
        QTest::addColumn<bool>("checkCancelled");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        QTest::newRow("manager check cancelled") << true << QString() << 0;
        QTest::newRow("file dialog cancelled") << false << QString() << 0;
        QTest::newRow("a file that is not there") << false << u"gone.bak"_s << 0;
        QTest::newRow("answer no") << false << u"backup"_s << int(Desktop::No);
        QTest::newRow("Esc on the question") << false << u"backup"_s << int(Desktop::Cancel);
    }

    void nothingHappensWithoutAYes()
    {
        QFETCH(bool, checkCancelled);
        QFETCH(QString, file);
        QFETCH(int, answer);
        const QString before = routeNames();
        if (checkCancelled) {
            // The timer is set before the click because the click does not return while the
            // manager's check is open. It fires in the event loop of that dialog, where the check
            // can be found as a child of the form.
            QTimer::singleShot(0, m_form.get(), [this] {
                if (auto *check = m_form->findChild<Tfr_manager_check *>())
                    check->reject();
            });
            clickRestore();
        } else {
            const QString path = file == u"backup"_s ? m_backup
                                 : file.isEmpty()    ? QString()
                                                     : QDir(m_db->folder()).filePath(file);
            restore(u"admin"_s, u"Modir-1"_s, path, answer, answer != 0);
        }
        QCOMPARE(m_desktop->takeMessages(), QStringList());
        QCOMPARE(routeNames(), before);
    }

private:
    void clickRestore() { child<QPushButton>(*m_form, u"SpeedButton2"_s)->click(); }

    // Presses the restore button and answers the manager's check, the file dialog
    // and, when it comes, the question.
    void restore(const QString &login, const QString &password, const QString &file,
                 int answer, bool asked = true)
    {
        // This too waits for the event loop of the open check, and so runs during clickRestore()
        // below.
        QTimer::singleShot(0, m_form.get(), [this, login, password] {
            auto *check = m_form->findChild<Tfr_manager_check *>();
            QVERIFY(check);
            typeText(check->ed_login, login);
            typeText(check->ed_password, password);
            child<QPushButton>(*check, u"btn_ok"_s)->click();
        });
        // The answers are laid ready before the click, as the file dialog and the question come up
        // inside it.
        m_desktop->answerPath(file);
        if (asked)
            m_desktop->answerConfirm(answer);
        clickRestore();
    }

    std::unique_ptr<Tfr_login_user> m_form;
    // init() writes this backup anew for each row, so refused() may cut it short.
    QString m_backup;
};

QTEST_MAIN(tst_restore)
#include "tst_restore.moc"
