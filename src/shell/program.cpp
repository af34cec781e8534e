#include "core/desktop.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("narvek"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Desktop::install(makeWidgetDesktop());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Narvek"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
