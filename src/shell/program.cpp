#include "core/desktop.h"
#include "core/look.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("narvek"));
    applyApplicationLook(app);
    Desktop::install(makeWidgetDesktop());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Narvek"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
