#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlDatabase;
struct WorksheetTexts;

// The grid of the spreadsheet imports: row 0 holds the column numbers "0" to "5",
// row r and column c (1 to 5) the text of the sheet's cell in row r, column c, so
// the numbers a user types are the sheet's own. Column 0 stays empty.
class ImportGrid {
public:
    static constexpr int Columns = 6;

    ImportGrid();
    explicit ImportGrid(const WorksheetTexts &sheet);

    // Rows including the title row.
    int rowCount() const { return int(m_rows.size()); }
    // The cell's text; empty outside the grid.
    QString cell(int row, int column) const;

private:
    QList<QStringList> m_rows;
};

// How one import run ended. Rows are appended one by one, each in a transaction of its
// own, from the start row to the first row whose name cell is empty; a row that cannot
// be stored stops the run there, and the rows before it stay.
struct ImportResult {
    enum Outcome {
        Finished,     // every row up to the first empty name was stored
        BadRow,       // a cell or setting is not a number, or the database refused
        DuplicateCode // a party's code is taken already
    };
    Outcome outcome = Finished;
    int imported = 0;
    int row = 0;   // the row that stopped the run
    QString name;  // its name cell
    QString error; // the database's text for a refused row
};

// The columns and the first row as the user typed them (whole numbers), and what
// every imported party gets.
struct PartyImport {
    QString startRow;
    QString codeColumn; // "0": automatic codes, the largest plus one
    QString nameColumn;
    QVariant group;
    int role = -1;         // PartyRole
    int employeeKind = -1; // EmployeeKind, for employees only
};

struct FoodImport {
    QString startRow;
    QString codeColumn; // the sheet's code becomes the item's second code
    QString nameColumn;
    QString priceColumn;
    QVariant group;
};

// `step` runs after each stored row (the progress bar).
ImportResult importParties(const QSqlDatabase &db, const ImportGrid &grid,
                           const PartyImport &settings, const QString &today,
                           const std::function<void()> &step = {});
ImportResult importFoods(const QSqlDatabase &db, const ImportGrid &grid,
                         const FoodImport &settings, const std::function<void()> &step = {});
