// The help pages: the keyboard shortcuts each form lists from its help entry.
// Rows of form type 0 are shown on every form; the others on the form whose menu
// code they carry.

#include "core/db/query.h"

#include <QSqlDatabase>

namespace {

struct HelpRow {
    int formType;
    const char *title;
    const char *keys;
};

const HelpRow helpRows[] = {
    {0, "ثبت", "F2"},
};

} // namespace

void insertHelpPages(const QSqlDatabase &db)
{
    for (const HelpRow &row : helpRows)
        sqlExec(
            db,
            QStringLiteral("INSERT INTO BShortcut (FormType, Title, Keys) VALUES (:p1, :p2, :p3)"),
            {{"p1", row.formType},
             {"p2", QString::fromUtf8(row.title)},
             {"p3", QString::fromUtf8(row.keys)}});
}
