/*
 * Lets the user find a party and passes its code to those forms of a fixed list that are open.
 * Showing the dialog fills the lookups and searches at once; the search command repeats this with
 * the panel's current conditions. F2, a double click and Enter in the grid all end in
 * btn_editClick(), which hands the code over and then accepts the dialog. The result also depends
 * on another form, since an open commission report narrows the search to referrers.
 */
#include "sales/search_cust.h"

#include "core/dm.h"
#include "core/picker.h"
#include "core/widgets/stripedgrid.h"
#include "sales/party_choice.h"
#include "sales/party_search_panel.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "core/form_registry.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerPartyPickerForm()
{
    FormRegistration(u"Tfr_searchCust"_s, modalForm<Tfr_searchCust>());
}

// A form that is to receive a party must be named here, because btn_editClick() offers the choice
// to no others. With HandTo::AllOpen one choice can serve several open forms.
QStringList partyReceivers()
{
    return {u"Tfr_ListDNaghd"_s,
            u"Tfr_Dnaghd"_s,
            u"Tfr_ListDCheque"_s,
            u"Tfr_Dcheque"_s,
            u"Tfr_ListDPos"_s,
            u"Tfr_DPos"_s,
            u"Tfr_DHavale"_s,
            u"Tfr_ListDHavale"_s,
            u"Tfr_Pnaghd"_s,
            u"Tfr_ListPnaghd"_s,
            u"Tfr_Pcheque"_s,
            u"Tfr_ListPCheque"_s,
            u"Tfr_List_Base_Salary"_s,
            u"Tfr_Base_Salary"_s,
            u"Tfr_Tanzimat"_s,
            u"Tfr_factor_kharid"_s,
            u"Tfr_list_factor_kharid"_s,
            u"Tfr_factor_forosh"_s,
            u"Tfr_factor_forosh_adv"_s,
            u"Tfr_List_Factor_forosh"_s,
            u"Tfr_rp_Daily_Sale"_s,
            u"Tfr_rp_takhfif"_s,
            u"Tfr_rp_additional_factor"_s,
            u"Tfr_rp_tasvie_factor"_s,
            u"Tfr_rp_peik_factor"_s,
            u"Tfr_rp_check_daryafti"_s,
            u"Tfr_rp_CustomerOrders"_s,
            u"Tfr_About_Customer"_s,
            u"Tfr_factor_return"_s,
            u"Tfr_list_factor_return"_s,
            u"Tfr_list_factor_kharid_b"_s,
            u"Tfr_factor_kharid_Bargasht"_s,
            u"Tfr_rp_gardesh_customer"_s,
            u"Tfr_rp_porsant_moarref"_s,
            u"Tfr_rp_Cashier_Food"_s};
}

Tfr_searchCust::Tfr_searchCust(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_searchCust"_s);
    pnl_search = new PartySearchPanel(this);
    bodyLayout()->addWidget(pnl_search);
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(partyGridColumns());
    // The filter sees key presses before the grid does, which is how eventFilter() can turn Enter
    // into a confirmation.
    DBGrid1->installEventFilter(this);
    bodyLayout()->addWidget(DBGrid1, 1);

    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_searchCust::btn_searchClick);
    act_ok = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_searchCust::btn_editClick);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfr_searchCust::btn_editClick);
    btn_search = addButton(u"btn_search"_s, u"جستجو   Ctrl+S  "_s, act_search);
    btn_edit = addButton(u"btn_edit"_s, u"تاييد   F2"_s, act_ok);
    N1->setVisible(false);
    N2->setVisible(false);
    setClientSize(QSize(900, 560));
}

void Tfr_searchCust::FormShow()
{
    setTitle(u"جستجوي طرف حساب"_s);
    // The lookups are filled before the first search, because that search reads its conditions
    // from the same panel.
    pnl_search->fillLookups();
    btn_searchClick();
    Tfr_TemplateBig::FormShow();
}

void Tfr_searchCust::btn_searchClick()
{
    ListQuery conditions;
    pnl_search->addConditions(conditions);
    // With the referrers' commission report open, only referrers can be picked.
    const PartyQuery q =
        partySearchQuery(conditions, !openForms({u"Tfr_rp_porsant_moarref"_s}).isEmpty());
    DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params);
    // Selecting the first row gives btn_editClick() a current record straight after a search. An
    // empty result has no row to select.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    // With the focus in the grid, Enter reaches eventFilter() and confirms the row, so a search
    // can be finished from the keyboard.
    DBGrid1->setFocus();
}

void Tfr_searchCust::btn_editClick()
{
    if (DBGrid1->rowCount() == 0)
        return;
    const double code = DBGrid1->currentRecord().value(u"Cust01"_s).toDouble();
    // The receivers get the code while this dialog is still open; accept() follows.
    handChoice(partyReceivers(), PartyChoice{code}, HandTo::AllOpen);
    accept();
}

bool Tfr_searchCust::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btn_editClick();
            // Returning true ends the handling of the key here, so the grid does not act on the
            // same Enter after the dialog was accepted.
            return true;
        }
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}
