#include "core/widgets/stripedgrid.h"

#include "core/amounts.h"
#include "core/db/backend.h"
#include "core/db/errors.h"
#include "core/form_commands.h"
#include "core/look.h"
#include "core/wait.h"
#include "core/widgets/edits.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Asked of the model: whether a cell holds a number.
constexpr int numberRole = Qt::UserRole + 1;

const QString ascending = QStringLiteral(" ASC");
const QString descending = QStringLiteral(" DESC");

// Black text everywhere; every second row (the even record numbers) tinted, the chosen
// cell marked in its own colour.
class StripedDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Numbers read left to right, so a sign stays in front of the digits.
        if (index.data(numberRole).toBool())
            option->direction = Qt::LeftToRight;
        const QColor black(Qt::black);
        option->palette.setColor(QPalette::Text, black);
        option->palette.setColor(QPalette::HighlightedText, black);
        option->palette.setColor(QPalette::Highlight, QColor(0xff, 0xf1, 0xec));
        const QVariant own = index.data(Qt::BackgroundRole);
        if (own.isValid())
            option->backgroundBrush = own.value<QColor>();
        else if (index.row() % 2 == 1)
            option->backgroundBrush = QColor(0xff, 0xf8, 0xf4);
    }
};

// The statement with its rows limited to the first `rows`; empty when it limits its
// rows itself, and so is read from its start.
QString limitedTo(const QString &sql, int rows)
{
    static const QRegularExpression limit(QStringLiteral("\\blimit\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(limit))
        return {};
    return sql + QStringLiteral(" LIMIT ") + QString::number(rows);
}

} // namespace

// The rows of one run of a list's query, read in blocks. The first block comes from the
// statement limited to that many rows, so that neither backend reads or sends the
// whole result before the first rows show; the rows after it come from the whole
// statement, run when they are first wanted and then walked a block at a time (SQLite
// steps its cursor only that far). From then on every row, the first ones included, is
// read from that one run, so the rows never come from two states of the database.
//
// The rows of a list that grows (StripedGrid::openGrowing) come from its owner's
// statements, a block at a time, each after the last row read.
class ListRows final : public QAbstractTableModel {
public:
    ListRows(QSqlDatabase db, QString sql, SqlParams params, QString formName, QObject *parent,
             StripedGrid::Growth growth = {})
        : QAbstractTableModel(parent), m_db(std::move(db)), m_sql(std::move(sql)),
          m_params(std::move(params)), m_formName(std::move(formName)), m_growth(std::move(growth))
    {
    }

    bool grows() const { return bool(m_growth.next); }

    // Reads the first rows. Throws DbError.
    void readFirst(int rows)
    {
        if (grows()) {
            m_allRead = false;
            readBlock(rows);
            return;
        }
        const QString first = limitedTo(m_sql, rows);
        if (first.isEmpty()) {
            m_allRead = false;
            openWhole();
            readTo(rows);
            return;
        }
        QSqlQuery q = sqlExec(m_db, first, m_params);
        m_fields = q.record();
        const int columns = m_fields.count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                m_first.append(q.value(c));
        q.finish();
        m_count = columns > 0 ? int(m_first.size() / columns) : 0;
        m_allRead = m_count < rows;
    }

    // Reads the rows up to `rows` of them, or to the end. Throws DbError.
    void readTo(int rows)
    {
        if (m_allRead || rows <= m_count)
            return;
        if (grows()) {
            if (rows == std::numeric_limits<int>::max())
                readRest();
            else
                readBlock(rows - m_count);
            return;
        }
        if (!m_whole) {
            openWhole();
            // The rows shown so far, read again from the whole run.
            int have = 0;
            while (have < m_count && m_rest.seek(have))
                ++have;
            if (have < m_count) {
                beginRemoveRows({}, have, m_count - 1);
                m_count = have;
                m_first.clear();
                endRemoveRows();
            }
            m_first.clear();
            if (m_count > 0)
                emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1));
        }
        int have = m_count;
        while (have < rows && m_rest.seek(have))
            ++have;
        m_allRead = have < rows;
        if (have > m_count) {
            beginInsertRows({}, m_count, have - 1);
            m_count = have;
            endInsertRows();
        }
    }

    // readTo() for a caller that cannot take an exception: a failure is logged and
    // told under the form's name, and the rows read stay.
    void readGuarded(int rows)
    {
        if (!guardedRun(m_formName, [&] { readTo(rows); }))
            m_allRead = true;
    }

    bool allRead() const { return m_allRead; }
    const QSqlRecord &fields() const { return m_fields; }

    QSqlRecord record(int row) const
    {
        QSqlRecord r = m_fields;
        if (row < 0 || row >= m_count)
            return r;
        for (int c = 0; c < r.count(); ++c)
            r.setValue(c, value(row, c));
        return r;
    }

    QVariant value(int row, int column) const
    {
        if (grows()) {
            // The block that holds the row: the last that begins at or before it.
            const auto after = std::upper_bound(
                m_blocks.cbegin(), m_blocks.cend(), row,
                [](int r, const Block &block) { return r < block.first; });
            if (after == m_blocks.cbegin())
                return {};
            const Block &block = *std::prev(after);
            return block.rows.seek(row - block.first) ? block.rows.value(column) : QVariant();
        }
        if (!m_whole)
            return m_first.value(qsizetype(row) * m_fields.count() + column);
        return m_rest.seek(row) ? m_rest.value(column) : QVariant();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_count;
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_fields.count();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return value(index.row(), index.column());
    }

    // The field's name, under which prints and exports find a column.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= 0 && section < m_fields.count() &&
            (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::UserRole))
            return m_fields.fieldName(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && !m_allRead;
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid())
            readGuarded(m_count + StripedGrid::nextBlockRows);
    }

private:
    // The last row read; an empty record before the first.
    QSqlRecord lastRecord() const { return m_count > 0 ? record(m_count - 1) : QSqlRecord(); }

    // Appends the rows of a run of the owner's statement and returns how many there
    // were. The run is kept, each value read from it when it is wanted, as a list
    // read whole keeps its one run (a SQLite statement read to its end at once, so that
    // none stays open).
    int append(QSqlQuery &q)
    {
        if (m_fields.isEmpty())
            m_fields = q.record();
        const int read = q.last() ? q.at() + 1 : 0;
        if (read > 0) {
            beginInsertRows({}, m_count, m_count + read - 1);
            m_blocks.push_back({std::move(q), m_count});
            m_count += read;
            endInsertRows();
        }
        return read;
    }

    // The next block of a list that grows.
    void readBlock(int rows)
    {
        QSqlQuery q = m_growth.next(lastRecord(), rows);
        m_allRead = append(q) < rows;
    }

    // All the rest of a list that grows, a block at a time; more than a block under the
    // wait form, whose cancel stops after the block being read and keeps the rows read.
    void readRest()
    {
        const int total = m_growth.count ? m_growth.count() : 0;
        if (total - m_count <= StripedGrid::restBlockRows) {
            QSqlQuery q = m_growth.next(lastRecord(), 0);
            append(q);
            m_allRead = true;
            return;
        }
        WaitForm wait(QStringLiteral("رديف %v از %m"), total);
        while (wait.advance(m_count)) {
            QSqlQuery q = m_growth.next(lastRecord(), StripedGrid::restBlockRows);
            if (append(q) < StripedGrid::restBlockRows) {
                m_allRead = true;
                return;
            }
        }
    }

    void openWhole()
    {
        QSqlQuery q = sqlExec(m_db, m_sql, m_params);
        if (m_fields.isEmpty())
            m_fields = q.record();
        // A SQLite statement still stepping holds a read transaction on the connection,
        // which a backup (VACUUM INTO) on it refuses; so its rows are read to the end at
        // once and handed to the view a block at a time. PostgreSQL sends them whole.
        if (backendOf(m_db) == Backend::Sqlite)
            q.last();
        m_rest = std::move(q);
        m_whole = true;
    }

    QSqlDatabase m_db;
    QString m_sql;
    SqlParams m_params;
    QString m_formName;
    QSqlRecord m_fields;
    // The first block's values row after row, until the whole statement runs.
    QList<QVariant> m_first;
    StripedGrid::Growth m_growth;
    // The runs of a list that grows, each with the number of the rows before it.
    struct Block {
        mutable QSqlQuery rows;
        int first = 0;
    };
    std::vector<Block> m_blocks;
    // The whole statement's run; seek() moves on it, so it changes under const reads.
    mutable QSqlQuery m_rest;
    bool m_whole = false;
    int m_count = 0;
    bool m_allRead = true;
};

// The rows as the grid shows them: sorted, with the columns' titles, alignments and
// amount texts.
class GridModel final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QList<StripedGrid::Column> columns;
    int clickedTitle = -1;
    std::function<QColor(const QSqlRecord &)> rowColour;

    const StripedGrid::Column *columnOf(int section) const
    {
        const QString field = sourceModel()->headerData(section, Qt::Horizontal).toString();
        for (const StripedGrid::Column &c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        if (role == Qt::ForegroundRole && clickedTitle >= 0)
            return QColor(section == clickedTitle ? navyColor() : QColor(Qt::black));
        if (role == Qt::DisplayRole)
            if (const StripedGrid::Column *c = columnOf(section))
                return c->title;
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const StripedGrid::Column *c = columnOf(index.column());
        // A null shows empty on both backends: PostgreSQL's driver hands a null number
        // as a null double, which would show as 0.
        if (role == Qt::DisplayRole && QSortFilterProxyModel::data(index, role).isNull())
            return QString();
        if (role == Qt::DisplayRole && c && !c->words.isEmpty())
            return codeWord(c->words, QSortFilterProxyModel::data(index, role));
        if (role == Qt::DisplayRole) {
            const QVariant v = QSortFilterProxyModel::data(index, role);
            if (c && c->kind == StripedGrid::Amount)
                return formatAmount(v.toDouble());
            if (c && c->kind == StripedGrid::Quantity)
                return formatQuantity(v.toDouble());
            if (isNumericValue(v))
                return formatPlainNumber(v.toDouble());
        }
        if (role == Qt::BackgroundRole && rowColour) {
            const auto *rows = static_cast<const ListRows *>(sourceModel());
            const QColor colour = rowColour(rows->record(mapToSource(index).row()));
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        if (role == numberRole)
            return (c && c->kind != StripedGrid::Text) ||
                   isNumericValue(QSortFilterProxyModel::data(index, Qt::DisplayRole));
        if (role == Qt::TextAlignmentRole && c) {
            if (c->alignment)
                return QVariant::fromValue(c->alignment | Qt::AlignVCenter);
            if (c->kind != StripedGrid::Text)
                return QVariant::fromValue(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QSortFilterProxyModel::data(index, role);
    }
};

StripedGrid::StripedGrid(QWidget *parent)
    : QTableView(parent), m_rows(new ListRows({}, {}, {}, {}, this)), m_model(new GridModel(this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    m_model->setSourceModel(m_rows);
    m_model->setSortCaseSensitivity(Qt::CaseInsensitive);
    setModel(m_model);
    setItemDelegate(new StripedDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &StripedGrid::titleClick);
}

StripedGrid::~StripedGrid() = default;

void StripedGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    m_model->columns = columns;
    applyColumns();
}

void StripedGrid::open(const QSqlDatabase &db, const QString &sql, const SqlParams &params)
{
    openWith(db, sql, params, {});
}

void StripedGrid::openGrowing(const QSqlDatabase &db, Growth growth)
{
    openWith(db, {}, {}, std::move(growth));
}

void StripedGrid::openWith(const QSqlDatabase &db, const QString &sql, const SqlParams &params,
                           Growth growth)
{
    m_growth = std::move(growth);
    m_db = db;
    m_sql = sql.trimmed();
    while (m_sql.endsWith(u';'))
        m_sql.chop(1);
    m_params = params;
    try {
        openRows();
    } catch (const DbError &) {
        close();
        throw;
    }
    applyColumns();
    // Rows all read are sorted here; the others were ordered by the query. A list that
    // grows is sorted once all its rows are read; stopped, it stands in its own order.
    if (grows() && !m_sortText.isEmpty() && !readAllRows()) {
        m_sortText.clear();
        m_model->clickedTitle = -1;
    }
    if (allRowsRead())
        applySort();
    // A list stands on its first row once opened, so a command on "the chosen row"
    // always has one while the list has any.
    if (!isEmpty() && !currentIndex().isValid()) {
        int column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
        setCurrentIndex(m_model->index(0, column));
    }
}

void StripedGrid::openRows()
{
    QString statement = m_sql;
    const bool down = m_sortText.endsWith(descending);
    const QString name =
        m_sortText.left(m_sortText.size() - (down ? descending.size() : ascending.size()));
    // The sort in force orders the query when the list it sorted had the field.
    if (!grows() && !m_sortText.isEmpty() && fields().indexOf(name) >= 0) {
        const QString field = m_db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
        statement = QStringLiteral("SELECT * FROM (%1) AS narvek_rows ORDER BY %2%3")
                        .arg(m_sql, field, down ? descending : ascending);
    }
    auto *rows = new ListRows(m_db, statement, m_params, window()->objectName(), this, m_growth);
    try {
        rows->readFirst(firstBlockRows);
    } catch (const DbError &) {
        delete rows;
        throw;
    }
    // The rows shown before go once the new ones are on screen: freeing a large result
    // takes as long as reading a screenful.
    ListRows *before = m_rows;
    m_model->sort(-1);
    m_model->setSourceModel(rows);
    m_rows = rows;
    before->deleteLater();
}

void StripedGrid::close()
{
    m_growth = {};
    ListRows *before = m_rows;
    m_rows = new ListRows({}, {}, {}, {}, this);
    m_model->setSourceModel(m_rows);
    before->deleteLater();
}

QSqlRecord StripedGrid::fields() const
{
    return m_rows->fields();
}

int StripedGrid::rowCount() const
{
    readAllRows();
    return m_model->rowCount();
}

bool StripedGrid::isEmpty() const
{
    return m_model->rowCount() == 0;
}

bool StripedGrid::allRowsRead() const
{
    return m_rows->allRead();
}

bool StripedGrid::readAllRows() const
{
    m_rows->readGuarded(std::numeric_limits<int>::max());
    return allRowsRead();
}

void StripedGrid::readUpTo(int row) const
{
    if (row >= m_model->rowCount())
        m_rows->readGuarded(row + 1);
}

QSqlRecord StripedGrid::record(int row) const
{
    if (row < 0)
        return {};
    readUpTo(row);
    if (row >= m_model->rowCount())
        return {};
    return m_rows->record(m_model->mapToSource(m_model->index(row, 0)).row());
}

QSqlRecord StripedGrid::currentRecord() const
{
    return record(currentIndex().row());
}

QVariant StripedGrid::value(int row, const QString &field) const
{
    return record(row).value(field);
}

void StripedGrid::setCurrentRow(int row)
{
    readUpTo(std::max(row, 0));
    const int rows = m_model->rowCount();
    if (rows > 0)
        setCurrentIndex(m_model->index(std::clamp(row, 0, rows - 1), 0));
}

void StripedGrid::titleClick(int field)
{
    const QString name = fields().fieldName(field);
    if (name.isEmpty())
        return;
    // A list that grows is sorted with all its rows: stopped, it stays as it was.
    if (grows() && !readAllRows())
        return;
    m_model->clickedTitle = field;
    if (!m_sortText.isEmpty() && !m_sortText.endsWith(descending))
        m_sortText = name + descending;
    else
        m_sortText = name + ascending;
    if (allRowsRead()) {
        applySort();
    } else {
        // Rows not all read are ordered by the query, which starts again from its first
        // rows.
        guardedRun(window()->objectName(), [this] { openRows(); });
        applyColumns();
        if (!isEmpty())
            setCurrentIndex(
                m_model->index(0, currentIndex().isValid() ? currentIndex().column() : 0));
    }
    horizontalHeader()->viewport()->update();
}

void StripedGrid::applySort()
{
    if (m_sortText.isEmpty())
        return;
    const bool down = m_sortText.endsWith(descending);
    const QString name =
        m_sortText.left(m_sortText.size() - (down ? descending.size() : ascending.size()));
    const int field = fields().indexOf(name);
    if (field < 0)
        return;
    m_model->clickedTitle = field;
    m_model->sort(field, down ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int StripedGrid::columnWidth(const Column &column) const
{
    // Room for the whole title, its margins and the sort mark beside it.
    const QHeaderView *header = horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    return std::max(column.width,
                    header->fontMetrics().horizontalAdvance(column.title) + 3 * margin + mark);
}

QSize StripedGrid::viewportSizeHint() const
{
    QSize hint = QTableView::viewportSizeHint();
    if (m_columns.isEmpty())
        return hint;
    // The columns as declared, before the query has run and whatever the last one
    // stretches to.
    const QSqlRecord shown = fields();
    int width = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    for (const Column &c : std::as_const(m_columns)) {
        const int field = shown.indexOf(c.field);
        if (shown.isEmpty() || (field >= 0 && !isColumnHidden(field)))
            width += columnWidth(c);
    }
    hint.setWidth(width);
    return hint;
}

void StripedGrid::applyColumns()
{
    const QSqlRecord fields = this->fields();
    QHeaderView *header = horizontalHeader();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < fields.count(); ++i)
            header->setSectionHidden(i, false);
        return;
    }
    for (int i = 0; i < fields.count(); ++i)
        header->setSectionHidden(i, true);
    int position = 0;
    for (const Column &c : std::as_const(m_columns)) {
        const int field = fields.indexOf(c.field);
        if (field < 0)
            continue;
        header->setSectionHidden(field, false);
        header->moveSection(header->visualIndex(field), position++);
        header->resizeSection(field, columnWidth(c));
    }
}

void StripedGrid::setRowColour(std::function<QColor(const QSqlRecord &)> colour)
{
    m_model->rowColour = std::move(colour);
    viewport()->update();
}
