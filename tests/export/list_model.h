#pragma once

// Lists for export tests: rows in a scratch SQLite table, read back through a
// QSqlQueryModel as the list forms hand them over.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

#include <memory>

class ListModels {
public:
    ListModels()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lists"));
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        m_db.open();
    }

    // A model whose fields are `fields` in that order, holding `rows`. The columns
    // carry no declared type, so each value keeps the type it was given.
    std::unique_ptr<QSqlQueryModel> make(const QStringList &fields,
                                         const QList<QVariantList> &rows)
    {
        const QString table = QStringLiteral("list%1").arg(++m_count);
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, fields.join(u','))))
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks.append(QStringLiteral("?"));
        for (const QVariantList &row : rows) {
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u',')));
            for (const QVariant &v : row)
                q.addBindValue(v);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        auto model = std::make_unique<QSqlQueryModel>();
        model->setQuery(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fields.join(u','), table),
            m_db);
        return model;
    }

private:
    QSqlDatabase m_db;
    int m_count = 0;
};
