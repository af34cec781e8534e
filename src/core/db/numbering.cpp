#include "core/db/numbering.h"

#include "core/db/errors.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>

bool isUniqueViolation(const DbError &error)
{
    const QString code = error.nativeCode();
    // PostgreSQL's SQLSTATE; SQLite's constraint code, plain or extended (unique,
    // primary key).
    return code == QLatin1String("23505") || code == QLatin1String("19") ||
           code == QLatin1String("2067") || code == QLatin1String("1555");
}

void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            save();
            transaction.commit();
            return;
        } catch (const DbError &e) {
            if (attempt > 1 || !isUniqueViolation(e))
                throw;
        }
    }
}
