/*
 * Shows the sales return invoices of a date range, narrowed by a search panel, with five totals
 * under the grid. conditions() turns the date boxes and the panel into one ListQuery, and search()
 * feeds it to both the list query and the totals query. Adding, editing, printing and layout
 * design go through a short-lived Tfr_factor_return; add and edit search again once that screen
 * closes. Deleting runs through guardedDelete, and also ends in a new search. The list's own print
 * and its Excel export work from the grid's model, so they follow the last search.
 */
#include "sales/list_factor_return.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/report/report.h"
#include "core/search_panel.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/factor_return.h"
#include "treasury/list_print.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One key for the object name, the guarded calls, the delete, the report and the export, so
// changing it touches all of them. The form registry uses a different name, given in
// registerReturnForms.
const QString kFormName = u"fr_list_factor_return"_s;

// What the search panel's party combo lists.
enum class ReturnLookup { Party = 1 };

// Null gives an empty text, while a real zero still goes through formatAmount. An SQL sum over no
// rows is null, so a total of nothing stays blank.
QString groupedOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : formatAmount(value.toDouble());
}

} // namespace

// The order matters: the search panel must exist before its boxes are looked up, and the date
// boxes are connected last, when everything search() touches has been created.
Tfr_list_factor_return::Tfr_list_factor_return(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    btn_del->setText(u"حذف Ctrl+Del"_s);
    // No receipt here: its button, key and design entry are gone.
    act_resid->setVisible(false);
    // A disabled action does not answer its shortcut, so the key is dead as well as the entry
    // hidden.
    act_resid->setEnabled(false);
    N3->setVisible(false);

    DBGrid1->setColumns({{u"SFact01"_s, u"شماره فاکتور"_s, 80, StripedGrid::Number},
                         {u"SFact03"_s, u"تاريخ"_s, 80},
                         {u"Cust02"_s, u"نام طرف حساب"_s, 160},
                         {u"Price_Pardakhti"_s, u"مبلغ پرداختي"_s, 100, StripedGrid::Amount},
                         {u"SFact07"_s, u"اضافات"_s, 80, StripedGrid::Amount},
                         {u"SFact06"_s, u"کسورات"_s, 80, StripedGrid::Amount},
                         {u"SFact05"_s, u"مبلغ کل"_s, 100, StripedGrid::Amount},
                         {u"SFact10"_s, u"مبلغ نقدي"_s, 90, StripedGrid::Amount},
                         {u"SFact08"_s, u"توضيحات"_s, 160}});

    btn_factor_a4 = addButton(u"btn_factor_a4"_s, u"چاپ فاکتور  A4"_s);
    btn_print_a5 = addButton(u"btn_print_a5"_s, u"چاپ فاکتور  A5"_s);
    btn_print_pos = addButton(u"btn_print_pos"_s, u"چاپ فاکتور  Pos"_s);
    // The numbers 0, 1 and 2 stand for A4, A5 and Pos in both printReturn and designReturn, which
    // take any value other than 0 and 1 as Pos.
    connect(btn_factor_a4, &QPushButton::clicked, this, [this] { printReturn(0); });
    connect(btn_print_a5, &QPushButton::clicked, this, [this] { printReturn(1); });
    connect(btn_print_pos, &QPushButton::clicked, this, [this] { printReturn(2); });
    A41 = menuEntry("A41", u"طراحي چاپ فاکتور A4"_s,
                    addCommand(u"act_design_a4"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1),
                               [this] { designReturn(0); }));
    A51 = menuEntry("A51", u"طراحي چاپ فاکتور A5"_s,
                    addCommand(u"act_design_a5"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2),
                               [this] { designReturn(1); }));
    N7 = menuEntry("N7", u"طراحي چاپ فاکتور Pos"_s,
                   addCommand(u"act_design_pos"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3),
                              [this] { designReturn(2); }));
    // Moves each entry to just before N6. As each one is inserted directly before N6, they end up
    // in the order A41, A51, N7.
    for (QAction *entry : {A41, A51, N7}) {
        menu_Setting->removeAction(entry);
        menu_Setting->insertAction(N6, entry);
    }

    using F = SearchFilter;
    // Each filter is given by its kind, the column or SQL expression it tests, its check box name,
    // its caption and its box names. The same conditions go into the list and the totals query, so
    // a column named here has to be valid in both. The payable amount is tested as an expression:
    // a total of 1000 with additions of 50 and deductions of 150 is matched as 900.
    m_filters = new SearchPanel(
        {{F::NumberRange,
          u"SFact01"_s,
          u"chb_num"_s,
          u"شماره فاکتور :"_s,
          {u"ed_num1"_s, u"ed_num2"_s}},
         {F::Lookup,
          u"SFact04"_s,
          u"chb_customer"_s,
          u"طرف حساب :"_s,
          {u"ed_code_cust"_s, u"cmb_customer"_s},
          {},
          FilterLookup(ReturnLookup::Party)},
         {F::AmountRange,
          u"SFact07"_s,
          u"chb_ezafat"_s,
          u"اضافات :"_s,
          {u"ed_ezafat1"_s, u"ed_ezafat2"_s}},
         {F::AmountRange,
          u"SFact06"_s,
          u"chb_kosorat"_s,
          u"کسورات :"_s,
          {u"ed_kasr1"_s, u"ed_kasr2"_s}},
         {F::AmountRange,
          u"SFact05"_s,
          u"chb_kol"_s,
          u"مبلغ کل :"_s,
          {u"ed_kol1"_s, u"ed_kol2"_s}},
         {F::AmountRange,
          u"(SFact05+SFact07)-(SFact06)"_s,
          u"chb_pardakhti"_s,
          u"مبلغ پرداختي :"_s,
          {u"ed_par1"_s, u"ed_par2"_s}},
         {F::Text, u"SFact08"_s, u"chb_exp"_s, u"توضيحات :"_s, {u"ed_exp"_s}}},
        {.fill =
             [](CodeCombo *combo, FilterLookup) {
                 // The lookup argument is ignored because the party filter is the panel's only
                 // lookup.
                 combo->fill(u"select Cust01, Cust02 from BCustomer order by Cust02"_s,
                             u"Cust01"_s, u"Cust02"_s);
             },
         .openPicker =
             [this](FilterLookup) {
                 // The list passes itself along as the receiver; the chosen party comes back
                 // through receiveChoice.
                 FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
                 return true;
             }},
        pnl_search, 3);
    searchLayout()->addWidget(m_filters, 1);
    // Boxes are found by their filter's check box name and their position in its name list, so
    // renaming or reordering boxes above means changing these lines too. For the party, 0 is the
    // code box and 1 the combo.
    const SearchPanel &p = *m_filters;
    chb_num = p.check(u"chb_num"_s);
    ed_num1 = p.box<DigitEdit>(u"chb_num"_s, 0);
    ed_num2 = p.box<DigitEdit>(u"chb_num"_s, 1);
    chb_customer = p.check(u"chb_customer"_s);
    ed_code_cust = p.box<DigitEdit>(u"chb_customer"_s, 0);
    cmb_customer = p.box<CodeCombo>(u"chb_customer"_s, 1);
    chb_ezafat = p.check(u"chb_ezafat"_s);
    ed_ezafat1 = p.box<AmountEdit>(u"chb_ezafat"_s, 0);
    ed_ezafat2 = p.box<AmountEdit>(u"chb_ezafat"_s, 1);
    chb_kosorat = p.check(u"chb_kosorat"_s);
    ed_kasr1 = p.box<AmountEdit>(u"chb_kosorat"_s, 0);
    ed_kasr2 = p.box<AmountEdit>(u"chb_kosorat"_s, 1);
    chb_kol = p.check(u"chb_kol"_s);
    ed_kol1 = p.box<AmountEdit>(u"chb_kol"_s, 0);
    ed_kol2 = p.box<AmountEdit>(u"chb_kol"_s, 1);
    chb_pardakhti = p.check(u"chb_pardakhti"_s);
    ed_par1 = p.box<AmountEdit>(u"chb_pardakhti"_s, 0);
    ed_par2 = p.box<AmountEdit>(u"chb_pardakhti"_s, 1);
    chb_exp = p.check(u"chb_exp"_s);
    ed_exp = p.box<QLineEdit>(u"chb_exp"_s);

    auto *totals = new QHBoxLayout;
    bodyLayout()->addLayout(totals);
    // Each tuple holds the address of a member pointer, so the loop both creates the box and
    // stores it in the member that ShowTotals fills.
    for (auto [target, name, caption] :
         {std::tuple{&ed_kol, u"ed_kol"_s, u"مبلغ کل"_s},
          std::tuple{&ed_kasriat, u"ed_kasriat"_s, u"کسورات"_s},
          std::tuple{&ed_ezafat, u"ed_ezafat"_s, u"اضافات"_s},
          std::tuple{&ed_pardakhti, u"ed_pardakhti"_s, u"مبلغ پرداختي"_s},
          std::tuple{&ed_naghd, u"ed_naghd"_s, u"مبلغ نقدي"_s}}) {
        totals->addWidget(new QLabel(caption + u" :"_s, this));
        *target = namedWidget<QLineEdit>(this, name);
        (*target)->setReadOnly(true);
        totals->addWidget(*target);
    }
    // textChanged also fires when code sets the text. The visibility test keeps such changes from
    // running queries while the form is not on screen; FormShow does its own search.
    connect(ed_az, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
    connect(ed_ta, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
}

void Tfr_list_factor_return::FormShow()
{
    // The trailing spaces belong to the caption only; wherever the title is reused for logging or
    // export it is trimmed first.
    setTitle(u"ليست فاکتور هاي برگشت از فروش                "_s);
    guardedRun(kFormName, [this] { m_filters->fillLookups(); });
    pnl_search->hide();
    cmb_kind_date->setCurrentIndex(Today);
    // Changing the index in code closes no drop-down, so the handler is called by hand, before the
    // search that reads the dates.
    cmb_kind_dateCloseUp();
    search();
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
}

// Reads the widgets afresh on every call and keeps nothing, so the result is a snapshot of the
// moment.
ListQuery Tfr_list_factor_return::conditions() const
{
    ListQuery q;
    q.addPeriod(u"SFact03"_s, ed_az->date(), ed_ta->date());
    m_filters->addConditions(q);
    return q;
}

// Both queries get the same snapshot of the conditions, so the totals describe the same selection
// as the grid. Calling conditions() twice could let them drift apart.
void Tfr_list_factor_return::search()
{
    const ListQuery where = conditions();
    const ReturnQuery q = returnListQuery(where);
    guardedRun(kFormName, [&] { openList(q.sql, q.params); });
    ShowTotals(where);
}

// Call it with the conditions the list was opened with.
void Tfr_list_factor_return::ShowTotals(const ListQuery &where)
{
    const ReturnQuery q = returnTotalsQuery(where);
    // Declared outside the lambda because the query object ends with it; the record is a copy and
    // survives. If no row is read it stays empty, every lookup by name yields an invalid value,
    // and the boxes are cleared instead of keeping old sums.
    QSqlRecord sums;
    guardedRun(kFormName, [&] {
        QSqlQuery query = sqlExec(Tfr_dm::instance().connection(), q.sql, q.params);
        if (query.next())
            sums = query.record();
    });
    ed_kol->setText(groupedOrEmpty(sums.value(u"Price_Factor"_s)));
    ed_kasriat->setText(groupedOrEmpty(sums.value(u"Kasriat"_s)));
    ed_ezafat->setText(groupedOrEmpty(sums.value(u"Ezafat"_s)));
    ed_pardakhti->setText(groupedOrEmpty(sums.value(u"Price_Pardakhti"_s)));
    ed_naghd->setText(groupedOrEmpty(sums.value(u"naghdi"_s)));
}

// Puts the picked party's code into the panel's party filter; this method does not itself call
// search().
void Tfr_list_factor_return::receiveChoice(const PartyChoice &choice)
{
    m_filters->setChoice(ReturnLookup::Party, choice.code);
}

// The result of exec() is not looked at, so the list is searched again even if the user saved
// nothing. The form is released at the end of the method instead of living on as a child of the
// list.
void Tfr_list_factor_return::newDocument()
{
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 0;
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    search();
}

void Tfr_list_factor_return::editDocument()
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 0;
    form->Mode = formModeText(FormMode::Edit);
    // The invoice is loaded before the screen is shown. If loading fails, the screen never opens
    // and the list stays as it is.
    if (!form->LoadInvoice(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong()))
        return;
    form->exec();
    search();
}

// Never shows the invoice screen: it loads the selected return into it and calls the handler of
// the matching print button. Tag is 1 here and 0 when the screen is opened for work.
void Tfr_list_factor_return::printReturn(int paper)
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
        return;
    }
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 1;
    if (!form->LoadInvoice(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong()))
        return;
    if (paper == 0)
        form->btn_print_a4Click();
    else if (paper == 1)
        form->btn_print_a5Click();
    else
        form->btn_print_posClick();
}

// Needs no selected invoice, as only the layout is edited, so it has no check for an empty list.
void Tfr_list_factor_return::designReturn(int paper)
{
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->designLayout(paper == 0   ? Tfr_factor_return::Paper::A4
                       : paper == 1 ? Tfr_factor_return::Paper::A5
                                    : Tfr_factor_return::Paper::Pos);
    form.reset();
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
}

void Tfr_list_factor_return::deleteDocument()
{
    if (!checkDeleteRight(MenuCode))
        return;
    // On an empty list the record is empty and the number an invalid value, which is handed to
    // guardedDelete as the code.
    const QSqlRecord row = DBGrid1->isEmpty() ? QSqlRecord() : DBGrid1->currentRecord();
    const QVariant number = row.value(u"SFact01"_s);
    // Carries the answer from the confirmed step to the remove step. Both lambdas refer to locals
    // of this method, so they must not be kept beyond this call.
    bool withRefund = false;
    guardedDelete({.formName = kFormName,
                   .code = number,
                   .remove =
                       [&](const QSqlDatabase &db) {
                           deleteSalesReturn(db, number.toLongLong(), withRefund);
                           return true;
                       },
                   .question = u"آيا فاکتور انتخابي حذف شود؟؟"_s,
                   .confirmed =
                       [&] {
                           // The cash question is asked only when the invoice has a cash amount.
                           // With 250000 the user chooses; with 0 the test stops early, nothing is
                           // asked and the flag is false.
                           withRefund = row.value(u"SFact10"_s).toDouble() > 0 &&
                                        AskYesNo(u"اخطار حذف"_s,
                                                 u"آيا اطلاعات مربوط به تسويه نقدي نيز حذف شود؟؟"_s) ==
                                            Desktop::Yes;
                       }});
    search();
}

// Uses no widget, so the layout can be had without a form. Its field names must exist in the
// grid's model, which print() binds to the report.
report::Layout Tfr_list_factor_return::printLayout()
{
    return listPrintLayout(u".:: ليست فاکتور هاي برگشت از  فروش"_s,
                           {{u"شماره فاکتور"_s, u"SFact01"_s, 20},
                            {u"تاريخ "_s, u"SFact03"_s, 20},
                            {u"نام طرف حساب"_s, u"Cust02"_s, 30},
                            {u"مبلغ پرداختي"_s, u"Price_Pardakhti"_s, 20, true},
                            {u"اضافات"_s, u"SFact07"_s, 16, true},
                            {u"کسورات"_s, u"SFact06"_s, 16, true},
                            {u"مبلغ کل"_s, u"SFact05"_s, 20, true},
                            {u"مبلغ نقدي"_s, u"SFact10"_s, 18, true},
                            {u"توضيحات"_s, u"SFact08"_s, 18}},
                           {u"مجموع  :"_s,
                            u"Price_Pardakhti"_s,
                            {u"SFact07"_s, u"SFact06"_s, u"SFact05"_s, u"SFact10"_s}},
                           {.period = true});
}

// Prints the rows the grid holds now, while the two period dates are read from the date boxes at
// this moment.
void Tfr_list_factor_return::print()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    report::Report report(kFormName);
    report.setLayout(printLayout());
    report.setModel(u"frxDB_report"_s, DBGrid1->model());
    report.useSettingsRow();
    report.setText(u"Memo_date"_s, JalaliToday());
    report.setText(u"Memo_date1"_s, ed_az->text());
    report.setText(u"Memo_date2"_s, ed_ta->text());
    report.preview(this);
}

// Uses the same form name and layout as print(), but binds no data. The invoice layouts are
// designed through designReturn instead.
void Tfr_list_factor_return::printDesign()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
    report::Report report(kFormName);
    report.setLayout(printLayout());
    report.design(this);
}

void Tfr_list_factor_return::exportToExcel()
{
    // The order is payable, additions, deductions, total, cash, which is not the order on screen.
    // The export takes them by position, so both places must change together. The texts are copied
    // into the lambda as displayed, blanks included.
    const QStringList totals{ed_pardakhti->text(), ed_ezafat->text(), ed_kasriat->text(),
                             ed_kol->text(), ed_naghd->text()};
    exportList({kFormName, title().trimmed(), u"List-Factor-Return"_s}, *DBGrid1->model(),
               [totals](QAbstractItemModel &m, const QString &path) {
                   return ExportReturnedInvoicesToExcel(m, path, totals[0], totals[1], totals[2],
                                                        totals[3], totals[4]);
               });
}

// Has to run before the list can be opened from the registry by this name.
void registerReturnForms()
{
    FormRegistration(u"Tfr_list_factor_return"_s, modalForm<Tfr_list_factor_return>());
}
