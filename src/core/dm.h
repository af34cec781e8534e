#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The data module: the one database connection of the run, the state of the
// logged-in user and of the cashier's choice, the settings row, and the two
// writers every form uses: the activity audit (InOutUser) and the error log (Log).
// One instance for the whole run, reached through Tfr_dm::instance().
class Tfr_dm {
public:
    static Tfr_dm &instance();

    // The name of the one connection in QSqlDatabase's registry.
    static QString connectionName() { return QStringLiteral("ADOConnection1"); }
    QSqlDatabase connection() const;

    // Appends one audit row. Call it with no transaction of your own open: it opens
    // its own. A failure is silent.
    void InOutUser(int user, const QString &place, const QString &action);
    // Appends one error row and tells the user that an error happened. Call it from
    // a failure handler after rolling back. A failure of the logging is silent.
    void Log(const QString &formName, const QString &description);

    // The settings row (BTanzimat), read fresh on every call; a null variant when
    // the row or the column is missing.
    QVariant setting(const QString &column) const;
    // Tanz20's "$00BBGGRR" as a colour.
    QColor titleColor() const;

    // The logged-in user and the cashier's choice.
    qint16 UserCode = 0;
    QString LoginName;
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

private:
    Tfr_dm() = default;
};

// "$00BBGGRR" (a stored colour text) to a colour; an invalid colour when the text
// is not one.
QColor colorFromStoredText(const QString &text);
