/*
 * Finds a sellable food by part of its name and, if ticked, by its group, and gives its code to
 * the open forms that take one. Each change of the name text searches again, and choosing a group
 * ticks the filter and searches too, so the form has no search button. F2, a double click and
 * Enter in the grid lead to btn_okClick(), which closes the form before it hands the food over.
 */
#include "sales/search_menu.h"

#include "core/db/list_query.h"

#include "core/dm.h"
#include "core/form_commands.h"
#include "core/picker.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "sales/register.h"
#include "core/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerFoodPickerForm()
{
    FormRegistration(u"Tfr_search_menu"_s, modalForm<Tfr_search_menu>());
}

QStringList Tfr_search_menu::foodReceivers()
{
    return {u"Tfr_factor_forosh"_s,     u"Tfr_factor_forosh_adv"_s, u"Tfr_rp_CustomerOrders"_s,
            u"Tfr_rp_Food_Sale_Info"_s, u"Tfr_factor_return"_s,     u"Tfr_rp_Cashier_Food"_s};
}

Tfr_search_menu::Tfr_search_menu(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_search_menu"_s);
    setTitle(u"جستجو منوي غذا"_s);
    for (QAction *entry : {N1, N2})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_name = rows.edit(u"نام غذا :"_s, u"ed_name"_s, 150);
    chb_group = new QCheckBox(u"گروه غذايي :"_s, this);
    chb_group->setObjectName(u"chb_group"_s);
    cmb_group = new CodeCombo(this);
    cmb_group->setObjectName(u"cmb_group"_s);
    // The row is read once so that the check box and its combo share it. Asking rowCount() again
    // after the first addWidget() would give the row below.
    const int row = rows.layout()->rowCount();
    rows.layout()->addWidget(chb_group, row, 0);
    rows.layout()->addWidget(cmb_group, row, 1);
    emptyWhenUnticked(chb_group, {cmb_group});

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(
        {{u"FoodM01"_s, u"کد غذا"_s, 80, StripedGrid::Number}, {u"FoodM02"_s, u"نام غذا"_s, 220}});
    bodyLayout()->addWidget(DBGrid1, 1);

    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_search_menu::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد   F2"_s, confirm);

    connect(ed_name, &QLineEdit::textChanged, this, &Tfr_search_menu::search);
    // activated is sent for a choice made by the user and not for a change made by code, so
    // filling the combo in FormShow() does not tick the group filter.
    connect(cmb_group, &QComboBox::activated, this, [this] {
        if (!cmb_group->hasChoice())
            return;
        chb_group->setChecked(true);
        search();
    });
    connect(DBGrid1, &StripedGrid::doubleClicked, this, &Tfr_search_menu::btn_okClick);
    setClientSize(QSize(420, 460));
}

void Tfr_search_menu::FormShow()
{
    guardedRun(objectName(), [&] {
        cmb_group->fill(u"SELECT FoodG01, FoodG02 FROM BFoodGroup ORDER BY FoodG01"_s,
                        u"FoodG01"_s, u"FoodG02"_s);
    });
    search();
    // The focus starts in the name box, so typing narrows the list at once.
    ed_name->setFocus();
    Tfr_TemplateSmall::FormShow();
}

// The query is built afresh on each call, so a cleared name or an unticked group simply drops out
// of it.
void Tfr_search_menu::search()
{
    // Only sellable items are ever listed; a ticked group filter without a group
    // lists nothing.
    ListQuery q{u"SELECT FoodM01, FoodM02 FROM BFoodMenu WHERE FoodM06 = 0"_s, {}};
    if (chb_group->isChecked())
        q.addChoice(u"FoodM03"_s, cmb_group->code());
    q.addContains(u"FoodM02"_s, ed_name->text());
    guardedRun(objectName(),
               [&] { DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params); });
}

void Tfr_search_menu::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter confirms from the grid alone; pressed in another control it goes on to the base class.
    if (enter && DBGrid1->hasFocus()) {
        btn_okClick();
        return;
    }
    Tfr_TemplateSmall::keyPressEvent(event);
}

void Tfr_search_menu::btn_okClick()
{
    if (DBGrid1->rowCount() == 0)
        return;
    // Without a current row the first one is taken: if typing leaves three matches and none is
    // current, F2 hands over the top one.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // The code is copied out of the grid before the form closes, so the handover does not depend
    // on the grid any more.
    const qint64 food = DBGrid1->value(row, u"FoodM01"_s).toLongLong();
    // Closing first: a served form may open another dialog of its own.
    accept();
    handChoice(foodReceivers(), FoodChoice{food}, HandTo::AllOpen);
}
