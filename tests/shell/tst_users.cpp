/*
 * Works the users screen through its boxes, buttons and keys, then checks the outcome both in the
 * messages caught by m_desktop and by direct SQL on BUsers. For each test, init() prepares the
 * database, gives user 1 a known password hash and shows a form through reopen(). A test that adds
 * rows by SQL calls reopen() again before selecting them, so that the form is built with those
 * rows in place. Saved users are found by the code the form proposes: 2 for the first one added
 * after user 1, then 3.
 */
#include "core/db/query.h"
#include "core/dm.h"
#include "core/Utility.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "shell/users.h"
#include "widget_testing.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Saved = u"اطلاعات با موفقيت ثبت شد"_s;

// A null value becomes 0 through toInt(), so a result of 0 alone does not prove that a row was
// found.
int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

QString storedPassword(int code)
{
    return sqlValue(u"SELECT User04 FROM BUsers WHERE User01 = :p1"_s, {{"p1", code}}).toString();
}

// Finds a row by the user's code, so the tests don't depend on the grid's sort order. Without a
// match it gives -1: select() fails on that, and a model index built from it is invalid and yields
// empty text.
int rowOf(const StripedGrid *grid, int code)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->value(r, u"User01"_s).toInt() == code)
            return r;
    return -1;
}

} // namespace

class tst_users : public DatabaseTest {
    Q_OBJECT

private slots:
    // managersOnly() needs this, as it opens screens by their registered names; the other tests
    // use the Tfr_Users that reopen() builds.
    void initTestCase() { registerShell(); }
    void init();
    void cleanup();

    void insertThroughTheBoxes();
    void selectedUserShowsNoPassword();
    void deleteAsksAndRefuses();
    void pictureChosenAndRemoved();
    void managersOnly();

private:
    void reopen();
    void fill(const QString &name, const QString &login, const QString &password);
    void click(const QString &button);
    void select(int code);

    // Owned by the test and replaced by each reopen(); pointers to the form's widgets must not be
    // kept across that call.
    std::unique_ptr<Tfr_Users> m_form;
};

void tst_users::init()
{
    DatabaseTest::init();
    // A failed check in the base class returns from the base init() only, so the failure has to be
    // asked for here before going on.
    if (QTest::currentTestFailed())
        return;
    sqlExec(u"UPDATE BUsers SET User04 = :p1 WHERE User01 = 1"_s,
            {{"p1", HashPassword(u"admin-pass"_s)}});
    reopen();
}

// The new form is constructed before the assignment destroys the old one, so both exist for a
// moment when a test calls this after init().
void tst_users::reopen()
{
    m_form = std::make_unique<Tfr_Users>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_users::cleanup()
{
    // The form goes before the base class cleans up, the reverse of the order in init().
    m_form.reset();
    DatabaseTest::cleanup();
}

void tst_users::fill(const QString &name, const QString &login, const QString &password)
{
    m_form->ed_name->setText(name);
    m_form->ed_user->setText(login);
    // The password arrives as key presses, unlike the other two boxes, so the box is emptied
    // first. An empty password leaves it empty.
    m_form->ed_pass->clear();
    typeText(m_form->ed_pass, password);
}

void tst_users::click(const QString &button)
{
    child<QPushButton>(*m_form, button)->click();
}

void tst_users::select(int code)
{
    const int row = rowOf(m_form->DBGrid1, code);
    QVERIFY(row >= 0);
    // Calls the form's selection directly instead of clicking a cell. A failed check above leaves
    // only this helper, not the test that called it.
    m_form->SelectUser(row);
}

void tst_users::insertThroughTheBoxes()
{
    QCOMPARE(m_form->Mode, u"Insert"_s);
    QCOMPARE(m_form->ed_code->text(), u"2"_s);
    QVERIFY(m_form->rb_addi->isChecked());

    // The password holds Persian letters, so hashing and matching are tried beyond Latin text.
    fill(u"علي رضايي"_s, u"ali"_s, u"رمز-1"_s);
    m_form->rb_manager->setChecked(true);
    click(u"btn_sabt"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{Saved});
    QCOMPARE(m_form->DBGrid1->rowCount(), 2);
    // A save leaves the form ready for the next user: code 2 is taken, so 3 is proposed, and the
    // type falls back from manager to normal.
    QCOMPARE(m_form->Mode, u"Insert"_s);
    QCOMPARE(m_form->ed_code->text(), u"3"_s);
    QVERIFY(m_form->ed_user->text().isEmpty());
    QVERIFY(m_form->rb_addi->isChecked());
    QVERIFY(PasswordMatches(u"رمز-1"_s, storedPassword(2)));
    QCOMPARE(count(u"SELECT User05 FROM BUsers WHERE User01 = 2"_s), 1);
    // The type shows as its word (the grid's third column).
    const QAbstractItemModel *shown = m_form->DBGrid1->model();
    QCOMPARE(shown->index(rowOf(m_form->DBGrid1, 2), 2).data().toString(), u"مدير"_s);

    // F2 saves as well; a taken login name and an empty password are refused.
    fill(u"x"_s, u"ali"_s, u"p"_s);
    // The key goes to the name box, so F2 has to work while the focus is in a field.
    QTest::keyClick(m_form->ed_name, Qt::Key_F2);
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام کاربري تکراري مي باشد"_s});
    fill(u"x"_s, u"sara"_s, QString());
    click(u"btn_sabt"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"لطفا رمز عبور را وارد نمائيد"_s});
    // Still user 1 and ali: neither refused save left a row.
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers"_s), 2);
}

void tst_users::selectedUserShowsNoPassword()
{
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (2, 'Ali', 'ali', :p1, 0)"_s,
            {{"p1", HashPassword(u"secret"_s)}});
    reopen();
    select(2);
    QCOMPARE(m_form->Mode, u"Edit"_s);
    QCOMPARE(m_form->ed_code->text(), u"2"_s);
    QCOMPARE(m_form->ed_user->text(), u"ali"_s);
    QVERIFY(m_form->ed_pass->text().isEmpty());
    QCOMPARE(m_form->ed_pass->echoMode(), QLineEdit::Password);

    // Saving with the password box empty must keep this exact text, not store the hash of an empty
    // password.
    const QString hash = storedPassword(2);
    m_form->ed_name->setText(u"Ali Rezaei"_s);
    click(u"btn_sabt"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{Saved});
    QCOMPARE(storedPassword(2), hash);
    QCOMPARE(sqlValue(u"SELECT User02 FROM BUsers WHERE User01 = 2"_s).toString(),
             u"Ali Rezaei"_s);

    // Editing him with the manager's login name is refused too.
    select(2);
    m_form->ed_user->setText(u"admin"_s);
    click(u"btn_sabt"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"نام کاربري تکراري مي باشد"_s});
    QCOMPARE(sqlValue(u"SELECT User03 FROM BUsers WHERE User01 = 2"_s).toString(), u"ali"_s);

    // The only manager cannot be made a normal user.
    select(1);
    // Ali was inserted with type 0, which leaves user 1 as the only manager.
    m_form->rb_addi->setChecked(true);
    click(u"btn_sabt"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"حداقل يک مدير سيستم بايد باقي بماند"_s});
    QCOMPARE(count(u"SELECT User05 FROM BUsers WHERE User01 = 1"_s), 1);
}

void tst_users::deleteAsksAndRefuses()
{
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (2, 'Ali', 'ali', '', 0)"_s);
    // A right belonging to user 2, so the confirmed delete has a row in BUserTool to take along.
    sqlExec(u"INSERT INTO BUserTool (Utl01, Utl02, Utl03, Utl04, Utl05, Utl06, Utl07, Utl08)"
            " VALUES (1, 2, 100, 1, 0, 0, 0, 0)"_s);
    reopen();

    // Nothing selected: the key does nothing.
    QTest::keyClick(m_form->ed_name, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(m_desktop->shown.isEmpty());

    select(1);
    click(u"btn_del"_s);
    QCOMPARE(m_desktop->takeMessages(), QStringList{u"اجازه حذف نداريد"_s});

    select(2);
    // The answer is set before the click because the question is asked during it. Answer 7 keeps
    // the user; answer 6 below deletes him and his rights.
    m_desktop->answerConfirm(7);
    click(u"btn_del"_s);
    QCOMPARE(m_desktop->shown.last().text, u"آيا کاربر مورد نظر حذف شود؟"_s);
    QCOMPARE(m_desktop->shown.last().title, u"اخطار"_s);
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = 2"_s), 1);

    m_desktop->answerConfirm(6);
    click(u"btn_del"_s);
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = 2"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 2"_s), 0);
    QCOMPARE(m_form->DBGrid1->rowCount(), 1);
    QCOMPARE(m_form->Mode, u"Insert"_s);
}

void tst_users::pictureChosenAndRemoved()
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(u"me.bmp"_s);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The source is a BMP on purpose: the stored photo is expected to start with FF D8, the JPEG
    // marker, so it must have been converted.
    QVERIFY(image.save(bmp, "BMP"));

    fill(u"Sara"_s, u"sara"_s, u"pw"_s);
    m_desktop->answerPath(bmp);
    click(u"SpeedButton1"_s);
    QVERIFY(!m_form->img_pic->pixmap().isNull());
    click(u"btn_sabt"_s);
    const QByteArray photo =
        sqlValue(u"SELECT User06 FROM BUsers WHERE User01 = 2"_s).toByteArray();
    QVERIFY(photo.startsWith("\xff\xd8"));

    // New clears the picture; a picture chosen and removed again stores none.
    QVERIFY(m_form->img_pic->pixmap().isNull());
    fill(u"Nima"_s, u"nima"_s, u"pw"_s);
    m_desktop->answerPath(bmp);
    click(u"SpeedButton1"_s);
    click(u"SpeedButton2"_s);
    click(u"btn_sabt"_s);
    QVERIFY(sqlValue(u"SELECT User06 FROM BUsers WHERE User01 = 3"_s).isNull());

    // Selecting shows the stored photo.
    select(2);
    // The picture box was empty after Nima's save, so a picture here can only come from Sara's
    // stored photo.
    QVERIFY(!m_form->img_pic->pixmap().isNull());
}

void tst_users::managersOnly()
{
    Tfr_dm::instance().UserType = 0;
    for (const QString &form : {u"Tfr_Users"_s, u"Tfr_TakhsisMenu"_s, u"Tfr_InOutUser"_s}) {
        // open() is expected to return true even for a refused user; the refusal shows only in the
        // message.
        QVERIFY(FormRegistry::open(form, {}));
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"کاربران عادي اجازه دسترسي به اين بخش را ندارند"_s});
    }
}

QTEST_MAIN(tst_users)
#include "tst_users.moc"
