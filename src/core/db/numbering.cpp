#include "core/db/numbering.h"

#include "core/db/errors.h"
#include "core/db/transaction.h"

#include <QSqlDatabase>

void saveUnderFreshNumber(const QSqlDatabase &db, const std::function<void()> &save)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            save();
            transaction.commit();
            return;
        } catch (const DbError &e) {
            if (attempt > 1 || !e.isDuplicateKey())
                throw;
        }
    }
}
