/*
 * Answers reads by field name from an item model or a single record. ModelDataset resolves a name
 * to a column through columnOf(), remembers the result until a model signal clears it, then reads
 * the cell under one role with a second as fallback. value() prefers the display role and puts
 * words on coded fields, while number() prefers the edit role.
 */
#include "core/report/dataset.h"

#include <QAbstractProxyModel>
#include <QSqlField>
#include <QSqlQueryModel>

namespace report {

namespace {

// The column of a field in the model, looking through proxies to a query model.
int columnOf(const QAbstractItemModel *model, const QString &field)
{
    if (!model)
        return -1;
    if (auto *query = qobject_cast<const QSqlQueryModel *>(model)) {
        const int c = query->record().indexOf(field);
        if (c >= 0)
            return c;
    } else if (auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        const int source = columnOf(proxy->sourceModel(), field);
        // Mapping needs a real index, so the source's first row stands in for the column. If the
        // proxy filters that row out, the header search below takes over; an empty source gives
        // its own column number.
        if (source >= 0 && proxy->sourceModel()->rowCount() > 0) {
            const QModelIndex mapped =
                proxy->mapFromSource(proxy->sourceModel()->index(0, source));
            if (mapped.isValid())
                return mapped.column();
        } else if (source >= 0) {
            return source;
        }
    }
    // Column order outranks role: a display text matching in column 1 wins over a user role
    // matching in column 2.
    for (int c = 0; c < model->columnCount(); ++c) {
        for (int role : {int(Qt::UserRole), int(Qt::DisplayRole)}) {
            const QString header = model->headerData(c, Qt::Horizontal, role).toString();
            if (!header.isEmpty() && header.compare(field, Qt::CaseInsensitive) == 0)
                return c;
        }
    }
    return -1;
}

} // namespace

Dataset::~Dataset() = default;

ModelDataset::ModelDataset(const QAbstractItemModel *model, QHash<QString, CodeWords> words)
    : m_model(model)
{
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        m_words.insert(it.key().toLower(), it.value());
    // A list read in blocks as the user scrolls is printed whole. Reading its rest
    // changes what the model holds, not what it shows, hence the cast.
    auto *rows = const_cast<QAbstractItemModel *>(model);
    while (rows && rows->canFetchMore({}))
        rows->fetchMore({});
    if (!model)
        return;
    const auto forget = [this] { m_columns.clear(); };
    using M = QAbstractItemModel;
    // Row signals matter too, since columnOf() maps through the first source row and its answer
    // can change once rows arrive.
    m_watches = {QObject::connect(model, &M::modelReset, forget),
                 QObject::connect(model, &M::layoutChanged, forget),
                 QObject::connect(model, &M::headerDataChanged, forget),
                 QObject::connect(model, &M::columnsInserted, forget),
                 QObject::connect(model, &M::columnsRemoved, forget),
                 QObject::connect(model, &M::columnsMoved, forget),
                 QObject::connect(model, &M::rowsInserted, forget),
                 QObject::connect(model, &M::rowsRemoved, forget)};
}

ModelDataset::~ModelDataset()
{
    // The lambdas hold this and have no context object, so a model that outlives the dataset would
    // otherwise call into freed memory.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
}

int ModelDataset::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

int ModelDataset::column(const QString &field) const
{
    if (const auto known = m_columns.constFind(field); known != m_columns.cend())
        return *known;
    const int c = columnOf(m_model, field);
    // A miss is stored as -1, so an absent field is not searched for again on every row.
    m_columns.insert(field, c);
    return c;
}

QVariant ModelDataset::data(int row, const QString &field, int role, int fallback) const
{
    const int c = column(field);
    if (c < 0 || !m_model)
        return {};
    const QModelIndex index = m_model->index(row, c);
    QVariant v = m_model->data(index, role);
    // Only an invalid variant falls back; an empty string or zero is kept.
    if (!v.isValid())
        v = m_model->data(index, fallback);
    return v;
}

QVariant ModelDataset::value(int row, const QString &field) const
{
    const auto words = m_words.constFind(field.toLower());
    // The code is read through number(), and hasField() keeps an absent field null instead of
    // giving it a word.
    if (words != m_words.cend() && hasField(field))
        return codeWord(*words, number(row, field));
    return data(row, field, Qt::DisplayRole, Qt::EditRole);
}

QVariant ModelDataset::number(int row, const QString &field) const
{
    return data(row, field, Qt::EditRole, Qt::DisplayRole);
}

bool ModelDataset::hasField(const QString &field) const
{
    return column(field) >= 0;
}

RowDataset::RowDataset(const QSqlRecord &record) : m_record(record) {}

RowDataset::RowDataset(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QSqlField f(it.key(), it.value().metaType());
        f.setValue(it.value());
        m_record.append(f);
    }
}

QVariant RowDataset::value(int row, const QString &field) const
{
    if (row != 0)
        return {};
    return m_record.value(field);
}

bool RowDataset::hasField(const QString &field) const
{
    return m_record.indexOf(field) >= 0;
}

} // namespace report
