/*
 * Checks the rules for adding, editing and deleting users by calling UsersStore directly on the
 * test database, with no window involved. The helpers write their rows with plain SQL, so a test's
 * starting state doesn't depend on the commands being tested. Refusal cases take a copy of the
 * whole table with usersTable(), run the command and compare again; accepted ones are read back
 * through the store or by SQL. Before each test init() sets the password of user 1, and the test
 * adds the other users it needs.
 */
#include "core/db/query.h"
#include "core/Utility.h"
#include "database_test.h"
#include "shell/users_store.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Hashing is slow by design; each password is hashed once per run.
QString hashOf(const QString &password)
{
    // Static, so the hashes are shared by all tests of the run. Users given the same password
    // through here therefore store identical text in User04.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, HashPassword(password));
    return hashes.value(password);
}

// Without a password the login name doubles as one: addUser(2, "ali", ...) can log in with "ali".
// No photo is set.
void addUser(int code, const QString &login, UserType type, const QString &password = {})
{
    sqlExec(QStringLiteral("INSERT INTO BUsers (User01, User02, User03, User04, User05)"
                           " VALUES (:p1, :p2, :p3, :p4, :p5)"),
            {{"p1", code},
             {"p2", QStringLiteral("کاربر %1").arg(code)},
             {"p3", login},
             {"p4", hashOf(password.isEmpty() ? login : password)},
             {"p5", int(type)}});
}

// Utl01 is derived from the right's code: 100 gives 1, 101 gives 2, 150 gives 51. Two users given
// the same right share that number and differ only in Utl02.
void addRight(int user, int code)
{
    sqlExec(QStringLiteral("INSERT INTO BUserTool (Utl01, Utl02, Utl03, Utl04, Utl05, Utl06,"
                           " Utl07, Utl08) VALUES (:p1, :p2, :p3, 1, 0, 0, 0, 0)"),
            {{"p1", code - 99}, {"p2", user}, {"p3", code}});
}

int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

// Gives an empty string when the value is null.
QString storedPassword(int code)
{
    return sqlValue(QStringLiteral("SELECT User04 FROM BUsers WHERE User01 = :p1"), {{"p1", code}})
        .toString();
}

// Every column of every user, to show that a refused command changed nothing.
QStringList usersTable()
{
    QStringList rows;
    // The fixed order lets two snapshots be compared as plain lists.
    QSqlQuery q = sqlExec(QStringLiteral("SELECT User01, User02, User03, User04, User05, User06"
                                         " FROM BUsers ORDER BY User01"));
    while (q.next()) {
        QStringList cells;
        // The bound must match the six columns selected above. A null is written out as a word so
        // that it differs from an empty string.
        for (int i = 0; i < 6; ++i)
            cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

// Encodes a plain 8 by 8 picture. editPasswordAndPhoto() compares a stored photo with a second
// call for the same colour, so equal colours must give equal bytes.
QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Leaves photoChange at its default, which the tests expect to store no photo on insert and to
// keep the present one on edit. The name is built from the login name, so "reza" is read back as
// "نام reza".
UserInput input(int code, const QString &login, const QString &password,
                UserType type = UserType::Normal)
{
    UserInput in;
    in.code = code;
    in.name = QStringLiteral("نام ") + login;
    in.login = login;
    in.password = password;
    in.type = type;
    return in;
}

} // namespace

class tst_users_store : public DatabaseTest {
    Q_OBJECT

private slots:
    void init();

    void proposedCode();
    void insertRefusals_data();
    void insertRefusals();
    void insertHashesAndTakesFreshCode();
    void editRefusals_data();
    void editRefusals();
    void editPasswordAndPhoto();
    void deleteRules_data();
    void deleteRules();
    void deleteTakesRightsAlong();
    void pictureFilesBecomeJpeg();

private:
};

void tst_users_store::init()
{
    DatabaseTest::init();
    // A check that fails in the base init() doesn't stop this one, so it is asked for before the
    // database is touched.
    if (QTest::currentTestFailed())
        return;
    sqlExec(QStringLiteral("UPDATE BUsers SET User04 = :p1 WHERE User01 = 1"),
            {{"p1", hashOf(QStringLiteral("admin"))}});
}

void tst_users_store::proposedCode()
{
    // The proposal is one above the highest code: 2 while only user 1 exists, 8 after user 7 is
    // added, with the gap from 2 to 6 left unfilled. An empty table starts at 1.
    QCOMPARE(UsersStore::proposeCode(), 2);
    addUser(7, QStringLiteral("ali"), UserType::Normal);
    QCOMPARE(UsersStore::proposeCode(), 8);
    sqlExec(QStringLiteral("DELETE FROM BUsers"));
    QCOMPARE(UsersStore::proposeCode(), 1);
}

void tst_users_store::insertRefusals_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<UserRefusal>("refusal");
    QTest::addColumn<QString>("message");

    // Each row has a single fault, so the expected refusal doesn't depend on the order of the
    // store's checks. The name "ali" is taken by the user that insertRefusals() adds.
    QTest::newRow("no login name")
        << QString() << u"x"_s << UserRefusal::NoLoginName << u"لطفا نام کاربري را وارد نمائيد"_s;
    QTest::newRow("no password") << u"reza"_s << QString() << UserRefusal::NoPassword
                                 << u"لطفا رمز عبور را وارد نمائيد"_s;
    QTest::newRow("login name taken")
        << u"ali"_s << u"x"_s << UserRefusal::DuplicateLoginName << u"نام کاربري تکراري مي باشد"_s;
}

void tst_users_store::insertRefusals()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(UserRefusal, refusal);
    QFETCH(QString, message);

    addUser(2, QStringLiteral("ali"), UserType::Normal);
    const QStringList before = usersTable();
    // A value no user has, to show that a refused insert leaves the caller's code untouched.
    int code = -1;
    QCOMPARE(UsersStore::insert(input(3, login, password), &code), refusal);
    QCOMPARE(userRefusalText(refusal), message);
    QCOMPARE(code, -1);
    QCOMPARE(usersTable(), before);
}

void tst_users_store::insertHashesAndTakesFreshCode()
{
    // The form proposed 2, but another station saved user 2 meanwhile.
    addUser(2, QStringLiteral("ali"), UserType::Normal);
    // Code 2 is asked for although it is taken; the insert must choose 3 and report it through the
    // pointer.
    UserInput in = input(2, QStringLiteral("reza"), QStringLiteral("Sec-ret"), UserType::Manager);
    in.photoChange = PhotoChange::Replace;
    in.photo = jpeg(Qt::red);
    int code = 0;
    QCOMPARE(UsersStore::insert(in, &code), UserRefusal::None);
    QCOMPARE(code, 3);

    const QString stored = storedPassword(3);
    QVERIFY(!stored.contains(QStringLiteral("Sec-ret")));
    QVERIFY(PasswordMatches(QStringLiteral("Sec-ret"), stored));
    // Only the case of the first letter differs, so passwords must be case-sensitive.
    QVERIFY(!PasswordMatches(QStringLiteral("sec-ret"), stored));
    UserEntry user;
    QVERIFY(UsersStore::read(3, user));
    QCOMPARE(user.login, QStringLiteral("reza"));
    QCOMPARE(user.name, QStringLiteral("نام reza"));
    QCOMPARE(user.type, UserType::Manager);
    // The photo must come back byte for byte, not encoded again.
    QCOMPARE(UsersStore::photo(3), in.photo);

    // No photo chosen: none stored.
    QCOMPARE(UsersStore::insert(input(0, QStringLiteral("sara"), QStringLiteral("p")), &code),
             UserRefusal::None);
    // The code 0 passed in is ignored too: the highest is 3, so the new user gets 4.
    QCOMPARE(code, 4);
    QVERIFY(sqlValue(QStringLiteral("SELECT User06 FROM BUsers WHERE User01 = 4")).isNull());
}

void tst_users_store::editRefusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("login");
    // Kept as an int, the form in which SQL stores it, and turned back into a UserType when the
    // input is built.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("secondManager");
    QTest::addColumn<UserRefusal>("refusal");

    QTest::newRow("another user's login name")
        << 3 << u"ali"_s << int(UserType::Normal) << false << UserRefusal::DuplicateLoginName;
    QTest::newRow("no login name")
        << 3 << QString() << int(UserType::Normal) << false << UserRefusal::NoLoginName;
    // Users 2 and 3 are normal, so demoting user 1 would leave no manager.
    QTest::newRow("the only manager demoted")
        << 1 << u"admin"_s << int(UserType::Normal) << false << UserRefusal::LastManager;
    // The same edit as the row above; the added manager, user 4, is what makes it allowed.
    QTest::newRow("a manager demoted, another stays")
        << 1 << u"admin"_s << int(UserType::Normal) << true << UserRefusal::None;
    // The check for a taken name must leave out the user being edited, or nobody could be saved
    // without a new login name. This row also promotes him to manager.
    QTest::newRow("his own login name kept")
        << 3 << u"reza"_s << int(UserType::Manager) << false << UserRefusal::None;
    // No user 9 is added, so the edit finds no row to change.
    QTest::newRow("a user deleted meanwhile")
        << 9 << u"nima"_s << int(UserType::Normal) << false << UserRefusal::UserGone;
}

void tst_users_store::editRefusals()
{
    QFETCH(int, code);
    QFETCH(QString, login);
    QFETCH(int, type);
    QFETCH(bool, secondManager);
    QFETCH(UserRefusal, refusal);

    addUser(2, QStringLiteral("ali"), UserType::Normal);
    addUser(3, QStringLiteral("reza"), UserType::Normal);
    if (secondManager)
        addUser(4, QStringLiteral("boss"), UserType::Manager);
    const QStringList before = usersTable();

    // The password is empty in every case here: unlike insert, edit accepts that and goes on to
    // its other rules.
    QCOMPARE(UsersStore::edit(input(code, login, QString(), UserType(type))), refusal);
    if (refusal != UserRefusal::None) {
        QCOMPARE(usersTable(), before);
        QVERIFY(!userRefusalText(refusal).isEmpty());
        return;
    }
    UserEntry user;
    QVERIFY(UsersStore::read(code, user));
    QCOMPARE(user.login, login);
    QCOMPARE(int(user.type), type);
}

void tst_users_store::editPasswordAndPhoto()
{
    addUser(2, QStringLiteral("ali"), UserType::Normal, QStringLiteral("old-pass"));
    sqlExec(QStringLiteral("UPDATE BUsers SET User06 = :p1 WHERE User01 = 2"),
            {{"p1", jpeg(Qt::blue)}});
    // Kept as stored text, since matching the password alone would not notice that it had been
    // hashed again.
    const QString oldHash = storedPassword(2);

    // An empty box keeps the hash and, unless changed, the photo.
    QCOMPARE(UsersStore::edit(input(2, QStringLiteral("ali2"), QString())), UserRefusal::None);
    QCOMPARE(storedPassword(2), oldHash);
    QCOMPARE(UsersStore::photo(2), jpeg(Qt::blue));

    UserInput in = input(2, QStringLiteral("ali2"), QStringLiteral("new-pass"));
    in.photoChange = PhotoChange::Replace;
    in.photo = jpeg(Qt::green);
    QCOMPARE(UsersStore::edit(in), UserRefusal::None);
    QVERIFY(PasswordMatches(QStringLiteral("new-pass"), storedPassword(2)));
    QVERIFY(!PasswordMatches(QStringLiteral("old-pass"), storedPassword(2)));
    QCOMPARE(UsersStore::photo(2), jpeg(Qt::green));

    // The same input is used again and still carries the green photo, so Remove has to win over
    // the bytes in `photo`. The empty password must keep "new-pass" from the edit before.
    in.password.clear();
    in.photoChange = PhotoChange::Remove;
    QCOMPARE(UsersStore::edit(in), UserRefusal::None);
    QVERIFY(sqlValue(QStringLiteral("SELECT User06 FROM BUsers WHERE User01 = 2")).isNull());
    QVERIFY(PasswordMatches(QStringLiteral("new-pass"), storedPassword(2)));
}

void tst_users_store::deleteRules_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("userOneIsManager");
    QTest::addColumn<UserRefusal>("refusal");
    QTest::addColumn<QString>("message");

    // User 3 is a manager here, so the rule about the last manager can't be the cause: user 1 is
    // refused for his code alone.
    QTest::newRow("user 1") << 1 << false << UserRefusal::ProtectedUser << u"اجازه حذف نداريد"_s;
    // With user 1 made normal, user 3 is the only manager left.
    QTest::newRow("the last manager")
        << 3 << false << UserRefusal::LastManager << u"حداقل يک مدير سيستم بايد باقي بماند"_s;
    QTest::newRow("a manager, another stays") << 3 << true << UserRefusal::None << QString();
    QTest::newRow("a normal user") << 2 << false << UserRefusal::None << QString();
}

void tst_users_store::deleteRules()
{
    QFETCH(int, code);
    QFETCH(bool, userOneIsManager);
    QFETCH(UserRefusal, refusal);
    QFETCH(QString, message);

    addUser(2, QStringLiteral("ali"), UserType::Normal);
    addUser(3, QStringLiteral("boss"), UserType::Manager);
    // Done by SQL after user 3 is added, so the table is never without a manager.
    if (!userOneIsManager)
        sqlExec(QStringLiteral("UPDATE BUsers SET User05 = 0 WHERE User01 = 1"));
    const QStringList before = usersTable();

    // The question asked beforehand and the delete itself must agree. Asking comes first, while
    // the user still exists.
    QCOMPARE(UsersStore::deleteRefusal(code), refusal);
    QCOMPARE(UsersStore::remove(code), refusal);
    // For an allowed delete the text is expected to be empty.
    QCOMPARE(userRefusalText(refusal), message);
    if (refusal == UserRefusal::None)
        QCOMPARE(usersTable().size(), before.size() - 1);
    else
        QCOMPARE(usersTable(), before);
}

void tst_users_store::deleteTakesRightsAlong()
{
    addUser(2, QStringLiteral("ali"), UserType::Normal);
    addUser(3, QStringLiteral("reza"), UserType::Normal);
    // Both users get the same three rights, so a delete that went by the right's code instead of
    // the user would also empty user 3's list, which must still count 3.
    for (int code : {100, 101, 150}) {
        addRight(2, code);
        addRight(3, code);
    }
    QCOMPARE(UsersStore::remove(2), UserRefusal::None);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUsers WHERE User01 = 2")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 2")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUserTool WHERE Utl02 = 3")), 3);
}

void tst_users_store::pictureFilesBecomeJpeg()
{
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QString bmp = dir.filePath(QStringLiteral("photo.bmp"));
    const QString jpg = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(image.save(bmp, "BMP"));
    QVERIFY(image.save(jpg, "JPG"));

    QString error;
    QByteArray bytes = photoFileAsJpeg(bmp, &error);
    // FF D8 opens a JPEG file, so the BMP was converted; the size check below shows that the
    // picture was not scaled.
    QVERIFY(bytes.startsWith("\xff\xd8"));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(16, 16));

    QFile file(jpg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A file that is already JPEG must pass through unchanged, as encoding it again could alter
    // the picture.
    QCOMPARE(photoFileAsJpeg(jpg, &error), file.readAll());

    // The name says JPEG but the content is text, so the result has to depend on the content.
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    // Closed before the call so that the text has reached the disk when the file is read.
    notes.close();
    QVERIFY(photoFileAsJpeg(text, &error).isEmpty());
    // The message begins with the path, which tells the user which file was refused.
    QVERIFY(error.startsWith(text));
}

QTEST_MAIN(tst_users_store)
#include "tst_users_store.moc"
