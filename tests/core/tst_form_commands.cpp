/*
 * Checks the steps that stand between a form's command and the database: the right checks, the run
 * that turns a failure into a log row and a message, and the delete that asks first. The tests put
 * rights and the user into the shared Tfr_dm, rows into the test database and answers into the
 * scripted desktop, and only then call the function under test. The outcome is read from its
 * result, from what the desktop showed and from the rows left behind. BLog holds the errors.
 * BInOutUser plays two parts: its rows are the uses that block a delete, and a completed delete
 * adds its own audit row there.
 */
#include "core/db/delete_guards.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "database_test.h"
#include "scripted_desktop.h"

#include <QSqlDatabase>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The menu code whose rights are set up; the code after it, 121, is left without any.
const int kMenuCode = 120;
const int kUser = 7;     // the user the deletes are about
const int kLoggedIn = 1; // the user who deletes

// User02 and User03 share one bound value, so code 41 gives "user41" in both. The insert names no
// connection, yet it takes part in a Transaction open on Tfr_dm's connection: the rollback tests
// count on user 41 vanishing with it.
void addUser(int code)
{
    sqlExec(u"INSERT INTO BUsers (User01, User02, User03, User04, User05)"
            " VALUES (:p1, :p2, :p2, '', 0)"_s,
            {{"p1", code}, {"p2", u"user%1"_s.arg(code)}});
}

// Each row is one use of the user for the guard, which looks at inus02. The fillers 'x' and 'y'
// differ from the place and action a real delete audits, so these rows are not mistaken for its
// audit row. A count of 0 inserts nothing.
void addUses(int code, int count)
{
    for (int i = 0; i < count; ++i)
        sqlExec(u"INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
                " VALUES (:p1, '1405/01/01', '10:00:00', 'x', 0, 'y')"_s,
                {{"p1", code}});
}

// Reads a single value as an int. A value that is no number also becomes 0, so a comparison with 0
// relies on the query being a COUNT.
int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

// A complete request that would succeed for an unused user; tests replace single fields to reach
// the other outcomes. The place, "کاربران/user7" for code 7, is the text later looked up in the
// audit row.
DeleteRequest deleteUser(int code)
{
    DeleteRequest request;
    request.formName = u"Tfr_users"_s;
    request.place = u"کاربران/user%1"_s.arg(code);
    request.guard = u"SP_D_TestUser"_s;
    request.code = code;
    // The code is captured by value because the lambda runs after this function has returned. It
    // must use the connection it is handed, so that its work belongs to the delete's transaction.
    request.remove = [code](const QSqlDatabase &db) {
        // False means that no row matched, which guardedDelete has to treat as a row already gone,
        // not as a success.
        return rowsTouched(
                   sqlExec(db, u"DELETE FROM BUsers WHERE User01 = :p1"_s, {{"p1", code}})) > 0;
    };
    return request;
}

} // namespace

class tst_form_commands : public DatabaseTest {
    Q_OBJECT

private slots:
    // The registration object is a temporary that ends with its statement, while the guard stays
    // known by its name for the tests that follow.
    void initTestCase()
    {
        // A user is in use while an audit row names him; a guard over the core's own
        // tables, so the mechanism is tested without any feature folder.
        DeleteGuardRegistration(DeleteGuard("SP_D_TestUser").use("BInOutUser", "inus02"));
    }
    void init()
    {
        DatabaseTest::init();
        // A failed check inside the base's init returns only from that function, so the failure
        // has to be asked for here before going on without a usable database.
        if (QTest::currentTestFailed())
            return;
        // Tfr_dm is one shared instance, so rights or a user type set by an earlier test would
        // carry over unless they are reset. UserType 0 is the ordinary user that checkManager
        // refuses.
        Tfr_dm &dm = Tfr_dm::instance();
        dm.Rights.clear();
        dm.UserCode = kLoggedIn;
        dm.UserType = 0;
    }
    void cleanup()
    {
        DatabaseTest::cleanup();
        Tfr_dm::instance().Rights.clear();
    }

    // The texts go to modes and back, so the words a form passes around and the enum cannot drift
    // apart unnoticed.
    void formModes()
    {
        QCOMPARE(formMode(u"Insert"_s), FormMode::Insert);
        QCOMPARE(formMode(u"Edit"_s), FormMode::Edit);
        QCOMPARE(formMode(formModeText(FormMode::Edit)), FormMode::Edit);
        QCOMPARE(formMode(formModeText(FormMode::Insert)), FormMode::Insert);
    }

    // Each check against the one right it needs, granted or withheld, with every
    // other right of the code granted, so a check that reads the wrong right fails.
    void rights_data()
    {
        // Either "save " followed by the mode's text, or "delete", or "access"; rights() picks the
        // function to call from it.
        QTest::addColumn<QString>("check");
        // Several rights can be named, parted by spaces.
        QTest::addColumn<QString>("withheld"); // the right taken away; empty: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // empty: the check passes

        QTest::newRow("insert granted") << u"save Insert"_s << u""_s << u""_s << u""_s;
        QTest::newRow("insert withheld")
            << u"save Insert"_s << u"insert"_s << u"اخطار"_s << u"اجازه درج نداريد"_s;
        QTest::newRow("insert, edit withheld") << u"save Insert"_s << u"edit"_s << u""_s << u""_s;
        QTest::newRow("edit granted") << u"save Edit"_s << u""_s << u""_s << u""_s;
        QTest::newRow("edit withheld")
            << u"save Edit"_s << u"edit"_s << u"اخطار"_s << u"اجازه ويرايش نداريد"_s;
        QTest::newRow("edit, insert withheld") << u"save Edit"_s << u"insert"_s << u""_s << u""_s;
        QTest::newRow("delete granted") << u"delete"_s << u""_s << u""_s << u""_s;
        QTest::newRow("delete withheld")
            << u"delete"_s << u"remove"_s << u"پيام"_s << u"اجازه حذف نداريد"_s;
        QTest::newRow("access granted") << u"access"_s << u""_s << u""_s << u""_s;
        QTest::newRow("access withheld")
            << u"access"_s << u"access"_s << u"اخطار"_s << u"اجازه ورود به اين فرم را نداريد"_s;
        QTest::newRow("access, the others withheld")
            << u"access"_s << u"insert edit remove"_s << u""_s << u""_s;
    }
    void rights()
    {
        QFETCH(QString, check);
        QFETCH(QString, withheld);
        QFETCH(QString, title);
        QFETCH(QString, message);

        // Held as a reference, so that the changes below reach the entry the checks read; a copy
        // would leave them without effect.
        UserRight &right = Tfr_dm::instance().Rights.at(kMenuCode);
        right = {true, true, true, true};
        // Skipping empty parts makes an empty text withhold nothing, while "insert edit remove"
        // clears three flags and leaves access.
        for (const QString &name : withheld.split(u' ', Qt::SkipEmptyParts)) {
            if (name == u"insert"_s)
                right.insert = false;
            else if (name == u"edit"_s)
                right.edit = false;
            else if (name == u"remove"_s)
                right.remove = false;
            else if (name == u"access"_s)
                right.access = false;
        }

        bool passed = false;
        // Five characters are cut off, so "save Insert" passes "Insert" to the overload that takes
        // the mode as text.
        if (check.startsWith(u"save "_s))
            passed = checkSaveRight(kMenuCode, check.mid(5));
        else if (check == u"delete"_s)
            passed = checkDeleteRight(kMenuCode);
        else
            passed = checkFormAccess(kMenuCode);

        QCOMPARE(passed, message.isEmpty());
        // The whole list is compared, so a check that passes must show nothing and a refusal must
        // show exactly one message, with its own title.
        const QList<ScriptedDesktop::Shown> expected =
            message.isEmpty() ? QList<ScriptedDesktop::Shown>{}
                              : QList<ScriptedDesktop::Shown>{{u"message"_s, title, message}};
        QCOMPARE(m_desktop->shown, expected);
        // The rights of another menu code are not this one's.
        m_desktop->shown.clear();
        // init() cleared the rights and only kMenuCode got an entry, so this also shows that a
        // code without rights is refused rather than let through.
        QVERIFY(!checkSaveRight(kMenuCode + 1, FormMode::Insert));
    }

    // Taking the first refusal's message empties the list, so the last line speaks for the
    // manager's check alone.
    void managerOnly()
    {
        Tfr_dm::instance().UserType = 0;
        QVERIFY(!checkManager());
        QCOMPARE(m_desktop->takeMessages(),
                 QStringList{u"کاربران عادي اجازه دسترسي به اين بخش را ندارند"_s});
        Tfr_dm::instance().UserType = 1;
        QVERIFY(checkManager());
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void guardedRunPasses()
    {
        bool ran = false;
        QVERIFY(guardedRun(u"Tfr_users"_s, [&] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog"_s), 0);
        QVERIFY(m_desktop->shown.isEmpty());
    }

    // A failure after a first write: nothing of the handler stays, the error is in
    // BLog under the form's name, the user is told, and the handler reports failure.
    void guardedRunFailure()
    {
        const bool ok = guardedRun(u"Tfr_users"_s, [] {
            const QSqlDatabase db = Tfr_dm::instance().connection();
            Transaction transaction(db);
            addUser(41);
            // The unknown table makes sqlExec throw, so commit() is skipped and the Transaction
            // ends uncommitted during unwinding. User 41 goes with it, while the BLog row must
            // outlive that rollback.
            sqlExec(db, u"INSERT INTO BNoSuchTable (x) VALUES (1)"_s);
            transaction.commit();
        });
        QVERIFY(!ok);
        QVERIFY(!Transaction::isOpen(Tfr_dm::instance().connection()));
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = 41"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'Tfr_users'"_s), 1);
        QVERIFY(!sqlValue(u"SELECT Description FROM BLog"_s).toString().isEmpty());
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"در برنامه خطايي رخ داده است"_s});
    }

    void guardedDelete_data()
    {
        QTest::addColumn<int>("uses");
        QTest::addColumn<int>("allowedUses");
        // Also decides whether an answer is scripted and whether a confirm is expected among the
        // things shown.
        QTest::addColumn<int>("answer"); // 0: no question may be asked
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");

        const QStringList inUse{u"اجازه حذف نداريد"_s};
        // The limit is inclusive: 2 uses with 1 allowed are refused, 1 use with 1 allowed goes on
        // to the question. A refusal comes before the question, so these rows script no answer.
        QTest::newRow("in use") << 1 << 0 << 0 << int(DeleteResult::InUse) << inUse;
        QTest::newRow("used more than allowed")
            << 2 << 1 << 0 << int(DeleteResult::InUse) << inUse;
        QTest::newRow("unused, no")
            << 0 << 0 << int(Desktop::No) << int(DeleteResult::NotConfirmed) << QStringList{};
        QTest::newRow("unused, closed")
            << 0 << 0 << int(Desktop::Cancel) << int(DeleteResult::NotConfirmed) << QStringList{};
        QTest::newRow("unused, yes")
            << 0 << 0 << int(Desktop::Yes) << int(DeleteResult::Deleted) << QStringList{};
        QTest::newRow("own use allowed, yes")
            << 1 << 1 << int(Desktop::Yes) << int(DeleteResult::Deleted) << QStringList{};
    }
    void guardedDelete()
    {
        QFETCH(int, uses);
        QFETCH(int, allowedUses);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QStringList, messages);

        addUser(kUser);
        // A bystander, user 8, who must still be there afterwards; a delete with too wide a
        // condition would take him too.
        addUser(kUser + 1);
        addUses(kUser, uses);
        if (answer)
            m_desktop->answerConfirm(answer);
        DeleteRequest request = deleteUser(kUser);
        request.allowedUses = allowedUses;

        // The leading :: is needed because this test slot has the same name and would hide the
        // function under test.
        QCOMPARE(int(::guardedDelete(request)), result);

        const bool deleted = result == int(DeleteResult::Deleted);
        QList<ScriptedDesktop::Shown> shown;
        if (answer)
            shown.append({u"confirm"_s, u"اخطار"_s, u"آيا از حذف اطمينان داريد؟؟"_s});
        for (const QString &message : messages)
            shown.append({u"message"_s, u"پيام"_s, message});
        QCOMPARE(m_desktop->shown, shown);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}}),
                 deleted ? 0 : 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser + 1}}),
                 1);
        // The audit row names the user who deletes, 1, not the deleted user 7, so the uses added
        // above are not counted. It exists only after a real delete; a refusal or a "no" leaves
        // none.
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser WHERE inus02 = :p1 AND inus05 = :p2"
                       " AND inus07 = :p3"_s,
                       {{"p1", kLoggedIn}, {"p2", request.place}, {"p3", u"حذف"_s}}),
                 deleted ? 1 : 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog"_s), 0);
    }

    void guardedDeleteOfNothing()
    {
        DeleteRequest request = deleteUser(kUser);
        // A null code stands for a form with no current row. No answer is scripted, since the call
        // has to end before any question.
        request.code = QVariant();
        QCOMPARE(::guardedDelete(request), DeleteResult::NothingToDelete);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي براي حذف وجود ندارد"_s});
        QVERIFY(m_desktop->shown.isEmpty());
    }

    // A form's own question; its further questions run after the yes, outside the
    // delete's transaction, and not at all after a no.
    void guardedDeleteOwnQuestions()
    {
        addUser(kUser);
        // The order matters: "no" leaves the user in place for the second round, and "yes" then
        // deletes him. One addUser therefore serves both.
        for (const int answer : {int(Desktop::No), int(Desktop::Yes)}) {
            m_desktop->answerConfirm(answer);
            DeleteRequest request = deleteUser(kUser);
            request.question = u"آيا فاکتور انتخابي حذف شود؟؟"_s;
            int asked = 0;
            request.confirmed = [&] {
                ++asked;
                // A failing QVERIFY leaves only this lambda, not the test, but the failure is
                // still recorded.
                QVERIFY(!Transaction::isOpen(m_db->db()));
            };
            const DeleteResult result = ::guardedDelete(request);
            QCOMPARE(result, answer == Desktop::Yes ? DeleteResult::Deleted
                                                    : DeleteResult::NotConfirmed);
            QCOMPARE(asked, answer == Desktop::Yes ? 1 : 0);
            // The list grows over both rounds, so only its last entry belongs to this one.
            QCOMPARE(m_desktop->shown.last(),
                     (ScriptedDesktop::Shown{u"confirm"_s, u"اخطار"_s, request.question}));
        }
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}}), 0);
    }

    // The delete fails after its first statement: the whole delete is rolled back,
    // logged, and not audited.
    void guardedDeleteFailure()
    {
        addUser(kUser);
        m_desktop->answerConfirm(Desktop::Yes);
        DeleteRequest request = deleteUser(kUser);
        // The first statement really removes the user and the second throws, so the return is not
        // reached. Finding the user again below proves the rollback and not merely that nothing
        // had run.
        request.remove = [](const QSqlDatabase &db) {
            sqlExec(db, u"DELETE FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}});
            sqlExec(db, u"DELETE FROM BNoSuchTable"_s);
            return true;
        };
        QCOMPARE(::guardedDelete(request), DeleteResult::Failed);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}}), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog WHERE FormName = 'Tfr_users'"_s), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser"_s), 0);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"در برنامه خطايي رخ داده است"_s});
    }

    // The row was deleted by another station while the question was open: whatever the
    // delete did besides is rolled back, the user is told, nothing is audited or logged.
    void guardedDeleteOfAGoneRow_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("remove reports nothing deleted") << false;
        QTest::newRow("remove stops with the row gone") << true;
    }
    void guardedDeleteOfAGoneRow()
    {
        QFETCH(bool, throws);
        addUser(kUser);
        addUser(kUser + 1);
        m_desktop->answerConfirm(Desktop::Yes);
        DeleteRequest request = deleteUser(kUser);
        // The original is copied before the field is replaced; calling request.remove from inside
        // the new lambda would call itself without end.
        const auto removeUser = request.remove;
        request.remove = [&](const QSqlDatabase &db) {
            // A first write of the delete, then its own row found gone.
            sqlExec(db, u"DELETE FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser + 1}});
            // Stands in for the other station: the row disappears just before the delete proper
            // looks for it. As this happens within the same transaction, the rollback brings it
            // back too, hence the count of 2 below.
            sqlExec(db, u"DELETE FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}});
            if (throws) {
                // Finding no row, sqlDeleteRow stops the handler, so the return after it is not
                // reached. Were it reached, the delete would count as done and the test would
                // fail.
                sqlDeleteRow(db, u"DELETE FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}});
                return true;
            }
            // Touches 0 rows and so returns false, the other way of reporting a row that is gone.
            return removeUser(db);
        };
        const DeleteResult result = ::guardedDelete(request);
        // Both ways must lead to the same message and rollback; of the result itself only "not
        // deleted" is required.
        QVERIFY(result != DeleteResult::Deleted);
        QCOMPARE(m_desktop->takeMessages(), QStringList{u"اطلاعاتي براي حذف وجود ندارد"_s});
        QVERIFY(!Transaction::isOpen(m_db->db()));
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 IN (:p1, :p2)"_s,
                       {{"p1", kUser}, {"p2", kUser + 1}}),
                 2);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BInOutUser"_s), 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog"_s), 0);
    }

    // An edit that touches no row stops its handler: rolled back, told in the edit's
    // words (or its own), not logged; one that touches its row runs through.
    void guardedRunOfAGoneRow_data()
    {
        // The user to edit. Only user 7 is added, so kUser + 7, which is 14, matches no row.
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("ownText");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("row there") << kUser << QString() << QStringList{};
        QTest::newRow("row gone") << kUser + 7 << QString()
                                  << QStringList{u"اطلاعاتي براي ويرايش وجود ندارد"_s};
        QTest::newRow("row gone, own words")
            << kUser + 7 << u"اجازه ويرايش نداريد"_s << QStringList{u"اجازه ويرايش نداريد"_s};
    }
    void guardedRunOfAGoneRow()
    {
        QFETCH(int, user);
        QFETCH(QString, ownText);
        QFETCH(QStringList, messages);
        addUser(kUser);
        // Stays 0 when the edit finds no row, because sqlEditRow then leaves the handler before
        // the assignment takes place.
        int touched = 0;
        const bool ok = guardedRun(u"Tfr_users"_s, [&] {
            const QSqlDatabase db = Tfr_dm::instance().connection();
            Transaction transaction(db);
            // A write ahead of the edit, so that the rollback has something to undo: user 41
            // remains only if the edit found its row.
            addUser(41);
            touched = sqlEditRow(db, u"UPDATE BUsers SET User02 = :p1 WHERE User01 = :p2"_s,
                                 {{"p1", u"renamed"_s}, {"p2", user}}, ownText);
            transaction.commit();
        });
        QCOMPARE(ok, messages.isEmpty());
        QCOMPARE(touched, ok ? 1 : 0);
        QCOMPARE(m_desktop->takeMessages(), messages);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = 41"_s), ok ? 1 : 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User02 = 'renamed'"_s), ok ? 1 : 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog"_s), 0);
    }

    // A guard that names a column the schema lacks fails loudly, through the log,
    // and deletes nothing.
    void guardedDeleteWithBrokenGuard()
    {
        // Local to this test, as no other one uses the guard; static, so it is registered once and
        // lives until the program ends.
        static const DeleteGuardRegistration broken(
            DeleteGuard("SP_D_Broken").use("BInOutUser", "NoSuchColumn"));
        addUser(kUser);
        DeleteRequest request = deleteUser(kUser);
        request.guard = u"SP_D_Broken"_s;
        // The guard's query fails before the question is asked, so no answer is scripted. A guard
        // that cannot count has to stop the delete, not pass as zero uses.
        QCOMPARE(::guardedDelete(request), DeleteResult::Failed);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BUsers WHERE User01 = :p1"_s, {{"p1", kUser}}), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM BLog"_s), 1);
        // An unregistered guard name throws as well; a count of 0 would read as "not in use" and
        // let the delete go on.
        QVERIFY_THROWS_EXCEPTION(DbError, deleteGuardCount(m_db->db(), u"SP_D_Nothing"_s, 1));
    }
};

// Supplies main(). The moc output is included after it because a Q_OBJECT class declared in a
// source file needs its generated code in the same translation unit.
QTEST_MAIN(tst_form_commands)
#include "tst_form_commands.moc"
