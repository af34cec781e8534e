/*
 * Lists purchase invoices or purchase returns for a period, with totals below the grid. One class
 * does the work for both: the InvoiceKind given to the constructor decides the form names, the
 * statement and whether discount and tax appear, and the two small classes at the end only choose
 * the kind and the title. The period boxes and the search panel are merged by conditions(), which
 * feeds both the list and its totals. Invoices are opened, edited and printed by a separate form
 * reached through FormRegistry, and the number passed along tells it which of these to do.
 */
#include "catalog/list_factor_kharid.h"

#include "catalog/catalog_print.h"
#include "catalog/purchase_store.h"
#include "catalog/register.h"
#include "catalog/search_panel.h"
#include "core/search_panel.h"
#include "core/amounts.h"
#include "core/db/connection.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/customer.h"
#include "sales/party_store.h"
#include "core/form_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

// Lets the two lists be opened by name. The registration objects are temporaries, so the work is
// done by constructing them; this has to run before either name is asked for.
void registerPurchaseLists()
{
    FormRegistration(u"Tfr_list_factor_kharid"_s, modalForm<Tfr_list_factor_kharid>());
    FormRegistration(u"Tfr_list_factor_kharid_b"_s, modalForm<Tfr_list_factor_kharid_b>());
}

namespace {

// The party form's menu code. newParty checks the right to insert against it, not against this
// list's own MenuCode.
constexpr int kPartyMenuCode = 109;

// The panel has a single lookup, so the callbacks below do not look at the value they are given.
enum class PartyLookup { None, Party };

// Makes a read-only box that starts at "0" and adds it with its label to the row. The parent owns
// both widgets; the returned pointer is for setting the text later.
QLineEdit *totalBox(QWidget *parent, QHBoxLayout *row, const QString &name, const QString &caption)
{
    auto *edit = new QLineEdit(u"0"_s, parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addWidget(edit);
    return edit;
}

} // namespace

// m_kind is set in the initializer list because formName() reads it in the body.
PurchaseList::PurchaseList(InvoiceKind kind, QWidget *parent)
    : Tfr_TemplateMali(parent), m_kind(kind)
{
    const bool purchase = kind == InvoiceKind::Purchase;
    setObjectName(formName());
    BitBtn1->hide();
    // Disabled as well as hidden, so that no other way of triggering the command is left.
    act_resid->setVisible(false);
    act_resid->setEnabled(false);
    N3->setVisible(false);

    // Button and shortcut share one action, and FormShow disables that action when the invoice
    // form is not registered.
    act_print_fact = addCommand(u"act_print_fact"_s, QKeySequence(Qt::CTRL | Qt::Key_F),
                                &PurchaseList::printInvoice);
    btn_print_fact = addButton(u"btn_print_fact"_s, u"چاپ فاکتور Ctrl+F"_s, act_print_fact);
    btn_del->setText(u"حذف Ctrl+Del"_s);

    QList<StripedGrid::Column> columns{
        {u"SFact01"_s, u"شماره فاکتور"_s, 80, StripedGrid::Number},
        {u"SFact03"_s, u"تاريخ"_s, 80},
        {u"Cust02"_s, u"نام طرف حساب"_s, 160},
        {u"Price_Pardakhti"_s, u"مبلغ پرداختي"_s, 100, StripedGrid::Amount},
        {u"SFact07"_s, u"اضافات"_s, 80, StripedGrid::Amount},
        {u"SFact06"_s, u"کسورات"_s, 80, StripedGrid::Amount}};
    // Discount and tax are inserted for purchases only. The columns are added in three steps so
    // that the total and the description stay last for both kinds.
    if (purchase)
        columns += {{u"SFact19"_s, u"مبلغ تخفيف "_s, 80, StripedGrid::Amount},
                    {u"SFact25"_s, u"مبلغ ماليات"_s, 80, StripedGrid::Amount}};
    columns += {{u"SFact05"_s, u"مبلغ کل"_s, 100, StripedGrid::Amount},
                {u"SFact08"_s, u"توضيحات"_s, 160}};
    DBGrid1->setColumns(columns);

    using F = SearchFilter;
    // The payable amount is filtered by an expression: a total of 1000 with additions of 50 and
    // deductions of 30 is found as 1020. The party filter has two boxes, the typed code and the
    // combo of names.
    m_filters = new SearchPanel(
        {{F::NumberRange, u"SFact01"_s, u"chb_num"_s, u"شماره فاکتور :"_s,
          {u"ed_num1"_s, u"ed_num2"_s}},
         {F::Lookup, u"SFact04"_s, u"chb_customer"_s, u"طرف حساب :"_s,
          {u"ed_code_cust"_s, u"cmb_customer"_s}, {}, FilterLookup(PartyLookup::Party)},
         {F::AmountRange, u"SFact07"_s, u"chb_ezafat"_s, u"اضافات :"_s,
          {u"ed_ezafat1"_s, u"ed_ezafat2"_s}},
         {F::AmountRange, u"SFact06"_s, u"chb_kosorat"_s, u"کسورات :"_s,
          {u"ed_kasr1"_s, u"ed_kasr2"_s}},
         {F::AmountRange, u"SFact05"_s, u"chb_kol"_s, u"مبلغ کل :"_s,
          {u"ed_kol1"_s, u"ed_kol2"_s}},
         {F::AmountRange, u"(SFact05 + SFact07) - (SFact06)"_s, u"chb_pardakhti"_s,
          u"مبلغ پرداختي :"_s, {u"ed_par1"_s, u"ed_par2"_s}},
         {F::Text, u"SFact08"_s, u"chb_exp"_s, u"توضيحات :"_s, {u"ed_exp"_s}}},
        {.fill = [](CodeCombo *combo,
                    FilterLookup) { combo->fill(partyListSql(), u"Cust01"_s, u"Cust02"_s); },
         .openPicker =
             [this](FilterLookup) {
                 // The choice does not come back from this call; receiveChoice puts it into the
                 // filter.
                 openPartyPicker();
                 return true;
             }},
        pnl_search);
    searchLayout()->addWidget(m_filters, 1);
    // Box 0 of a range is its lower end and box 1 its upper. For the party, 0 is the code and 1
    // the combo.
    const SearchPanel &p = *m_filters;
    chb_num = p.check(u"chb_num"_s);
    ed_num1 = p.box<DigitEdit>(u"chb_num"_s, 0);
    ed_num2 = p.box<DigitEdit>(u"chb_num"_s, 1);
    chb_customer = p.check(u"chb_customer"_s);
    ed_code_cust = p.box<QLineEdit>(u"chb_customer"_s, 0);
    cmb_customer = p.box<CodeCombo>(u"chb_customer"_s, 1);
    // The button is not part of the filter's description, so it is made here and added to the
    // party's line on the panel.
    SpeedButton1 = namedWidget<QToolButton>(this, u"SpeedButton1"_s);
    SpeedButton1->setText(u"+"_s);
    p.addToLine(u"chb_customer"_s, SpeedButton1);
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
    connect(SpeedButton1, &QToolButton::clicked, this, &PurchaseList::newParty);
    // editingFinished comes on Enter or when the box is left, not at each key, so a half-typed
    // date starts no search.
    connect(ed_az, &QLineEdit::editingFinished, this, &PurchaseList::search);
    connect(ed_ta, &QLineEdit::editingFinished, this, &PurchaseList::search);

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(u"مجموع :"_s, this));
    ed_pardakhti = totalBox(this, totals, u"ed_pardakhti"_s, QString());
    ed_ezafat = totalBox(this, totals, u"ed_ezafat"_s, QString());
    ed_kasriat = totalBox(this, totals, u"ed_kasriat"_s, QString());
    // For returns these two boxes are not made, which is why ShowTotals tests both pointers.
    if (purchase) {
        ed_takhfif = totalBox(this, totals, u"ed_takhfif"_s, QString());
        ed_maliat = totalBox(this, totals, u"ed_maliat"_s, QString());
    }
    ed_kol = totalBox(this, totals, u"ed_kol"_s, QString());
    totals->addStretch(1);
    bodyLayout()->addLayout(totals);
}

// Gives the two kinds separate names, for the widget itself and for the guarded calls, printing
// and export.
QString PurchaseList::formName() const
{
    return m_kind == InvoiceKind::Purchase ? u"fr_list_factor_kharid"_s
                                           : u"fr_list_factor_kharid_b"_s;
}

// The name under which the invoice form is looked up in the registry; a return has its own form.
QString PurchaseList::invoiceFormName() const
{
    return m_kind == InvoiceKind::Purchase ? u"Tfr_factor_kharid"_s
                                           : u"Tfr_factor_kharid_Bargasht"_s;
}

void PurchaseList::FormShow()
{
    pnl_search->hide();
    guardedRun(formName(), [this] { m_filters->fillLookups(); });
    // The list opens on today's invoices. The next call applies that choice and, through search(),
    // loads the grid for the first time, so the lookups are filled before it.
    cmb_kind_date->setCurrentIndex(Today);
    cmb_kind_dateCloseUp();
    enableByRights(MenuCode);
    // The invoice forms open from here only once they are part of the program.
    if (!FormRegistry::contains(invoiceFormName())) {
        // Comes after enableByRights, which could otherwise switch the actions on again. Deleting
        // is left alone because it does not need the invoice form.
        for (QAction *a : {act_new, act_edit, act_print_fact})
            a->setEnabled(false);
    }
    Tfr_TemplateMali::FormShow();
}

void PurchaseList::cmb_kind_dateCloseUp()
{
    // The base class goes first, because search() reads the period from the date boxes.
    Tfr_TemplateMali::cmb_kind_dateCloseUp();
    search();
}

void PurchaseList::sp_all_dateClick()
{
    // The combo is set as well, so that it agrees with the period now shown.
    cmb_kind_date->setCurrentIndex(AllTime);
    Tfr_TemplateMali::sp_all_dateClick();
    search();
}

// Used by search() and by ShowTotals(), so the totals cover the same invoices as the rows. A new
// filter belongs here, not in one of the two.
ListQuery PurchaseList::conditions() const
{
    ListQuery q;
    // An empty date becomes a null value, so the placeholder text is not compared with SFact03.
    // With only the first date given, the range has a start and no end.
    const auto end = [](const QString &date) {
        return date == DateEdit::emptyDate() ? QVariant() : QVariant(date);
    };
    q.addRange(u"SFact03"_s, end(ed_az->date()), end(ed_ta->date()));
    m_filters->addConditions(q);
    return q;
}

void PurchaseList::search()
{
    const ListQuery query = purchaseListQuery(m_kind, conditions());
    // The totals are computed only if the list could be loaded; otherwise the earlier ones stay.
    if (guardedRun(formName(), [&] { openList(query.sql, query.params); }))
        ShowTotals();
}

void PurchaseList::ShowTotals()
{
    // Filled by a query of its own and not by adding up the grid. If that query fails, the method
    // returns before touching a box, so the boxes do not show a mixture of old and new sums.
    PurchaseListTotals t;
    if (!guardedRun(formName(),
                    [&] { t = purchaseListTotals(mainConnection(), m_kind, conditions()); }))
        return;
    ed_kol->setText(formatAmount(t.total));
    ed_kasriat->setText(formatAmount(t.deductions));
    ed_ezafat->setText(formatAmount(t.additions));
    ed_pardakhti->setText(formatAmount(t.payable));
    if (ed_takhfif)
        ed_takhfif->setText(formatAmount(t.discount));
    if (ed_maliat)
        ed_maliat->setText(formatAmount(t.vat));
}

void PurchaseList::receiveChoice(const PartyChoice &choice)
{
    // Sets the filter without searching; the list changes at the next search.
    m_filters->setChoice(PartyLookup::Party, choice.code);
}

void PurchaseList::openPartyPicker()
{
    // Passes this list along with the request, as the form the picker is opened from.
    FormRegistry::open(u"Tfr_searchCust"_s, {this});
}

void PurchaseList::newParty()
{
    // Checked before the form is made, so a user without the right does not see it.
    if (!checkInsertAccess(kPartyMenuCode))
        return;
    auto form = std::make_unique<Tfr_customer>(this);
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    // Filled again so that the new party can be chosen in the filter at once. This also happens
    // when the form was cancelled.
    guardedRun(formName(), [this] { m_filters->fillLookups(); });
}

// The number doubles as the request: 0 asks for a new invoice, 25 opens invoice 25, and
// printInvoice sends -25 to print it. This works because stored numbers are above 0.
void PurchaseList::openInvoice(qint64 number)
{
    // The invoice form reads the invoice to open from the request's tag: none for a new
    // invoice.
    FormRegistry::open(invoiceFormName(), {this, int(number), {}});
    search();
}

void PurchaseList::newDocument()
{
    openInvoice(0);
}

void PurchaseList::editDocument()
{
    // Without this check an empty grid would give number 0, and the form would open a new invoice
    // instead.
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    openInvoice(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong());
}

void PurchaseList::printInvoice()
{
    // An empty grid would give 0 here, which has no negative and would ask for a new invoice.
    // Printing changes no data, so there is no search afterwards.
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
        return;
    }
    // A negative tag asks the invoice form to print the stored invoice unshown.
    FormRegistry::open(
        invoiceFormName(),
        {this, -int(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong()), {}});
}

void PurchaseList::deleteDocument()
{
    // On an empty grid the record has no fields, so value() gives an invalid variant and
    // guardedDelete gets no code.
    const QSqlRecord row = DBGrid1->isEmpty() ? QSqlRecord() : DBGrid1->currentRecord();
    const QVariant number = row.value(u"SFact01"_s);
    // Shared by the two lambdas below: the confirmation sets it and the removal reads it. Both
    // hold it by reference, so they must not be kept beyond this call.
    bool withPayment = false;
    guardedDelete({.formName = formName(),
                   .code = number,
                   .remove =
                       [&](const QSqlDatabase &db) {
                           deletePurchase(db, number.toLongLong(), m_kind, withPayment);
                           return true;
                       },
                   .question = u"آيا فاکتور انتخابي حذف شود؟؟"_s,
                   .confirmed =
                       [&] {
                           // The second question is asked only for a purchase whose SFact10 is
                           // above 0. For a return, or an amount of 0, the && stops early and
                           // withPayment stays false.
                           withPayment = m_kind == InvoiceKind::Purchase &&
                                         row.value(u"SFact10"_s).toDouble() > 0 &&
                                         AskYesNo(u"اخطار حذف"_s,
                                                  u"آيا اطلاعات مربوط به تسويه نقدي نيز حذف شود؟؟"_s) ==
                                             Desktop::Yes;
                       }});
    // Runs whatever the outcome, so an invoice that is no longer there also leaves the grid.
    search();
}

report::Layout PurchaseList::printLayout() const
{
    const bool purchase = m_kind == InvoiceKind::Purchase;
    // The widths add up to 238 for purchases and 198 for returns, on a landscape page. A further
    // column has to find its room within that.
    QList<ListPrintColumn> columns{
        {u"شماره فاکتور"_s, u"SFact01"_s, 20}, {u"تاريخ "_s, u"SFact03"_s, 20},
        {u"نام طرف حساب"_s, u"Cust02"_s, 35},  {u"مبلغ پرداختي"_s, u"Price_Pardakhti"_s, 24, true},
        {u"اضافات"_s, u"SFact07"_s, 20, true}, {u"کسورات"_s, u"SFact06"_s, 20, true}};
    if (purchase)
        columns += {{u"تخفيف"_s, u"SFact19"_s, 20, true}, {u"ماليات"_s, u"SFact25"_s, 20, true}};
    columns += {{u"مبلغ کل"_s, u"SFact05"_s, 24, true}, {u"توضيحات"_s, u"SFact08"_s, 35}};
    // The summed fields are listed in the order of their columns. Price_Pardakhti is named
    // separately below, next to the caption of the sum line.
    QStringList sums{u"SFact07"_s, u"SFact06"_s};
    if (purchase)
        sums += {u"SFact19"_s, u"SFact25"_s};
    sums << u"SFact05"_s;
    return listPrintLayout(purchase ? u".:: ليست فاکتور هاي خريد"_s
                                    : u".:: ليست فاکتور هاي برگشت از خريد"_s,
                           columns, {u"مجموع  :"_s, u"Price_Pardakhti"_s, sums},
                           {.landscape = true, .period = true});
}

// Adds the period to the common list report. The dates are read from the boxes at this moment,
// while the rows are those of the last search.
std::unique_ptr<report::Report> PurchaseList::listReport() const
{
    auto report = catalogListReport(formName(), printLayout(), *DBGrid1->model());
    report->setText(u"Memo_date1"_s, ed_az->date());
    report->setText(u"Memo_date2"_s, ed_ta->date());
    return report;
}

void PurchaseList::print()
{
    auto &dm = Tfr_dm::instance();
    // The title is trimmed because both constructors pad it with trailing spaces.
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    listReport()->preview(this);
}

void PurchaseList::printDesign()
{
    // The designer gets the bare layout, without rows or period dates.
    designCatalogList(this, formName(), title().trimmed(), printLayout());
}

void PurchaseList::exportToExcel()
{
    // The totals go to the sheet as the formatted texts on the screen, not computed again. These
    // are the four boxes that both kinds have.
    const QString pardakhti = ed_pardakhti->text();
    const QString ezafat = ed_ezafat->text();
    const QString kasriat = ed_kasriat->text();
    const QString kol = ed_kol->text();
    exportList(
        {formName(), title().trimmed(),
         m_kind == InvoiceKind::Purchase ? u"List-Factor-Kharid"_s : u"List-Factor-Kharid_B"_s},
        *DBGrid1->model(), [&](QAbstractItemModel &m, const QString &path) {
            return ExportPurchaseInvoicesToExcel(m, path, pardakhti, ezafat, kasriat, kol);
        });
}

void PurchaseList::showHelp()
{
    // Both kinds show the same help, as they share one MenuCode.
    Tfr_shortcut::showFor(this, MenuCode);
}

// The title is set here and not in the base class; printing, the designer and the export read it
// back through title().
Tfr_list_factor_kharid::Tfr_list_factor_kharid(QWidget *parent)
    : PurchaseList(InvoiceKind::Purchase, parent)
{
    setTitle(u"ليست فاکتور هاي خريد                "_s);
}

// Passing PurchaseReturn is what switches the base class to the return's names, columns and
// invoice form.
Tfr_list_factor_kharid_b::Tfr_list_factor_kharid_b(QWidget *parent)
    : PurchaseList(InvoiceKind::PurchaseReturn, parent)
{
    setTitle(u"ليست فاکتور هاي برگشت از خريد                "_s);
}
