/*
 * Runs the login form, the paging logic behind it and the login function against a test database
 * and a desktop that records messages. Users are made with names, passwords and photos derived
 * from their code, so an expected value can be computed from the code alone. A typical test fills
 * the user table, shows the form, clicks a slot, types into the password box, and then checks
 * three places: the form, the identity kept in the shared data module, and the audit table. That
 * data module outlives a single test, so its identity fields are cleared before the next one
 * starts.
 */
#include "core/clock.h"
#include "core/db/query.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/Utility.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "shell/avatars.h"
#include "shell/login_store.h"
#include "shell/login_user.h"
#include "shell/startup_forms.h"
#include "shell/user_carousel.h"
#include "widget_testing.h"

#include <QBuffer>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The text a successful login is expected to leave in both inus05 and inus07 of its audit row. It
// is compared exactly, letter forms included.
const QString LoginEntry = QStringLiteral("ورود کاربر به سيستم");

QString nameOf(int code)
{
    return QStringLiteral("کاربر %1").arg(code);
}

QString loginOf(int code)
{
    return QStringLiteral("user%1").arg(code);
}

QString passwordOf(int code)
{
    return QStringLiteral("Pass-%1").arg(code);
}

// Hashing takes a noticeable moment by design; any hash of a password verifies it.
QString hashOf(int code)
{
    // The cache lives as long as the process, so a code is hashed once however many tests and data
    // rows ask for it. This relies on passwordOf giving the same text for the same code.
    static QHash<int, QString> hashes;
    if (!hashes.contains(code))
        hashes.insert(code, HashPassword(passwordOf(code)));
    return hashes.value(code);
}

QByteArray jpegOf(int avatar)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the whole JPEG once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DrawAvatar(avatar, 64).save(&buffer, "JPG");
    return bytes;
}

// Users 1 to count, user 1 being the manager the database comes with. Even codes
// have no photo; odd codes are normal users, even ones managers.
void makeUsers(int count)
{
    // The row of user 1 already exists, so it is updated rather than inserted. Its login name and
    // type stay as the database has them, which is why the login test reads those two back instead
    // of computing them.
    sqlExec(QStringLiteral("UPDATE BUsers SET User02 = :p1, User04 = :p2 WHERE User01 = 1"),
            {{"p1", nameOf(1)}, {"p2", hashOf(1)}});
    // Starts at 2, so a count of 1 inserts nothing. Code 2 becomes a manager with a typed null for
    // the photo; code 3 becomes a normal user with avatar 3 % AvatarCount + 1. The remainder plus
    // one keeps the avatar number between 1 and AvatarCount for any code.
    for (int code = 2; code <= count; ++code)
        sqlExec(QStringLiteral("INSERT INTO BUsers (User01, User02, User03, User04, User05,"
                               " User06) VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
                {{"p1", code},
                 {"p2", nameOf(code)},
                 {"p3", loginOf(code)},
                 {"p4", hashOf(code)},
                 {"p5", code % 2 == 0 ? 1 : 0},
                 {"p6", code % 2 == 0 ? QVariant(QMetaType(QMetaType::QByteArray))
                                      : QVariant(jpegOf(code % AvatarCount + 1))}});
}

int auditRows()
{
    return sqlValue(QStringLiteral("SELECT COUNT(*) FROM BInOutUser")).toInt();
}

// Opens the password panel of the user in the slot and presses Enter on the typed text.
void tryPassword(Tfr_login_user &form, int slot, const QString &typed)
{
    // The slot is a position on the visible page, not a user code. The two agree only where the
    // layout makes them: with three users slot 3 is user 3, with two users slot 3 is user 2.
    clickButton(form, QStringLiteral("btn_%1").arg(slot));
    auto *box = child<QLineEdit>(form, QStringLiteral("ed_password"));
    typeText(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

void resetLoggedInUser()
{
    // These are the fields the tests read after a login. Without the reset, a refused login could
    // be checked against the identity an earlier test left behind.
    Tfr_dm &dm = Tfr_dm::instance();
    dm.UserCode = 0;
    dm.LoginName.clear();
    dm.LoginDate.clear();
    dm.UserType = 0;
    dm.FiscalYear.clear();
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as around each plain test, so a row
// starts with nobody logged in and the clock fixed. A slot whose name ends in _data supplies the
// rows for the slot of the same name without that ending.
class tst_login_user : public DatabaseTest {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base init returns only from that function, so the failure has
        // to be asked for here before going on.
        if (QTest::currentTestFailed())
            return;
        // A day in another year than the one the new database holds as its default.
        Clock::install(
            std::make_unique<FixedClock>(QDateTime(currentDate().addYears(3), QTime(9, 30))));
        resetLoggedInUser();
    }
    void cleanup()
    {
        // The fixed clock is taken out before the base class tears down, so it does not stay
        // installed after the test that needed it.
        Clock::install(nullptr);
        DatabaseTest::cleanup();
    }

    void carousel_data()
    {
        // The moves are the codes passed to ShowUserPage: 2 goes forward, 3 goes back and 1
        // returns to the first page. The shown list holds zero-based user indexes for slots 1 to
        // 3, with -1 for an empty slot.
        QTest::addColumn<int>("users");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        using L = QList<int>;
        QTest::newRow("no user") << 0 << L{} << 1 << L{-1, -1, -1} << false << false;
        // Centring depends on the total number of users, not on how many fall on the page. A lone
        // user stands in slot 2, while the lone seventh user on page 3 stands in slot 1.
        QTest::newRow("one user in the middle") << 1 << L{} << 1 << L{-1, 0, -1} << false << false;
        QTest::newRow("two users outside") << 2 << L{} << 1 << L{0, -1, 1} << false << false;
        QTest::newRow("three users, no next page")
            << 3 << L{2} << 1 << L{0, 1, 2} << false << false;
        QTest::newRow("four users") << 4 << L{} << 1 << L{0, 1, 2} << false << true;
        QTest::newRow("seven, page 2") << 7 << L{2} << 2 << L{3, 4, 5} << true << true;
        QTest::newRow("seven, page 3") << 7 << L{2, 2} << 3 << L{6, -1, -1} << true << false;
        // Seven users fill three pages, so the third forward move has nowhere to go: page 3 stays,
        // still showing index 6.
        QTest::newRow("seven, past the last page")
            << 7 << L{2, 2, 2} << 3 << L{6, -1, -1} << true << false;
        QTest::newRow("seven, back to page 2")
            << 7 << L{2, 2, 3} << 2 << L{3, 4, 5} << true << true;
        QTest::newRow("seven, back to page 1") << 7 << L{2, 3} << 1 << L{0, 1, 2} << false << true;
        QTest::newRow("seven, back on page 1") << 7 << L{3} << 1 << L{0, 1, 2} << false << true;
        // Six users fill exactly two pages. This row would catch a page count that adds an empty
        // third page when the total divides evenly by three.
        QTest::newRow("six, full last page") << 6 << L{2} << 2 << L{3, 4, 5} << true << false;
        QTest::newRow("seven, first page again")
            << 7 << L{2, 2, 1} << 1 << L{0, 1, 2} << false << true;
    }
    void carousel()
    {
        QFETCH(int, users);
        QFETCH(QList<int>, moves);
        QFETCH(int, page);
        QFETCH(QList<int>, shown);
        QFETCH(bool, left);
        QFETCH(bool, right);
        // The carousel is given nothing but the number of users, so its paging is checked here
        // without a form or any rows in the user table.
        UserCarousel carousel(users);
        for (int kind : moves)
            carousel.ShowUserPage(kind);
        QCOMPARE(carousel.page(), page);
        // Slots are numbered from 1, and the list is built in slot order so that one comparison
        // covers all three.
        const QList<int> slotUsers{carousel.userAt(1), carousel.userAt(2), carousel.userAt(3)};
        QCOMPARE(slotUsers, shown);
        QCOMPARE(carousel.leftArrowVisible(), left);
        QCOMPARE(carousel.rightArrowVisible(), right);
    }

    // The form shows what the carousel says, with the users' names, codes and photos.
    void formPages_data()
    {
        // These rows hold user codes, one more than the carousel's indexes: page 2 of seven is
        // indexes 3, 4, 5 in the carousel test and codes 4, 5, 6 here.
        QTest::addColumn<int>("users");
        QTest::addColumn<int>("nextClicks");
        QTest::addColumn<QList<int>>("codes"); // 0: slot hidden
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        using L = QList<int>;
        QTest::newRow("one") << 1 << 0 << L{0, 1, 0} << false << false;
        QTest::newRow("two") << 2 << 0 << L{1, 0, 2} << false << false;
        QTest::newRow("seven, page 1") << 7 << 0 << L{1, 2, 3} << false << true;
        QTest::newRow("seven, page 2") << 7 << 1 << L{4, 5, 6} << true << true;
        QTest::newRow("seven, page 3") << 7 << 2 << L{7, 0, 0} << true << false;
    }
    void formPages()
    {
        QFETCH(int, users);
        QFETCH(int, nextClicks);
        QFETCH(QList<int>, codes);
        QFETCH(bool, left);
        QFETCH(bool, right);
        // The users are written before the form is constructed, so they are there whenever the
        // form reads its list.
        makeUsers(users);
        Tfr_login_user form;
        form.show();
        for (int i = 0; i < nextClicks; ++i)
            clickButton(form, QStringLiteral("btn_right"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("lbl_count"))->text(),
                 QString::number(nextClicks + 1));
        // A slot is made of four widgets, the photo, the name, the frame image and the button, and
        // they must appear and vanish together. The casts give the braced list a single element
        // type.
        for (int slot = 1; slot <= 3; ++slot) {
            const QString n = QString::number(slot);
            const int code = codes.at(slot - 1);
            auto *photo = child<QLabel>(form, QStringLiteral("pic_user") + n);
            auto *name = child<QLabel>(form, QStringLiteral("lbl_username") + n);
            for (QWidget *w : {static_cast<QWidget *>(photo), static_cast<QWidget *>(name),
                               form.findChild<QWidget *>(QStringLiteral("img_pic") + n),
                               form.findChild<QWidget *>(QStringLiteral("btn_") + n)})
                QCOMPARE(w->isVisible(), code != 0);
            if (code == 0)
                continue;
            // The tag on the photo carries the user code, which ties the slot to its user
            // independently of the name shown.
            QCOMPARE(name->text(), nameOf(code));
            QCOMPARE(photo->property("tag").toInt(), code);
            // Even codes have no photo: an empty picture with the name.
            QCOMPARE(photo->pixmap().isNull(), code % 2 == 0 || code == 1);
        }
        QCOMPARE(child<QLabel>(form, QStringLiteral("img_left"))->isVisible(), left);
        QCOMPARE(child<QLabel>(form, QStringLiteral("img_right"))->isVisible(), right);
    }

    void login_data()
    {
        // The code doubles as the slot number, which works because the test makes exactly three
        // users. The wrong password is a valid one belonging to user 2, so the row also proves
        // that the typed text is checked against the chosen user.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("manager, right") << 1 << passwordOf(1) << true;
        QTest::newRow("normal user, right") << 3 << passwordOf(3) << true;
        QTest::newRow("wrong") << 3 << passwordOf(2) << false;
        QTest::newRow("letter case changed") << 3 << passwordOf(3).toUpper() << false;
    }
    void login()
    {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        makeUsers(3);
        Tfr_login_user form;
        form.show();
        tryPassword(form, code, typed);

        const Tfr_dm &dm = Tfr_dm::instance();
        QVERIFY(m_desktop->shown.isEmpty());
        // A refusal shows only the error image and no message box, leaves the form open and writes
        // no audit row. Rejected is also the result of a dialog that has not finished, so the
        // visibility check is what tells a refused login from a closed form.
        QCOMPARE(child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible(), !right);
        QCOMPARE(form.isVisible(), !right);
        QCOMPARE(form.result(), right ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(auditRows(), right ? 1 : 0);
        if (!right) {
            QCOMPARE(dm.UserCode, qint16(0));
            QVERIFY(dm.LoginName.isEmpty());
            return;
        }
        // A query stands before its first record until next is called. Doing that inside the
        // lambda lets the positioned result be kept as a const.
        const QSqlQuery row = [&] {
            QSqlQuery q = sqlExec(QStringLiteral("SELECT User03, User05 FROM BUsers"
                                                 " WHERE User01 = :p1"),
                                  {{"p1", code}});
            q.next();
            return q;
        }();
        QCOMPARE(dm.UserCode, qint16(code));
        QCOMPARE(dm.LoginName, row.value(0).toString());
        QCOMPARE(dm.UserType, qint16(row.value(1).toInt()));
        QCOMPARE(dm.LoginDate, JalaliToday());
        // Today's year, not the default year of the open database.
        QCOMPARE(dm.FiscalYear, JalaliToday().left(4));
        // Makes sure the previous comparison means something: init moved the clock three years on,
        // so the default year and today's year must differ, and a form that took the default would
        // fail.
        QVERIFY(dm.FiscalYear != sqlValue(QStringLiteral("SELECT Year01 FROM BYear"
                                                         " WHERE Year03 = 1"))
                                     .toString());
        QSqlQuery audit =
            sqlExec(QStringLiteral("SELECT inus02, inus03, inus05, inus07 FROM BInOutUser"));
        QVERIFY(audit.next());
        QCOMPARE(audit.value(0).toInt(), code);
        // Trimmed so that blanks stored around the date do not decide the result.
        QCOMPARE(audit.value(1).toString().trimmed(), JalaliToday());
        QCOMPARE(audit.value(2).toString(), LoginEntry);
        QCOMPARE(audit.value(3).toString(), LoginEntry);
    }

    // The login counts only with its audit row: when the row cannot be written the
    // form stays open and nothing is said.
    void failedAuditKeepsTheFormOpen()
    {
        makeUsers(2);
        // The table is dropped after the users are made and before the login, so the password
        // check can still succeed and only the audit insert fails.
        sqlExec(QStringLiteral("DROP TABLE BInOutUser"));
        Tfr_login_user form;
        form.show();
        // With two users, user 2 stands in slot 3; the password is right.
        tryPassword(form, 3, passwordOf(2));
        QVERIFY(!child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible());
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(m_desktop->shown.isEmpty());
        // Nobody is logged in: the data module holds no identity of the user.
        const Tfr_dm &dm = Tfr_dm::instance();
        QCOMPARE(dm.UserCode, qint16(0));
        QVERIFY(dm.LoginName.isEmpty());
        QVERIFY(dm.LoginDate.isEmpty());
        QCOMPARE(dm.UserType, qint16(0));
        QVERIFY(dm.FiscalYear.isEmpty());
    }

    // The box is emptied after a wrong password, so the next try is not appended to it.
    void retryAfterAWrongPasswordStartsFromAnEmptyBox()
    {
        makeUsers(3);
        Tfr_login_user form;
        form.show();
        tryPassword(form, 3, passwordOf(2));
        auto *box = child<QLineEdit>(form, QStringLiteral("ed_password"));
        QVERIFY(child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(form.focusWidget(), static_cast<QWidget *>(box));
        // A picture for a person to look at, when NARVEK_SCREENSHOTS names a folder.
        if (const QString folder = qEnvironmentVariable("NARVEK_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(form.grab().save(folder + QStringLiteral("/login_wrong_password.png")));
        // The same box is used again without choosing the user a second time. Only the successful
        // try is counted in the audit table, so one row is expected after two attempts.
        typeText(box, passwordOf(3));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Tfr_dm::instance().UserCode, qint16(3));
        QCOMPARE(auditRows(), 1);
    }

    void emptyPasswordIsRefusedWithAMessage()
    {
        makeUsers(2);
        Tfr_login_user form;
        form.show();
        tryPassword(form, 1, QString());
        // An empty box is answered with a message, unlike a wrong password, which shows the error
        // image. The two signs must not appear together.
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{QStringLiteral("رمز عبور را وارد نمائيد")});
        QVERIFY(form.isVisible());
        QVERIFY(!child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible());
        QCOMPARE(auditRows(), 0);
    }

    void persianPasswordLogsIn()
    {
        // Persian letters, spaces and Persian digits must reach the check exactly as they were
        // hashed; any folding of characters between the box and the hash would refuse this login.
        const QString password = QStringLiteral("گل سرخ ۴۲");
        makeUsers(2);
        sqlExec(QStringLiteral("UPDATE BUsers SET User04 = :p1 WHERE User01 = 2"),
                {{"p1", HashPassword(password)}});
        Tfr_login_user form;
        form.show();
        tryPassword(form, 3, password);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Tfr_dm::instance().UserCode, qint16(2));
    }

    // A password still kept in the old reversible form serves one login and is then
    // replaced by a hash of the same password.
    void scrambledPasswordBecomesAHash()
    {
        makeUsers(2);
        const QString scrambled = EncodePassword(passwordOf(2));
        sqlExec(QStringLiteral("UPDATE BUsers SET User04 = :p1 WHERE User01 = 2"),
                {{"p1", scrambled}});
        const auto stored = [] {
            return sqlValue(QStringLiteral("SELECT User04 FROM BUsers WHERE User01 = 2"))
                .toString();
        };

        // A wrong try must leave the stored value alone. If it were replaced here, the user would
        // be locked out or given a password that was never chosen.
        QCOMPARE(LogUserIn(2, passwordOf(2).toLower()), LoginOutcome::WrongPassword);
        QCOMPARE(stored(), scrambled);

        QCOMPARE(LogUserIn(2, passwordOf(2)), LoginOutcome::LoggedIn);
        const QString hash = stored();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(PasswordMatches(passwordOf(2), hash));
        // Logging in once more shows that the new hash works on its own, and the next comparison
        // that it is not rewritten at every login. The two successes give two audit rows; the
        // wrong try gives none.
        QCOMPARE(LogUserIn(2, passwordOf(2)), LoginOutcome::LoggedIn);
        QCOMPARE(stored(), hash);
        QCOMPARE(auditRows(), 2);
    }

    void noPasswordStoredNeverLogsIn()
    {
        // The manager of a new database before the first run: nothing stored.
        QCOMPARE(LogUserIn(1, QStringLiteral("1")), LoginOutcome::WrongPassword);
        // A code without a row gets the same answer as a user without a password. The empty text
        // on the next line is reported as empty, even though user 1 has nothing stored.
        QCOMPARE(LogUserIn(99, QStringLiteral("1")), LoginOutcome::WrongPassword);
        QCOMPARE(LogUserIn(1, QString()), LoginOutcome::EmptyPassword);
        QCOMPARE(auditRows(), 0);
    }

    void escapeGoesBackToTheSamePageThenCloses()
    {
        makeUsers(7);
        Tfr_login_user form;
        form.show();
        // One step forward shows users 4, 5 and 6, so slot 2 is user 5. Starting from page 2
        // matters: a form that went back to page 1 after Escape would otherwise go unnoticed.
        clickButton(form, QStringLiteral("btn_right"));
        clickButton(form, QStringLiteral("btn_2"));
        auto *carousel = child<QWidget>(form, QStringLiteral("pnl_show_user"));
        auto *panel = child<QWidget>(form, QStringLiteral("pnl_select_user"));
        QVERIFY(panel->isVisible() && !carousel->isVisible());
        QCOMPARE(child<QLabel>(form, QStringLiteral("lbl_select_user"))->text(), nameOf(5));
        QCOMPARE(child<QLabel>(form, QStringLiteral("img_select_user"))->property("tag").toInt(),
                 5);

        QTest::keyClick(child<QLineEdit>(form, QStringLiteral("ed_password")), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QVERIFY(carousel->isVisible() && !panel->isVisible());
        QCOMPARE(child<QLabel>(form, QStringLiteral("lbl_count"))->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(form, QStringLiteral("lbl_username1"))->text(), nameOf(4));

        // The first Escape only closed the password panel. With the carousel showing again, the
        // second one closes the form.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(auditRows(), 0);
    }

    void choosingAnotherUserStartsAfresh()
    {
        makeUsers(3);
        Tfr_login_user form;
        form.show();
        // Leaves both traces of a failed try, the error image and a used box, and then goes back
        // and picks user 3, for whom neither may remain.
        tryPassword(form, 1, QStringLiteral("nope"));
        QVERIFY(child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
        clickButton(form, QStringLiteral("btn_3"));
        QVERIFY(child<QLineEdit>(form, QStringLiteral("ed_password"))->text().isEmpty());
        QVERIFY(!child<QLabel>(form, QStringLiteral("img_lock_error"))->isVisible());
    }

    void runLogin_data()
    {
        QTest::addColumn<bool>("logIn");
        QTest::newRow("logged in") << true;
        QTest::newRow("closed") << false;
    }
    void runLogin()
    {
        QFETCH(bool, logIn);
        makeUsers(1);
        // RunLogin blocks in its modal dialog, so the first function acts on that dialog while the
        // second is still waiting for its result.
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                if (!logIn) {
                    clickButton(dialog, QStringLiteral("SpeedButton1"));
                    return;
                }
                // The only user stands in the middle slot, so the button is btn_2 although the
                // user code is 1.
                clickButton(dialog, QStringLiteral("btn_2"));
                auto *box = child<QLineEdit>(dialog, QStringLiteral("ed_password"));
                typeText(box, passwordOf(1));
                QTest::keyClick(box, Qt::Key_Return);
            },
            [] { return RunLogin(nullptr, QStringLiteral("."), QString(), QString()); });
        // Checked first because the expectations of the closed row, false, 0 and 0, would also
        // hold if no dialog had been handled at all.
        QVERIFY(run.driven);
        QCOMPARE(run.result, logIn);
        QCOMPARE(Tfr_dm::instance().UserCode, qint16(logIn ? 1 : 0));
        QCOMPARE(auditRows(), logIn ? 1 : 0);
    }
};

QTEST_MAIN(tst_login_user)
#include "tst_login_user.moc"
