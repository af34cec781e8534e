/*
 * Shows the bank accounts in a grid under a search panel that can be hidden, and starts editing,
 * deleting, printing, exporting and cheque-book work from the current row. Reading goes through
 * openList(), which remembers the conditions it was given, so that the reload after a new, changed
 * or deleted account repeats the search on screen and not what has been typed since. FormShow()
 * fills the lookups and opens the unfiltered list. Printing and design share one report object,
 * built on first use and bound to the grid's own model, so they work on the rows shown.
 */
#include "treasury/listBankAcc.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/search_panel.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "core/form_registry.h"
#include "treasury/BankAcc.h"
#include "treasury/Cheque.h"
#include "treasury/register.h"
#include "treasury/treasury_forms.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Keys both the rights applied in FormShow() and the shortcut help in showHelp().
constexpr int menuCode = 104;

// One account per block: its code and name over its details, each after its caption.
report::Layout accountsLayout()
{
    using namespace report;
    Layout layout;
    layout.title = u".:: ليست حسابهاي بانکي"_s;
    // Builds a plain or bold text object; alignment, frame and format are set afterwards on the
    // few objects that need them.
    const auto text = [](const QString &name, const QRectF &rect, const QString &content,
                         bool bold = false) {
        Object o;
        o.name = name;
        o.rect = rect;
        o.text = content;
        o.bold = bold;
        return o;
    };
    Band header{BandKind::PageHeader, 22, {}, {}};
    Object business = text(u"Memo_business"_s, {0, 0, 190, 8}, u"[frxDB_Tanzimat.Tanz02]"_s, true);
    business.align = Qt::AlignCenter;
    business.fontSize = 13;
    Object title = text(u"Memo_title"_s, {50, 8, 90, 8}, layout.title, true);
    title.align = Qt::AlignCenter;
    // Memo_date is left empty here; listReport() finds it by this name and writes the date on each
    // call, so the two names must agree.
    header.objects << business << title
                   << text(u"Memo_date_caption"_s, {168, 8, 22, 5}, u" : تاريخ چاپ"_s)
                   << text(u"Memo_date"_s, {146, 8, 22, 5}, {})
                   << text(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s)
                   << text(u"Memo_page"_s, {0, 14, 30, 5}, u"صفحه : [Page]"_s);

    // The name frxDB_report must match the one listReport() gives the model. The 44 fits the
    // content: twelve fields in two columns make six lines of 6, below a heading that takes the
    // first 8, and 8 + 6 * 6 = 44. Another pair of fields needs 6 more.
    Band rows{BandKind::MasterData, 44, u"frxDB_report"_s, {}};
    Object head = text(u"Memo_account"_s, {0, 0, 190, 7},
                       u"کد حساب بانکي : [BAcc01]      نام حساب بانکي : [BAcc12]"_s, true);
    head.frame = FrameAll;
    head.fill = {FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
    rows.objects << head;
    // Read in pairs: the first of a pair goes to the right half and the second to the left. The
    // second member of an entry is the column name, which also names the printed objects.
    const QList<std::pair<QString, QString>> fields{
        {u"نام بانک :"_s, u"Bank02"_s},      {u"نام شعبه :"_s, u"BAcc03"_s},
        {u"کد شعبه :"_s, u"BAcc04"_s},       {u"شماره حساب :"_s, u"BAcc05"_s},
        {u"موجودي اوليه :"_s, u"BAcc06"_s},  {u"موجودي فعلي :"_s, u"mojoodi"_s},
        {u"نام صاحب حساب :"_s, u"BAcc07"_s}, {u"تلفن :"_s, u"BAcc08"_s},
        {u"فکس :"_s, u"BAcc09"_s},           {u"شماره کارت :"_s, u"BAcc14"_s},
        {u"آدرس :"_s, u"BAcc10"_s},          {u"توضيحات :"_s, u"BAcc11"_s}};
    // Even entries end at 190 and odd ones at 95, with the caption to the right of its value. For
    // i = 3, right is 95 and top is 8 + (3 / 2) * 6 = 14, so the caption covers 65 to 95 and the
    // value 0 to 65. The integer division is what puts both fields of a pair on one line.
    for (int i = 0; i < fields.size(); ++i) {
        const double right = i % 2 == 0 ? 190 : 95;
        const double top = 8 + (i / 2) * 6;
        rows.objects << text(u"Memo_caption_"_s + fields[i].second, {right - 30, top, 30, 6},
                             fields[i].first, true);
        Object value = text(u"Memo_"_s + fields[i].second, {right - 95, top, 65, 6},
                            u"["_s + fields[i].second + u"]"_s);
        // The two balances are amounts and get a number format; the other values carry none.
        if (fields[i].second == u"BAcc06"_s || fields[i].second == u"mojoodi"_s)
            value.format = u"%2.0n"_s;
        rows.objects << value;
    }
    Band summary{BandKind::Summary, 10, {}, {}};
    // Sums the current balance over the rows of the model, so a filtered list prints the total of
    // the accounts found.
    Object total = text(u"Memo_total"_s, {0, 2, 190, 7},
                        u"جمع کل موجودي حساب هاي بانکي : [Sum(frxDB_report.mojoodi)]"_s, true);
    total.format = u"%2.0n"_s;
    summary.objects << total;
    Band footer{BandKind::PageFooter, 8, {}, {}};
    Object tanz23 = text(u"Memo_footer"_s, {0, 1, 190, 6}, u"[frxDB_Tanzimat.Tanz23]"_s);
    tanz23.align = Qt::AlignCenter;
    footer.objects << tanz23;
    layout.bands << header << rows << summary << footer;
    return layout;
}

} // namespace

// Defined here so that the header needs only a forward declaration of the report.
struct Tfr_listBankAcc::Print {
    report::Report report;
    ListQuery conditions; // those of the rows shown
};

namespace {

// Tells the panel's lookups apart; the bank is the one lookup on this form, which is why the
// callbacks given to the panel ignore their argument.
enum class BankLookup { None, Bank };

} // namespace

Tfr_listBankAcc::Tfr_listBankAcc(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_listBankAcc"_s);
    setTitle(u"ليست حساب هاي بانکي               "_s);
    // Must exist before the first openList(), which stores its conditions in it.
    m_print = std::make_unique<Print>();

    // The search panel: each filter applies while its box is ticked.
    pnl_search = new QFrame(this);
    pnl_search->setObjectName(u"pnl_search"_s);
    pnl_search->setFrameShape(QFrame::StyledPanel);
    auto *filters = new QGridLayout(pnl_search);
    using F = SearchFilter;
    // Codes are numbers matched by their digits as text, on either backend.
    m_filters = new SearchPanel(
        {{F::Digits, u"CAST(a.BAcc01 AS VARCHAR(20))"_s, u"chb_code"_s, u"  کد حساب بانکي :"_s,
          {u"ed_code"_s}},
         {F::Text, u"a.BAcc05"_s, u"chb_account"_s, u"  شماره حساب :"_s, {u"ed_account"_s}},
         {F::Lookup, u"a.BAcc02"_s, u"chb_bank"_s, u"  نام بانک  :"_s, {u"cmb_bank"_s}, {},
          BankLookup::Bank},
         {F::Text, u"a.BAcc07"_s, u"chb_name"_s, u"  نام صاحب حساب :"_s, {u"ed_name"_s}},
         {F::Text, u"a.BAcc03"_s, u"chb_shobe"_s, u"نام شعبه :"_s, {u"ed_shobw"_s}},
         {F::Digits, u"CAST(a.BAcc04 AS VARCHAR(20))"_s, u"chb_shobe_code"_s, u"  کد شعبه :"_s,
          {u"ed_shobe_code"_s}},
         {F::Digits, u"a.BAcc09"_s, u"chb_fax"_s, u"  فکس :"_s, {u"ed_fax"_s}},
         {F::Digits, u"a.BAcc08"_s, u"chb_tel"_s, u"  تلفن :"_s, {u"ed_tel"_s}},
         {F::Text, u"a.BAcc11"_s, u"chb_exp"_s, u"  توضيحات :"_s, {u"ed_exp"_s}}},
        {.fill =
             [](CodeCombo *combo, FilterLookup) {
                 const TreasuryList list = qry_bank();
                 combo->fill(list.sql, u"Bank01"_s, u"Bank02"_s, list.params);
             },
         .openPicker =
             [this](FilterLookup) {
                 // The picker hands its result back through receiveChoice().
                 openBankPicker(this);
                 return true;
             },
         .pickerButton = [](FilterLookup) { return true; }},
        pnl_search, 3);
    // The filters take grid rows 0 to 2, so the search and close buttons go into row 3.
    filters->addWidget(m_filters, 0, 0, 3, 6);
    const SearchPanel &p = *m_filters;
    // The members are shortcuts to widgets the panel made. Both check() and box() look them up by
    // the name of the check box, so the keys must match the filter list above, and the type given
    // to box() must fit the filter: DigitEdit for digits, QLineEdit for text, CodeCombo for a
    // lookup.
    chb_code = p.check(u"chb_code"_s);
    ed_code = p.box<DigitEdit>(u"chb_code"_s);
    chb_account = p.check(u"chb_account"_s);
    ed_account = p.box<QLineEdit>(u"chb_account"_s);
    chb_bank = p.check(u"chb_bank"_s);
    cmb_bank = p.box<CodeCombo>(u"chb_bank"_s);
    // Found by object name among the panel's children; findChild() gives null when no child has
    // that name.
    SpeedButton1 = m_filters->findChild<QToolButton *>(u"SpeedButton1"_s);
    chb_name = p.check(u"chb_name"_s);
    ed_name = p.box<QLineEdit>(u"chb_name"_s);
    chb_shobe = p.check(u"chb_shobe"_s);
    ed_shobw = p.box<QLineEdit>(u"chb_shobe"_s);
    chb_shobe_code = p.check(u"chb_shobe_code"_s);
    ed_shobe_code = p.box<DigitEdit>(u"chb_shobe_code"_s);
    chb_fax = p.check(u"chb_fax"_s);
    ed_fax = p.box<DigitEdit>(u"chb_fax"_s);
    chb_tel = p.check(u"chb_tel"_s);
    ed_tel = p.box<DigitEdit>(u"chb_tel"_s);
    chb_exp = p.check(u"chb_exp"_s);
    ed_exp = p.box<QLineEdit>(u"chb_exp"_s);
    btn_search = new QPushButton(u"جستجو   Ctrl+S  "_s, pnl_search);
    btn_search->setObjectName(u"btn_search"_s);
    // In a dialog, an auto-default button can be pressed by Enter while the user is typing in a
    // filter.
    btn_search->setAutoDefault(false);
    SpeedButton2 = new QToolButton(pnl_search);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"×"_s);
    filters->addWidget(btn_search, 3, 4);
    filters->addWidget(SpeedButton2, 3, 5, Qt::AlignLeft);
    bodyLayout()->addWidget(pnl_search);
    reserveWidthFor(pnl_search);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The grid shows six columns, but its records must hold more: BAcc12 is read for deletion and
    // cheque books, and the print layout uses further columns such as BAcc06 and mojoodi.
    DBGrid1->setColumns({{u"BAcc01"_s, u"کد حساب بانکي"_s, 90, StripedGrid::Number},
                         {u"BAcc05"_s, u"شماره حساب"_s, 150},
                         {u"Bank02"_s, u"نام بانک"_s, 130},
                         {u"BAcc07"_s, u"نام صاحب حساب"_s, 170},
                         {u"BAcc03"_s, u"نام شعبه"_s, 120},
                         {u"BAcc04"_s, u"کد شعبه"_s, 80, StripedGrid::Number}});
    bodyLayout()->addWidget(DBGrid1, 1);

    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_listBankAcc::btn_newClick);
    act_edit = addCommand(u"act_edit"_s, Qt::Key_F2, &Tfr_listBankAcc::btn_editClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &Tfr_listBankAcc::btn_printClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &Tfr_listBankAcc::btn_delClick);
    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_listBankAcc::btn_searchClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_edit = addButton(u"btn_edit"_s, u"ويرايش   F2"_s, act_edit);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    // Has no action behind it, so it is connected directly and FormShow() enables it separately.
    btn_cheque = addButton(u"btn_cheque"_s, u"تعريف دسته چک"_s);
    connect(btn_cheque, &QPushButton::clicked, this, &Tfr_listBankAcc::btn_chequeClick);
    // Goes through the action, so that a click and Ctrl+S take the same path.
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);

    // The pop-up: search panel (F3) and the help list (Ctrl+F1) besides print design
    // and export.
    act_show_search = new QAction(u"جستجو"_s, this);
    act_show_search->setObjectName(u"act_show_search"_s);
    act_show_search->setShortcut(Qt::Key_F3);
    // Adding the action to the form itself makes F3 work while the menu is closed.
    addAction(act_show_search);
    menu_Setting->insertAction(N4, act_show_search);
    connect(act_show_search, &QAction::triggered, this,
            [this] { pnl_search->setVisible(!pnl_search->isVisible()); });
    connect(SpeedButton2, &QToolButton::clicked, pnl_search, &QWidget::hide);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    // Lets eventFilter() see the keys typed in the bank box.
    cmb_bank->installEventFilter(this);
}

// Defaulted here and not in the header, because unique_ptr needs the complete Print to delete it.
Tfr_listBankAcc::~Tfr_listBankAcc() = default;

// A null place stands for the form's title, trimmed because the caption is padded with blanks.
void Tfr_listBankAcc::audit(const QString &action, const QString &where) const
{
    Tfr_dm::instance().InOutUser(Tfr_dm::instance().UserCode,
                                 where.isNull() ? title().trimmed() : where, action);
}

// Lookups and list share one guarded run, so an exception while filling the lookups also skips
// opening the list.
void Tfr_listBankAcc::FormShow()
{
    pnl_search->hide();
    guardedRun(objectName(), [this] {
        m_filters->fillLookups();
        openList({});
    });
    // Cheque books have a right of their own, 105, apart from the form's menu code.
    btn_cheque->setEnabled(Tfr_dm::instance().Rights[105].access);
    enableByRights(menuCode, {act_new, act_edit, act_del});
    Tfr_TemplateBig::FormShow();
}

// Puts the picked bank into its filter; the list itself waits for the next search.
void Tfr_listBankAcc::receiveChoice(const BankChoice &choice)
{
    m_filters->setChoice(BankLookup::Bank, choice.bank);
}

// Typing 0 in the bank box opens the picker, and returning true keeps the digit out of the box.
// The event type is tested before the cast, which is valid only for key events.
bool Tfr_listBankAcc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmb_bank && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == u"0"_s) {
        openBankPicker(this);
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

// The conditions are stored before the query runs, and later reloads use them.
void Tfr_listBankAcc::openList(const ListQuery &conditions)
{
    m_print->conditions = conditions;
    const TreasuryList list = BankAccountStore::search(conditions);
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
}

// Reads the panel as it stands now, which may differ from the conditions of the rows shown.
ListQuery Tfr_listBankAcc::conditions() const
{
    ListQuery q;
    m_filters->addConditions(q);
    return q;
}

void Tfr_listBankAcc::btn_searchClick()
{
    // Ctrl+S is not tied to the panel's visibility, so a search with hidden filters is stopped
    // here.
    if (!pnl_search->isVisible())
        return;
    audit(u"جستجو"_s);
    guardedRun(objectName(), [this] { openList(conditions()); });
}

void Tfr_listBankAcc::btn_newClick()
{
    if (!act_new->isEnabled())
        return;
    // The form is modal: exec() returns when it closes, and the list is then reread whatever the
    // outcome, so a cancelled entry costs only a query.
    Tfr_BankAcc form(this);
    form.Mode = u"Insert"_s;
    form.exec();
    guardedRun(objectName(), [this] { openList(m_print->conditions); });
}

void Tfr_listBankAcc::btn_editClick()
{
    if (!act_edit->isEnabled())
        return;
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    Tfr_BankAcc form(this);
    // Loads the form from the grid's record before it opens; the row count was checked above, so
    // there is a current list to take it from.
    form.loadRow(DBGrid1->currentRecord());
    form.exec();
    guardedRun(objectName(), [this] { openList(m_print->conditions); });
}

void Tfr_listBankAcc::btn_chequeClick()
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"حساب بانکي موجود نمي باشد"_s);
        return;
    }
    // The record is held by value, so the account's code and name stay fixed while the books are
    // open. The list is not reread afterwards.
    const QSqlRecord row = DBGrid1->currentRecord();
    Tfr_Cheque books(this);
    books.setAccount(row.value(u"BAcc01"_s).toInt(), row.value(u"BAcc12"_s).toString());
    books.exec();
}

void Tfr_listBankAcc::btn_delClick()
{
    if (!act_del->isEnabled())
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    const int code = row.value(u"BAcc01"_s).toInt();
    // With an empty grid, code is 0, because toInt() on a missing field gives 0; an invalid
    // QVariant is passed instead, so that 0 is not taken for an account. The reload below happens
    // only after a real deletion.
    const DeleteResult result = guardedDelete(
        {.formName = objectName(),
         .place = title().trimmed() + u"/"_s + row.value(u"BAcc12"_s).toString(),
         .guard = u"SP_D_Account"_s,
         .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(code),
         .kind = kindCode(PartyKind::BankAccount),
         .allowedUses = BankAccountStore::allowedUses,
         .remove = [this, code](const QSqlDatabase &) { return m_store.remove(code); }});
    if (result == DeleteResult::Deleted)
        guardedRun(objectName(), [this] { openList(m_print->conditions); });
}

// The layout and the model are set on the first call, recognised by the empty band list; the
// settings row and the date are renewed on each call. The grid must therefore keep the same model
// object from one search to the next.
report::Report &Tfr_listBankAcc::listReport()
{
    report::Report &r = m_print->report;
    if (r.layout().bands.isEmpty()) {
        r.setLayout(accountsLayout());
        r.setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    r.useSettingsRow();
    r.setText(u"Memo_date"_s, JalaliToday());
    return r;
}

void Tfr_listBankAcc::btn_printClick()
{
    audit(u"چاپ"_s);
    listReport().preview(this);
}

// The audit entry is written once the design call returns, while printing writes its entry before
// the preview.
void Tfr_listBankAcc::printDesign()
{
    listReport().design(this);
    audit(u"طراحي چاپ"_s);
}

void Tfr_listBankAcc::exportToExcel()
{
    // Exports the grid's model, hence the rows of the last search; the lambda fits the account
    // writer to the signature exportList() calls.
    exportList({objectName(), title().trimmed(), u"hesabe-banki"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &model, const QString &path) {
                   return ExportBankAccountsToExcel(model, path);
               });
}

void Tfr_listBankAcc::showHelp()
{
    Tfr_shortcut::showFor(this, menuCode);
}

// Registers the form under its class name, through the constructor of a temporary.
void registerListBankAcc()
{
    FormRegistration(u"Tfr_listBankAcc"_s, modalForm<Tfr_listBankAcc>());
}
