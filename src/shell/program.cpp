#include "core/db/session.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/look.h"
#include "core/wait.h"
#include "shell/about_us.h"
#include "shell/loading.h"
#include "shell/login_user.h"
#include "shell/main.h"
#include "shell/program_register.h"
#include "shell/restore.h"
#include "shell/startup.h"
#include "shell/startup_forms.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The name stays Latin: the user's data folder is named after it. Windows and
    // dialogs show the Persian one.
    QApplication::setApplicationName(QStringLiteral("narvek"));
    QApplication::setApplicationDisplayName(QStringLiteral("ناروک"));
    applyApplicationLook(app);
    Desktop::install(makeWidgetDesktop());
    // Every folder's tables and forms, before the first database is opened.
    registerProgram();

    // The forms that live for the whole run, the main window first.
    Tfr_main window;
    frm_wait();
    Tfr_dm::instance();
    auto *about = new Tfr_aboutus(&window);
    window.setAboutBox(about);
    // Made with the others and never shown: nothing in the program opens it.
    new Tfr_loading(&window);

    Tfr_login_user::setRestoreHandler(RestoreFromLogin);
    window.setStartupForms(StartupForms{RunFirstRunAdministrator, RunLogin});
    window.show();
    const int result = QApplication::exec();
    // Leaves SQLite's planner statistics current for the next start.
    closeSession(Tfr_dm::instance().connection());
    return result;
}
