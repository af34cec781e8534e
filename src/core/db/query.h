#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>

// One named value of a statement: {"p1", code}. The leading colon is optional.
struct SqlParam {
    SqlParam(const char *name, QVariant value);
    SqlParam(QString name, QVariant value);
    QString name;
    QVariant value;
};
using SqlParams = QList<SqlParam>;

// The one way the program runs a statement: prepare, bind every value by name, run,
// and throw DbError (with the statement and the driver's code) when any step fails.
// On a connection the program opened, a statement is prepared once and kept for
// the next run of the same text (see session.h). A SELECT whose query is handed back
// is prepared afresh each time, since its caller may still walk its rows when the
// same text runs again; sqlValue(), sqlRow() and sqlRows() read their rows at once
// and so keep theirs. Outside a transaction, a statement that finds the PostgreSQL
// server gone reconnects and runs once more.
// Values are always bound, never pasted into the text. A Boolean value is bound as
// 0 or 1, the way Boolean columns are stored on both backends; a null QString as
// the empty text; a null QVariant() as NULL; a text without any NUL character it
// holds (neither backend keeps one the same way; blobs are bound as they are).
//
//     QSqlQuery q = sqlExec(db, u"SELECT User02 FROM BUsers WHERE User01 = :p1"_s,
//                           {{"p1", code}});
//     while (q.next()) ...
QSqlQuery sqlExec(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});

// The first column of the first row, or a null variant when there is no row.
QVariant sqlValue(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});
// The values of the first row by column, or an empty list when there is no row.
QVariantList sqlRow(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {});
// Every row's values, read whole: for reads whose rows are used at once (a save's
// lines, a small lookup), kept prepared where sqlExec() would prepare afresh.
QList<QVariantList> sqlRows(const QSqlDatabase &db, const QString &sql,
                            const SqlParams &params = {});

// A statement whose outcome the caller does not need at once. Inside a transaction on
// a PostgreSQL server it is sent with the transaction's next statement or with its
// COMMIT, in the same round trip; elsewhere it runs now. Statements run in the order
// given, so the next statement sees its rows. Its failure is thrown by the call that
// sends it, and fails the transaction. `rows`, when given, receives its rows once it
// has run.
void sqlLater(const QSqlDatabase &db, const QString &sql, const SqlParams &params = {},
              const std::function<void(const QList<QVariantList> &)> &rows = {});

// Whether a value read from a dataset holds a number (of any integer or floating
// type), as opposed to a text that may look like one.
bool isNumericValue(const QVariant &value);

// The same on the program's main connection (mainConnection(), opened by Tfr_dm).
QSqlQuery sqlExec(const QString &sql, const SqlParams &params = {});
QVariant sqlValue(const QString &sql, const SqlParams &params = {});

// One statement prepared once and run many times with different values, for
// loops that write many rows (first-run rows, imports). Throws DbError.
class SqlStatement {
public:
    SqlStatement(const QSqlDatabase &db, const QString &sql);
    QSqlQuery &exec(const SqlParams &params);

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_sql;
};
