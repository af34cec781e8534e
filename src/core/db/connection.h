#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where the program's databases live, from ServerName.txt: "." for the embedded
// files in data/ beside the program, otherwise a PostgreSQL host ("host" or
// "host:port") with its login and password.
struct ServerAddress {
    QString server = QStringLiteral(".");
    QString login;
    QString password;

    bool isEmbedded() const { return server.trimmed() == QLatin1String("."); }
};

// The lines of ServerName.txt: line 1 from the file in the working folder, lines 2
// and 3 from the file in the program's folder. "." when the file is absent, an
// empty text when the line is missing.
QString ReadServerName();
QString ReadServerLogin();
QString ReadServerPassword();
ServerAddress serverFromFiles();

// The base database and the database of a fiscal year.
QString baseDatabaseName();
QString yearDatabaseName(int year);
// Every database name passes this check before it reaches a statement or a path.
bool isValidDatabaseName(const QString &name);
// The file of an embedded database (data/NarvekRDB1393.db beside the program).
QString embeddedDatabasePath(const QString &name);
// The name PostgreSQL keeps a database under (unquoted names fold to lower case),
// behind the server prefix.
QString serverDatabaseName(const QString &name);

// A prefix put in front of every database name on a PostgreSQL server, so that
// test programs sharing one server each see only their own databases and run side
// by side. Lower-case letters, digits and "_" only; any other prefix is refused
// (false). The program never sets one: its names stay as they are.
bool setServerDatabasePrefix(const QString &prefix);
QString serverDatabasePrefix();

// The connection the program works on, which the data module opens
// (Tfr_dm::connection()) and sqlExec without a database uses.
QString mainConnectionName();
QSqlDatabase mainConnection();

enum class OpenMode { ExistingOnly, CreateIfMissing };

// Opens the database `name` on the named connection, replacing whatever it had
// open. A database that does not exist is created complete when the mode allows
// (and the login may create databases); an existing one is checked to be one of
// this program's and is otherwise left untouched. Returns an empty text on success
// and the error's own text (or a Persian message naming the file or database) on
// failure, in which case the connection is left closed.
QString openDatabase(const QString &connectionName, const ServerAddress &server,
                     const QString &name, OpenMode mode);

// Whether the database exists, without creating anything. An empty text in
// `error` unless the server could not be asked.
bool databaseExists(const ServerAddress &server, const QString &name, QString *error = nullptr);

// The databases of this program that exist ("NarvekRDB", "NarvekRDB1393", ...),
// sorted; an empty list with `error` set when the server could not be asked.
QStringList databaseNames(const ServerAddress &server, QString *error = nullptr);

// Creates the database complete; fails when it already exists. Returns the error
// text or an empty text.
QString createDatabase(const ServerAddress &server, const QString &name);

// Drops a database; for the fiscal-year and test tools. Returns the error text or
// an empty text.
QString dropDatabase(const ServerAddress &server, const QString &name);

// A raw connection to one database of a PostgreSQL server (the server's own
// "postgres" for administration, or one of the program's being rebuilt), with no
// check of what it holds; closed and removed from Qt's registry when it ends.
class ScratchConnection {
public:
    ScratchConnection(const ServerAddress &server, const QString &database);
    ~ScratchConnection();
    ScratchConnection(const ScratchConnection &) = delete;
    ScratchConnection &operator=(const ScratchConnection &) = delete;

    QString error() const { return m_error; }
    QSqlDatabase db() const;

private:
    QString m_name;
    QString m_error;
};

// A second connection to one of the program's databases (another fiscal year's),
// closed and removed from Qt's registry when it goes out of scope.
class ScopedDatabase {
public:
    ScopedDatabase(const ServerAddress &server, const QString &name);
    ~ScopedDatabase();
    ScopedDatabase(const ScopedDatabase &) = delete;
    ScopedDatabase &operator=(const ScopedDatabase &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase db() const;

private:
    QString m_connection;
    QString m_error;
};
