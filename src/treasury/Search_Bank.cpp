/*
 * Lets the user find a bank by name and hands its code to one open form. FormShow() lists the
 * banks and puts the cursor in the name box; each change to a non-empty text runs search() again.
 * F2, the button, a double click and Enter in the grid lead to btn_okClick(), which closes the
 * dialog only if a form took the bank.
 */
#include "treasury/Search_Bank.h"

#include "core/dm.h"
#include "core/form_commands.h"
#include "core/picker.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "treasury/bank_store.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QStringList Tfr_Search_Bank::bankReceivers()
{
    // The order is a priority, since the choice goes to the first open form: with both Tfr_BankAcc
    // and Tfr_Pnaghd open, Tfr_BankAcc gets the bank.
    return {u"Tfr_BankAcc"_s,     u"Tfr_listBankAcc"_s, u"Tfr_customer"_s,  u"Tfr_Dcheque"_s,
            u"Tfr_ListDCheque"_s, u"Tfr_DPos"_s,        u"Tfr_ListDPos"_s,  u"Tfr_DHavale"_s,
            u"Tfr_ListDHavale"_s, u"Tfr_Pnaghd"_s,      u"Tfr_ListPnaghd"_s};
}

Tfr_Search_Bank::Tfr_Search_Bank(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_Search_Bank"_s);
    setTitle(u"جستجوي بانک ها               "_s);
    // A picker offers nothing in the settings pop-up.
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_title = rows.edit(u"نام بانک :"_s, u"ed_title"_s, 100);
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // Only the name is shown, but btn_okClick() reads Bank01 from the current record, so the query
    // must deliver the code as well.
    DBGrid1->setColumns({{u"Bank02"_s, u"نام بانک"_s, 300}});
    bodyLayout()->addWidget(DBGrid1, 1);

    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_Search_Bank::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد  F2"_s, confirm);

    connect(ed_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Emptying the box keeps the last list.
        if (!text.isEmpty())
            search(text);
    });
    connect(DBGrid1, &StripedGrid::doubleClicked, this, &Tfr_Search_Bank::btn_okClick);
}

void Tfr_Search_Bank::FormShow()
{
    Tfr_TemplateSmall::FormShow();
    // Called directly because the textChanged handler passes over an empty text and would leave
    // the grid unfilled.
    search(QString());
    ed_title->setFocus();
}

void Tfr_Search_Bank::search(const QString &text)
{
    guardedRun(objectName(), [&] {
        const TreasuryList list = BankStore::search(text);
        DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    });
}

void Tfr_Search_Bank::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter confirms only from the grid; in the name box it is left to the base form.
    if (enter && DBGrid1->hasFocus()) {
        btn_okClick();
        return;
    }
    Tfr_TemplateSmall::keyPressEvent(event);
}

void Tfr_Search_Bank::btn_okClick()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    const int bank = DBGrid1->currentRecord().value(u"Bank01"_s).toInt();
    // Zero receivers means nobody took the bank, so the dialog is not accepted.
    if (handChoice(bankReceivers(), BankChoice{bank}, HandTo::FirstOpen) > 0)
        accept();
}
