#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Another station on the test's database: a connection of its own to the same file
// or server, open while the object lives, as another station's program holds one.
// What it writes commits apart from the test's own connection.
//
//     OtherStation other(m_db->db());
//     QVERIFY2(other.isOpen(), qPrintable(other.error()));
//     sqlExec(other.db(), u"DELETE FROM ..."_s);
class OtherStation {
public:
    explicit OtherStation(const QSqlDatabase &db,
                          const QString &name = QStringLiteral("other_station"))
        : m_name(name)
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(db, m_name);
        if (!other.open())
            m_error = other.lastError().text();
    }
    ~OtherStation()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    OtherStation(const OtherStation &) = delete;
    OtherStation &operator=(const OtherStation &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};
