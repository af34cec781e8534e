/*
 * Lets the user find an expense heading by code or title and hands its amount, as formatted text,
 * to the open receiving forms. Typing in either box ticks its check box and calls search(), which
 * opens the query built by AccountStore in the grid; clearing a tick empties the box and lists
 * everything again. F2, the button, a double click and Enter in the grid all end in btn_okClick(),
 * which passes the choice on and closes the dialog.
 */
#include "treasury/SearchHazine.h"

#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/picker.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "treasury/account_store.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QStringList Tfr_SearchHazine::amountReceivers()
{
    return {u"Tfr_menu"_s};
}

Tfr_SearchHazine::Tfr_SearchHazine(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_SearchHazine"_s);
    setTitle(u"هزينه هاي تعريف شده               "_s);
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    chb_code = new QCheckBox(u"کد هزينه :"_s, this);
    chb_code->setObjectName(u"chb_code"_s);
    ed_code = new DigitEdit(this);
    ed_code->setObjectName(u"ed_code"_s);
    ed_code->setMaxLength(9);
    chb_title = new QCheckBox(u"عنوان هزينه :"_s, this);
    chb_title->setObjectName(u"chb_title"_s);
    ed_title = new QLineEdit(this);
    ed_title->setObjectName(u"ed_title"_s);
    ed_title->setMaxLength(150);
    // The boxes are placed in the grid layout by hand because a check box stands where a row
    // normally has its caption.
    rows.layout()->addWidget(chb_code, 0, 0);
    rows.layout()->addWidget(ed_code, 0, 1);
    rows.layout()->addWidget(chb_title, 1, 0);
    rows.layout()->addWidget(ed_title, 1, 1);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The names are fields of BAccount, which searchHeadings() selects whole. btn_okClick() reads
    // Acct03 from the same record.
    DBGrid1->setColumns({{u"Acct01"_s, u"کد هزينه"_s, 80, StripedGrid::Number},
                         {u"Acct02"_s, u"عنوان هزينه"_s, 170},
                         {u"Acct03"_s, u"مبلغ هزينه"_s, 120, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);

    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_SearchHazine::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد    F2"_s, confirm);

    // Each box filters alone: the list follows the box last typed in.
    connect(ed_code, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Ticking emits toggled(true), which the handler below ignores, so each keystroke runs one
        // search and not two.
        chb_code->setChecked(true);
        search(true, text);
    });
    connect(ed_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        chb_title->setChecked(true);
        search(false, text);
    });
    connect(chb_code, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            // clear() does not emit textEdited, so the full list has to be asked for in the next
            // step.
            ed_code->clear();
            search(true, QString());
        }
    });
    connect(chb_title, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            ed_title->clear();
            search(false, QString());
        }
    });
    connect(DBGrid1, &StripedGrid::doubleClicked, this, &Tfr_SearchHazine::btn_okClick);
}

void Tfr_SearchHazine::FormShow()
{
    // The base form's own start-up comes first; the empty text then lists every heading, so the
    // grid is filled before anything is typed.
    Tfr_TemplateSmall::FormShow();
    search(false, QString());
}

void Tfr_SearchHazine::search(bool byCode, const QString &text)
{
    // The query is built and opened inside the guard, so a database error is dealt with there and
    // does not escape into the signal handler.
    guardedRun(objectName(), [&] {
        const TreasuryList list = AccountStore::searchHeadings(byCode, text);
        DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    });
}

void Tfr_SearchHazine::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter picks a row only while the grid has the focus; pressed in a search box it goes on to
    // the base form.
    if (enter && DBGrid1->hasFocus()) {
        btn_okClick();
        return;
    }
    Tfr_TemplateSmall::keyPressEvent(event);
}

void Tfr_SearchHazine::btn_okClick()
{
    // With an empty list or no current row there is nothing to hand over, and the dialog stays
    // open.
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    const double amount = DBGrid1->currentRecord().value(u"Acct03"_s).toDouble();
    // Closes whether or not the menu-item form is open.
    handChoice(amountReceivers(), OtherCostChoice{formatAmount(amount)}, HandTo::AllOpen);
    accept();
}
