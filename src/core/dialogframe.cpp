/*
 * Builds the settings menu once, at construction, and opens it from the title bar's button; a menu
 * choice and a shortcut key trigger the same action, which ends in a virtual command.
 */
#include "core/dialogframe.h"

#include "core/widgets/titlebar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

DialogFrame::DialogFrame(const QSize &clientSize, const QString &iconName, QWidget *parent)
    : FormFrame(clientSize, iconName, parent)
{
    menu_Setting = new QMenu(this);
    menu_Setting->setObjectName(QStringLiteral("menu_Setting"));
    menu_Setting->setLayoutDirection(Qt::RightToLeft);

    // The member pointer is called virtually when the action fires, so a derived form's override
    // runs although this constructor names the base method.
    auto entry = [this](const char *name, const QString &text, const QKeySequence &key,
                        void (DialogFrame::*command)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // The form must own the action too, or its key would depend on the menu alone.
        addAction(action);
        menu_Setting->addAction(action);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    N1 = entry("N1", QStringLiteral("طراحي چاپ"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
               &DialogFrame::printDesign);
    N2 = entry("N2", QStringLiteral("ارسال به اکسل"), QKeySequence(Qt::CTRL | Qt::Key_E),
               &DialogFrame::exportToExcel);
    N4 = menu_Setting->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    N5 = entry("N5", QStringLiteral("راهنمــــا"), QKeySequence(Qt::Key_F1),
               &DialogFrame::showHelp);

    connect(Panel1->settingButton(), &QToolButton::clicked, this, &DialogFrame::btn_settingClick);
}

QPoint DialogFrame::settingMenuPoint() const
{
    const QToolButton *button = Panel1->settingButton();
    // A 24 by 20 button gives its local corner (24, 20), mapped to the screen coordinates popup()
    // expects.
    return button->mapToGlobal(QPoint(button->width(), button->height()));
}

void DialogFrame::btn_settingClick()
{
    menu_Setting->popup(settingMenuPoint());
}
