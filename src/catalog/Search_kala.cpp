/*
 * Lets the user narrow a grid of raw materials by code or by name and sends the chosen code to the
 * open forms that take it. Each text change runs search(), which reopens the grid and puts the
 * cursor on its first row. F2, the confirm button, a double click and Enter in the grid end in
 * btn_okClick(), which reads Kala01 from the current row. When a menu-item form is open, the code
 * goes into the user's recipe scratch rows before it is handed on; accept() closes the picker
 * last.
 */
#include "catalog/Search_kala.h"

#include "catalog/kala_store.h"
#include "catalog/menu_store.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/picker.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QStringList Tfr_Search_kala::receivers()
{
    return {u"Tfr_menu"_s, u"Tfr_factor_kharid"_s, u"Tfr_rp_mojoodi_kala"_s,
            u"Tfr_factor_kharid_Bargasht"_s};
}

Tfr_Search_kala::Tfr_Search_kala(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_Search_kala"_s);
    setTitle(u"جستجوي مواد اوليه              "_s);
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    auto *filters = new QGridLayout;
    chb_code = new QCheckBox(u"از کد :"_s, this);
    chb_code->setObjectName(u"chb_code"_s);
    ed_code = new DigitEdit(this);
    ed_code->setObjectName(u"ed_code"_s);
    chb_name = new QCheckBox(u"نام کالا :"_s, this);
    chb_name->setObjectName(u"chb_name"_s);
    ed_name = new QLineEdit(this);
    ed_name->setObjectName(u"ed_name"_s);
    filters->addWidget(chb_code, 0, 0);
    filters->addWidget(ed_code, 0, 1);
    filters->addWidget(chb_name, 1, 0);
    filters->addWidget(ed_name, 1, 1);
    bodyLayout()->addLayout(filters);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(
        {{u"Kala01"_s, u"کد کالا"_s, 90, StripedGrid::Number}, {u"Kala02"_s, u"نام کالا"_s, 260}});
    DBGrid1->setMinimumHeight(280);
    bodyLayout()->addWidget(DBGrid1, 1);

    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_Search_kala::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد   F2"_s, confirm);

    // A box that holds text ticks its filter; unticking empties the box.
    const auto bind = [this](QCheckBox *check, QLineEdit *box, bool byCode) {
        // Emptying a filled box fires textChanged once more with no text, so unticking a filter
        // also runs the search again.
        connect(box, &QLineEdit::textChanged, this, [this, check, byCode](const QString &t) {
            check->setChecked(!t.isEmpty());
            search(byCode, t);
        });
        emptyWhenUnticked(check, {box});
    };
    bind(chb_code, ed_code, true);
    bind(chb_name, ed_name, false);
    connect(DBGrid1, &StripedGrid::doubleClicked, this, &Tfr_Search_kala::btn_okClick);
}

void Tfr_Search_kala::FormShow()
{
    // Opens the grid before anything is typed, so the user can choose without filtering.
    search(true, QString());
    Tfr_TemplateSmall::FormShow();
}

void Tfr_Search_kala::search(bool byCode, const QString &text)
{
    // Each change shows its own box's filter alone.
    const ListQuery query = kalaPickerSearch(byCode, text);
    guardedRun(u"fr_Search_kala"_s, [&] {
        DBGrid1->open(Tfr_dm::instance().connection(), query.sql, query.params);
        // With the first row current, F2 can take it without a click in the grid first; an empty
        // result has no row to select.
        if (DBGrid1->rowCount() > 0)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    });
}

void Tfr_Search_kala::keyPressEvent(QKeyEvent *event)
{
    // Enter confirms while the grid has the focus and stops here; from the text boxes it goes on
    // to the base form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && DBGrid1->hasFocus()) {
        btn_okClick();
        return;
    }
    Tfr_TemplateSmall::keyPressEvent(event);
}

void Tfr_Search_kala::btn_okClick()
{
    // With no row to take, the picker stays open and hands nothing on.
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    const qint64 code = DBGrid1->currentRecord().value(u"Kala01"_s).toLongLong();
    // The duplicate check concerns the recipe alone; without an open menu-item form the code goes
    // straight to the receivers.
    if (!openForms({u"Tfr_menu"_s}).isEmpty()) {
        auto &dm = Tfr_dm::instance();
        RecipeScratch recipe(dm.connection(), dm.UserCode);
        bool known = false;
        // A database error is logged and told, and the user may choose again.
        if (!guardedRun(u"fr_Search_kala"_s, [&] {
                known = recipe.contains(code);
                if (!known)
                    recipe.addMaterial(code);
            }))
            return;
        // Leaves before handChoice(), so no form is served and another material can be chosen.
        if (known) {
            ShowMsg(u"پيام"_s, u"اين کالا قبلا اضافه شده است"_s);
            return;
        }
    }
    handChoice(receivers(), KalaChoice{code}, HandTo::AllOpen);
    accept();
}
