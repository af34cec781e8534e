/*
 * Extends ListFrame with five action buttons and one menu entry. The base constructor has to run
 * first, because menu_Setting and N6 are used here.
 */
#include "core/TemplateMali.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

Tfr_TemplateMali::Tfr_TemplateMali(QWidget *parent) : ListFrame(parent)
{
    setObjectName(QStringLiteral("fr_TemplateMali"));
    btn_new = addButton(QStringLiteral("btn_new"), QStringLiteral("جديد   F4"), act_new);
    btn_edit = addButton(QStringLiteral("btn_edit"), QStringLiteral("ويرايش   F2"), act_edit);
    btn_del = addButton(QStringLiteral("btn_del"), QStringLiteral("حذف Ctrl+del"), act_del);
    btn_print = addButton(QStringLiteral("btn_print"), QStringLiteral("چاپ Ctrl+P"), act_print);
    BitBtn1 = addButton(QStringLiteral("BitBtn1"), QStringLiteral("چاپ رسيد Ctrl+R"), act_resid);

    // The receipt design stands right after the print design.
    N3 = menuEntry("N3", QStringLiteral("طراحي رسيد"), act_design_resid);
    // Takes the entry out and puts it back ahead of N6; insertAction would append it if N6 were
    // not in this menu.
    menu_Setting->removeAction(N3);
    menu_Setting->insertAction(N6, N3);
}
