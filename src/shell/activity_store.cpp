/*
 * Builds the user-activity SELECT as text plus bound values, adding each condition together with
 * its parameter so the two stay in step.
 */
#include "shell/activity_store.h"

#include "core/date_range.h"

ActivityQuery activityQuery(const ActivityFilter &filter)
{
    ActivityQuery query;
    // The left join keeps audit rows whose user has no BUsers row; their UserName is null. The
    // fixed WHERE lets every later condition start with AND.
    query.sql = QStringLiteral("SELECT BInOutUser.*, User03 AS UserName FROM BInOutUser"
                               " LEFT JOIN BUsers ON User01 = inus02 WHERE inus01 IS NOT NULL");
    const bool from = !isOpenLowerDate(filter.from);
    const bool to = !isOpenUpperDate(filter.to);
    if (from) {
        query.sql += QStringLiteral(" AND inus03 >= :az");
        query.params.append({"az", filter.from});
    }
    if (to) {
        query.sql += QStringLiteral(" AND inus03 <= :ta");
        query.params.append({"ta", filter.to});
    }
    if (filter.byUser) {
        // A NULL compares equal to nothing, so no chosen user gives no rows.
        query.sql += QStringLiteral(" AND inus02 = :para1");
        query.params.append({"para1", filter.user.isValid() && !filter.user.isNull()
                                          ? filter.user
                                          : QVariant(QMetaType(QMetaType::Int))});
    }
    query.sql += QStringLiteral(" ORDER BY inus01");
    return query;
}
