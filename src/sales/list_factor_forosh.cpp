/*
 * Lists the sales invoices of the current cashier and cash box, with filters, sums below the grid,
 * courier handling and the commands to open, delete, print and settle an invoice. m_query holds
 * the statement on show, while m_conditions or m_courierView tells how its sums are made. search()
 * builds the query from the dates, times and filter panel and drops the courier view;
 * showCourierView() sets one. Both end in requery(), which fills the grid first and the sums
 * after. m_shown holds back the searches that date changes start until FormShow() has finished.
 */
#include "sales/list_factor_forosh.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/report/report.h"
#include "core/search_panel.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/customer.h"
#include "sales/invoice_print.h"
#include "sales/register.h"
#include "sales/tasvie.h"
#include "treasury/list_print.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerSalesListForm()
{
    FormRegistration(u"Tfr_List_Factor_forosh"_s, modalForm<Tfr_List_Factor_forosh>());
}

namespace {

// Serves as the form's object name, as the name passed to guardedRun() and the delete, and as the
// name of the list's report and export, so a change here reaches all of them.
const QString kFormName = u"fr_List_Factor_forosh"_s;
constexpr int kPartyMenu = 109;
const QString kNoTime = u"00:00"_s;

// SQL gives NULL for a sum over no rows; that shows as an empty box, not as 0.
QString totalText(const QVariant &sum)
{
    return sum.isNull() ? QString() : formatAmount(sum.toDouble());
}

} // namespace

Tfr_List_Factor_forosh::Tfr_List_Factor_forosh(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    setClientSize(QSize(1020, 600));

    DBGrid1->setObjectName(u"DBGrid1"_s);
    const auto centred = Qt::AlignHCenter;
    DBGrid1->setColumns({
        {u"SFact01"_s, u"شماره فاکتور"_s, 80, StripedGrid::Number, centred},
        {u"SFact03"_s, u"تاريخ"_s, 75, StripedGrid::Text, centred},
        {u"FactorTime"_s, u"ساعت"_s, 45, StripedGrid::Text, centred},
        {u"Cust02"_s, u"نام طرف حساب"_s, 120, StripedGrid::Text, centred},
        {u"SaleT02"_s, u"مدل فروش"_s, 80, StripedGrid::Text, centred},
        {u"PricePardakhti"_s, u"مبلغ پرداختي"_s, 85, StripedGrid::Amount, centred},
        {u"PriceMande"_s, u"مانده فاکتور"_s, 85, StripedGrid::Amount, centred},
        {u"SFact05"_s, u"مبلغ کل"_s, 85, StripedGrid::Amount, centred},
        {u"SFact19"_s, u"تخفيف"_s, 65, StripedGrid::Amount, centred},
        {u"SFact06"_s, u"کسورات"_s, 65, StripedGrid::Amount, centred},
        {u"SFact07"_s, u"اضافات"_s, 65, StripedGrid::Amount, centred},
        {u"SFact25"_s, u"ماليات"_s, 65, StripedGrid::Amount, centred},
        {u"SFact23"_s, u"هزينه پيک"_s, 65, StripedGrid::Amount, centred},
    });

    // The time window stands beside the dates.
    ed_Time_From = namedWidget<QLineEdit>(this, u"ed_Time_From"_s);
    ed_Time_To = namedWidget<QLineEdit>(this, u"ed_Time_To"_s);
    for (QLineEdit *e : {ed_Time_From, ed_Time_To}) {
        e->setInputMask(u"99:99"_s);
        e->setText(kNoTime);
        e->setFixedWidth(60);
        e->setAlignment(Qt::AlignCenter);
    }
    if (auto *dateBar = qobject_cast<QHBoxLayout *>(bodyLayout()->itemAt(0)->layout())) {
        // Both boxes go in at the same index, so the one inserted last stands first. With
        // sp_all_date at index 4, ed_Time_To takes 4, then ed_Time_From takes 4 and pushes
        // ed_Time_To to 5 and the button to 6. Inserting them in reading order would swap the two
        // ends.
        const int at = dateBar->indexOf(sp_all_date);
        dateBar->insertWidget(at, ed_Time_To);
        dateBar->insertWidget(at, ed_Time_From);
    }

    buildFilters();
    buildTotals();

    // The receipt commands do not belong to invoices.
    act_resid->setVisible(false);
    // This has to come before buildInvoiceCommands(), which cuts BitBtn1 loose from act_resid and
    // then enables and shows the button again for the print panel.
    act_resid->setEnabled(false);
    buildInvoiceCommands();
    N3->setVisible(false);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    connect(DBGrid1, &QAbstractItemView::doubleClicked, act_edit, &QAction::trigger);

    sp_peik_tasvie_nashode = addButton(u"sp_peik_tasvie_nashode"_s, u"فاکتورهاي ارسالي با پيک (تسويه نشده)"_s);
    connect(sp_peik_tasvie_nashode, &QPushButton::clicked, this,
            &Tfr_List_Factor_forosh::sp_peik_tasvie_nashodeClick);
    btn_not_select_peik =
        addButton(u"btn_not_select_peik"_s, u"فاكتورهاي ثبت شده بدون پيك  F6"_s,
                  addCommand(u"act_not_select_peik"_s, Qt::Key_F6,
                             &Tfr_List_Factor_forosh::btn_not_select_peikClick));
    btn_tasvie_peik = addButton(u"btn_tasvie_peik"_s, u"بازگشت پيک"_s);
    connect(btn_tasvie_peik, &QPushButton::clicked, this,
            &Tfr_List_Factor_forosh::btn_tasvie_peikClick);
    btn_edit_peik = addButton(u"btn_edit_peik"_s, u"تصحيح نام پيك"_s);
    connect(btn_edit_peik, &QPushButton::clicked, this,
            &Tfr_List_Factor_forosh::btn_edit_peikClick);
    pnl_edit_peik = new CourierPanel(this);
    bodyLayout()->addWidget(pnl_edit_peik);
    // A saved courier runs search(), not requery(), so the list returns to the dates and filters
    // even when a courier view was showing.
    connect(pnl_edit_peik, &CourierPanel::saved, this, &Tfr_List_Factor_forosh::search);
    connect(DBGrid1, &QAbstractItemView::clicked, this, &Tfr_List_Factor_forosh::rowChosen);
    // Setting a date from code fires textChanged just as typing does. The m_shown test lets the
    // form set its dates while opening, and lets the preset handlers change both, without a query
    // for each change.
    for (DateEdit *date : {ed_az, ed_ta})
        connect(date, &QLineEdit::textChanged, this, [this] {
            if (m_shown)
                search();
        });
}

// saleListFilters() describes the filters and SearchPanel makes their boxes. The members assigned
// here are shortcuts to those boxes, found by the check box's name and the position on its line,
// so a renamed or reordered filter must be followed here. FormShow() fills the combos later,
// through the fill callback.
void Tfr_List_Factor_forosh::buildFilters()
{
    m_filters = new SearchPanel(
        saleListFilters(),
        {.fill = [this](CodeCombo *combo, FilterLookup lookup) { fillLookup(combo, lookup); },
         .openPicker =
             [this](FilterLookup lookup) {
                 // Only the party lookup has a search form to open; false tells the panel that no
                 // picker was opened for the other lookups. The party picked comes back through
                 // receiveChoice().
                 if (lookup != FilterLookup(SaleListLookup::Party))
                     return false;
                 FormRegistry::open(u"Tfr_searchCust"_s, FormRequest{this});
                 return true;
             }},
        pnl_search);
    searchLayout()->addWidget(m_filters, 1);
    const SearchPanel &p = *m_filters;
    chb_num = p.check(u"chb_num"_s);
    ed_num1 = p.box<DigitEdit>(u"chb_num"_s, 0);
    ed_num2 = p.box<DigitEdit>(u"chb_num"_s, 1);
    chb_customer = p.check(u"chb_customer"_s);
    ed_code_cust = p.box<DigitEdit>(u"chb_customer"_s, 0);
    cmb_customer = p.box<CodeCombo>(u"chb_customer"_s, 1);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"+"_s);
    p.addToLine(u"chb_customer"_s, SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_List_Factor_forosh::newParty);
    chb_ezafat = p.check(u"chb_ezafat"_s);
    ed_ezafat1 = p.box<AmountEdit>(u"chb_ezafat"_s, 0);
    ed_ezafat2 = p.box<AmountEdit>(u"chb_ezafat"_s, 1);
    chb_sale = p.check(u"chb_sale"_s);
    cmb_sales = p.box<CodeCombo>(u"chb_sale"_s);
    chb_exp = p.check(u"chb_exp"_s);
    ed_exp = p.box<QLineEdit>(u"chb_exp"_s);
    chb_pardakhti = p.check(u"chb_pardakhti"_s);
    ed_par1 = p.box<AmountEdit>(u"chb_pardakhti"_s, 0);
    ed_par2 = p.box<AmountEdit>(u"chb_pardakhti"_s, 1);
    chb_kosorat = p.check(u"chb_kosorat"_s);
    ed_kasr1 = p.box<AmountEdit>(u"chb_kosorat"_s, 0);
    ed_kasr2 = p.box<AmountEdit>(u"chb_kosorat"_s, 1);
    chb_kol = p.check(u"chb_kol"_s);
    ed_kol1 = p.box<AmountEdit>(u"chb_kol"_s, 0);
    ed_kol2 = p.box<AmountEdit>(u"chb_kol"_s, 1);
    chb_mande = p.check(u"chb_mande"_s);
    ed_mande1 = p.box<AmountEdit>(u"chb_mande"_s, 0);
    ed_mande2 = p.box<AmountEdit>(u"chb_mande"_s, 1);
    // The two ends of every range say which they are.
    for (const SearchFilter &f : p.filters()) {
        // The casts below hold only for the two range kinds, whose boxes are line edits. Other
        // filters can hold a CodeCombo, so they must be skipped before the boxes are cast.
        if (f.kind != SearchFilter::NumberRange && f.kind != SearchFilter::AmountRange)
            continue;
        const QList<QWidget *> ends = p.boxes(f.check);
        static_cast<QLineEdit *>(ends.value(0))->setPlaceholderText(u"از"_s);
        static_cast<QLineEdit *>(ends.value(1))->setPlaceholderText(u"تا"_s);
    }
}

// Fills one combo with codes and names. Everything that is not the sale kind gets the party list,
// so a new lookup needs its own branch before that point. The callers wrap this in guardedRun(),
// which deals with a database error.
void Tfr_List_Factor_forosh::fillLookup(CodeCombo *combo, FilterLookup lookup)
{
    if (lookup == FilterLookup(SaleListLookup::SaleKind)) {
        combo->fill(u"SELECT SaleT01, SaleT02 FROM BSaleTitle ORDER BY SaleT01"_s, u"SaleT01"_s,
                    u"SaleT02"_s);
        return;
    }
    // A party added from the list stays chosen across the refill.
    const QVariant chosen = combo->code();
    combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer ORDER BY Cust02"_s, u"Cust01"_s,
                u"Cust02"_s);
    combo->setCode(chosen);
}

// Makes the print, settlement and design commands and places them in the print panel, on the
// buttons and in the settings pop-up. The actions come first because the panel's buttons and the
// menu entries are tied to them.
void Tfr_List_Factor_forosh::buildInvoiceCommands()
{
    using Print = SaleScreenServices::Print;
    sp_print_A4 = addCommand(u"sp_print_A4"_s, QKeySequence(Qt::CTRL | Qt::Key_1),
                             [this] { printInvoice(Print::A4); });
    sp_print_A5 = addCommand(u"sp_print_A5"_s, QKeySequence(Qt::CTRL | Qt::Key_2),
                             [this] { printInvoice(Print::A5); });
    sp_print_pos = addCommand(u"sp_print_pos"_s, QKeySequence(Qt::CTRL | Qt::Key_3),
                              [this] { printInvoice(Print::Pos); });
    sp_mali_fact =
        addCommand(u"sp_mali_fact"_s, QKeySequence(), &Tfr_List_Factor_forosh::openSettlement);

    // The print panel: BitBtn1 no longer prints a receipt, it shows and hides the panel.
    pnl_print = namedWidget<QFrame>(this, u"pnl_print"_s);
    pnl_print->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QHBoxLayout(pnl_print);
    const QList<std::pair<QAction *, QString>> prints{
        {sp_print_A4, u"چاپ فاکتور A4     Ctrl+1"_s},
        {sp_print_A5, u"چاپ فاکتور A5     Ctrl+2"_s},
        {sp_print_pos, u"چاپ فاکتور Pos     Ctrl+3"_s}};
    for (const auto &[action, caption] : prints) {
        auto *button = namedWidget<QPushButton>(pnl_print, action->objectName() + u"_button"_s);
        button->setText(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        panel->addWidget(button);
    }
    bodyLayout()->addWidget(pnl_print);
    pnl_print->hide();
    // Both directions are cut. A click would otherwise still reach act_resid, and a change in that
    // action could disable or hide the button again. The calls below enable and show it in case
    // the hidden action has already been carried over to it.
    disconnect(BitBtn1, nullptr, act_resid, nullptr);
    disconnect(act_resid, nullptr, BitBtn1, nullptr);
    BitBtn1->setText(u"چاپ فاکتور"_s);
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (DBGrid1->isEmpty()) {
            ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
            return;
        }
        // isHidden() reads the panel's own flag, so the toggle does not depend on whether the
        // windows around it are visible.
        pnl_print->setVisible(pnl_print->isHidden());
    });
    addButton(u"sp_mali_fact_button"_s, u"امور مالي (نحوه تسويه)   Ctrl+A"_s, sp_mali_fact);

    // The settings pop-up: the three prints and the invoice layouts' designers.
    QList<QAction *> entries;
    const QList<std::tuple<QString, QString, Print, QAction *>> printEntries{
        {u"N_print_A4"_s, u"چاپ   A4"_s, Print::A4, sp_print_A4},
        {u"N_print_A5"_s, u"چاپ   A5"_s, Print::A5, sp_print_A5},
        {u"N_print_pos"_s, u"چاپ   Pos  "_s, Print::Pos, sp_print_pos}};
    for (const auto &[name, caption, kind, command] : printEntries)
        entries << menuEntry(name.toLatin1().constData(), caption, command);
    const QList<std::tuple<QString, QString, Print, int>> designEntries{
        {u"act_design_A4"_s, u"طراحي چاپ فاکتور  A4"_s, Print::A4, Qt::Key_1},
        {u"act_design_A5"_s, u"طراحي چاپ فاکتور  A5"_s, Print::A5, Qt::Key_2},
        {u"act_design_pos"_s, u"طراحي چاپ فاکتور  Pos"_s, Print::Pos, Qt::Key_3}};
    for (const auto &[name, caption, kind, key] : designEntries) {
        // Each designer takes Ctrl+Alt with the digit that prints the same layout with Ctrl alone.
        // The lambda copies kind, because the loop variable is gone by the time the command runs.
        QAction *design = addCommand(name, QKeySequence(Qt::CTRL | Qt::ALT | key),
                                     [this, kind] { designInvoice(kind); });
        // mid(4) cuts "act_" off the name, so act_design_A4 gives the menu entry N_design_A4.
        entries << menuEntry((u"N_"_s + name.mid(4)).toLatin1().constData(), caption, design);
    }
    // The entries are taken out of the menu and put back as one block before N2, in the order of
    // the list. removeAction() does not delete an action, so the pointers stay valid.
    for (QAction *entry : entries)
        menu_Setting->removeAction(entry);
    menu_Setting->insertActions(N2, entries);
    // Beside the invoice layouts' designers, the frame's designer says it is the list's.
    N1->setText(u"طراحي چاپ ليست"_s);
}

// Prints the selected invoice through the invoice screen's own command, so both places give the
// same paper. The screen is built and loaded but not shown, and nothing is printed when the
// invoice cannot be loaded.
void Tfr_List_Factor_forosh::printInvoice(SaleScreenServices::Print kind)
{
    if (DBGrid1->isEmpty()) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
        return;
    }
    const qint64 number = DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong();
    Tfr_dm &dm = Tfr_dm::instance();
    // The screen prints what it holds, so the invoice is loaded as for an edit.
    Tfr_factor_forosh screen(this);
    screen.Mode = formModeText(FormMode::Edit);
    if (!screen.LoadInvoice(number))
        return;
    // The screen is not opened the usual way, so its title is set here; the prints take the place
    // in their audit row from the screen's title.
    screen.setTitle(u"   .:: فاکتور فروش  - "_s + dm.CashierName + u" - "_s + dm.CashBoxName);
    screen.chb_sabt->setChecked(true);
    QAction *command = kind == SaleScreenServices::Print::A4   ? screen.sp_print_A4
                       : kind == SaleScreenServices::Print::A5 ? screen.sp_print_A5
                                                               : screen.sp_print_pos;
    // trigger() runs the command before it returns, so the local screen lives until the print is
    // done.
    command->trigger();
}

void Tfr_List_Factor_forosh::designInvoice(SaleScreenServices::Print kind)
{
    // Built only for its object name, which the report and the designer are given in place of this
    // list's name. For the till, only the bill's layout opens here; the copy and the kitchen
    // ticket are not reached by this command.
    Tfr_factor_forosh screen(this);
    if (kind == SaleScreenServices::Print::Pos) {
        designPosSlip(PosSlip::Bill, screen.objectName(), this);
        return;
    }
    report::Report report(screen.objectName());
    report.setLayout(pageInvoiceLayout(
        kind == SaleScreenServices::Print::A4 ? report::PaperSize::A4 : report::PaperSize::A5));
    report.design(this);
}

void Tfr_List_Factor_forosh::openSettlement()
{
    if (DBGrid1->isEmpty()) {
        ShowMsg(u"پيام"_s, u"فاکتوري براي تسويه وجود ندارد"_s);
        return;
    }
    const QSqlRecord row = DBGrid1->currentRecord();
    Tfr_tasvie settlement(this);
    settlement.PartyCode = row.value(u"Cust01"_s).toDouble();
    settlement.PartyName = row.value(u"Cust02"_s).toString();
    // The settlement is dated today, not on the invoice's own date.
    settlement.DocumentDate = JalaliToday();
    settlement.OpeningBalance = row.value(u"PriceMande"_s).toDouble();
    settlement.InvoiceNumber = row.value(u"SFact01"_s).toLongLong();
    settlement.InvoiceKind = kindCode(InvoiceKind::Sale);
    settlement.Payable = row.value(u"PricePardakhti"_s).toDouble();
    settlement.exec();
    // Runs whether or not a settlement was saved, since the balances on show may have changed.
    // Being search(), it also leaves a courier view.
    search();
}

void Tfr_List_Factor_forosh::buildTotals()
{
    auto *grid = new QGridLayout;
    const auto total = [&](const QString &name, const QString &caption, int index) {
        auto *edit = namedWidget<QLineEdit>(this, name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignCenter);
        edit->setText(u"0"_s);
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        const int line = index % 2;
        const int column = (index / 2) * 2;
        grid->addWidget(label, line, column);
        grid->addWidget(edit, line, column + 1);
        return edit;
    };
    ed_kol = total(u"ed_kol"_s, u"مجموع مبالغ کل فاکتور ها :"_s, 0);
    ed_pardakhti = total(u"ed_pardakhti"_s, u"مجموع مبالغ پرداختي :"_s, 1);
    ed_mande = total(u"ed_mande"_s, u"مجموع مبالغ مانده :"_s, 2);
    ed_takhfif = total(u"ed_takhfif"_s, u"مجموع مبالغ تخفيفات :"_s, 3);
    ed_kosorat = total(u"ed_kosorat"_s, u"مجموع مبالغ کسورات  :"_s, 4);
    ed_ezafat = total(u"ed_ezafat"_s, u"مجموع مبالغ اضافات :"_s, 5);
    bodyLayout()->addLayout(grid);
}

// The form's Tag chooses which invoice screen the new and edit commands open; openInvoice() passes
// the same Tag on to that screen. The name returned has to be one known to FormRegistry.
QString Tfr_List_Factor_forosh::invoiceFormName() const
{
    return Tag == 2 ? u"Tfr_factor_forosh_adv"_s : u"Tfr_factor_forosh"_s;
}

// The order matters. The combos are filled before the panel is used, the date preset is applied
// while m_shown is still false and so starts no search on the first showing, and the single
// search() follows once both dates are set. m_shown turns true last, and from then on a changed
// date searches by itself.
void Tfr_List_Factor_forosh::FormShow()
{
    const Tfr_dm &dm = Tfr_dm::instance();
    setTitle(u" ليست فاکتورهاي فروش - "_s + dm.CashierName + u" - "_s + dm.CashBoxName +
             QString(18, u' '));
    guardedRun(kFormName, [this] { m_filters->fillLookups(); });
    pnl_search->hide();
    cmb_kind_date->setCurrentIndex(Today);
    cmb_kind_dateCloseUp();
    search();
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
    m_shown = true;
}

void Tfr_List_Factor_forosh::fillParties()
{
    guardedRun(kFormName, [this] { fillLookup(cmb_customer, SaleListLookup::Party); });
}

SaleListFilter Tfr_List_Factor_forosh::currentFilter() const
{
    const Tfr_dm &dm = Tfr_dm::instance();
    SaleListFilter f;
    f.cashier = dm.CashierCode;
    f.cashBox = dm.CashBoxCode;
    f.dateFrom = ed_az->date();
    f.dateTo = ed_ta->date();
    f.timeFrom = ed_Time_From->text();
    f.timeTo = ed_Time_To->text();
    return f;
}

// The cashier, cash box, dates and times come first, then the ticked filters are added to the same
// ListQuery, so the conditions and their parameters grow together. The rows and their sums both
// come from this one result.
ListQuery Tfr_List_Factor_forosh::conditions() const
{
    ListQuery q = saleListConditions(currentFilter());
    m_filters->addConditions(q);
    return q;
}

void Tfr_List_Factor_forosh::search()
{
    // A refused time window returns before anything is changed, so the rows, the sums and a
    // courier view stay as they were.
    if (!saleListTimesValid(currentFilter())) {
        ShowMsg(u"خطا"_s, u"ساعت شروع و پايان در يک روز صحيح نمي باشد"_s);
        return;
    }
    m_conditions = conditions();
    // Without this reset the rows would follow the filters while ShowSalesListTotals() still
    // summed the courier view.
    m_courierView.reset();
    m_query = saleListQuery(m_conditions);
    requery();
}

void Tfr_List_Factor_forosh::requery()
{
    // There is no statement until a search has passed the time check, so a refresh before that has
    // nothing to run.
    if (m_query.sql.isEmpty())
        return;
    // The cursor stays where it was, on the nearest row left, so a command always has
    // an invoice to act on while the list has any.
    const int row = DBGrid1->currentIndex().row();
    guardedRun(kFormName, [this] { openList(m_query.sql, m_query.params); });
    DBGrid1->setCurrentRow(row);
    // The rows show before the totals are summed: over a year the sums take longer
    // than reading the first screenful.
    DBGrid1->repaint();
    ShowSalesListTotals();
}

void Tfr_List_Factor_forosh::ShowSalesListTotals()
{
    // Over the rows the list shows, so the totals always add up what is on screen.
    SaleListTotals totals;
    // A database error leaves the method here with the boxes untouched.
    if (!guardedRun(kFormName, [&] {
            const QSqlDatabase db = Tfr_dm::instance().connection();
            if (!m_courierView) {
                totals = saleListTotals(db, m_conditions);
                return;
            }
            QSqlQuery q = sqlExec(db, courierViewTotalsSql(*m_courierView),
                                  m_courierView->params);
            // When no row comes back the totals stay null and the boxes are emptied.
            if (!q.next())
                return;
            // Filled by position, so the six columns must stay in the order in which
            // SaleListTotals declares its fields.
            totals = {q.value(u"Price_Factor"_s), q.value(u"Price_Pardakhti"_s),
                      q.value(u"MandeFactor"_s),  q.value(u"kasr"_s),
                      q.value(u"Ezafat"_s),       q.value(u"Takhfif"_s)};
        }))
        return;
    ed_kol->setText(totalText(totals.total));
    ed_pardakhti->setText(totalText(totals.payable));
    ed_mande->setText(totalText(totals.balance));
    ed_takhfif->setText(totalText(totals.discount));
    ed_kosorat->setText(totalText(totals.deductions));
    ed_ezafat->setText(totalText(totals.additions));
}

void Tfr_List_Factor_forosh::sp_all_dateClick()
{
    cmb_kind_date->setCurrentIndex(AllTime);
    ed_Time_From->setText(kNoTime);
    ed_Time_To->setText(kNoTime);
    // One search for both ends, not one for each.
    const bool shown = m_shown;
    m_shown = false;
    Tfr_TemplateMali::sp_all_dateClick();
    m_shown = shown;
    search();
}

void Tfr_List_Factor_forosh::cmb_kind_dateCloseUp()
{
    // A preset changes both dates: one search for the new range, none for the half-set
    // range between the two changes.
    const bool shown = m_shown;
    m_shown = false;
    Tfr_TemplateMali::cmb_kind_dateCloseUp();
    m_shown = shown;
    // While the form is opening the flag is still false and FormShow() does the search itself.
    if (m_shown)
        search();
}

// The party search form hands its choice back here. Only the panel's party filter is set; the list
// is not searched until the user asks for it.
void Tfr_List_Factor_forosh::receiveChoice(const PartyChoice &choice)
{
    m_filters->setChoice(SaleListLookup::Party, choice.code);
}

void Tfr_List_Factor_forosh::newParty()
{
    // Adding a party needs the insert right of the party menu, not a right on this list.
    if (!checkInsertAccess(kPartyMenu))
        return;
    {
        // The inner block destroys the card before the combo is filled again. The refill keeps the
        // party chosen before, so the new one is in the list but not selected.
        Tfr_customer card(this);
        card.Mode = formModeText(FormMode::Insert);
        card.exec();
    }
    fillParties();
}

void Tfr_List_Factor_forosh::openInvoice(const QString &mode, const QVariant &number)
{
    FormRegistry::open(invoiceFormName(), FormRequest{this, Tag, {}, mode, number});
    // requery() repeats the statement already on show, so a courier view survives opening an
    // invoice, unlike after a settlement, which runs search().
    requery();
}

void Tfr_List_Factor_forosh::newDocument()
{
    openInvoice(formModeText(FormMode::Insert), {});
}

void Tfr_List_Factor_forosh::editDocument()
{
    if (DBGrid1->isEmpty()) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    const QSqlRecord row = DBGrid1->currentRecord();
    // An invoice that went out with a courier is not reopened here; its courier is
    // changed from the list instead.
    if (!row.value(u"SFact14"_s).isNull()) {
        // The panel gets the present courier to change. btn_edit_peikClick() opens the same panel
        // with none, for an invoice that has no courier yet.
        pnl_edit_peik->openFor(row.value(u"SFact01"_s).toLongLong(), row.value(u"SFact14"_s),
                               title().trimmed());
        return;
    }
    openInvoice(formModeText(FormMode::Edit), row.value(u"SFact01"_s));
}

void Tfr_List_Factor_forosh::deleteDocument()
{
    const qint64 number = DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong();
    bool settlements = false;
    // The delete asks two questions. The second one, in confirmed, stores its answer in
    // settlements, which remove then passes to deleteSaleInvoice(), so confirmed has to run first
    // for the answer to count. Both lambdas refer to locals of this method and must not be kept
    // after guardedDelete() returns.
    const DeleteResult result = guardedDelete(
        {.formName = kFormName,
         .code = DBGrid1->isEmpty() ? QVariant() : QVariant(number),
         .remove =
             [&](const QSqlDatabase &db) { return deleteSaleInvoice(db, number, settlements); },
         .question = u"آيا فاکتور انتخابي حذف شود؟؟"_s,
         .confirmed =
             [&] {
                 settlements = AskYesNo(u"اخطار حذف"_s,
                                        u"آيا اطلاعات مربوط به تسويه و پيک ها نيز حذف شود؟؟"_s) ==
                               Desktop::Yes;
             }});
    if (result == DeleteResult::Deleted)
        requery();
}

// Builds the list's layout in steps that depend on each other: the common list layout, the extra
// header lines, the sums, then the stretch to landscape. Positions are in portrait measure until
// the last step, so a new object must be added before it or it will not line up with the columns.
report::Layout Tfr_List_Factor_forosh::printLayout()
{
    using report::Object;
    // Eleven columns: the portrait list, laid out again across a landscape page.
    const QList<ListPrintColumn> columns{
        {u"شماره فاکتور"_s, u"SFact01"_s, 15},
        {u"تاريخ "_s, u"SFact03"_s, 17},
        {u"نام طرف حساب"_s, u"Cust02"_s, 26},
        {u"مدل فروش"_s, u"SaleT02"_s, 16},
        {u"مبلغ کل"_s, u"SFact05"_s, 15, true},
        {u"تخفيف"_s, u"SFact19"_s, 13, true},
        {u"کسورات"_s, u"SFact06"_s, 13, true},
        {u"اضافات"_s, u"SFact07"_s, 13, true},
        {u"ماليات"_s, u"SFact25"_s, 13, true},
        {u"مبلغ پرداختي"_s, u"PricePardakhti"_s, 18, true},
        {u"مانده فاکتور"_s, u"PriceMande"_s, 19, true},
    };
    report::Layout layout = listPrintLayout(u".:: ليست فاکتور هاي فروش"_s, columns);

    const auto text = [](const QString &name, const QRectF &rect, const QString &content,
                         bool bold = false) {
        Object o;
        o.name = name;
        o.rect = rect;
        o.text = content;
        o.bold = bold;
        return o;
    };
    // The range and the cashier under the title.
    for (report::Band &band : layout.bands) {
        if (band.kind != report::BandKind::PageHeader)
            continue;
        // The two added lines start at 15 and 21 and are 5 high, so they end at 26, inside the new
        // height of 28. The objects without text are filled by name in print().
        band.height = 28;
        band.objects << text(u"Memo_date1_caption"_s, {172, 15, 18, 5}, u"از تاريخ :"_s, true)
                     << text(u"Memo_date1"_s, {150, 15, 22, 5}, {})
                     << text(u"Memo_date2_caption"_s, {132, 15, 18, 5}, u"تا تاريخ :"_s, true)
                     << text(u"Memo_date2"_s, {110, 15, 22, 5}, {})
                     << text(u"Memo_cash_caption"_s, {172, 21, 18, 5}, u"نام صندوق :"_s, true)
                     << text(u"Memo_cash"_s, {120, 21, 52, 5}, {})
                     << text(u"Memo_cashier_caption"_s, {100, 21, 18, 5}, u"صندوقدار :"_s, true)
                     << text(u"Memo_cashier"_s, {40, 21, 60, 5}, {});
    }
    // The sums under their columns.
    report::Band summary{report::BandKind::Summary, 9, {}, {}};
    // Columns run from right to left, leaving 12 free at the right edge. The first one, 15 wide,
    // covers 163 to 178 and the next, 17 wide, starts at 146. The eleven widths add up to 178 and
    // so reach exactly to 0; a changed width has to be made up in another column.
    double right = 190 - 12;
    QRectF label;
    for (const ListPrintColumn &c : columns) {
        const QRectF rect(right - c.width, 1, c.width, 7);
        right -= c.width;
        if (!c.amount) {
            // With the present columns this ends on the sale kind, from 104 to 120, right beside
            // the first sum. It relies on the columns without a sum coming first.
            label = rect; // the caption stands under the last column without a sum
            continue;
        }
        Object sum = text(u"Memo_sum_"_s + c.field, rect,
                          u"[Sum(frxDB_report."_s + c.field + u")]"_s, true);
        sum.format = u"%2.0n"_s;
        sum.align = Qt::AlignCenter;
        sum.frame = report::FrameAll;
        summary.objects << sum;
    }
    summary.objects << text(u"Memo_total_caption"_s, label, u"مجموع  :"_s, true);
    // Goes in before the last band, so that the band the common layout ends with stays the last.
    layout.bands.insert(layout.bands.size() - 1, summary);

    // Across the landscape page.
    layout.page.orientation = report::Orientation::Landscape;
    // Only x and width are stretched, by about 1.46; heights and lines stay. The first column goes
    // from 163 and 15 wide to about 237.6 and 21.9 wide, and its sum moves with it because the
    // summary band is already in the layout.
    const double widen = 277.0 / 190.0;
    for (report::Band &band : layout.bands)
        for (Object &o : band.objects)
            o.rect =
                QRectF(o.rect.x() * widen, o.rect.y(), o.rect.width() * widen, o.rect.height());
    return layout;
}

void Tfr_List_Factor_forosh::print()
{
    if (DBGrid1->isEmpty()) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي وجود ندارد"_s);
        return;
    }
    Tfr_dm &dm = Tfr_dm::instance();
    // The audit row is written before the preview opens and so stands for the command, not for
    // paper that came out. An empty list has returned above and leaves no row.
    dm.InOutUser(dm.UserCode, title(), u"چاپ"_s);
    report::Report report(kFormName);
    report.setLayout(printLayout());
    report.setModel(u"frxDB_report"_s, DBGrid1->model());
    report.useSettingsRow();
    report.setText(u"Memo_date"_s, JalaliToday());
    // These names must match the objects added in printLayout(). The dates come from the boxes;
    // the rows come from the grid, including those of a courier view.
    report.setText(u"Memo_date1"_s, ed_az->date());
    report.setText(u"Memo_date2"_s, ed_ta->date());
    report.setText(u"Memo_cash"_s, dm.CashBoxName);
    report.setText(u"Memo_cashier"_s, dm.CashierName);
    report.preview(this);
}

void Tfr_List_Factor_forosh::printDesign()
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title(), u"طراحي چاپ"_s);
    report::Report report(kFormName);
    // The designer gets the same layout as print(), but no rows, so it also opens on an empty
    // list.
    report.setLayout(printLayout());
    report.design(this);
}

void Tfr_List_Factor_forosh::exportToExcel()
{
    exportList({kFormName, title(), u"Factor_Forosh"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &m, const QString &path) {
                   return ExportSalesInvoicesToExcel(m, path);
               });
}

void Tfr_List_Factor_forosh::showHelp()
{
    Tfr_shortcut::showFor(this, MenuCode);
}

// Shows a ready-made courier selection in place of the filtered list. Setting m_courierView makes
// the sums come from the same selection as the rows; m_conditions is left alone and not used
// meanwhile. The view lasts through each requery() and ends with the next search().
void Tfr_List_Factor_forosh::showCourierView(const CourierView &view)
{
    m_courierView = view;
    m_query = {saleListSelect() + view.where + u" ORDER BY SFact03, SFact01"_s, view.params};
    requery();
}

void Tfr_List_Factor_forosh::sp_peik_tasvie_nashodeClick()
{
    const Tfr_dm &dm = Tfr_dm::instance();
    // Only the cashier, the cash box and the two dates limit this view; the time boxes and the
    // filter panel are not passed on. The same holds for the F6 view below.
    showCourierView(
        openCourierInvoices(dm.CashierCode, dm.CashBoxCode, ed_az->date(), ed_ta->date()));
}

void Tfr_List_Factor_forosh::btn_not_select_peikClick()
{
    const Tfr_dm &dm = Tfr_dm::instance();
    showCourierView(courierSalesWithoutCourier(dm.CashierCode, dm.CashBoxCode, ed_az->date(),
                                               ed_ta->date()));
}

void Tfr_List_Factor_forosh::btn_tasvie_peikClick()
{
    const bool empty = DBGrid1->isEmpty();
    // On an empty list the helper gets a blank record together with the flag, so no row is read
    // from the grid. When it returns true, the list switches to the open courier invoices,
    // whatever it showed before.
    if (courierReturn(this, empty, empty ? QSqlRecord() : DBGrid1->currentRecord()))
        sp_peik_tasvie_nashodeClick();
}

void Tfr_List_Factor_forosh::btn_edit_peikClick()
{
    if (DBGrid1->isEmpty())
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    // Only an invoice without a courier passes. One that already has a courier is changed through
    // editDocument(), which hands the panel the present code.
    if (!row.value(u"SFact14"_s).isNull())
        return;
    pnl_edit_peik->openFor(row.value(u"SFact01"_s).toLongLong(), {}, title().trimmed());
}

// Runs on a mouse click in the grid and sets the button by the clicked invoice's sale kind and
// courier. btn_edit_peikClick() tests the courier again on the row that is current by then.
void Tfr_List_Factor_forosh::rowChosen()
{
    if (DBGrid1->isEmpty())
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    btn_edit_peik->setEnabled(courierMayBeSet(row.value(u"SFact13"_s), row.value(u"SFact14"_s)));
}
