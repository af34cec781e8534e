/*
 * Defines five small register forms on top of SmallRegisterForm. Each constructor hands the base
 * its register, captions and messages, then adds the boxes and grid columns that are its own. The
 * forms exchange data with the base through clearBoxes(), loadBoxes() and values(), so a column
 * read into a box must be returned from that same box under the same name. The sale kinds add
 * printing and Excel export, and the dining tables depend on the table locations for their combo.
 */
#include "sales/sales_registers.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/register.h"
#include "sales/sales_layouts.h"
#include "sales/small_register_store.h"
#include "core/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The strings are the keys under which FormRegistry::open() looks a form up, so this has to run
// before one of these forms is opened by name.
void registerSalesRegisterForms()
{
    FormRegistration(u"Tfr_Customer_Group"_s, modalForm<Tfr_Customer_Group>());
    FormRegistration(u"Tfr_Job_loc"_s, modalForm<Tfr_Job_loc>());
    FormRegistration(u"Tfr_sales"_s, modalForm<Tfr_sales>());
    FormRegistration(u"Tfr_miz_place"_s, modalForm<Tfr_miz_place>());
    FormRegistration(u"Tfr_table"_s, modalForm<Tfr_table>());
}

// Party groups.

Tfr_Customer_Group::Tfr_Customer_Group(QWidget *parent)
    : SmallRegisterForm(customerGroupRegister(),
                        {u"کد گروه :"_s, u"عنوان گروه :"_s, u"ed_title"_s,
                         u"لطفا کد گروه را وارد نمائيد"_s, u"لطفا عنوان گروه را وارد نمائيد"_s},
                        parent)
{
    ed_darsad = rows().number(u"درصد تخفيف :"_s, u"ed_darsad"_s);
    ed_darsad->setText(u"0"_s);
    DBGrid1->setColumns({{u"CustG01"_s, u"کد گروه"_s, 70, StripedGrid::Number},
                         {u"CustG02"_s, u"عنوان گروه"_s, 230},
                         {u"CustG03"_s, u"درصد تخفيف"_s, 90, StripedGrid::Number}});
}

// Zero rather than an empty box, as in the constructor, so a new group starts without a discount.
void Tfr_Customer_Group::clearBoxes()
{
    ed_darsad->setText(u"0"_s);
}

void Tfr_Customer_Group::loadBoxes(const QSqlRecord &row)
{
    // QString::number() drops needless decimals, so 10.0 shows as "10"; a null column converts to
    // 0 and shows as "0".
    ed_darsad->setText(QString::number(row.value(u"CustG03"_s).toDouble()));
}

// The code column CustG01 is not part of the map; only the title and the percentage are.
QVariantMap Tfr_Customer_Group::values() const
{
    return {{u"CustG02"_s, ed_title->text()}, {u"CustG03"_s, double(ed_darsad->number())}};
}

// Workplaces.

Tfr_Job_loc::Tfr_Job_loc(QWidget *parent)
    : SmallRegisterForm(jobLocationRegister(),
                        {u"کد  :"_s, u"عنوان محل کار :"_s, u"ed_title"_s,
                         u"لطفا کد را وارد نمائيد"_s, u"لطفا عنوان محل کار را وارد نمائيد"_s},
                        parent)
{
    // A title is all this register holds beyond its code, so it adds no box and needs no
    // clearBoxes() or loadBoxes() of its own.
    DBGrid1->setColumns(
        {{u"Job01"_s, u"کد"_s, 70, StripedGrid::Number}, {u"Job02"_s, u"عنوان محل کار"_s, 300}});
}

QVariantMap Tfr_Job_loc::values() const
{
    return {{u"Job02"_s, ed_title->text()}};
}

// Sale kinds.

Tfr_sales::Tfr_sales(QWidget *parent)
    : SmallRegisterForm(saleKindRegister(),
                        {u"کد :"_s, u"عنوان مدل فروش :"_s, u"ed_title"_s,
                         u"لطفا کد را وارد نمائيد"_s, u"لطفا عنوان مدل فروش را وارد نمائيد"_s},
                        parent)
{
    chb_peik = rows().check(u"پيك مي باشد"_s, u"chb_peik"_s);
    // The courier flag SaleT03 has no grid column and is seen only in the check box. The list
    // query must still return it, or loadBoxes() would read every kind as unticked.
    DBGrid1->setColumns({{u"SaleT01"_s, u"کد مدل فروش"_s, 90, StripedGrid::Number},
                         {u"SaleT02"_s, u"عنوان مدل فروش"_s, 280}});
    // The shortcut and the button share this one action, so both end in btn_printClick().
    act_print =
        addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P), &Tfr_sales::btn_printClick);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    N1->setVisible(true);
    N2->setVisible(true);
}

void Tfr_sales::clearBoxes()
{
    chb_peik->setChecked(false);
}

void Tfr_sales::loadBoxes(const QSqlRecord &row)
{
    // Only 1 ticks the box; a null converts to 0 and leaves it clear.
    chb_peik->setChecked(row.value(u"SaleT03"_s).toInt() == 1);
}

QVariantMap Tfr_sales::values() const
{
    return {{u"SaleT02"_s, ed_title->text()}, {u"SaleT03"_s, chb_peik->isChecked()}};
}

// Prints the rows of the grid's own model, not a fresh query. The log entry is written before the
// preview opens, so it is there even when the user closes the preview without printing. It names
// the title in the edit box although the whole list is printed.
void Tfr_sales::btn_printClick()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, reg().place() + u"/"_s + ed_title->text(), u"چاپ"_s);
    report::Report rep(u"fr_sales"_s);
    rep.setLayout(saleKindsLayout());
    rep.setModel(u"frxDB_report"_s, DBGrid1->model());
    rep.useSettingsRow();
    // Replaces the header's [Date] with today's Jalali date; the object comes from the layout, so
    // the names must agree.
    rep.setText(u"Memo_date"_s, JalaliToday());
    rep.preview(this);
}

// Uses the same report name, layout and data as btn_printClick(), so the fields in the designer
// are those of the printed list. Memo_date is not replaced here and keeps its [Date] expression.
// The log entry follows once design() returns.
void Tfr_sales::printDesign()
{
    report::Report rep(u"fr_sales"_s);
    rep.setLayout(saleKindsLayout());
    rep.setModel(u"frxDB_report"_s, DBGrid1->model());
    rep.useSettingsRow();
    rep.design(this);
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, reg().place() + u"/"_s + ed_title->text(), u"طراحي چاپ"_s);
}

void Tfr_sales::exportToExcel()
{
    // exportList() supplies the model and the path; the lambda only passes them to the writer for
    // sale kinds and hands its result back.
    exportList({u"fr_sales"_s, reg().place(), u"Model-Forosh"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &m, const QString &path) {
                   return ExportSaleModelsToExcel(m, path);
               });
}

void Tfr_sales::showHelp()
{
    Tfr_shortcut::showFor(this, reg().menuCode);
}

// Table locations.

Tfr_miz_place::Tfr_miz_place(QWidget *parent)
    : SmallRegisterForm(tableLocationRegister(),
                        {QString(), u"عنوان محل ميز :"_s, u"ed_title"_s, QString(),
                         u"لطفا عنوان محل ميز را وارد نمائيد"_s},
                        parent)
{
    // The code caption and the missing-code message were passed empty, and the grid and values()
    // leave the code out as well: a location is known to the user by its title alone.
    DBGrid1->setColumns({{u"TLoc02"_s, u"عنوان محل ميز"_s, 360}});
}

QVariantMap Tfr_miz_place::values() const
{
    return {{u"TLoc02"_s, ed_title->text()}};
}

// Dining tables.

Tfr_table::Tfr_table(QWidget *parent)
    : SmallRegisterForm(diningTableRegister(),
                        {QString(), u"شماره ميز :"_s, u"ed_num"_s, QString(),
                         u"لطفا شماره ميز را وارد نمائيد"_s},
                        parent)
{
    cmb_loc = rows().combo(u"محل ميز :"_s, u"cmb_loc"_s);
    rows().markRequired();
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"+"_s);
    QGridLayout *grid = rows().layout();
    // The last grid row is the one the combo has just taken, so the button lands beside it: with
    // two rows, rowCount() - 1 gives row 1. A row added before this line would pull the button
    // away from the combo.
    grid->addWidget(SpeedButton1, grid->rowCount() - 1, 3);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_table::SpeedButton1Click);
    DBGrid1->setColumns({{u"Table02"_s, u"شماره ميز"_s, 100, StripedGrid::Number},
                         {u"TLoc02"_s, u"محل ميز"_s, 260}});
}

// Takes the query from the location register itself, so the combo offers what that register lists,
// with TLoc01 as the code and TLoc02 as the text.
void Tfr_table::fillLocations()
{
    cmb_loc->fill(tableLocationRegister().listSql, u"TLoc01"_s, u"TLoc02"_s);
}

void Tfr_table::FormShow()
{
    // The combo is filled before the base runs, because clearBoxes() and loadBoxes() can select a
    // location only among items already there.
    fillLocations();
    SmallRegisterForm::FormShow();
}

// With no locations the index becomes -1, which leaves nothing chosen, and checkBoxes() then
// refuses the table.
void Tfr_table::clearBoxes()
{
    // The first location, when there is one.
    cmb_loc->setCurrentIndex(cmb_loc->count() > 0 ? 0 : -1);
}

void Tfr_table::loadBoxes(const QSqlRecord &row)
{
    cmb_loc->setCode(row.value(u"Table03"_s));
}

// A table needs a location because values() puts the combo's code into Table03. On false the user
// has been told and the focus is on the combo.
bool Tfr_table::checkBoxes()
{
    if (cmb_loc->hasChoice())
        return true;
    ShowMsg(u"پيام"_s, u"لطفا مکان ميز را انتخاب نمائيد"_s);
    cmb_loc->setFocus();
    return false;
}

QVariantMap Tfr_table::values() const
{
    // The table number comes from ed_title, the base's title box, even though the constructor
    // passes the name ed_num for it.
    return {{u"Table02"_s, ed_title->text()}, {u"Table03"_s, cmb_loc->code()}};
}

// Lets the user maintain locations without leaving the table form. The right checked is the one
// for the location register, and without it nothing opens and the combo stays as it was.
void Tfr_table::SpeedButton1Click()
{
    if (!checkFormAccess(tableLocationRegister().menuCode))
        return;
    FormRegistry::open(tableLocationRegister().formClass, {this, 0, {}});
    // The choice is kept by code, not by index, since added or removed locations can shift the
    // positions. It is put back after the refill, so a newly added location appears in the list
    // but is not selected.
    const QVariant chosen = cmb_loc->code();
    fillLocations();
    cmb_loc->setCode(chosen);
}
