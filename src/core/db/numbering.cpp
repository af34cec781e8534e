#include "core/db/numbering.h"

#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>

void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save,
                          const QString &series)
{
    const bool postgres = backendOf(db) == Backend::Postgres;
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            if (postgres)
                // Held until the commit: the next station reads the largest number
                // only after this one's rows are visible.
                sqlValue(db, QStringLiteral("SELECT pg_advisory_xact_lock(:p1, hashtext(:p2))"),
                         {{"p1", NumberingLockClass}, {"p2", series}});
            save();
            transaction.commit();
            return;
        } catch (const DbError &e) {
            if (attempt > 1 || !e.isDuplicateKey())
                throw;
        }
    }
}
