#include "core/widgets/stripedgrid.h"

#include "core/db/errors.h"
#include "core/look.h"
#include "core/widgets/edits.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>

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

} // namespace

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
        if (role == Qt::DisplayRole && c && !c->words.isEmpty())
            return codeWord(c->words, QSortFilterProxyModel::data(index, role));
        if (role == Qt::DisplayRole && c && c->kind == StripedGrid::Amount) {
            const QVariant v = QSortFilterProxyModel::data(index, role);
            return v.isNull() ? QVariant(QString()) : QVariant(formatAmount(v.toDouble()));
        }
        if (role == Qt::BackgroundRole && rowColour) {
            const auto *query = static_cast<const QSqlQueryModel *>(sourceModel());
            const QColor colour = rowColour(query->record(mapToSource(index).row()));
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        if (role == numberRole)
            return c && c->kind != StripedGrid::Text;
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
    : QTableView(parent), m_query(new QSqlQueryModel(this)), m_model(new GridModel(this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    m_model->setSourceModel(m_query);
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
    QSqlQuery query = [&] {
        try {
            return sqlExec(db, sql, params);
        } catch (const DbError &) {
            close();
            throw;
        }
    }();
    m_query->setQuery(std::move(query));
    // Sorting works on the rows at hand, so all of them are read.
    while (m_query->canFetchMore())
        m_query->fetchMore();
    applyColumns();
    applySort();
    // A list stands on its first row once opened, so a command on "the chosen row"
    // always has one while the list has any.
    if (rowCount() > 0 && !currentIndex().isValid()) {
        int column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
        setCurrentIndex(m_model->index(0, column));
    }
}

void StripedGrid::close()
{
    m_query->clear();
}

int StripedGrid::rowCount() const
{
    return m_model->rowCount();
}

QSqlRecord StripedGrid::record(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_query->record(m_model->mapToSource(m_model->index(row, 0)).row());
}

QSqlRecord StripedGrid::currentRecord() const
{
    return record(currentIndex().row());
}

QVariant StripedGrid::value(int row, const QString &field) const
{
    return record(row).value(field);
}

void StripedGrid::titleClick(int field)
{
    const QString name = m_query->record().fieldName(field);
    if (name.isEmpty())
        return;
    m_model->clickedTitle = field;
    if (!m_sortText.isEmpty() && !m_sortText.endsWith(descending))
        m_sortText = name + descending;
    else
        m_sortText = name + ascending;
    applySort();
    horizontalHeader()->viewport()->update();
}

void StripedGrid::applySort()
{
    if (m_sortText.isEmpty())
        return;
    const bool down = m_sortText.endsWith(descending);
    const QString name =
        m_sortText.left(m_sortText.size() - (down ? descending.size() : ascending.size()));
    const int field = m_query->record().indexOf(name);
    if (field < 0)
        return;
    m_model->clickedTitle = field;
    m_model->sort(field, down ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void StripedGrid::applyColumns()
{
    const QSqlRecord fields = m_query->record();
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
        header->resizeSection(field, c.width);
    }
}

void StripedGrid::setRowColour(std::function<QColor(const QSqlRecord &)> colour)
{
    m_model->rowColour = std::move(colour);
    viewport()->update();
}
