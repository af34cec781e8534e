/*
 * Keeps the rules for the users table and runs its SQL. The writing functions answer with a
 * UserRefusal, where None means that the change was stored. They check their rules under the same
 * lock or transaction as the write, so the answer still holds when the row changes; a refusal
 * returns before the commit. photoFileAsJpeg stands apart from the table: it prepares a picked
 * picture for the photo column.
 */
#include "shell/users_store.h"

#include "core/db/letters.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "core/Utility.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSqlQuery>
#include <QVariant>

QString userRefusalText(UserRefusal refusal)
{
    // There is no default, so a compiler can warn when a new refusal lacks a text.
    switch (refusal) {
    case UserRefusal::None:
        return QString();
    case UserRefusal::NoLoginName:
        return QStringLiteral("لطفا نام کاربري را وارد نمائيد");
    case UserRefusal::NoPassword:
        return QStringLiteral("لطفا رمز عبور را وارد نمائيد");
    case UserRefusal::DuplicateLoginName:
        return QStringLiteral("نام کاربري تکراري مي باشد");
    case UserRefusal::LastManager:
        return QStringLiteral("حداقل يک مدير سيستم بايد باقي بماند");
    case UserRefusal::ProtectedUser:
        return QStringLiteral("اجازه حذف نداريد");
    case UserRefusal::UserGone:
        return QStringLiteral("اين کاربر در سيستم وجود ندارد");
    }
    return QString();
}

namespace {

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// Whether another user than `code` already has the login name.
bool loginNameTaken(const QString &login, int code)
{
    // Both sides are folded, so two names that differ only in letters the folding unites count as
    // the same. Leaving out `code` lets a user keep their own name in an edit; insert passes 0
    // because it has no code yet.
    return sqlValue(
               db(),
               QStringLiteral("SELECT COUNT(*) FROM BUsers WHERE ") +
                   foldLettersSql(QStringLiteral("User03")) +
                   QStringLiteral(" = :p1 AND User01 <> :p2"),
               {{"p1", foldLetters(login)}, {"p2", code}})
               .toInt() > 0;
}

// Whether a manager other than `code` remains.
bool otherManagerExists(int code)
{
    return sqlValue(
               db(),
               QStringLiteral("SELECT COUNT(*) FROM BUsers WHERE User05 = :p1 AND User01 <> :p2"),
               {{"p1", int(UserType::Manager)}, {"p2", code}})
               .toInt() > 0;
}

// The stored type of the user; -1 when there is no such user.
int storedType(int code)
{
    const QVariant type = sqlValue(
        db(), QStringLiteral("SELECT User05 FROM BUsers WHERE User01 = :p1"), {{"p1", code}});
    return type.isNull() ? -1 : type.toInt();
}

QVariant photoValue(const UserInput &input)
{
    // A null that still carries the byte array type, so NULL is bound for a binary column. A
    // replacement without bytes ends here too.
    if (input.photoChange != PhotoChange::Replace || input.photo.isEmpty())
        return QVariant(QMetaType(QMetaType::QByteArray));
    return input.photo;
}

} // namespace

namespace {

// Proposal and insert share this definition, so both number by the same table and column.
NumberSeries usersSeries()
{
    return NumberSeries::codes(QStringLiteral("BUsers"), QStringLiteral("User01"));
}

} // namespace

namespace UsersStore {

int proposeCode()
{
    // Nothing is reserved: two stations may be shown the same code, and insert settles the real
    // one.
    return int(proposeNumber(db(), usersSeries()));
}

bool read(int code, UserEntry &user)
{
    QSqlQuery q = sqlExec(
        db(),
        QStringLiteral("SELECT User01, User02, User03, User05 FROM BUsers WHERE User01 = :p1"),
        {{"p1", code}});
    if (!q.next())
        return false;
    user.code = q.value(0).toInt();
    user.name = q.value(1).toString();
    user.login = q.value(2).toString();
    // Only 1 reads as a manager; other stored values, NULL included, become a normal user.
    user.type = q.value(3).toInt() == 1 ? UserType::Manager : UserType::Normal;
    return true;
}

QByteArray photo(int code)
{
    // A user without a photo gives an empty array.
    return sqlValue(db(), QStringLiteral("SELECT User06 FROM BUsers WHERE User01 = :p1"),
                    {{"p1", code}})
        .toByteArray();
}

UserRefusal insert(const UserInput &input, int *savedCode)
{
    if (input.login.isEmpty())
        return UserRefusal::NoLoginName;
    if (input.password.isEmpty())
        return UserRefusal::NoPassword;
    // Hashing takes a while: done before the write lock is taken.
    const QString hash = HashPassword(input.password);
    UserRefusal refusal = UserRefusal::None;
    int code = 0;
    saveUnderFreshNumber(db(), {usersSeries()}, [&](Numbers &numbers) {
        // Set again at the start of each run, so a refusal from an earlier run cannot outlive it.
        refusal = UserRefusal::None;
        // Locked before the name check. Otherwise another station could add the same login name
        // between the check and the insert.
        numbers.lock();
        if (loginNameTaken(input.login, 0)) {
            refusal = UserRefusal::DuplicateLoginName;
            return;
        }
        code = int(numbers.next(usersSeries()));
        sqlExec(
            db(),
            QStringLiteral("INSERT INTO BUsers (User01, User02, User03, User04, User05, User06)"
                           " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
            {{"p1", code},
             {"p2", input.name},
             {"p3", input.login},
             {"p4", hash},
             {"p5", int(input.type)},
             {"p6", photoValue(input)}});
    });
    // The caller's variable is written only after a successful insert, and may be left out.
    if (refusal == UserRefusal::None && savedCode)
        *savedCode = code;
    return refusal;
}

UserRefusal edit(const UserInput &input)
{
    if (input.login.isEmpty())
        return UserRefusal::NoLoginName;
    // An empty password gives an empty hash, which below means that the stored one stays. Hashing
    // comes before the transaction to keep that short.
    const QString hash = input.password.isEmpty() ? QString() : HashPassword(input.password);

    Transaction transaction(db());
    // The stored type is needed because the input carries only the new one. Without the check,
    // updating a vanished user would change no row and still report success.
    const int type = storedType(input.code);
    if (type < 0)
        return UserRefusal::UserGone;
    if (loginNameTaken(input.login, input.code))
        return UserRefusal::DuplicateLoginName;
    // Only a change from manager to normal can break this rule. With a single manager the count of
    // others is 0 and the change is refused; with two it is 1 and goes through.
    if (type == int(UserType::Manager) && input.type != UserType::Manager &&
        !otherManagerExists(input.code))
        return UserRefusal::LastManager;

    QString sql = QStringLiteral("UPDATE BUsers SET User02 = :p2, User03 = :p3, User05 = :p5");
    SqlParams params = {
        {"p1", input.code}, {"p2", input.name}, {"p3", input.login}, {"p5", int(input.type)}};
    // Each optional column adds its placeholder and its parameter together; one without the other
    // would break the statement.
    if (!hash.isEmpty()) {
        sql += QStringLiteral(", User04 = :p4");
        params.append({"p4", hash});
    }
    if (input.photoChange != PhotoChange::Keep) {
        sql += QStringLiteral(", User06 = :p6");
        params.append({"p6", photoValue(input)});
    }
    sqlExec(db(), sql + QStringLiteral(" WHERE User01 = :p1"), params);
    transaction.commit();
    return UserRefusal::None;
}

UserRefusal deleteRefusal(int code)
{
    // User 1 is refused whatever its type, even when other managers exist.
    if (code == 1)
        return UserRefusal::ProtectedUser;
    // An unknown code has type -1 and passes; remove then notices it by the number of deleted
    // rows.
    if (storedType(code) == int(UserType::Manager) && !otherManagerExists(code))
        return UserRefusal::LastManager;
    return UserRefusal::None;
}

UserRefusal remove(int code)
{
    Transaction transaction(db());
    const UserRefusal refusal = deleteRefusal(code);
    if (refusal != UserRefusal::None)
        return refusal;
    // The user's rights go in the same transaction. Left behind, their check values would still
    // fit the code if it were ever given to another user.
    sqlExec(db(), QStringLiteral("DELETE FROM BUserTool WHERE Utl02 = :p1"), {{"p1", code}});
    // Deleted by another station meanwhile: nothing is written, and the user is told.
    if (rowsTouched(sqlExec(db(), QStringLiteral("DELETE FROM BUsers WHERE User01 = :p1"),
                            {{"p1", code}})) == 0)
        return UserRefusal::UserGone;
    transaction.commit();
    return UserRefusal::None;
}

} // namespace UsersStore

QByteArray photoFileAsJpeg(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The format is detected from the content, not the file name. A JPEG is returned byte for
    // byte, which avoids the loss of a second compression.
    if (reader.format() == "jpeg")
        return bytes;
    const QImage image = reader.read();
    // Reached for files that are no readable picture; the empty result tells the caller so.
    if (image.isNull()) {
        if (error)
            *error = path + QStringLiteral(": ") + reader.errorString();
        return {};
    }
    QByteArray jpeg;
    // Writes straight into `jpeg`, at quality 90 on a scale that ends at 100.
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPG", 90);
    return jpeg;
}
