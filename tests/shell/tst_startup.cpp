/*
 * Runs the main window's start-up, FormShow(), with the first-run and login forms replaced by
 * functions that note each call and then pass or fail as the test wants. FormShow() connects to
 * the server, reads the settings, runs the first-run form if Tanz61 is not 1, then the login, and
 * after that loads the rights, fills the date panel and may open the daily overview. It returns an
 * exit status when it stops on the way and no value when the program goes on. Settings, rights and
 * the clock must be in place before it is called.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "core/form_registry.h"
#include "shell/main.h"
#include "shell/startup.h"
#include "shell/user_rights.h"

#include <QAction>
#include <QCalendar>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The user the fake login logs in: full rights on the expense form and, when asked,
// on the daily overview.
constexpr int loggedInUser = 12;

// The four right columns hold values computed from the user, the code and the column, so they must
// be made with the same user and code as the row. Utl01 is the code less 99: code 100 gives 1 and
// code 177 gives 78.
void grantAll(int user, int code)
{
    sqlExec(u"INSERT INTO BUserTool (Utl01, Utl02, Utl03, Utl04, Utl05, Utl06, Utl07, Utl08)"
            " VALUES (:p1, :p2, :p3, 1, :p4, :p5, :p6, :p7)"_s,
            {{"p1", code - 99},
             {"p2", user},
             {"p3", code},
             {"p4", RightCheckValue(user, code, RightColumn::Access)},
             {"p5", RightCheckValue(user, code, RightColumn::Insert)},
             {"p6", RightCheckValue(user, code, RightColumn::Delete)},
             {"p7", RightCheckValue(user, code, RightColumn::Edit)}});
}

// A label that is not found gives a text that is not empty, so a check that a label is still blank
// fails instead of passing because the label is gone.
QString label(const Tfr_main &window, const char *name)
{
    const auto *l = window.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : u"<missing>"_s;
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row, and cleanup() also after a failed
// check, so whatever a test registers or installs globally is undone there.
class tst_startup : public DatabaseTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formSteps_data();
    void formSteps();
    void unreachableServerEndsBeforeLogin();
    void missingSettingsRowEndsSilently();
    void failingLoginEndsAsFailure();
    void dailyOverview_data();
    void dailyOverview();
    void datePanel_data();
    void datePanel();
    void clocksFollowTheWindow();

private:
    void setSetting(const QString &column, int value);
    StartupForms fakeForms(bool firstRunPasses, bool loginPasses);

    // Holds the clock that datePanel() replaced; null in tests that leave the clock alone.
    std::unique_ptr<Clock> m_previousClock;
    // The forms called, in order, which is how a test sees both that a form ran and that it did
    // not.
    QStringList m_steps;
    QStringList m_loginValues;
};

void tst_startup::init()
{
    DatabaseTest::init();
    // A failed check in the base class only returns from its own init(), so this has to stop here
    // before m_db is used.
    if (QTest::currentTestFailed())
        return;
    m_db->writeServerNameFile();
    m_steps.clear();
    m_loginValues.clear();
    // Tfr_dm is one instance shared by all tests. Rights or a user left from an earlier row could
    // make a stopped start-up look as if it had logged in.
    Tfr_dm &dm = Tfr_dm::instance();
    dm.Rights.clear();
    dm.UserCode = 0;
    FormRegistry::add(u"Tfr_hazine"_s, [](const FormRequest &) {});
}

void tst_startup::cleanup()
{
    FormRegistry::remove(u"Tfr_hazine"_s);
    // The function registered by dailyOverview() refers to a local list of that test, so it must
    // not stay registered once the test has returned.
    FormRegistry::remove(u"Tfr_alarm_first"_s);
    // Moving the clock out leaves the member null, so the next cleanup() does not install it
    // again.
    if (m_previousClock)
        Clock::install(std::move(m_previousClock));
    DatabaseTest::cleanup();
}

void tst_startup::setSetting(const QString &column, int value)
{
    Tfr_dm::instance().setSetting(column, value);
}

// The returned functions keep a pointer to this test object and write to its members, so they may
// be called only while it lives. Each also notes an owner that is not the main window, which then
// fails the comparison of the steps.
StartupForms tst_startup::fakeForms(bool firstRunPasses, bool loginPasses)
{
    StartupForms forms;
    forms.firstRun = [this, firstRunPasses](QWidget *owner) {
        m_steps << (qobject_cast<Tfr_main *>(owner) ? u"first run"_s : u"first run, no owner"_s);
        return firstRunPasses;
    };
    forms.login = [this, loginPasses](QWidget *owner, const QString &server, const QString &login,
                                      const QString &password) {
        m_steps << (qobject_cast<Tfr_main *>(owner) ? u"login"_s : u"login, no owner"_s);
        m_loginValues = {server, login, password};
        // A successful login has to leave the user's code in Tfr_dm, because the rights are loaded
        // for that user afterwards. A cancelled one leaves it at 0.
        if (loginPasses)
            Tfr_dm::instance().UserCode = loggedInUser;
        return loginPasses;
    };
    return forms;
}

void tst_startup::formSteps_data()
{
    QTest::addColumn<bool>("administratorSetUp");
    QTest::addColumn<bool>("firstRunPasses");
    QTest::addColumn<bool>("loginPasses");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("status"); // -1: the program goes on

    // The first-run form is set to fail here although it should not be called: if it were, the
    // start-up would stop and the steps would differ. The row "first run cancelled" does the same
    // with a login that would pass.
    QTest::newRow("set up, logged in") << true << false << true << QStringList{u"login"_s} << -1;
    QTest::newRow("set up, login cancelled")
        << true << false << false << QStringList{u"login"_s} << int(ExitCancelled);
    QTest::newRow("first run, then logged in")
        << false << true << true << QStringList{u"first run"_s, u"login"_s} << -1;
    QTest::newRow("first run cancelled")
        << false << false << true << QStringList{u"first run"_s} << int(ExitCancelled);
    QTest::newRow("first run, login cancelled")
        << false << true << false << QStringList{u"first run"_s, u"login"_s} << int(ExitCancelled);
}

void tst_startup::formSteps()
{
    QFETCH(bool, administratorSetUp);
    QFETCH(bool, firstRunPasses);
    QFETCH(bool, loginPasses);
    QFETCH(QStringList, steps);
    QFETCH(int, status);

    setSetting(u"Tanz61"_s, administratorSetUp ? 1 : 0);
    // The right is granted in every row, so a disabled N13 below means that the rights were not
    // loaded, not that the user lacks them.
    grantAll(loggedInUser, 100);
    Tfr_main window;
    window.setStartupForms(fakeForms(firstRunPasses, loginPasses));

    // No value means that the program goes on, which the rows write as -1.
    QCOMPARE(window.FormShow().value_or(-1), status);
    QCOMPARE(m_steps, steps);
    QVERIFY(m_desktop->shown.isEmpty());

    // The window keeps what ServerName.txt says, and the login form is given it.
    const ServerAddress server = m_db->server();
    QCOMPARE(window.SqlServer, server.server);
    QCOMPARE(window.SqlLogin, server.login);
    QCOMPARE(window.SqlPassword, server.password);
    if (steps.contains(u"login"_s))
        QCOMPARE(m_loginValues, QStringList({server.server, server.login, server.password}));
    QCOMPARE(Tfr_dm::instance().DatabaseName, u"NarvekRDB"_s);

    // Only a start-up that goes on loads the rights and fills the date panel.
    const bool goesOn = status == -1;
    QCOMPARE(window.menuItem(u"N13"_s)->isEnabled(), goesOn);
    QCOMPARE(label(window, "lbl_Day").isEmpty(), !goesOn);
}

void tst_startup::unreachableServerEndsBeforeLogin()
{
    // Replaces the file written by init() with an address where no server is expected to answer.
    // Both forms would pass, so an empty step list shows that the connection is tried before
    // either of them.
    m_db->writeServerNameFile({u"127.0.0.1:1"_s, u"narvek"_s, u"secret"_s});
    Tfr_main window;
    window.setStartupForms(fakeForms(true, true));

    const std::optional<int> status = window.FormShow();
    QVERIFY(status.has_value());
    QVERIFY(*status != 0);
    QVERIFY(m_steps.isEmpty());
    QCOMPARE(m_desktop->shown.size(), 1);
    QCOMPARE(m_desktop->shown[0].kind, u"error"_s);
    // One Persian sentence first, then the driver's own words on the next line.
    const QStringList lines = m_desktop->shown[0].text.split(u'\n');
    QCOMPARE(lines.first(), ConnectionFailedText);
    QVERIFY(lines.size() >= 2);
    QVERIFY(!lines.at(1).trimmed().isEmpty());
    QVERIFY(label(window, "lbl_Day").isEmpty());
}

void tst_startup::missingSettingsRowEndsSilently()
{
    // The server can be reached but there is no settings row, so the start-up ends before any form
    // is called, and without a message.
    sqlExec(u"DELETE FROM BTanzimat"_s);
    Tfr_main window;
    window.setStartupForms(fakeForms(true, true));

    QCOMPARE(window.FormShow().value_or(-1), int(ExitFailed));
    QVERIFY(m_steps.isEmpty());
    QVERIFY(m_desktop->shown.isEmpty());
}

void tst_startup::failingLoginEndsAsFailure()
{
    setSetting(u"Tanz61"_s, 1);
    Tfr_main window;
    StartupForms forms = fakeForms(true, true);
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a function that returns bool. The exception must not leave FormShow() but
    // become ExitFailed.
    forms.login = [](QWidget *, const QString &, const QString &, const QString &) -> bool {
        throw std::runtime_error("the login form failed");
    };
    window.setStartupForms(forms);

    QCOMPARE(window.FormShow().value_or(-1), int(ExitFailed));
    QVERIFY(m_desktop->shown.isEmpty());
    QVERIFY(label(window, "lbl_Day").isEmpty());
}

void tst_startup::dailyOverview_data()
{
    QTest::addColumn<bool>("showAtStart");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("shown");

    // The overview opens only when the setting Tanz16 asks for it and the user holds right 177;
    // each of the other rows takes one of the two away.
    QTest::newRow("asked for, right held") << true << true << true;
    QTest::newRow("asked for, no right 177") << true << false << false;
    QTest::newRow("not asked for, right held") << false << true << false;
}

void tst_startup::dailyOverview()
{
    QFETCH(bool, showAtStart);
    QFETCH(bool, right);
    QFETCH(bool, shown);

    setSetting(u"Tanz61"_s, 1);
    setSetting(u"Tanz16"_s, showAtStart ? 1 : 0);
    if (right)
        grantAll(loggedInUser, 177);
    QList<FormRequest> requests;
    // Records the request instead of opening a form. The count is checked right after FormShow(),
    // so the request must be made before that returns.
    FormRegistry::add(u"Tfr_alarm_first"_s,
                      [&requests](const FormRequest &request) { requests.append(request); });
    Tfr_main window;
    window.setStartupForms(fakeForms(true, true));

    QVERIFY(!window.FormShow().has_value());
    QCOMPARE(requests.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(requests[0].owner, &window);
        QCOMPARE(requests[0].pages, QStringList({u"tab_daily_report"_s, u"tab_sandogh"_s}));
    }
}

void tst_startup::datePanel_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("dayText");

    // Only the day is padded to two digits. The other rows sit on the edges of the Jalali
    // calendar: its first six months have 31 days, and Esfand has a 30th only in a leap year.
    QTest::newRow("the 5th keeps its zero") << 1405 << 9 << 5 << u"05"_s;
    QTest::newRow("new year's day") << 1404 << 1 << 1 << u"01"_s;
    QTest::newRow("last day of the 31-day months") << 1403 << 6 << 31 << u"31"_s;
    QTest::newRow("a leap Esfand's 30th") << 1399 << 12 << 30 << u"30"_s;
}

void tst_startup::datePanel()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, dayText);

    const QDate date(year, month, day, QCalendar(QCalendar::System::Jalali));
    QVERIFY(date.isValid());
    // The clock is fixed before the window is made, so every reading of the date during the
    // start-up gives the row's day. The clock it replaces is kept for cleanup().
    m_previousClock = Clock::install(std::make_unique<FixedClock>(QDateTime(date, QTime(9, 30))));
    setSetting(u"Tanz61"_s, 1);
    Tfr_main window;
    window.setStartupForms(fakeForms(true, true));

    QVERIFY(!window.FormShow().has_value());
    QCOMPARE(label(window, "lbl_Day"), dayText);
    QCOMPARE(label(window, "lbl_Year"), QString::number(year));
    QCOMPARE(label(window, "lbl_Month"), JalaliMonthName(month));
    // The expected name comes from the program's own function, so the comparison alone would also
    // pass if both sides were empty.
    QVERIFY(!label(window, "lbl_Month").isEmpty());
    // JalaliWeekdayName() is given no date and so goes by the current clock; it has to be called
    // while the fixed one is installed.
    QCOMPARE(label(window, "lbl_DayFa"), JalaliWeekdayName());
    QVERIFY(!label(window, "lbl_DayFa").isEmpty());
}

void tst_startup::clocksFollowTheWindow()
{
    setSetting(u"Tanz61"_s, 1);
    Tfr_main window;
    window.setStartupForms(fakeForms(true, true));
    QVERIFY(!window.FormShow().has_value());
    // The checks use isHidden(), which tells whether the clock itself was hidden, whatever the
    // state of the window around it.
    auto *first = window.findChild<QWidget *>(u"Clock1"_s);
    auto *second = window.findChild<QWidget *>(u"Clock2"_s);

    // The first resize after the start-up puts the first clock up, maximized or not.
    window.show();
    QVERIFY(!window.isMaximized());
    QVERIFY(!first->isHidden());
    QVERIFY(second->isHidden());
    // Later ones follow the window's state.
    window.resize(window.width() + 40, window.height() + 30);
    // The window is still not maximized, so from the second resize on it is Clock2 that shows.
    QVERIFY(first->isHidden());
    QVERIFY(!second->isHidden());
    // Shown again, the window does not run the start-up a second time.
    window.hide();
    window.show();
    // Gives calls put off to the event loop time to run, so a second start-up begun that way would
    // add its steps before they are compared.
    QTest::qWait(20);
    QCOMPARE(m_steps, QStringList({u"login"_s}));
}

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
