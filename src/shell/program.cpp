#include "core/desktop.h"
#include "core/dm.h"
#include "core/wait.h"
#include "shell/about_us.h"
#include "shell/loading.h"
#include "shell/main.h"
#include "shell/startup.h"

#include <QApplication>

namespace {

// The first-run administrator and login forms of the start-up. Without them the
// start-up ends the program before anyone logs in.
StartupForms startupForms()
{
    return StartupForms{};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("narvek"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Desktop::install(makeWidgetDesktop());

    // The forms that live for the whole run, the main window first.
    Tfr_main window;
    frm_wait();
    Tfr_dm::instance();
    auto *about = new Tfr_aboutus(&window);
    window.setAboutBox(about);
    // Made with the others and never shown: nothing in the program opens it.
    new Tfr_loading(&window);

    window.setStartupForms(startupForms());
    window.show();
    return QApplication::exec();
}
