#pragma once

#include "core/db/query.h"
#include "core/kind_words.h"

#include <QList>
#include <QSqlRecord>
#include <QTableView>

#include <functional>

class QSqlDatabase;
class QSqlQueryModel;
class GridModel;

// The read-only grid of every list, report and picker: rows of a query, striped, the
// chosen cell marked, and sorted on the client by a click on a column title. The first
// click on any title sorts that column ascending; a click while the rows are sorted
// ascending (by any column) sorts the clicked column descending; a click while they are
// sorted descending sorts it ascending. The sort is kept when the query runs again.
class StripedGrid : public QTableView {
    Q_OBJECT
public:
    enum Kind { Text, Number, Amount };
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

    // Runs the query with its values bound by name, as sqlExec() does, and shows all of
    // its rows. Throws DbError when it fails, leaving the grid empty.
    void open(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});
    // Empties the grid.
    void close();

    int rowCount() const;
    // A row as it stands in the grid (after sorting); an empty record outside the rows.
    QSqlRecord record(int row) const;
    QSqlRecord currentRecord() const;
    QVariant value(int row, const QString &field) const;

    // The sort in force: a field's name followed by " ASC" or " DESC"; empty before the
    // first click.
    QString sortText() const { return m_sortText; }
    // What a click on the title of a column (by its position among the fields) does.
    void titleClick(int field);

    // A colour of its own for the rows it gives one (an invalid colour: the stripes).
    void setRowColour(std::function<QColor(const QSqlRecord &)> colour);

private:
    void applyColumns();
    void applySort();

    QSqlQueryModel *m_query = nullptr;
    GridModel *m_model = nullptr;
    QList<Column> m_columns;
    QString m_sortText;
};
