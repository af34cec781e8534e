#include "core/picker.h"

#include <QApplication>
#include <QWidget>

QList<QWidget *> openForms(const QStringList &formNames)
{
    // A form is made when it opens and freed when it closes; a form that is hidden
    // but not yet freed is closing and takes nothing.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QWidget *> forms;
    for (const QString &name : formNames) {
        for (QWidget *window : windows) {
            if (window->isVisible() &&
                QLatin1StringView(window->metaObject()->className()) == name)
                forms.append(window);
        }
    }
    return forms;
}
