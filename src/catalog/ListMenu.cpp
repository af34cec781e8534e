/*
 * Shows the menu items in a grid and lets the user search, add, edit, delete, print and export
 * them. filters() describes each search condition once; SearchPanel builds the boxes from it, and
 * the constructor fetches them by name into the public members. Queries come from foodSearch,
 * without conditions on first show and with the panel's conditions in search(). Adding, editing
 * and deleting end in search(), so the list is reread under the conditions then in force. Printing
 * and exporting use the model already in the grid.
 */
#include "catalog/ListMenu.h"

#include "catalog/catalog_print.h"
#include "catalog/menu.h"
#include "catalog/menu_store.h"
#include "catalog/register_store.h"
#include "catalog/search_panel.h"
#include "core/amounts.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One name serves as object name, as form name for guarded runs and deletes, and as the key passed
// to printing and export.
const QString kFormName = u"fr_ListMenu"_s;

} // namespace

Tfr_ListMenu::Tfr_ListMenu(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    hideDatesAndReceipts(*this);

    // The field names have to occur in the result of foodSearch. Editing and deleting also read
    // FoodM01 and FoodM02 from the current row, so these two are more than display columns.
    DBGrid1->setColumns({{u"FoodM01"_s, u"کد غذا"_s, 80, StripedGrid::Number},
                         {u"FoodM02"_s, u"نام غذا"_s, 220},
                         {u"FoodG02"_s, u"گروه غذايي"_s, 150},
                         {u"FoodM06"_s,
                          u"وضعيت فروش"_s,
                          110,
                          StripedGrid::Text,
                          {},
                          codeWords(CodeColumn::SaleStatus)},
                         {u"FoodM04"_s, u"قيمت فروش"_s, 120, StripedGrid::Amount},
                         {u"Hazine_kol"_s, u"هزينه کل"_s, 120, StripedGrid::Amount}});

    // The callback ignores which lookup is asked for because the food group is the only lookup
    // filter in filters(). A second one would need a distinction here, or it would be offered food
    // groups too.
    m_filters = new SearchPanel(filters(),
                                {.fill =
                                     [](CodeCombo *combo, FilterLookup) {
                                         combo->fill(titleListSql(TitleRegister::FoodGroup),
                                                     u"FoodG01"_s, u"FoodG02"_s);
                                     }},
                                pnl_search);
    searchLayout()->addWidget(m_filters, 1);
    const SearchPanel &p = *m_filters;
    // The names must be spelled as in filters(). For a range, index 0 is the lower box and index 1
    // the upper one.
    chb_code = p.check(u"chb_code"_s);
    ed_code1 = p.box<DigitEdit>(u"chb_code"_s, 0);
    ed_code2 = p.box<DigitEdit>(u"chb_code"_s, 1);
    chb_name = p.check(u"chb_name"_s);
    ed_name = p.box<QLineEdit>(u"chb_name"_s);
    chb_group = p.check(u"chb_group"_s);
    cmb_group1 = p.box<CodeCombo>(u"chb_group"_s, 0);
    cmb_group2 = p.box<CodeCombo>(u"chb_group"_s, 1);
    chb_status = p.check(u"chb_status"_s);
    cmb_status = p.box<QComboBox>(u"chb_status"_s);
    // No status is chosen at first, so ticking the filter does not silently pick the first item.
    cmb_status->setCurrentIndex(-1);
    chb_hazine_first = p.check(u"chb_hazine_first"_s);
    ed_hazine_first_1 = p.box<AmountEdit>(u"chb_hazine_first"_s, 0);
    ed_hazine_first_2 = p.box<AmountEdit>(u"chb_hazine_first"_s, 1);
    chb_hazine_Tolid = p.check(u"chb_hazine_Tolid"_s);
    ed_hazine_tolid_1 = p.box<AmountEdit>(u"chb_hazine_Tolid"_s, 0);
    ed_hazine_tolid_2 = p.box<AmountEdit>(u"chb_hazine_Tolid"_s, 1);
    chb_hazine_select = p.check(u"chb_hazine_select"_s);
    ed_hazine_select_1 = p.box<AmountEdit>(u"chb_hazine_select"_s, 0);
    ed_hazine_select_2 = p.box<AmountEdit>(u"chb_hazine_select"_s, 1);
}

QList<SearchFilter> Tfr_ListMenu::filters()
{
    using F = SearchFilter;
    F group{F::LookupRange, u"FoodM03"_s, u"chb_group"_s, u"از گروه :"_s,
            {u"cmb_group1"_s, u"cmb_group2"_s}};
    // Two items and no empty one: ticked, the filter finds nothing until one is chosen.
    F status{F::Items, u"FoodM06"_s, u"chb_status"_s, u"وضعيت فروش :"_s, {u"cmb_status"_s}};
    status.items = {u"قابل فروش"_s, u"غير قابل فروش"_s};
    // The three cost filters test FoodM07, FoodM08 and FoodM09, which have no column of their own
    // in the grid; the only cost shown there is Hazine_kol.
    return {
        {F::NumberRange, u"FoodM01"_s, u"chb_code"_s, u"از کد :"_s,
         {u"ed_code1"_s, u"ed_code2"_s}},
        {F::Text, u"FoodM02"_s, u"chb_name"_s, u"نام غذا :"_s, {u"ed_name"_s}},
        group,
        status,
        {F::AmountRange, u"FoodM07"_s, u"chb_hazine_first"_s, u"هزينه مواد اوليه :"_s,
         {u"ed_hazine_first_1"_s, u"ed_hazine_first_2"_s}},
        {F::AmountRange, u"FoodM08"_s, u"chb_hazine_Tolid"_s, u"هزينه توليد :"_s,
         {u"ed_hazine_tolid_1"_s, u"ed_hazine_tolid_2"_s}},
        {F::AmountRange, u"FoodM09"_s, u"chb_hazine_select"_s, u"هزينه انتخابي :"_s,
         {u"ed_hazine_select_1"_s, u"ed_hazine_select_2"_s}},
    };
}

void Tfr_ListMenu::FormShow()
{
    setTitle(u"ليست منو غذايي"_s);
    pnl_search->hide();
    // The lookups and the list run under separate guards, so a failure to fill the groups does not
    // keep the items from being listed.
    guardedRun(kFormName, [this] { m_filters->fillLookups(); });
    // All items at first, whatever the panel holds.
    const ListQuery all = foodSearch(ListQuery{});
    guardedRun(kFormName, [&] { openList(all.sql, all.params); });
    // The rights depend on MenuCode, so it has to be set before the form is shown.
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
}

// The panel adds its conditions to an empty ListQuery, and foodSearch builds the full statement
// and parameters from that. Each search thus starts afresh and keeps nothing of the previous one.
void Tfr_ListMenu::search()
{
    ListQuery conditions;
    m_filters->addConditions(conditions);
    const ListQuery query = foodSearch(conditions);
    guardedRun(kFormName, [&] { openList(query.sql, query.params); });
}

void Tfr_ListMenu::newDocument()
{
    // The list is the dialog's parent, but the unique_ptr deletes the dialog on return; otherwise
    // each one opened would live on until the list itself is destroyed.
    auto form = std::make_unique<Tfr_menu>(this);
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    // The result of exec() is not looked at, so the list is reread after a cancelled dialog too.
    search();
}

void Tfr_ListMenu::editDocument()
{
    auto form = std::make_unique<Tfr_menu>(this);
    form->Mode = formModeText(FormMode::Edit);
    // If the item cannot be loaded, the dialog does not open and the list is not reread.
    if (DBGrid1->rowCount() > 0 &&
        !form->loadItem(DBGrid1->currentRecord().value(u"FoodM01"_s).toLongLong()))
        return;
    form->exec();
    search();
}

void Tfr_ListMenu::deleteDocument()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    const qint64 code = row.value(u"FoodM01"_s).toLongLong();
    const DeleteResult result =
        guardedDelete({.formName = kFormName,
                       .place = title().trimmed() + u"/"_s + row.value(u"FoodM02"_s).toString(),
                       .guard = u"SP_D_Food"_s,
                       .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(code),
                       .remove = [code](const QSqlDatabase &db) { return deleteFood(db, code); }});
    // After a refused or cancelled delete the grid is left alone and keeps its current row.
    if (result == DeleteResult::Deleted)
        search();
}

void Tfr_ListMenu::print()
{
    previewCatalogList(this, kFormName, title().trimmed(), printLayout(), *DBGrid1->model());
}

void Tfr_ListMenu::printDesign()
{
    designCatalogList(this, kFormName, title().trimmed(), printLayout());
}

void Tfr_ListMenu::exportToExcel()
{
    // The export takes the grid's model, so it follows the last search and not the boxes as they
    // stand now.
    exportList(
        {kFormName, title().trimmed(), u"FoodMenu"_s}, *DBGrid1->model(),
        [](QAbstractItemModel &m, const QString &path) { return ExportFoodMenuToExcel(m, path); });
}

void Tfr_ListMenu::showHelp()
{
    Tfr_shortcut::showFor(this, MenuCode);
}

// Shared by print and printDesign, so the designer works on the same columns that are printed. The
// fields are those of the grid in the same order, and a column added there has to be added here as
// well. The widths add up to 176, and the final flag is set for the two amount columns.
report::Layout Tfr_ListMenu::printLayout()
{
    return listPrintLayout(u".:: ليست منو غذا"_s, {{u"کد غذا"_s, u"FoodM01"_s, 18},
                                                   {u"نام غذا"_s, u"FoodM02"_s, 50},
                                                   {u"گروه غذايي"_s, u"FoodG02"_s, 30},
                                                   {u"وضعيت فروش"_s, u"FoodM06"_s, 24},
                                                   {u"قيمت فروش"_s, u"FoodM04"_s, 27, true},
                                                   {u"هزينه کل"_s, u"Hazine_kol"_s, 27, true}});
}
