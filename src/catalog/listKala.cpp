/*
 * Shows the raw materials in a grid, narrows them by a search panel and starts the card, delete,
 * print and export commands on them. filters() describes the panel as data; the constructor builds
 * the widgets from it and then looks them up by name. FormShow fills the combos and runs the first
 * search. search() turns the panel's state into conditions, has kalaSearch complete the statement
 * and loads the grid, and the commands that change data call it again afterwards. Printing and
 * export take their rows from the grid's model.
 */
#include "catalog/listKala.h"

#include "catalog/catalog_print.h"
#include "catalog/Kala.h"
#include "catalog/kala_store.h"
#include "catalog/register_store.h"
#include "catalog/search_panel.h"
#include "core/search_panel.h"
#include "core/amounts.h"
#include "core/dm.h"
#include "core/form_commands.h"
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

// The widget's object name, also passed as the form's name to guardedRun, the delete, the printing
// and the export.
const QString kFormName = u"fr_listKala"_s;

// Tells the panel's fill callback which table a combo lists. A new value needs its own branch
// there, because the callback treats anything but Unit as the warehouse.
enum class KalaLookup { None, Warehouse, Unit };

} // namespace

// An entry holds the kind of filter, the column, the check box's name, the caption and the names
// of its boxes. The column names can stand without a table name because the joined tables prefix
// theirs with Vahed and Anbar. The constructor looks widgets up by these names, so a renamed check
// box must be changed in both places.
QList<SearchFilter> Tfr_listKala::filters()
{
    using F = SearchFilter;
    F opening{F::Number, u"Kala06"_s, u"chb_mojodi"_s, u"موجودي اول دوره :"_s,
              {u"ed_mojoodi"_s}};
    F maximum{F::Number, u"Kala07"_s, u"chb_hadeaksar"_s, u"حداکثر موجودي :"_s,
              {u"ed_hadeaksar"_s}};
    // Set for the maximum here and the minimum below, but not for the opening stock: an empty box
    // then stands for 0.
    maximum.zeroWhenEmpty = true;
    F minimum{F::Number, u"Kala08"_s, u"chb_hadeaghal"_s, u"حداقل موجودي :"_s,
              {u"ed_hadeaghal"_s}};
    minimum.zeroWhenEmpty = true;
    return {
        {F::NumberRange, u"Kala01"_s, u"chb_code"_s, u"از کد :"_s,
         {u"ed_code1"_s, u"ed_code2"_s}},
        {F::Lookup, u"Kala04"_s, u"chb_anbar"_s, u"نام انبار :"_s, {u"cmb_anbar"_s}, {},
         KalaLookup::Warehouse},
        {F::Text, u"Kala02"_s, u"chb_name"_s, u"نام کالا :"_s, {u"ed_name"_s}},
        {F::AmountRange, u"Kala05"_s, u"chb_price"_s, u"قيمت خريد :"_s,
         {u"ed_price1"_s, u"ed_price2"_s}},
        {F::DateRange, u"Kala09"_s, u"chb_date_sabt"_s, u"تاريخ ثبت :"_s,
         {u"ed_date_sabt1"_s, u"ed_date_sabt2"_s}},
        opening,
        {F::Text, u"Kala11"_s, u"chb_exp"_s, u"  توضيحات :"_s, {u"ed_exp"_s}},
        {F::Lookup, u"Kala03"_s, u"chb_vahed"_s, u"نام واحد :"_s, {u"cmb_vahed"_s}, {},
         KalaLookup::Unit},
        maximum,
        minimum,
        {F::DateRange, u"Kala10"_s, u"chb_date_engheza"_s, u"تاريخ انقضاء :"_s,
         {u"ed_date_engheza1"_s, u"ed_date_engheza2"_s}},
    };
}


Tfr_listKala::Tfr_listKala(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    hideDatesAndReceipts(*this);

    // Vahed02 and Anbar02 come from the joins in kalaListSql. The rows also carry the remaining
    // BKala columns, which the grid leaves out but the printed list uses.
    DBGrid1->setColumns({{u"Kala01"_s, u"کد کالا"_s, 80, StripedGrid::Number},
                         {u"Kala02"_s, u"نام کالا"_s, 220},
                         {u"Vahed02"_s, u"واحد کالا"_s, 100},
                         {u"Anbar02"_s, u"نام انبار"_s, 150},
                         {u"Kala05"_s, u"قيمت خريد"_s, 120, StripedGrid::Amount},
                         {u"Kala06"_s, u"موجودي اول دوره"_s, 120, StripedGrid::Quantity}});

    m_filters = new SearchPanel(filters(),
                                {.fill = [](CodeCombo *combo, FilterLookup lookup) {
                                    // Lists the names and keeps the codes behind them: the filters
                                    // compare Kala03 and Kala04, which hold codes, while the user
                                    // picks a name.
                                    if (lookup == KalaLookup::Unit)
                                        combo->fill(titleListSql(TitleRegister::Unit),
                                                    u"Vahed01"_s, u"Vahed02"_s);
                                    else
                                        combo->fill(anbarListSql(), u"Anbar01"_s,
                                                    u"Anbar02"_s);
                                }},
                                pnl_search);
    searchLayout()->addWidget(m_filters, 1);
    // The members below are shortcuts to widgets the panel has built. A box is found by its
    // filter's check box, and for a range 0 is the lower end and 1 the upper.
    const SearchPanel &p = *m_filters;
    chb_code = p.check(u"chb_code"_s);
    ed_code1 = p.box<DigitEdit>(u"chb_code"_s, 0);
    ed_code2 = p.box<DigitEdit>(u"chb_code"_s, 1);
    chb_anbar = p.check(u"chb_anbar"_s);
    cmb_anbar = p.box<CodeCombo>(u"chb_anbar"_s);
    chb_name = p.check(u"chb_name"_s);
    ed_name = p.box<QLineEdit>(u"chb_name"_s);
    chb_price = p.check(u"chb_price"_s);
    ed_price1 = p.box<AmountEdit>(u"chb_price"_s, 0);
    ed_price2 = p.box<AmountEdit>(u"chb_price"_s, 1);
    chb_date_sabt = p.check(u"chb_date_sabt"_s);
    ed_date_sabt1 = p.box<DateEdit>(u"chb_date_sabt"_s, 0);
    ed_date_sabt2 = p.box<DateEdit>(u"chb_date_sabt"_s, 1);
    chb_mojodi = p.check(u"chb_mojodi"_s);
    ed_mojoodi = p.box<QLineEdit>(u"chb_mojodi"_s);
    chb_exp = p.check(u"chb_exp"_s);
    ed_exp = p.box<QLineEdit>(u"chb_exp"_s);
    chb_vahed = p.check(u"chb_vahed"_s);
    cmb_vahed = p.box<CodeCombo>(u"chb_vahed"_s);
    chb_hadeaksar = p.check(u"chb_hadeaksar"_s);
    ed_hadeaksar = p.box<QLineEdit>(u"chb_hadeaksar"_s);
    chb_hadeaghal = p.check(u"chb_hadeaghal"_s);
    ed_hadeaghal = p.box<QLineEdit>(u"chb_hadeaghal"_s);
    chb_date_engheza = p.check(u"chb_date_engheza"_s);
    ed_date_engheza1 = p.box<DateEdit>(u"chb_date_engheza"_s, 0);
    ed_date_engheza2 = p.box<DateEdit>(u"chb_date_engheza"_s, 1);
}

// The combos are filled before the first search, and the base class's FormShow runs last, on a
// form that already has its rows and rights.
void Tfr_listKala::FormShow()
{
    setTitle(u"ليست مواد اوليه"_s);
    pnl_search->hide();
    // The result is not looked at, so the list is searched even when the combos could not be
    // filled.
    guardedRun(kFormName, [this] { m_filters->fillLookups(); });
    search();
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
}

void Tfr_listKala::search()
{
    // The conditions are collected afresh on each call, so a reload after an edit or delete keeps
    // the filters the user has set.
    ListQuery conditions;
    m_filters->addConditions(conditions);
    const ListQuery query = kalaSearch(conditions);
    guardedRun(kFormName, [&] { openList(query.sql, query.params); });
}

void Tfr_listKala::newDocument()
{
    // The card is destroyed when this method returns, not when the list closes, although the list
    // is its parent; Qt takes a deleted child off its parent. The list is read again however the
    // card was closed.
    auto form = std::make_unique<Tfr_Kala>(this);
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    search();
}

void Tfr_listKala::editDocument()
{
    auto form = std::make_unique<Tfr_Kala>(this);
    form->Mode = formModeText(FormMode::Edit);
    // The card starts from the grid's current record, as it was read by the last search.
    form->loadRow(DBGrid1->currentRecord());
    form->exec();
    search();
}

void Tfr_listKala::deleteDocument()
{
    // Copied before the delete, as both the text for the user and the code come from it.
    const QSqlRecord row = DBGrid1->currentRecord();
    // On an empty grid this gives 0, which looks like a code. The call below therefore tests the
    // row count and passes a null value instead.
    const qint64 code = row.value(u"Kala01"_s).toLongLong();
    const DeleteResult result =
        guardedDelete({.formName = kFormName,
                       .place = title().trimmed() + u"/"_s + row.value(u"Kala02"_s).toString(),
                       .guard = u"SP_D_Kala"_s,
                       .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(code),
                       // Each material's own opening-stock line is one use, deleted with it.
                       .allowedUses = 1,
                       .remove = [code](const QSqlDatabase &db) { return deleteKala(db, code); }});
    // A delete that was refused or cancelled changed nothing, so the grid and its current row are
    // left as they are.
    if (result == DeleteResult::Deleted)
        search();
}

void Tfr_listKala::print()
{
    // Prints the rows now in the grid, so the filters of the last search apply to the paper too.
    previewCatalogList(this, kFormName, title().trimmed(), printLayout(), *DBGrid1->model());
}

void Tfr_listKala::printDesign()
{
    // The designer works on the layout alone and is given no rows.
    designCatalogList(this, kFormName, title().trimmed(), printLayout());
}

void Tfr_listKala::exportToExcel()
{
    // The lambda only writes the model to the path that exportList hands it.
    exportList({kFormName, title().trimmed(), u"Kala"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &m, const QString &path) {
                   return ExportRawMaterialsToExcel(m, path);
               });
}

void Tfr_listKala::showHelp()
{
    // The same code selects the user's rights in FormShow.
    Tfr_shortcut::showFor(this, MenuCode);
}

report::Layout Tfr_listKala::printLayout()
{
    // Prints more than the grid shows: maximum, minimum, both dates and the description come from
    // BKala.* in the list's statement. A column dropped there would be missing here.
    return listCardLayout(u".:: ليست مواد اوليه"_s,
                          {{u"کد کالا  :"_s, u"Kala01"_s},
                           {u"نام کالا :"_s, u"Kala02"_s},
                           {u"واحد کالا :"_s, u"Vahed02"_s},
                           {u"نام انبار :"_s, u"Anbar02"_s},
                           {u"قيمت خريد :"_s, u"Kala05"_s, false, true},
                           {u"موجودي اول دوره :"_s, u"Kala06"_s},
                           {u"حداکثر موجودي :"_s, u"Kala07"_s},
                           {u"حداقل موجودي :"_s, u"Kala08"_s},
                           {u"تاريخ ثبت :"_s, u"Kala09"_s},
                           {u"تاريخ انقضا :"_s, u"Kala10"_s},
                           {u"توضيحات :"_s, u"Kala11"_s, true}});
}
