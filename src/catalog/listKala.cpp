#include "catalog/listKala.h"

#include "catalog/catalog_print.h"
#include "catalog/Kala.h"
#include "catalog/kala_store.h"
#include "catalog/register_store.h"
#include "catalog/search_panel.h"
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

const QString kFormName = u"fr_listKala"_s;

template <class Box> Box *box(QWidget *parent, const QString &name, const QString &empty = {})
{
    auto *b = namedWidget<Box>(parent, name);
    b->setProperty("emptyText", empty);
    if constexpr (std::is_base_of_v<QLineEdit, Box>)
        b->setText(empty);
    return b;
}

// A stock filter box: "0" again when emptied.
QLineEdit *zeroBox(QWidget *parent, const QString &name)
{
    QLineEdit *b = box<QLineEdit>(parent, name, u"0"_s);
    QObject::connect(b, &QLineEdit::textChanged, b, [b](const QString &t) {
        if (t.isEmpty())
            b->setText(u"0"_s);
    });
    return b;
}

QVariant choiceOrNull(const CodeCombo *c)
{
    return c->code();
}

} // namespace

Tfr_listKala::Tfr_listKala(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    hideDatesAndReceipts(*this);

    DBGrid1->setColumns({{u"Kala01"_s, u"کد کالا"_s, 80, StripedGrid::Number},
                         {u"Kala02"_s, u"نام کالا"_s, 220},
                         {u"Vahed02"_s, u"واحد کالا"_s, 100},
                         {u"Anbar02"_s, u"نام انبار"_s, 150},
                         {u"Kala05"_s, u"قيمت خريد"_s, 120, StripedGrid::Amount},
                         {u"Kala06"_s, u"موجودي اول دوره"_s, 120, StripedGrid::Number}});

    auto *filters = new QWidget(pnl_search);
    auto *grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    searchLayout()->addWidget(filters, 1);
    SearchPanel panel(filters, grid);
    ed_code1 = box<DigitEdit>(filters, u"ed_code1"_s);
    ed_code2 = box<DigitEdit>(filters, u"ed_code2"_s);
    chb_code = panel.row(u"chb_code"_s, u"از کد :"_s, {ed_code1, ed_code2});
    cmb_anbar = box<CodeCombo>(filters, u"cmb_anbar"_s);
    chb_anbar = panel.row(u"chb_anbar"_s, u"نام انبار :"_s, {cmb_anbar});
    ed_name = box<QLineEdit>(filters, u"ed_name"_s);
    chb_name = panel.row(u"chb_name"_s, u"نام کالا :"_s, {ed_name});
    ed_price1 = box<AmountEdit>(filters, u"ed_price1"_s);
    ed_price2 = box<AmountEdit>(filters, u"ed_price2"_s);
    chb_price = panel.row(u"chb_price"_s, u"قيمت خريد :"_s, {ed_price1, ed_price2});
    ed_date_sabt1 = box<DateEdit>(filters, u"ed_date_sabt1"_s);
    ed_date_sabt2 = box<DateEdit>(filters, u"ed_date_sabt2"_s);
    chb_date_sabt =
        panel.row(u"chb_date_sabt"_s, u"تاريخ ثبت :"_s, {ed_date_sabt1, ed_date_sabt2});
    ed_mojoodi = box<QLineEdit>(filters, u"ed_mojoodi"_s);
    chb_mojodi = panel.row(u"chb_mojodi"_s, u"موجودي اول دوره :"_s, {ed_mojoodi});
    ed_exp = box<QLineEdit>(filters, u"ed_exp"_s);
    chb_exp = panel.row(u"chb_exp"_s, u"  توضيحات :"_s, {ed_exp});
    cmb_vahed = box<CodeCombo>(filters, u"cmb_vahed"_s);
    chb_vahed = panel.row(u"chb_vahed"_s, u"نام واحد :"_s, {cmb_vahed});
    ed_hadeaksar = zeroBox(filters, u"ed_hadeaksar"_s);
    chb_hadeaksar = panel.row(u"chb_hadeaksar"_s, u"حداکثر موجودي :"_s, {ed_hadeaksar});
    ed_hadeaghal = zeroBox(filters, u"ed_hadeaghal"_s);
    chb_hadeaghal = panel.row(u"chb_hadeaghal"_s, u"حداقل موجودي :"_s, {ed_hadeaghal});
    ed_date_engheza1 = box<DateEdit>(filters, u"ed_date_engheza1"_s);
    ed_date_engheza2 = box<DateEdit>(filters, u"ed_date_engheza2"_s);
    chb_date_engheza = panel.row(u"chb_date_engheza"_s, u"تاريخ انقضاء :"_s,
                                 {ed_date_engheza1, ed_date_engheza2});
}

void Tfr_listKala::FormShow()
{
    setTitle(u"ليست مواد اوليه"_s);
    pnl_search->hide();
    guardedRun(kFormName, [this] {
        cmb_vahed->fill(titleListSql(TitleRegister::Unit), u"Vahed01"_s, u"Vahed02"_s);
        cmb_anbar->fill(anbarListSql(), u"Anbar01"_s, u"Anbar02"_s);
    });
    search();
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
}

void Tfr_listKala::search()
{
    KalaFilter f;
    if (chb_code->isChecked()) {
        f.codeFrom = numberOrNull(ed_code1);
        f.codeTo = numberOrNull(ed_code2);
    }
    if (chb_anbar->isChecked())
        f.warehouse = choiceOrNull(cmb_anbar);
    if (chb_name->isChecked())
        f.name = ed_name->text();
    if (chb_price->isChecked()) {
        f.priceFrom = numberOrNull(ed_price1);
        f.priceTo = numberOrNull(ed_price2);
    }
    if (chb_date_sabt->isChecked()) {
        f.registeredFrom = ed_date_sabt1->date();
        f.registeredTo = ed_date_sabt2->date();
    }
    if (chb_mojodi->isChecked())
        f.opening = numberOrNull(ed_mojoodi);
    if (chb_exp->isChecked())
        f.description = ed_exp->text();
    if (chb_vahed->isChecked())
        f.unit = choiceOrNull(cmb_vahed);
    if (chb_hadeaksar->isChecked())
        f.maximum = numberOrNull(ed_hadeaksar);
    if (chb_hadeaghal->isChecked())
        f.minimum = numberOrNull(ed_hadeaghal);
    if (chb_date_engheza->isChecked()) {
        f.expiresFrom = ed_date_engheza1->date();
        f.expiresTo = ed_date_engheza2->date();
    }
    const ListQuery query = kalaSearch(f);
    guardedRun(kFormName, [&] { openList(query.sql, query.params); });
}

void Tfr_listKala::newDocument()
{
    auto form = std::make_unique<Tfr_Kala>(this);
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    search();
}

void Tfr_listKala::editDocument()
{
    auto form = std::make_unique<Tfr_Kala>(this);
    form->Mode = formModeText(FormMode::Edit);
    form->loadRow(DBGrid1->currentRecord());
    form->exec();
    search();
}

void Tfr_listKala::deleteDocument()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    const qint64 code = row.value(u"Kala01"_s).toLongLong();
    const DeleteResult result =
        guardedDelete({.formName = kFormName,
                       .place = title().trimmed() + u"/"_s + row.value(u"Kala02"_s).toString(),
                       .guard = u"SP_D_Kala"_s,
                       .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(code),
                       // Each material's own opening-stock line is one use, deleted with it.
                       .allowedUses = 1,
                       .remove = [code](const QSqlDatabase &db) { deleteKala(db, code); }});
    if (result == DeleteResult::Deleted)
        search();
}

void Tfr_listKala::print()
{
    previewCatalogList(this, kFormName, title().trimmed(), printLayout(), *DBGrid1->model());
}

void Tfr_listKala::printDesign()
{
    designCatalogList(this, kFormName, title().trimmed(), printLayout());
}

void Tfr_listKala::exportToExcel()
{
    exportList({kFormName, title().trimmed(), u"Kala"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &m, const QString &path) {
                   return ExportRawMaterialsToExcel(m, path);
               });
}

void Tfr_listKala::showHelp()
{
    Tfr_shortcut::showFor(this, MenuCode);
}

report::Layout Tfr_listKala::printLayout()
{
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
