/*
 * Exercises the first-run form that names the manager, sets the password and picks a picture,
 * together with the avatar files it offers. A test fills the form by simulated keys and clicks, or
 * calls Save() and SelectAvatar() directly, and reads the outcome back from the database, the
 * form's result and what the scripted desktop was asked to show. Answers to questions and file
 * dialogs are queued on m_desktop before the step that asks, because the form asks in the middle
 * of that step. LogUserIn() closes the loop by proving that a stored password opens the account.
 */
#include "core/db/query.h"
#include "core/dm.h"
#include "core/paths.h"
#include "core/Utility.h"
#include "database_test.h"
#include "scripted_desktop.h"
#include "shell/avatars.h"
#include "shell/login_store.h"
#include "shell/select_user.h"
#include "shell/startup_forms.h"
#include "widget_testing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>

namespace {

// A save writes to both tables: the manager's row and the setting that marks the first run as
// done. Dumping the two together lets a test prove that a refused or failed save changed neither.
const QStringList Touched{QStringLiteral("BUsers"), QStringLiteral("BTanzimat")};

// A file that cannot be opened gives an empty array, not a failure, so comparing two missing files
// would succeed. Check that a file exists where that matters.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray storedPhoto()
{
    return sqlValue(QStringLiteral("SELECT User06 FROM BUsers WHERE User01 = 1")).toByteArray();
}

// Reads the flag through Tfr_dm, as the program does. A missing or non-numeric value converts to 0
// and so counts as not done.
bool firstRunDone()
{
    return Tfr_dm::instance().setting(QStringLiteral("Tanz61")).toInt() == 1;
}

// Takes a plain QWidget, so it serves both a Tfr_select_user made by a test and the QDialog handed
// over by withModalDialog().
void click(QWidget &form, const QString &name)
{
    QTest::mouseClick(child<QWidget>(form, name), Qt::LeftButton);
}

// Fills the name and password boxes (replacing the name's default).
void fill(QWidget &form, const QString &name, const QString &password)
{
    auto *nameBox = child<QLineEdit>(form, QStringLiteral("ed_UserName"));
    // The box starts with a default name, so it is emptied first; otherwise the typed name could
    // be joined to the default.
    nameBox->selectAll();
    QTest::keyClick(nameBox, Qt::Key_Backspace);
    typeText(nameBox, name);
    typeText(child<QLineEdit>(form, QStringLiteral("ed_password")), password);
}

} // namespace

// Tests here delete rows, avatar files and even the avatar folder without putting them back, so
// they count on the DatabaseTest fixture being set up anew for each one.
class tst_select_user : public DatabaseTest {
    Q_OBJECT

private slots:
    void avatarsAreElevenDistinctJpegFiles()
    {
        QVERIFY(EnsureAvatarFiles());
        QSet<QByteArray> contents;
        for (int n = 1; n <= AvatarCount; ++n) {
            const QString path = AvatarPath(n);
            // The number is padded to two digits: 4 gives User04.jpg and 11 gives User11.jpg.
            QCOMPARE(
                path,
                QDir(m_db->folder())
                    .filePath(
                        QStringLiteral("NarvekIcon/User%1.jpg").arg(n, 2, 10, QLatin1Char('0'))));
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QVERIFY(!reader.read().isNull());
            // A set drops duplicates, so its size reaches AvatarCount only when no two files have
            // the same bytes.
            contents.insert(fileBytes(path));
        }
        QCOMPARE(contents.size(), AvatarCount);
        // A file already there is kept as it is.
        QFile own(AvatarPath(4));
        // Avatar 4 gets the bytes of avatar 9, a valid picture that differs from its own. If the
        // second EnsureAvatarFiles() drew the file again, the last comparison would fail.
        QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write(fileBytes(AvatarPath(9)));
        own.close();
        QVERIFY(EnsureAvatarFiles());
        QCOMPARE(fileBytes(AvatarPath(4)), fileBytes(AvatarPath(9)));
    }

    // Saving stores the name, a hash of the password and the chosen picture, and marks
    // the first run as done, so the next start goes to the login, where the new
    // password opens the manager's account.
    void saveStoresTheManager_data()
    {
        QTest::addColumn<int>("avatar"); // 0: none clicked
        QTest::newRow("pictures untouched") << 0;
        QTest::newRow("avatar 7") << 7;
        QTest::newRow("avatar 11") << 11;
    }
    void saveStoresTheManager()
    {
        QFETCH(int, avatar);
        const QString name = QStringLiteral("حسين رضايي");
        // Latin letters and Persian digits are mixed, and the login below is given the same
        // characters, so the hash must be made and checked over the same form of the text.
        const QString password = QStringLiteral("Kabab۱۲");
        Tfr_select_user form;
        form.show();
        if (avatar)
            click(form, QStringLiteral("img_%1").arg(avatar));
        fill(form, name, password);
        // The answer has to be waiting before the click, since the question is asked while the
        // click is being handled.
        m_desktop->answerConfirm(Desktop::Yes);
        click(form, QStringLiteral("Image2"));

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        // The confirmation is the one thing shown: a successful save adds no message of its own.
        QCOMPARE(m_desktop->shown.size(), 1);
        QCOMPARE(m_desktop->shown.at(0).text,
                 QStringLiteral("از ثبت نام کاربري و رمز عبور اطمينان داريد ؟؟"));
        QVERIFY(firstRunDone());
        // With no picture clicked the form stores avatar 1, so row 0 expects the file of avatar 1
        // and row 7 that of avatar 7. The bytes must match exactly, which means a JPEG avatar is
        // stored without being encoded again.
        QCOMPARE(storedPhoto(), fileBytes(AvatarPath(avatar ? avatar : 1)));
        QCOMPARE(sqlValue(QStringLiteral("SELECT User02 FROM BUsers WHERE User01 = 1")).toString(),
                 name);
        const QString stored =
            sqlValue(QStringLiteral("SELECT User04 FROM BUsers WHERE User01 = 1")).toString();
        // Only the absence of the clear text is checked here; that the stored value belongs to
        // this password is shown by the login on the next line.
        QVERIFY(!stored.contains(password));
        QCOMPARE(LogUserIn(1, password), LoginOutcome::LoggedIn);
    }

    void enterInThePasswordBoxSaves()
    {
        Tfr_select_user form;
        form.show();
        auto *nameBox = child<QLineEdit>(form, QStringLiteral("ed_UserName"));
        QCOMPARE(nameBox->text(), QStringLiteral("مدير"));
        // Return in the name box must not save: the password is still empty and no answer has been
        // queued yet. The one answer is queued later, for Return in the password box.
        QTest::keyClick(nameBox, Qt::Key_Return);
        auto *password = child<QLineEdit>(form, QStringLiteral("ed_password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        typeText(password, QStringLiteral("7"));
        m_desktop->answerConfirm(Desktop::Yes);
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(firstRunDone());
        QCOMPARE(LogUserIn(1, QStringLiteral("7")), LoginOutcome::LoggedIn);
    }

    // A picture file of another kind is stored as JPEG, which every reader of a photo
    // expects.
    void chosenFileIsStoredAsJpeg()
    {
        const QString bmp = QDir(m_db->folder()).filePath(QStringLiteral("me.bmp"));
        // The picture is 80 by 80 pixels, and the stored copy is expected to keep that size.
        // Pixels are not compared, because JPEG is lossy.
        QVERIFY(DrawAvatar(5, 80).save(bmp, "BMP"));
        Tfr_select_user form;
        form.show();
        m_desktop->answerPath(bmp);
        click(form, QStringLiteral("img_pic"));
        // The chosen path stays that of the BMP file; the change to JPEG shows only in what is
        // stored.
        QCOMPARE(form.PicturePath, bmp);
        fill(form, QStringLiteral("x"), QStringLiteral("1"));
        m_desktop->answerConfirm(Desktop::Yes);
        form.Save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QBuffer stored;
        stored.setData(storedPhoto());
        QImageReader reader(&stored);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(80, 80));
    }

    // Nothing is written when the password is empty or the save is not confirmed; the
    // form stays open.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("answer"); // 0: not asked
        QTest::addColumn<QStringList>("messages");
        // An empty password is refused with a message before the question is reached, so this row
        // queues no answer. The other two rows get as far as the question, where closing it counts
        // the same as No.
        QTest::newRow("empty password")
            << QString() << 0 << QStringList{QStringLiteral("لطفا رمز عبور را وارد نمائيد")};
        QTest::newRow("answered no") << QStringLiteral("1") << int(Desktop::No) << QStringList{};
        QTest::newRow("confirm closed")
            << QStringLiteral("1") << int(Desktop::Cancel) << QStringList{};
    }
    void saveRefused()
    {
        QFETCH(QString, password);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        // Taken before the form is built, so a write made by opening the form would be noticed as
        // well as one made by the save.
        const QString before = dumpTables(Touched);
        Tfr_select_user form;
        form.show();
        fill(form, QStringLiteral("x"), password);
        if (answer)
            m_desktop->answerConfirm(answer);
        click(form, QStringLiteral("Image2"));
        QVERIFY(form.isVisible());
        // The rows that answer the question expect an empty list, so takeMessages() must not count
        // a confirmation as a message.
        QCOMPARE(m_desktop->takeMessages(), messages);
        QCOMPARE(dumpTables(Touched), before);
        QVERIFY(!firstRunDone());
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("close button") << false;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, byEscape);
        const QString before = dumpTables(Touched);
        // The second function opens the dialog and blocks until it closes; the first drives it
        // meanwhile. The driven flag guards against a pass in which no dialog ever came up.
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                fill(dialog, QStringLiteral("x"), QStringLiteral("1"));
                if (byEscape)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    click(dialog, QStringLiteral("btn_terminate"));
            },
            [] { return RunFirstRunAdministrator(nullptr); });
        QVERIFY(run.driven);
        QVERIFY(!run.result);
        QCOMPARE(dumpTables(Touched), before);
        // Leaving is not questioned, even though both boxes have been filled.
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void runReportsTheSave()
    {
        // The counterpart of cancelWritesNothing(): the function returns true only when the dialog
        // ended in a save.
        const auto run = withModalDialog(
            [&](QDialog &dialog) {
                fill(dialog, QStringLiteral("x"), QStringLiteral("secret"));
                m_desktop->answerConfirm(Desktop::Yes);
                click(dialog, QStringLiteral("Image2"));
            },
            [] { return RunFirstRunAdministrator(nullptr); });
        QVERIFY(run.driven);
        QVERIFY(run.result);
        QVERIFY(firstRunDone());
    }

    // A picture that cannot be had is reported and leaves the chosen one in place.
    void pictureNotChanged_data()
    {
        QTest::addColumn<int>("avatar");
        QTest::addColumn<QString>("setUp"); // "no folder", "not a picture", "cancelled"
        QTest::addColumn<QString>("kind");  // what the user is shown, "" for nothing
        // Numbers up to 11 name a ready-made avatar, while 12 makes SelectAvatar() ask for a file.
        // A missing folder is told as a message, a missing or unreadable file as an error, and a
        // cancelled dialog not at all.
        QTest::newRow("avatar folder missing")
            << 5 << QStringLiteral("no folder") << QStringLiteral("message");
        QTest::newRow("avatar file missing")
            << 5 << QStringLiteral("no file") << QStringLiteral("error");
        QTest::newRow("file not a picture")
            << 12 << QStringLiteral("not a picture") << QStringLiteral("error");
        QTest::newRow("file dialog cancelled") << 12 << QStringLiteral("cancelled") << QString();
    }
    void pictureNotChanged()
    {
        QFETCH(int, avatar);
        QFETCH(QString, setUp);
        QFETCH(QString, kind);
        Tfr_select_user form;
        form.show();
        // Avatar 3 is chosen first, while its file still exists, so there is a picture and a path
        // that the failed choice could wrongly replace.
        click(form, QStringLiteral("img_3"));
        const QString chosen = form.PicturePath;
        const QImage shown = child<QLabel>(form, QStringLiteral("img_select"))->pixmap().toImage();
        QVERIFY(!shown.isNull());
        if (setUp == QLatin1String("no folder")) {
            QVERIFY(QDir(ProgramPath(QStringLiteral("NarvekIcon"))).removeRecursively());
        } else if (setUp == QLatin1String("no file")) {
            QVERIFY(QFile::remove(AvatarPath(avatar)));
        } else if (setUp == QLatin1String("not a picture")) {
            const QString path = QDir(m_db->folder()).filePath(QStringLiteral("fake.jpg"));
            QFile fake(path);
            QVERIFY(fake.open(QIODevice::WriteOnly));
            fake.write("not a picture at all");
            fake.close();
            m_desktop->answerPath(path);
        } else {
            // An empty path is how the scripted file dialog reports that it was cancelled.
            m_desktop->answerPath(QString());
        }
        form.SelectAvatar(avatar);

        QCOMPARE(form.PicturePath, chosen);
        QCOMPARE(child<QLabel>(form, QStringLiteral("img_select"))->pixmap().toImage(), shown);
        // Entries of the kind "open" are skipped, so the list holds only what is reported to the
        // user and a cancelled dialog leaves it empty.
        QStringList kinds;
        for (const ScriptedDesktop::Shown &s : m_desktop->shown)
            if (s.kind != QLatin1String("open"))
                kinds.append(s.kind);
        QCOMPARE(kinds, kind.isEmpty() ? QStringList{} : QStringList{kind});
        if (setUp == QLatin1String("no folder"))
            QCOMPARE(m_desktop->takeMessages(),
                     QStringList{QStringLiteral("پوشه NarvekIcon موجود نمي باشد")});
    }

    // Without a picture file to store, the save leaves the stored photo alone.
    void savedWithoutAPictureFileKeepsThePhoto()
    {
        const QByteArray photo = fileBytes(AvatarPath(2));
        Tfr_select_user form;
        sqlExec(QStringLiteral("UPDATE BUsers SET User06 = :p1 WHERE User01 = 1"),
                {{"p1", photo}});
        // The file is removed after the form is built, so the save meets a default picture whose
        // file is gone. It must still succeed, and must not overwrite User06 with nothing.
        QVERIFY(QFile::remove(AvatarPath(1)));
        fill(form, QStringLiteral("x"), QStringLiteral("1"));
        m_desktop->answerConfirm(Desktop::Yes);
        form.Save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(storedPhoto(), photo);
    }

    void managerRowMissingIsMadeAgain()
    {
        // With no row to update, the save has to insert one for user 1, with User05 set to 1 and a
        // password that LogUserIn() accepts.
        sqlExec(QStringLiteral("DELETE FROM BUsers"));
        Tfr_select_user form;
        fill(form, QStringLiteral("x"), QStringLiteral("pw"));
        m_desktop->answerConfirm(Desktop::Yes);
        form.Save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(sqlValue(QStringLiteral("SELECT User05 FROM BUsers WHERE User01 = 1")).toInt(),
                 1);
        QCOMPARE(LogUserIn(1, QStringLiteral("pw")), LoginOutcome::LoggedIn);
    }

    // Both writes or neither: without a settings row the manager's row is not changed.
    void failedSaveWritesNothing()
    {
        sqlExec(QStringLiteral("DELETE FROM BTanzimat"));
        // Dumped after the delete, so the expected state is an empty BTanzimat beside an untouched
        // BUsers.
        const QString before = dumpTables(Touched);
        Tfr_select_user form;
        form.show();
        fill(form, QStringLiteral("x"), QStringLiteral("pw"));
        m_desktop->answerConfirm(Desktop::Yes);
        form.Save();
        QVERIFY(form.isVisible());
        // The confirmation is shown first, so the error is looked for in the last entry.
        QCOMPARE(m_desktop->shown.last().kind, QStringLiteral("error"));
        QCOMPARE(dumpTables(Touched), before);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included at the end.
QTEST_MAIN(tst_select_user)
#include "tst_select_user.moc"
