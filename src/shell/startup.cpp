#include "shell/startup.h"

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_registry.h"
#include "shell/main.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The settings the start-up reads; nothing when the row cannot be read.
struct StartupSettings {
    bool administratorSetUp = false; // Tanz61
    bool showOverview = false;       // Tanz16
};

std::optional<StartupSettings> readSettings()
{
    try {
        QSqlQuery q = sqlExec(Tfr_dm::instance().connection(), Tfr_dm::qry_Tanzimat());
        if (!q.next())
            return std::nullopt;
        return StartupSettings{q.value(QStringLiteral("Tanz61")).toInt() != 0,
                               q.value(QStringLiteral("Tanz16")).toInt() != 0};
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// Runs a form step; a form that fails in any way counts as not gone through, and
// the failure ends the program as a failure, not as a cancel.
std::optional<int> runFormStep(const std::function<bool()> &step)
{
    try {
        if (step())
            return std::nullopt;
        return ExitCancelled;
    } catch (const std::exception &) {
        return ExitFailed;
    }
}

} // namespace

std::optional<int> runStartup(Tfr_main &window, const StartupForms &forms)
{
    Tfr_dm &dm = Tfr_dm::instance();

    SetKeyboardLayout(false);

    window.SqlLogin = ReadServerLogin();
    window.SqlPassword = ReadServerPassword();
    window.SqlServer = ReadServerName();

    // The connection to the default fiscal year's database, falling back to the
    // base database. A failure is said in Persian first; the driver's own text
    // follows for whoever sets the server up.
    const QString error = dm.ConnectAtStartup();
    if (!error.isEmpty()) {
        Desktop::instance().error(ConnectionFailedText + u'\n' + error);
        return ExitFailed;
    }

    const std::optional<StartupSettings> settings = readSettings();
    if (!settings)
        return ExitFailed;

    if (!settings->administratorSetUp) {
        if (!forms.firstRun)
            return ExitFailed;
        if (const auto status = runFormStep([&] { return forms.firstRun(&window); }))
            return status;
    }

    if (!forms.login)
        return ExitFailed;
    if (const auto status = runFormStep([&] {
            return forms.login(&window, dm.ServerName, window.SqlLogin, window.SqlPassword);
        }))
        return status;

    try {
        window.LoadUserRights();
    } catch (const DbError &) {
        return ExitFailed;
    }
    window.ApplyMenuRights();

    const QString overview = QStringLiteral("Tfr_alarm_first");
    if (settings->showOverview && dm.Rights[177].access && FormRegistry::contains(overview)) {
        try {
            FormRegistry::open(overview, FormRequest{&window,
                                                     0,
                                                     {QStringLiteral("tab_daily_report"),
                                                      QStringLiteral("tab_sandogh")}});
        } catch (const std::exception &) {
            return ExitFailed;
        }
    }

    window.fillDatePanel();
    window.flagFirstClockResize();
    return std::nullopt;
}
