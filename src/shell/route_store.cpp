#include "shell/route_store.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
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
    const QSqlDatabase db = Tfr_dm::instance().connection();
    const NumberSeries routes =
        NumberSeries::codes(QStringLiteral("BDefinePath"), QStringLiteral("DPath01"));
    RouteSave saved = RouteSave::Saved;
    saveUnderFreshNumber(db, {routes}, [&](Numbers &numbers) {
        // Checked under the register's lock, so that two stations never keep one title
        // twice; a route keeps its own title when it is saved again.
        numbers.lock();
        saved = RouteSave::Saved;
        if (!sqlValue(db,
                      QStringLiteral("select DPath01 from BDefinePath"
                                     " where DPath02 = :p1 and DPath01 <> :p2"),
                      {{"p1", name}, {"p2", editedRow.value_or(-1)}})
                 .isNull()) {
            saved = RouteSave::Duplicate;
            return;
        }
        if (editedRow)
            // A route another station deleted meanwhile is not written back.
            sqlEditRow(db,
                       QStringLiteral("UPDATE BDefinePath SET DPath02 = :p1, DPath03 = :p2"
                                      " WHERE DPath01 = :p3"),
                       {{"p1", name}, {"p2", description}, {"p3", *editedRow}});
        else
            sqlExec(db,
                    QStringLiteral("INSERT INTO BDefinePath (DPath02, DPath03) VALUES (:p1, :p2)"),
                    {{"p1", name}, {"p2", description}});
    });
    return saved;
}
