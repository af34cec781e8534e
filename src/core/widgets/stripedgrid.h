#pragma once

#include "core/db/query.h"
#include "core/kind_words.h"

#include <QList>
#include <QSqlRecord>
#include <QTableView>

#include <functional>

class QSqlDatabase;
class GridModel;
class ListRows;

// The read-only grid of every list, report and picker: rows of a query, striped, the
// chosen cell marked, and sorted by a click on a column title. The first click on any
// title sorts that column ascending; a click while the rows are sorted ascending (by
// any column) sorts the clicked column descending; a click while they are sorted
// descending sorts it ascending. The sort is kept when the query runs again.
//
// A list of a whole year opens at once: the grid reads the first screenful of rows
// (firstBlockRows) and the rest only when they are wanted: the user scrolls to the end
// of what is read, a print or an export reads the model to its end (canFetchMore /
// fetchMore), or the grid's own calls below need them. A sort of rows not all read is
// done by the query (ORDER BY), of rows all read on the client.
class StripedGrid : public QTableView {
    Q_OBJECT
public:
    // How a column shows its values. Numbers show by their kind in any column, never
    // with an exponent: a number in a text column shows as a Number does.
    enum Kind {
        Text,
        Number,  // a code, a document number, a count: its digits, ungrouped
        Amount,  // whole rials, grouped (formatAmount())
        Quantity // kilograms, portions: grouped, with up to three decimals
    };
    struct Column {
        QString field;
        QString title;
        int width = 100;
        Kind kind = Text;
        Qt::Alignment alignment = {};
        // A coded column shows the word of its value (codeWords()), sorting by the value.
        CodeWords words = {};
    };

    explicit StripedGrid(QWidget *parent = nullptr);
    ~StripedGrid() override;

    // The columns shown, right to left; with none set every field shows under its name.
    void setColumns(const QList<Column> &columns);

    // The rows read when a list opens, and then at each step of the user's scrolling.
    static constexpr int firstBlockRows = 100;
    static constexpr int nextBlockRows = 1000;

    // Runs the query with its values bound by name, as sqlExec() does, and shows its
    // first rows. Throws DbError when it fails, leaving the grid empty. The rows it
    // showed before are freed once the new ones are on screen.
    void open(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});
    // A list whose owner reads its rows a block at a time, each block going on from the
    // last row of the one before (a ledger's running balance): `next(last, rows)` runs
    // the statement of the rows after `last` (an empty record for the first rows),
    // `rows` of them at most, all the rest when 0. A scroll reads a block; rowCount(),
    // readAllRows() and a sort read all the rest in blocks of restBlockRows, under the
    // wait form's bar ("رديف N از M", M from `count`) when more than one block is left.
    // The user may stop it there, after the block being read: the rows read so far
    // stay, a sort asked for is not done, and a later read goes on after them. Each
    // block's run is kept and its values read as they are wanted.
    struct Growth {
        std::function<QSqlQuery(const QSqlRecord &last, int rows)> next;
        std::function<int()> count = {};
    };
    static constexpr int restBlockRows = 10000;
    void openGrowing(const QSqlDatabase &db, Growth growth);
    // Empties the grid.
    void close();

    // The number of the list's rows: the rows not read yet are read first.
    int rowCount() const;
    // Whether the list has no row; reads nothing more.
    bool isEmpty() const;
    // Whether every row of the query has been read.
    bool allRowsRead() const;
    // Reads the rows not read yet; false when they were not all read (the owner of a
    // list that grows stopped at the user's word). A database error is logged and told
    // under the form's name, and the grid keeps the rows it has.
    bool readAllRows() const;
    // A row as it stands in the grid (after sorting), read if it is not yet; an empty
    // record outside the rows.
    QSqlRecord record(int row) const;
    QSqlRecord currentRecord() const;
    QVariant value(int row, const QString &field) const;
    // Makes the row (or the last row, when the list is shorter) the current one,
    // reading the rows up to it and no further.
    void setCurrentRow(int row);

    // The sort in force: a field's name followed by " ASC" or " DESC"; empty before the
    // first click.
    QString sortText() const { return m_sortText; }
    // What a click on the title of a column (by its position among the fields) does.
    void titleClick(int field);

    // A colour of its own for the rows it gives one (an invalid colour: the stripes).
    void setRowColour(std::function<QColor(const QSqlRecord &)> colour);

protected:
    // The declared columns' widths, so a window opens wide enough for them.
    QSize viewportSizeHint() const override;

private:
    // A column's width on screen: its declared width, or more where its title needs it.
    int columnWidth(const Column &column) const;

    void openWith(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
                  Growth growth);
    bool grows() const { return bool(m_growth.next); }
    void applyColumns();
    void applySort();
    // Opens the rows of the query as the sort in force orders them.
    void openRows();
    // Reads the rows up to `row` (of the grid as sorted).
    void readUpTo(int row) const;
    QSqlRecord fields() const;

    ListRows *m_rows = nullptr;
    GridModel *m_model = nullptr;
    QSqlDatabase m_db;
    QString m_sql;
    SqlParams m_params;
    QList<Column> m_columns;
    QString m_sortText;
    Growth m_growth;
};
