#include "core/dm.h"

#include "core/FarsiDate.h"
#include "core/clock.h"
#include "core/desktop.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace {

bool insertInOwnTransaction(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    if (!db.isOpen() || !db.transaction())
        return false;
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    ok = ok && q.exec();
    if (ok && db.commit())
        return true;
    db.rollback();
    return false;
}

} // namespace

Tfr_dm &Tfr_dm::instance()
{
    static Tfr_dm dm;
    return dm;
}

QSqlDatabase Tfr_dm::connection() const
{
    return QSqlDatabase::database(connectionName(), false);
}

void Tfr_dm::InOutUser(int user, const QString &place, const QString &action)
{
    insertInOwnTransaction(
        connection(),
        QStringLiteral("INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {user, JalaliToday(), currentDateTime().time().toString(QStringLiteral("HH:mm:ss")), place,
         AuditFlag, action});
}

void Tfr_dm::Log(const QString &formName, const QString &description)
{
    if (insertInOwnTransaction(connection(),
                               QStringLiteral("INSERT INTO BLog (RegisterDate, FormName,"
                                              " Description) VALUES (?, ?, ?)"),
                               {JalaliToday(), formName, description}))
        Desktop::instance().message(QStringLiteral("پيام"),
                                    QStringLiteral("در برنامه خطايي رخ داده است"));
}

QVariant Tfr_dm::setting(const QString &column) const
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("SELECT * FROM BTanzimat")) || !q.next())
        return {};
    return q.record().value(column);
}

QColor Tfr_dm::titleColor() const
{
    return colorFromStoredText(setting(QStringLiteral("Tanz20")).toString());
}

QColor colorFromStoredText(const QString &text)
{
    QString t = text.trimmed();
    if (!t.startsWith(u'$'))
        return {};
    bool ok = false;
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return {};
    // Stored as $00BBGGRR: the lowest byte is red.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}
