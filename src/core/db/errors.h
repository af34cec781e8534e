#pragma once

#include <QString>

#include <stdexcept>

class QSqlDatabase;
class QSqlError;

// A failed database statement: what the driver said, the statement that failed and
// the driver's own error code. Thrown where the statement runs and caught by the
// handler that started the work, which rolls back and tells the user.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &statement, const QString &nativeCode = {});
    DbError(const QSqlError &error, const QString &statement);

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    QString nativeCode() const { return m_nativeCode; }

    // A unique key refused the row: on PostgreSQL the way a number proposed as the
    // largest plus one shows that another station saved it first.
    bool isDuplicateKey() const;
    // The server could not be reached any more (restarted, network down); the
    // message then says so in Persian.
    bool isConnectionLost() const { return m_connectionLost; }
    // The server did not answer within the statement timeout.
    bool isTimeout() const;

private:
    friend DbError statementError(const QSqlDatabase &db, const QSqlError &error,
                                  const QString &statement);
    friend DbError notOpenError(const QSqlDatabase &db, const QString &statement);
    friend DbError outcomeUnknownError(const QString &statement);

    QString m_message;
    QString m_statement;
    QString m_nativeCode;
    bool m_connectionLost = false;
};

// The error of a statement that failed on a connection: a lost server or a timeout
// becomes a Persian sentence a cashier understands (nothing of the work was saved);
// anything else keeps the driver's own text.
DbError statementError(const QSqlDatabase &db, const QSqlError &error, const QString &statement);

// The error of a statement on a connection that is not open: the Persian "server
// lost" when the program had opened it and could not open it again.
DbError notOpenError(const QSqlDatabase &db, const QString &statement);

// The error of a COMMIT whose answer was lost and whose outcome could not be found out
// (the server did not come back, or its old process did not end, in time): the Persian
// sentence says that the work may or may not have been saved and how to tell.
DbError outcomeUnknownError(const QString &statement);
