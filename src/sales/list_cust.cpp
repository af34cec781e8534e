/*
 * Shows the parties in a grid and runs the commands on them: add, edit, delete, search, print and
 * export. requery() fills the grid from the statement and parameters kept in m_sql and m_params.
 * The constructor starts them with the full list and a search replaces both, so the refresh after
 * an add, edit or delete repeats the last search. Buttons only trigger actions, so an action
 * disabled by the user's rights stops its button and its shortcut together.
 */
#include "sales/list_cust.h"

#include "core/dm.h"
#include "core/dates.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/report/dataset.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/customer.h"
#include "sales/party_search_panel.h"
#include "sales/party_store.h"
#include "sales/sales_layouts.h"
#include "sales/register.h"
#include "core/form_registry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerPartyListForm()
{
    FormRegistration(u"Tfr_listCust"_s, modalForm<Tfr_listCust>());
}

namespace {

constexpr int kMenuCode = 109;
const QString kTitle = u"ليست مشتريان"_s;

} // namespace

QList<StripedGrid::Column> partyGridColumns()
{
    // Cust15 is stored as a code; codeWords() makes the grid show its words instead.
    return {{u"Cust01"_s, u"کد "_s, 70, StripedGrid::Number},
            {u"Cust02"_s, u"نام و نام خانوادگي"_s, 220},
            {u"CustG02"_s, u"نام گروه "_s, 140},
            {u"Cust15"_s, u"نوع طرف حساب"_s, 110, StripedGrid::Text, {},
             codeWords(CodeColumn::PartyRole)},
            {u"Cust04"_s, u"تلفن"_s, 110},
            {u"Cust07"_s, u"همراه"_s, 110}};
}

Tfr_listCust::Tfr_listCust(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_listCust"_s);
    pnl_search = new PartySearchPanel(this);
    SpeedButton2 = new QToolButton(pnl_search);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"×"_s);
    auto *searchRow = new QHBoxLayout;
    btn_search = new QPushButton(u"جستجو   Ctrl+S  "_s, this);
    btn_search->setObjectName(u"btn_search"_s);
    searchRow->addWidget(btn_search);
    searchRow->addStretch();
    searchRow->addWidget(SpeedButton2);
    bodyLayout()->addLayout(searchRow);
    bodyLayout()->addWidget(pnl_search);
    reserveWidthFor(pnl_search);
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(partyGridColumns());
    bodyLayout()->addWidget(DBGrid1, 1);

    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_listCust::btn_newClick);
    act_edit = addCommand(u"act_edit"_s, Qt::Key_F2, &Tfr_listCust::btn_editClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &Tfr_listCust::btn_delClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &Tfr_listCust::btn_printClick);
    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_listCust::btn_searchClick);
    act_search_pnl =
        addCommand(u"act_search_pnl"_s, Qt::Key_F3, &Tfr_listCust::act_search_pnlExecute);
    auto *act_shortcut = addCommand(u"act_shortcut"_s, QKeySequence(Qt::CTRL | Qt::Key_F1),
                                    &Tfr_listCust::showHelp);
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);
    // The panel, the search button and this button are laid out side by side in the body, with no
    // common container to hide, so all three are switched one by one here, in FormShow() and in
    // act_search_pnlExecute().
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        pnl_search->hide();
        btn_search->hide();
        SpeedButton2->hide();
    });
    N6 = menuEntry("N6", u"جستجو"_s, act_search_pnl);
    N7 = menuEntry("N7", u"راهنماي کليد هاي ميانبر"_s, act_shortcut);
    N5->setVisible(false);

    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_edit = addButton(u"btn_edit"_s, u"ويرايش   F2"_s, act_edit);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, act_edit, &QAction::trigger);
    // Must be set before the form shows, because FormShow() runs requery() on it. The full list
    // needs no parameters, so m_params stays empty until a search.
    m_sql = partyListSql();
    setClientSize(QSize(900, 560));
}

void Tfr_listCust::FormShow()
{
    setTitle(kTitle);
    pnl_search->hide();
    btn_search->hide();
    SpeedButton2->hide();
    pnl_search->fillLookups();
    requery();
    enableByRights(kMenuCode, {act_new, act_edit, act_del});
    Tfr_TemplateBig::FormShow();
}

// Keeps the cursor's position, not its party. With ten rows and the last one (row 9) deleted, nine
// are left and qBound(0, 9, 8) selects row 8. A grid without a current cell gives -1, which
// becomes row 0.
void Tfr_listCust::requery()
{
    const int row = DBGrid1->currentIndex().row();
    DBGrid1->open(Tfr_dm::instance().connection(), m_sql, m_params);
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(
            DBGrid1->model()->index(qBound(0, row, DBGrid1->rowCount() - 1), 0));
}

void Tfr_listCust::act_search_pnlExecute()
{
    const bool show = !pnl_search->isVisible();
    pnl_search->setVisible(show);
    btn_search->setVisible(show);
    SpeedButton2->setVisible(show);
}

void Tfr_listCust::btn_searchClick()
{
    ListQuery conditions;
    pnl_search->addConditions(conditions);
    const PartyQuery q = partySearchQuery(conditions);
    // Statement and parameters are replaced together, since the values must match the placeholders
    // of the same query. The panel is not cleared, so the conditions remain for the next search.
    m_sql = q.sql;
    m_params = q.params;
    requery();
    DBGrid1->setFocus();
}

void Tfr_listCust::btn_newClick()
{
    // The method is public and can be called without going through the action, so the right is
    // checked here as well. The list is read again whether or not the card saved anything, as the
    // result of exec() is not looked at.
    if (!act_new->isEnabled())
        return;
    Tfr_customer card(this);
    card.Mode = u"Insert"_s;
    card.exec();
    requery();
}

void Tfr_listCust::btn_editClick()
{
    // An empty list has no party to edit; a card opened then would save one without
    // a code.
    if (!act_edit->isEnabled() || DBGrid1->rowCount() == 0)
        return;
    const double code = DBGrid1->currentRecord().value(u"Cust01"_s).toDouble();
    Tfr_customer card(this);
    // The card is filled from the database by the party's code, not from the grid row, which holds
    // only what the list query selected and may be older.
    card.loadParty(loadParty(Tfr_dm::instance().connection(), code));
    card.exec();
    requery();
}

void Tfr_listCust::btn_delClick()
{
    if (!act_del->isEnabled())
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    const double code = row.value(u"Cust01"_s).toDouble();
    const DeleteResult result = guardedDelete(
        {.formName = u"fr_listCust"_s,
         .place = kTitle + u"/"_s + row.value(u"Cust02"_s).toString(),
         .guard = u"SP_D_Customer"_s,
         .code = DBGrid1->rowCount() > 0 ? QVariant(code) : QVariant(),
         .kind = {},
         .allowedUses = 0,
         .remove = [code](const QSqlDatabase &db) { return deleteParty(db, code); }});
    if (result == DeleteResult::Deleted)
        requery();
}

void Tfr_listCust::btn_printClick()
{
    auto &dm = Tfr_dm::instance();
    // Written before the preview opens, so the audit row records the command even when the user
    // closes the preview without printing. The report takes its rows from the grid's model and so
    // follows the last search.
    dm.InOutUser(dm.UserCode, kTitle, u"چاپ"_s);
    report::Report rep(u"fr_listCust"_s);
    rep.setLayout(partiesLayout());
    // The balance side is not a column of the grid: the print gives it its words.
    rep.setDataset(u"frxDB_report"_s,
                   std::make_shared<report::ModelDataset>(
                       DBGrid1->model(), QHash<QString, CodeWords>{
                                             {u"Cust12"_s, codeWords(CodeColumn::BalanceSide)}}));
    rep.useSettingsRow();
    rep.setText(u"Memo_date"_s, JalaliToday());
    rep.setText(u"Memo_count"_s, QString::number(DBGrid1->rowCount()));
    rep.preview(this);
}

void Tfr_listCust::printDesign()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, kTitle, u"طراحي چاپ"_s);
    report::Report rep(u"fr_listCust"_s);
    rep.setLayout(partiesLayout());
    rep.setModel(u"frxDB_report"_s, DBGrid1->model());
    rep.useSettingsRow();
    rep.design(this);
}

void Tfr_listCust::exportToExcel()
{
    exportList({u"fr_listCust"_s, kTitle, u"Customer"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &m, const QString &path) {
                   return ExportPartiesToExcel(m, path);
               });
}

void Tfr_listCust::showHelp()
{
    Tfr_shortcut::showFor(this, kMenuCode);
}
