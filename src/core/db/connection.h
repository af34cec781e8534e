#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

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

// ---- Making databases safely -------------------------------------------------------
//
// A database (first start, fiscal-year copy, restore) is made complete under a
// temporary name and given its real name only at the end, while a lock on the name
// keeps a second maker waiting; the second then finds the first's database. A maker
// killed half-way leaves only the temporary, which the next maker removes.

// How long the PostgreSQL server may work on one statement before it cancels it and
// the cashier hears so: long enough for any report of a busy year, short enough
// that a stalled server or a lock never freezes a station for long. A constant, not
// a setting: it is part of what a station promises its cashier.
inline constexpr int StatementTimeoutMs = 10'000;

// How long the server keeps a session that began a transaction and then went silent
// (a station lost in the middle of a save) before it ends it, freeing the locks the
// save held (a number series' among them). A save holds no user interaction inside
// its transaction, so a few seconds are plenty.
inline constexpr int IdleInTransactionTimeoutMs = 5'000;

// The libpq options of every PostgreSQL connection: the statement timeout and the
// idle-in-transaction timeout above, a connect timeout, and TCP keepalives (the
// client's and the server's) with a user timeout, so that a server that vanished
// (power, network) is noticed within about ten seconds even while the station is
// idle or waiting for an answer, and a station that vanished is noticed by the
// server as quickly. Statements are kept prepared on
// the connection (session.h) but planned for their values at every run, as when
// they were prepared afresh: a plan made once for any value would walk the wrong
// index for the walk-in customer or for a regular one.
QString postgresConnectOptions();

// Runs `make` holding the lock file beside the embedded database `path` (waiting
// up to a minute for another process that holds it; a lock left by a process that
// died is taken over). Returns make's result, or why the lock was not had.
QString withEmbeddedNameLock(const QString &path, const std::function<QString()> &make);

// Makes the file `path` by `fill(temporary)` (which throws DbError on failure) under
// a temporary name beside it, flushes it to disk and renames it into place. To be
// called under withEmbeddedNameLock. Returns the error text or an empty text.
QString makeEmbeddedFile(const QString &path, const std::function<void(const QString &)> &fill);

// Makes the server database `name` by `fill(temporary)`, which receives the server
// name of an empty database to fill (and throws DbError), under a server-side lock
// on the name. `made` tells whether this call made it (false when another station
// had made it meanwhile). Returns the error text or an empty text.
//
// With `templateName` (the server name of a database nobody is connected to), the
// temporary starts as the server's own copy of it (CREATE DATABASE ... TEMPLATE) and
// `copied` is true when fill runs; when the server refuses (someone connected to
// it meanwhile), the temporary starts empty as without, and `copied` is false.
QString makeServerDatabase(const ServerAddress &server, const QString &name,
                           const std::function<void(const QString &)> &fill, bool *made = nullptr,
                           const QString &templateName = QString(), bool *copied = nullptr);

// Whether a process other than this one has the embedded database file `path` open:
// a connection in WAL mode keeps a shared lock on the file as long as it is open.
// Only meaningful while this process holds no connection to the file (closing the
// descriptor used to ask drops this process's own locks on it).
bool embeddedFileInUse(const QString &path);

// Takes the server-side lock on the database name `name` that making, restoring and
// putting back a database hold, for the session of `admin` (the server frees it when
// the session ends, also when the process is killed). Waits for it when `wait`,
// otherwise returns false at once when another session holds it. Throws DbError.
bool lockServerDatabaseName(const QSqlDatabase &admin, const QString &name, bool wait);

// To be called holding that lock: puts back what a restore cut short left (the
// database under its "_old" name without the real one, or the real one refusing
// connections). True when it changed something. Throws DbError.
bool recoverServerDatabase(const QSqlDatabase &admin, const QString &name);

// Creates the empty file `path`, readable and writable by its owner only, for a
// database, backup or dump. Fails when the file exists. Returns the error text.
QString createPrivateFile(const QString &path);

// Brings SQLite's planner statistics up to date, cheaply (a bounded sample per
// index): at every opening, after a fiscal-year copy, after an import.
void refreshStatistics(const QSqlDatabase &db);
