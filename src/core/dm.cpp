#include "core/dm.h"

#include "core/clock.h"
#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/session.h"
#include "core/db/transaction.h"
#include "core/FarsiDate.h"
#include "core/MsgUn.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtGlobal>
#include <QTime>

#include <stdexcept>

namespace {

// Runs one insert in a transaction of its own; false when anything fails or when
// a transaction of the caller is still open (its work is never committed from here).
bool insertInOwnTransaction(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    if (!db.isOpen())
        return false;
    if (Transaction::isOpen(db)) {
        qWarning("An audit or error row was refused: a transaction is still open");
        return false;
    }
    try {
        Transaction transaction(db);
        sqlExec(db, sql, params);
        transaction.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QStringList codeTexts(CodeColumn column)
{
    switch (column) {
    case CodeColumn::UserType:
        return {QStringLiteral("عادي"), QStringLiteral("مدير")};
    case CodeColumn::PartyRole:
        return {QStringLiteral("خريدار"), QStringLiteral("فروشنده"), QStringLiteral("انباردار"),
                QStringLiteral("کارمند"), QStringLiteral("صندوقدار")};
    case CodeColumn::BalanceSide:
        return {QStringLiteral("بي حساب"), QStringLiteral("بدهکار"), QStringLiteral("بستانکار")};
    case CodeColumn::SaleStatus:
        return {QStringLiteral("قابل فروش"), QStringLiteral("غير قابل فروش")};
    case CodeColumn::PayBaseState:
        return {QStringLiteral("فعال"), QStringLiteral("غير فعال")};
    case CodeColumn::Education:
        return {QStringLiteral("سيکل"), QStringLiteral("ديپلم"), QStringLiteral("ليسانس"),
                QStringLiteral("فوق ليسانس")};
    case CodeColumn::MaritalState:
        return {QStringLiteral("مجرد"), QStringLiteral("متاهل")};
    case CodeColumn::PrintList:
        return {QStringLiteral("کل ليست با قيمت"), QStringLiteral("ليست غذا بدون قيمت"),
                QStringLiteral("ليست غذاهاي خاص بدوت قيمت")};
    case CodeColumn::DefaultYear:
        return {QStringLiteral("خير"), QStringLiteral("بله")};
    }
    return {};
}

} // namespace

UserRight UserRights::operator[](int code) const
{
    if (code < FirstCode || code > LastCode)
        return {};
    return m_rights[std::size_t(code - FirstCode)];
}

UserRight &UserRights::at(int code)
{
    if (code < FirstCode || code > LastCode)
        throw std::out_of_range("menu code outside 100 to 178");
    return m_rights[std::size_t(code - FirstCode)];
}

Tfr_dm &Tfr_dm::instance()
{
    static Tfr_dm dm;
    return dm;
}

QSqlDatabase Tfr_dm::connection() const
{
    return QSqlDatabase::database(connectionName(), false);
}

QString Tfr_dm::ConnectAtStartup()
{
    const ServerAddress server = serverFromFiles();
    ServerName = server.server;
    DatabaseName = baseDatabaseName();
    QString error =
        openDatabase(connectionName(), server, DatabaseName, OpenMode::CreateIfMissing);
    if (!error.isEmpty())
        return error;

    QVariant year;
    try {
        year = sqlValue(connection(), QStringLiteral("select Year01 from BYear where Year03 = 1"));
    } catch (const DbError &e) {
        closeSession(connection());
        return e.message();
    }
    // The base database holds the years 1390 and 1391 and any year without a
    // database of its own.
    if (year.isNull() || year.toInt() == 1390 || year.toInt() == 1391)
        return QString();
    const QString yearName = yearDatabaseName(year.toInt());
    if (!isValidDatabaseName(yearName))
        return QString();
    if (openDatabase(connectionName(), server, yearName, OpenMode::ExistingOnly).isEmpty()) {
        DatabaseName = yearName;
        return QString();
    }
    error = openDatabase(connectionName(), server, baseDatabaseName(), OpenMode::ExistingOnly);
    DatabaseName = baseDatabaseName();
    return error;
}

QString Tfr_dm::ConnectToDatabase(const QString &databaseName)
{
    const ServerAddress server{ServerName, ReadServerLogin(), ReadServerPassword()};
    const QString error =
        openDatabase(connectionName(), server, databaseName, OpenMode::ExistingOnly);
    if (error.isEmpty()) {
        DatabaseName = databaseName;
        return QString();
    }
    openDatabase(connectionName(), server, DatabaseName, OpenMode::ExistingOnly);
    return error;
}

bool Tfr_dm::InOutUser(int user, const QString &place, const QString &action)
{
    return insertInOwnTransaction(
        connection(),
        QStringLiteral("INSERT INTO BInOutUser (inus02, inus03, inus04, inus05, inus06, inus07)"
                       " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
        {{"p1", user},
         {"p2", JalaliToday()},
         {"p3", currentDateTime().time().toString(QStringLiteral("HH:mm:ss"))},
         {"p4", place},
         {"p5", AuditFlag},
         {"p6", action}});
}

void Tfr_dm::Log(const QString &formName, const QString &description)
{
    if (insertInOwnTransaction(
            connection(),
            QStringLiteral("INSERT INTO BLog (RegisterDate, FormName,"
                           " Description) VALUES (:p1, :p2, :p3)"),
            {{"p1", JalaliToday()}, {"p2", formName.left(100)}, {"p3", description.left(4000)}}))
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("در برنامه خطايي رخ داده است"));
}

QSqlRecord Tfr_dm::settingsRow() const
{
    try {
        QSqlQuery q = sqlExec(connection(), qry_Tanzimat());
        if (q.next())
            return q.record();
    } catch (const DbError &) {
    }
    return {};
}

QVariant Tfr_dm::setting(const QString &column) const
{
    return settingsRow().value(column);
}

void Tfr_dm::setSetting(const QString &column, const QVariant &value)
{
    const TableDef *table = registeredTable(QStringLiteral("BTanzimat"));
    const ColumnDef *def = table ? table->column(column) : nullptr;
    const QString sql = QStringLiteral("UPDATE BTanzimat SET %1 = :p1");
    if (!def || def->type == ColumnType::Identity32)
        throw DbError(QStringLiteral("The settings row has no column %1").arg(column), sql);
    // The column name comes from the table's description, never from the caller.
    const QString statement = sql.arg(def->name);
    Transaction transaction(connection());
    sqlExec(connection(), statement, {{"p1", value}});
    transaction.commit();
}

QColor Tfr_dm::titleColor() const
{
    return colorFromStoredText(setting(QStringLiteral("Tanz20")).toString());
}

QString Tfr_dm::codeText(CodeColumn column, const QVariant &value)
{
    if (column == CodeColumn::DefaultYear && value.typeId() == QMetaType::Bool)
        return codeTexts(column).at(value.toBool() ? 1 : 0);
    bool ok = false;
    const int code = value.toInt(&ok);
    const QStringList texts = codeTexts(column);
    if (!ok || code < 0 || code >= texts.size())
        return QString();
    return texts.at(code);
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
