#pragma once

#include "core/kind_words.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QAbstractItemModel;

namespace report {

// Rows that a layout reads by field name: a master-data band repeats over them,
// a text names their fields and a chart draws them. Field names are matched
// without regard to case.
class Dataset {
public:
    virtual ~Dataset();
    virtual int rowCount() const = 0;
    // What the row shows in the field; a null variant for a field the dataset
    // does not have.
    virtual QVariant value(int row, const QString &field) const = 0;
    // The stored value behind it, for sums and charts (a code column may show a
    // word, an amount column a grouped text).
    virtual QVariant number(int row, const QString &field) const { return value(row, field); }
    virtual bool hasField(const QString &field) const = 0;
};

// The rows of an item model in the order the model shows them, so a print follows
// the grid's current sort and shows what the grid shows (its display texts). A field is found by
// the SQL column name of the model (a query model, also behind sort and filter proxies), or else
// by a column header's Qt::UserRole or display text.
//
// A coded field the model holds as its stored value (one the grid does not show in
// words) is given its words, so the print never shows a bare code.
class ModelDataset final : public Dataset {
public:
    explicit ModelDataset(const QAbstractItemModel *model, QHash<QString, CodeWords> words = {});
    ~ModelDataset() override;
    ModelDataset(const ModelDataset &) = delete;
    ModelDataset &operator=(const ModelDataset &) = delete;
    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;
    QVariant number(int row, const QString &field) const override;
    bool hasField(const QString &field) const override;

private:
    int column(const QString &field) const;
    QVariant data(int row, const QString &field, int role, int fallback) const;
    QPointer<const QAbstractItemModel> m_model;
    QHash<QString, CodeWords> m_words; // by field, in lower case
    // Each field's column, found once: a print asks for every field of every row. Forgotten
    // whenever the model's columns or headers may have changed.
    mutable QHash<QString, int> m_columns;
    QList<QMetaObject::Connection> m_watches;
};

// One row: the settings row, the invoice header, the party.
class RowDataset final : public Dataset {
public:
    explicit RowDataset(const QSqlRecord &record);
    explicit RowDataset(const QVariantMap &values);
    int rowCount() const override { return 1; }
    QVariant value(int row, const QString &field) const override;
    bool hasField(const QString &field) const override;

private:
    QSqlRecord m_record;
};

} // namespace report
