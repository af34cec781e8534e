/*
 * Strips a list form of its date boxes, their captions and its receipt command.
 */
#include "catalog/search_panel.h"

#include "core/TemplateMali.h"
#include "core/widgets/edits.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

void hideDatesAndReceipts(Tfr_TemplateMali &list)
{
    for (QWidget *w : std::initializer_list<QWidget *>{list.ed_az, list.ed_ta, list.cmb_kind_date,
                                                       list.sp_all_date})
        w->hide();
    // Captions are recognised by their buddy, the box they label, so they need no names of their
    // own.
    for (QLabel *label : list.findChildren<QLabel *>())
        if (label->buddy() == list.ed_az || label->buddy() == list.ed_ta)
            label->hide();
    // Disabled as well as hidden, so that a shortcut cannot trigger it either.
    list.act_resid->setVisible(false);
    list.act_resid->setEnabled(false);
    list.N3->setVisible(false);
}
