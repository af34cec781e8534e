#include "shell/login_store.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/Utility.h"

#include <QSqlQuery>
#include <QVariant>

#include <tuple>

QList<LoginCandidate> ReadLoginUsers()
{
    QList<LoginCandidate> users;
    QSqlQuery q = sqlExec(Tfr_dm::qry_user() + QStringLiteral(" order by User01"));
    while (q.next()) {
        LoginCandidate user;
        user.code = q.value(QStringLiteral("User01")).toInt();
        user.name = q.value(QStringLiteral("User02")).toString();
        user.photo = q.value(QStringLiteral("User06")).toByteArray();
        users.append(user);
    }
    return users;
}

namespace {

// A scrambled password has served its one login: from now on only its hash is kept.
void replaceScrambledPassword(int userCode, const QString &password)
{
    const QString hash = HashPassword(password);
    Tfr_dm &dm = Tfr_dm::instance();
    Transaction transaction(dm.connection());
    sqlExec(QStringLiteral("UPDATE BUsers SET User04 = :p1 WHERE User01 = :p2"),
            {{"p1", hash}, {"p2", userCode}});
    transaction.commit();
}

} // namespace

LoginOutcome LogUserIn(int userCode, const QString &typed)
{
    if (typed.isEmpty())
        return LoginOutcome::EmptyPassword;
    QSqlQuery q =
        sqlExec(QStringLiteral("select * from BUsers where User01 = :p1"), {{"p1", userCode}});
    if (!q.next())
        return LoginOutcome::WrongPassword;
    const QString stored = q.value(QStringLiteral("User04")).toString();
    if (!PasswordMatches(typed, stored))
        return LoginOutcome::WrongPassword;

    Tfr_dm &dm = Tfr_dm::instance();
    // Put back when the login does not count after all.
    const auto before =
        std::make_tuple(dm.FiscalYear, dm.UserCode, dm.LoginName, dm.LoginDate, dm.UserType);
    const QString today = JalaliToday();
    dm.FiscalYear = today.left(4);
    dm.UserCode = qint16(q.value(QStringLiteral("User01")).toInt());
    dm.LoginName = q.value(QStringLiteral("User03")).toString();
    dm.LoginDate = today;
    dm.UserType = qint16(q.value(QStringLiteral("User05")).toInt());
    q.finish();

    if (IsScrambledPassword(stored)) {
        // The login itself stands: the password was right. The old value stays until
        // a later login manages to replace it, and the failure is on record.
        try {
            replaceScrambledPassword(dm.UserCode, typed);
        } catch (const std::exception &e) {
            dm.Log(QStringLiteral("Tfr_login_user"), QString::fromUtf8(e.what()));
        }
    }
    const QString entry = QStringLiteral("ورود کاربر به سيستم");
    if (!dm.InOutUser(dm.UserCode, entry, entry)) {
        std::tie(dm.FiscalYear, dm.UserCode, dm.LoginName, dm.LoginDate, dm.UserType) = before;
        return LoginOutcome::AuditFailed;
    }
    return LoginOutcome::LoggedIn;
}
