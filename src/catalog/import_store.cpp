/*
 * Copies parties or food menu items from a worksheet into the database, one row at a time. The
 * sheet is first turned into a grid of texts; each import then reads its typed settings as numbers
 * and hands a row-storing function to a shared loop. That loop goes down the name column until the
 * first empty name, counts what was stored and stops at the first row that fails. Each row is
 * saved by its own call, and rows stored before a failure are not undone here.
 */
#include "catalog/import_store.h"

#include "catalog/menu_store.h"
#include "core/db/errors.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/kinds.h"
#include "export/workbook_reader.h"
#include "sales/party_store.h"

#include <QSqlDatabase>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Gives none for an empty, fractional or overflowing setting: " 3 " is 3, while "2.5" is refused,
// not rounded.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A cell read as a number the way the user sees it: "12000" or "2.5"; "12,000" or an
// empty cell is none.
std::optional<double> cellNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Runs the rows from `start` on until the name cell is empty; `store` stores one row
// and gives false when the row stopped the run (it has filled `result`).
template <typename Store>
ImportResult eachRow(const ImportGrid &grid, int start, int nameColumn,
                     const std::function<void()> &step, Store store)
{
    // With names in rows 2 and 3 and row 4 empty, a start of 2 stores two rows and ends with row 0
    // and no name. A gap in the names therefore ends the run even when more rows follow.
    ImportResult result;
    for (int r = start;; ++r) {
        const QString name = grid.cell(r, nameColumn).trimmed();
        if (name.isEmpty())
            break;
        // Set before storing, so that a failure reports the row and name it happened on.
        result.row = r;
        result.name = name;
        try {
            if (!store(r, name, result))
                return result;
        } catch (const DbError &e) {
            result.outcome = ImportResult::BadRow;
            result.error = e.message();
            return result;
        }
        // Counted only after the store succeeded; the failing row is neither counted nor reported
        // to step.
        ++result.imported;
        if (step)
            step();
    }
    result.row = 0;
    result.name.clear();
    return result;
}

// The result when a setting is no whole number: nothing has been read or stored, and no name is
// given.
ImportResult badSettings()
{
    ImportResult result;
    result.outcome = ImportResult::BadRow;
    return result;
}

} // namespace

ImportGrid::ImportGrid()
{
    QStringList titles;
    for (int c = 0; c < Columns; ++c)
        titles.append(QString::number(c));
    // Row 0 holds the column numbers, so sheet row r stays at index r.
    m_rows.append(titles);
}

ImportGrid::ImportGrid(const WorksheetTexts &sheet) : ImportGrid()
{
    for (int r = 1; r <= sheet.rows; ++r) {
        // The empty first cell keeps sheet column c at index c; columns from Columns on are
        // dropped.
        QStringList row{QString()};
        for (int c = 1; c < Columns; ++c)
            row.append(sheet.text(r, c));
        m_rows.append(row);
    }
}

QString ImportGrid::cell(int row, int column) const
{
    // An empty text outside the grid is also what ends the import loop after the last row, or at
    // once for a negative start.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= Columns)
        return {};
    return m_rows.at(row).at(column);
}

ImportResult importParties(const QSqlDatabase &db, const ImportGrid &grid,
                           const PartyImport &settings, const QString &today,
                           const std::function<void()> &step)
{
    const auto start = wholeNumber(settings.startRow);
    const auto codeColumn = wholeNumber(settings.codeColumn);
    const auto nameColumn = wholeNumber(settings.nameColumn);
    if (!start || !codeColumn || !nameColumn)
        return badSettings();
    // Code column 0 means the codes are not in the sheet and each party gets the next free number.
    const bool automatic = *codeColumn == 0;
    const bool employee = settings.role == kindCode(PartyRole::Employee);
    auto insert = [&](double code, const QString &name) {
        sqlExec(db,
                u"INSERT INTO BCustomer (Cust01, Cust02, Cust03, Cust15, Cust22, Cust29)"
                " VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"_s,
                {{"p1", code},
                 {"p2", name},
                 {"p3", settings.group},
                 {"p4", settings.role},
                 {"p5", employee ? QVariant(settings.employeeKind) : QVariant()},
                 {"p6", today}});
    };
    const NumberSeries parties = NumberSeries::codes(u"BCustomer"_s, u"Cust01"_s);
    return eachRow(
        grid, *start, *nameColumn, step, [&](int r, const QString &name, ImportResult &result) {
            if (automatic) {
                saveUnderFreshNumber(db, {parties}, [&](Numbers &numbers) {
                    insert(double(numbers.next(parties)), name);
                });
                return true;
            }
            const auto code = cellNumber(grid.cell(r, *codeColumn));
            if (!code) {
                result.outcome = ImportResult::BadRow;
                return false;
            }
            // Under the register's lock, as the party card checks a typed code.
            bool taken = false;
            // The lock comes before the check, so the answer still holds when the insert runs. The
            // flag carries it out of the lambda.
            saveUnderFreshNumber(db, {parties}, [&](Numbers &numbers) {
                numbers.lock();
                taken = partyCodeTaken(db, *code);
                if (!taken)
                    insert(*code, name);
            });
            if (taken)
                result.outcome = ImportResult::DuplicateCode;
            return !taken;
        });
}

ImportResult importFoods(const QSqlDatabase &db, const ImportGrid &grid,
                         const FoodImport &settings, const std::function<void()> &step)
{
    const auto start = wholeNumber(settings.startRow);
    const auto codeColumn = wholeNumber(settings.codeColumn);
    const auto nameColumn = wholeNumber(settings.nameColumn);
    const auto priceColumn = wholeNumber(settings.priceColumn);
    if (!start || !codeColumn || !nameColumn || !priceColumn)
        return badSettings();
    return eachRow(
        grid, *start, *nameColumn, step, [&](int r, const QString &name, ImportResult &result) {
            const auto price = cellNumber(grid.cell(r, *priceColumn));
            if (!price) {
                result.outcome = ImportResult::BadRow;
                return false;
            }
            const NumberSeries foods = NumberSeries::codes(u"BFoodMenu"_s, u"FoodM01"_s);
            saveUnderFreshNumber(db, {foods}, [&](Numbers &numbers) {
                // FoodM01 gets the fresh number; the sheet's own code goes into FoodM11 as trimmed
                // text, with no check for number or duplicate.
                sqlExec(db,
                        u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04,"
                        " FoodM06, FoodM11) VALUES (:p1, :p2, :p3, :p4, 0, :p5)"_s,
                        {{"p1", numbers.next(foods)},
                         {"p2", name},
                         {"p3", settings.group},
                         {"p4", *price},
                         {"p5", grid.cell(r, *codeColumn).trimmed()}});
            });
            return true;
        });
}
