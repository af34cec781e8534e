#include "shell/route_store.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"

QString routeTitle(const QString &typed)
{
    return typed.trimmed();
}

RouteSave SaveRoute(std::optional<int> editedRow, const QString &title, const QString &description)
{
    const QString name = routeTitle(title);
    if (name.isEmpty())
        return RouteSave::EmptyTitle;
    // A route keeps its own title when it is saved again.
    const QVariant other = sqlValue(
        QStringLiteral("select DPath01 from BDefinePath where DPath02 = :p1 and DPath01 <> :p2"),
        {{"p1", name}, {"p2", editedRow.value_or(-1)}});
    if (!other.isNull())
        return RouteSave::Duplicate;

    Transaction transaction(Tfr_dm::instance().connection());
    if (editedRow)
        sqlExec(QStringLiteral("UPDATE BDefinePath SET DPath02 = :p1, DPath03 = :p2"
                               " WHERE DPath01 = :p3"),
                {{"p1", name}, {"p2", description}, {"p3", *editedRow}});
    else
        sqlExec(QStringLiteral("INSERT INTO BDefinePath (DPath02, DPath03) VALUES (:p1, :p2)"),
                {{"p1", name}, {"p2", description}});
    transaction.commit();
    return RouteSave::Saved;
}
