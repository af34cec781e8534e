#pragma once

#include "core/db/connection.h"

#include <QColor>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <array>

class QSqlRecord;

// The four rights a user holds on one menu code.
struct UserRight {
    bool access = false;
    bool remove = false;
    bool edit = false;
    bool insert = false;
};

// The rights of the logged-in user, one entry per menu code from 100 to 178; every
// right is withheld until the rights are loaded after the login. A code outside
// the range reads as no right at all.
class UserRights {
public:
    static constexpr int FirstCode = 100;
    static constexpr int LastCode = 178;

    UserRight operator[](int code) const;
    UserRight &at(int code); // throws std::out_of_range outside the codes
    void clear() { m_rights = {}; }

private:
    std::array<UserRight, LastCode - FirstCode + 1> m_rights{};
};

// Programming errors that the program survives without harm to the data but a test
// must not: each is a critical message in this category, and the test support turns
// such a message into a failure of the test that caused it.
Q_DECLARE_LOGGING_CATEGORY(lcProgrammingError)

// The data module: the one database connection of the run, the state of the
// logged-in user and of the cashier's choice, the settings row, and the two
// writers every form uses: the activity audit (InOutUser) and the error log (Log).
// One instance for the whole run, reached through Tfr_dm::instance().
class Tfr_dm {
public:
    static Tfr_dm &instance();

    // The name of the one connection in QSqlDatabase's registry.
    static QString connectionName() { return mainConnectionName(); }
    QSqlDatabase connection() const;

    // The start-up's connection: reads ServerName.txt, opens NarvekRDB (creating it
    // complete when it does not exist yet), then moves to the database of the
    // default fiscal year when it has one of its own, falling back to NarvekRDB.
    // Sets ServerName and DatabaseName. Returns an empty text on success, otherwise
    // the error's own text, with nothing written anywhere.
    QString ConnectAtStartup();
    // Reconnects to another fiscal year's database on the same server (the change
    // of fiscal year); on failure the connection is back on the database it had.
    // Returns the error text or an empty text.
    QString ConnectToDatabase(const QString &databaseName);

    // Appends one audit row in a transaction of its own: call it with no
    // transaction open. A failure shows nothing; the result tells a caller whose
    // operation must not go on without its audit row (the login). Called inside an
    // open transaction it writes nothing (the caller's work is never committed from
    // here) and reports a programming error (lcProgrammingError).
    bool InOutUser(int user, const QString &place, const QString &action);
    // Appends one error row and tells the user that an error happened. Call it from
    // a failure handler after rolling back. A failure of the logging is silent; a
    // call inside an open transaction writes nothing and reports a programming error.
    void Log(const QString &formName, const QString &description);
    // The same row without telling the user: for what the log should show although
    // it is no fault of the moment (a slip left out because no printer prints it).
    void Note(const QString &formName, const QString &description);

    // The settings row (BTanzimat), read fresh on every call; an empty record when
    // the row is missing.
    QSqlRecord settingsRow() const;
    // One column of the settings row; a null variant when the row or the column
    // is missing.
    QVariant setting(const QString &column) const;
    // Writes one column of the settings row in a transaction of its own (throws
    // DbError; a column the row does not have is refused).
    void setSetting(const QString &column, const QVariant &value);
    // Tanz20's "$00BBGGRR" as a colour.
    QColor titleColor() const;

    // The logged-in user and the cashier's choice.
    qint16 UserCode = 0;
    QString LoginName;
    UserRights Rights;
    QString LoginDate;
    qint16 UserType = 0;
    qint32 AuditFlag = 0;
    double CashierCode = 0;
    QString CashierName;
    qint32 CashBoxCode = 0;
    QString CashBoxName;
    QString DatabaseName;
    QString ServerName;
    QString FiscalYear;

    // The shared datasets of the core, as the statements forms open.
    static QString qry_Tanzimat() { return QStringLiteral("select * from BTanzimat"); }
    static QString qry_user() { return QStringLiteral("select * from BUsers"); }
    static QString qry_menu() { return QStringLiteral("select * from BMenu"); }
    static QString qry_RightUser() { return QStringLiteral("select * from BUserTool"); }
    static QString qry_inoutuser() { return QStringLiteral("select * from Binoutuser"); }
    static QString qry_year() { return QStringLiteral("select * from BYear"); }
    static QString qry_backup() { return QStringLiteral("select * from BBackup"); }
    static QString qry_printer() { return QStringLiteral("select * from BTanzimatPrinter"); }
    static QString qry_path() { return QStringLiteral("select * from BDefinePath"); }
    static QString qry_log() { return QStringLiteral("select * from BLog"); }
    static QString qry_shortcut() { return QStringLiteral("select * from BShortcut"); }
    static QString qry_error() { return QStringLiteral("select * from BLog"); }

private:
    Tfr_dm() = default;
};

// "$00BBGGRR" (a stored colour text) to a colour; an invalid colour when the text
// is not one.
QColor colorFromStoredText(const QString &text);
