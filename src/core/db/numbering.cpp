#include "core/db/numbering.h"

#include "core/db/errors.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>

void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save,
                          const QString &series)
{
    // The series' lock key: FNV-1a of its name, the same in every station.
    quint32 key = 2166136261u;
    for (const char c : series.toUtf8()) {
        key ^= quint8(c);
        key *= 16777619u;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            // The lock is held until the commit: the next station reads the largest
            // number only after this one's rows are visible.
            Transaction transaction(db, qint32(key));
            save();
            transaction.commit();
            return;
        } catch (const DbError &e) {
            if (attempt > 1 || !e.isDuplicateKey())
                throw;
        }
    }
}
