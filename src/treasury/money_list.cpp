/*
 * Runs a list of ledger documents whose character comes from a MoneyListKind: its columns,
 * filters, query, form, prints and export. The constructor describes variant 0 and FormShow()
 * describes the list again for its Tag, so Tag has to be set before the list is shown. run()
 * builds the query and keeps the statement and its parameters in m_sql and m_params, which
 * documentSaved() opens again after a form has saved. The total, the printed list and the export
 * work on the grid's rows, while the receipt runs its own statement for the current row's
 * document.
 */
#include "treasury/money_list.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "export/list_export.h"
#include "core/form_registry.h"
#include "treasury/money_document.h"
#include "treasury/treasury_forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr double voucherWidth = 190;
constexpr double voucherLine = 7;

// The accounting voucher of one document: its two lines (the credited account, then
// the debited one) under the document's own header lines, and the three signature
// captions of the settings.
report::Layout voucherLayout(const QList<std::pair<QString, QString>> &headerLines)
{
    using namespace report;
    const auto text = [](const QString &name, const QRectF &rect, const QString &content,
                         Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        Object o;
        o.name = name;
        o.rect = rect;
        o.text = content;
        o.align = align;
        return o;
    };
    Layout layout;
    layout.title = u". :: سنــــد حســــابداري"_s;
    // The date line joins the kind's lines, two to a row, so n header lines need (n + 2) / 2 rows
    // in whole division. Three lines make four with the date, hence 2 rows and a height of 34; the
    // second row ends at 29.
    const double height = 22 + 6 * ((headerLines.size() + 2) / 2);
    Band header{BandKind::PageHeader, height, {}, {}};
    Object title = text(u"Memo_title"_s, {50, 0, 90, 8}, layout.title, Qt::AlignCenter);
    title.bold = true;
    title.fontSize = 13;
    Object business =
        text(u"Memo_business"_s, {40, 8, 110, 7}, u"[frxDB_Tanzimat.Tanz02]"_s, Qt::AlignCenter);
    business.bold = true;
    header.objects << title << business
                   << text(u"Memo_date_caption"_s, {168, 8, 22, 5}, u" : تاريخ "_s)
                   << text(u"Memo_date"_s, {146, 8, 22, 5}, {})
                   << text(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s,
                           Qt::AlignLeft | Qt::AlignVCenter)
                   << text(u"Memo_page"_s, {0, 13, 30, 5}, u"صفحه : [Page]"_s,
                           Qt::AlignLeft | Qt::AlignVCenter);
    // The date comes first here and in prepareReceipt(), which fills these memos by the same field
    // names.
    QList<std::pair<QString, QString>> lines{{u"تاريخ سنــد :"_s, u"Mali04"_s}};
    lines << headerLines;
    for (int i = 0; i < lines.size(); ++i) {
        // Even entries stand in the right half, with the caption at 158 to 190 and the value at
        // 100 to 158; odd ones stand 95 mm further left.
        const double right = i % 2 == 0 ? voucherWidth : voucherWidth / 2;
        const double top = 18 + 6 * (i / 2);
        const QString field = lines[i].second;
        // A field such as "row.Mali05" becomes Memo_row_Mali05. prepareReceipt() forms its names
        // in the same way, so a change here has to be made there too, or the values find no memo.
        const QString name = u"Memo_"_s + QString(field).replace(u'.', u'_');
        header.objects << text(name + u"_caption"_s, {right - 32, top, 32, 5}, lines[i].first)
                       << text(name, {right - 90, top, 58, 5}, {});
    }

    Band captions{BandKind::ColumnHeader, voucherLine, {}, {}};
    Band rows{BandKind::MasterData, voucherLine, u"frxDB_qry_resid"_s, {}};
    double right = voucherWidth;
    // Works leftwards from right like the columns of the printed list, with head and value sharing
    // one rectangle.
    const auto cell = [&](const QString &name, double width, const QString &head,
                          const QString &content, bool amount) {
        const QRectF rect(right - width, 0, width, voucherLine);
        Object h = text(u"Memo_head_"_s + name, rect, head, Qt::AlignCenter);
        h.bold = true;
        h.frame = FrameAll;
        h.fill = {FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
        captions.objects << h;
        Object d = text(u"Memo_"_s + name, rect, content, Qt::AlignCenter);
        d.frame = FrameAll;
        if (amount)
            d.format = u"%2.0n"_s;
        rows.objects << d;
        right -= width;
    };
    cell(u"line"_s, 10, u"رديف"_s, u"[Line]"_s, false);
    cell(u"Mali01"_s, 18, u"سند"_s, u"[frxDB_qry_resid.Mali01]"_s, false);
    cell(u"code"_s, 18, u"کد حساب"_s, u"[frxDB_qry_resid.code]"_s, false);
    cell(u"N"_s, 44, u"نام حساب"_s, u"[frxDB_qry_resid.N]"_s, false);
    cell(u"bedehkar"_s, 28, u"بدهکار"_s, u"[frxDB_qry_resid.bedehkar]"_s, true);
    cell(u"bestankar"_s, 28, u"بستانکار"_s, u"[frxDB_qry_resid.bestankar]"_s, true);
    // The description takes whatever width is left: the six columns before it use 146 of 190 mm,
    // so it gets 44. A change to any of the others resizes it.
    cell(u"Mali10"_s, right, u"شرح"_s, u"[frxDB_qry_resid.Mali10]"_s, false);

    Band summary{BandKind::Summary, 20, {}, {}};
    const QStringList signatures{u"Tanz63"_s, u"Tanz64"_s, u"Tanz65"_s};
    // Three fields of 63 mm fill 189 of the 190 mm, the first one at the right, from 127 to 190.
    for (int i = 0; i < signatures.size(); ++i)
        summary.objects << text(u"Memo_"_s + signatures[i],
                                {voucherWidth - (i + 1) * 63, 8, 63, 6},
                                u"[frxDB_Tanzimat."_s + signatures[i] + u"]"_s, Qt::AlignCenter);
    layout.bands << header << captions << rows << summary;
    return layout;
}

} // namespace

SearchFilter moneyFilters::documentNumbers()
{
    return {SearchFilter::NumberRange,       u"Mali01"_s,  u"chb_code"_s, u"از سند :"_s,
            {u"ed_code1"_s, u"ed_code2"_s}, u"تا سند :"_s};
}

SearchFilter moneyFilters::party()
{
    return {SearchFilter::Lookup,
            u"Mali03"_s,
            u"chb_cust"_s,
            u"طرف حساب :"_s,
            {u"ed_code_cust"_s, u"cmb_cust"_s},
            {},
            MoneyLookup::Party};
}

SearchFilter moneyFilters::description()
{
    return {SearchFilter::Text, u"Mali10"_s, u"chb_exp"_s, u"توضيحات :"_s, {u"ed_exp"_s}};
}

SearchFilter moneyFilters::amounts()
{
    return {SearchFilter::AmountRange,         u"Mali05"_s, u"chb_price"_s, u"مبلغ از :"_s,
            {u"ed_price1"_s, u"ed_price2"_s}, u"تا :"_s};
}

SearchFilter moneyFilters::chequeDates()
{
    return {SearchFilter::DateRange,
            u"Mali09"_s,
            u"chb_date_check"_s,
            u"تاريخ چک :"_s,
            {u"ed_date_check1"_s, u"ed_date_check2"_s},
            u"تا تاريخ :"_s};
}

// Filters the same column as party(), Mali03, but offers bank accounts. Its check and boxes have
// names of their own, so the two can be told apart.
SearchFilter moneyFilters::fromBankAccount()
{
    return {SearchFilter::Lookup,
            u"Mali03"_s,
            u"chb_az_hesab"_s,
            u"از حساب بانکي :"_s,
            {u"ed_code_az"_s, u"cmb_bank_az"_s},
            {},
            MoneyLookup::BankAccount};
}

SearchFilter moneyFilters::chequeNumber()
{
    return {SearchFilter::Digits, u"Mali08"_s, u"chb_num"_s, u"شماره چک :"_s, {u"ed_num"_s}};
}

SearchFilter moneyFilters::chequeState()
{
    return {SearchFilter::Items,
            u"Mali07"_s,
            u"chb_status"_s,
            u"وضعيت سند :"_s,
            {u"cmb_status"_s},
            {},
            MoneyLookup::None,
            {QString(), u"وصول شده"_s, u"وصول نشده"_s, u"ضمانت"_s, u"باطل شده"_s, u"خرج شده"_s,
             u"برگشت شده"_s, u"واريز به بانک"_s, u"واريز به صندوق"_s, u"خواباندن به حساب"_s}};
}

// Qualifies the column for a statement in which the bare name would be ambiguous: Mali10 becomes
// BMali.Mali10. The filter is taken by value, so the caller's own stays unqualified; applying this
// twice would put the prefix on twice.
SearchFilter moneyFilters::onLedger(SearchFilter filter)
{
    filter.column.prepend(u"BMali."_s);
    return filter;
}

// m_kind is made by calling m_describe, so m_describe has to be declared before it in the class:
// members are initialised in the order of declaration, not of this list.
MoneyList::MoneyList(std::function<MoneyListKind(int)> describe, QWidget *parent)
    : Tfr_TemplateMali(parent), m_describe(std::move(describe)), m_kind(m_describe(0)),
      m_list(std::make_unique<report::Report>()), m_receipt(std::make_unique<report::Report>())
{
    setTitle(m_kind.title);
    DBGrid1->setColumns(m_kind.columns);
    buildPanel();

    auto *total = new QHBoxLayout;
    auto *caption = new QLabel(u"جمع کل :"_s, this);
    ed_kol = new QLineEdit(u"0"_s, this);
    ed_kol->setObjectName(u"ed_kol"_s);
    ed_kol->setReadOnly(true);
    ed_kol->setLayoutDirection(Qt::LeftToRight);
    ed_kol->setMinimumWidth(150);
    caption->setBuddy(ed_kol);
    caption->setVisible(m_kind.totalBox);
    ed_kol->setVisible(m_kind.totalBox);
    total->addWidget(caption);
    total->addWidget(ed_kol);
    buttonLayout()->insertLayout(0, total);
    buttonLayout()->insertStretch(1);

    // The name is passed as a pointer into a temporary byte array, which lives only until the end
    // of this statement.
    QAction *searchEntry =
        menuEntry(m_kind.searchEntry.toLatin1().constData(), u"جستجو"_s, act_show_search);
    // Taken out and put in again to move the entry to its place just before N4.
    menu_Setting->removeAction(searchEntry);
    menu_Setting->insertAction(N4, searchEntry);
    N5->setText(m_kind.helpCaption);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    // One model serves all receipts. The report is given it once, and prepareReceipt() only puts a
    // new query into it.
    m_receiptRows = new QSqlQueryModel(this);

    // textEdited comes from typing and not from setText(), so dates set by a preset do not start a
    // query here; cmb_kind_dateCloseUp() starts it for them.
    for (DateEdit *date : {ed_az, ed_ta})
        connect(date, &QLineEdit::textEdited, this, [this, date] {
            // A date typed in runs the list once it is whole.
            if (!date->date().contains(u' '))
                runPeriod();
        });
}

MoneyList::~MoneyList() = default;

void MoneyList::buildPanel()
{
    // A list of variants builds its panel again for the variant it shows.
    delete m_panel;
    m_panel = new SearchPanel(
        m_kind.filters,
        {.fill = [](CodeCombo *combo,
                    FilterLookup lookup) { fillLookup(combo, MoneyLookup(lookup.id)); },
         .openPicker =
             [this](FilterLookup lookup) {
                 // The pickers get this list as their receiver, and the choice comes back through
                 // receiveChoice(). False tells the panel that the lookup has no picker. A bank
                 // has one but gets no button for it, as pickerButton is true for the party alone.
                 if (lookup == MoneyLookup::Party)
                     FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
                 else if (lookup == MoneyLookup::Bank)
                     openBankPicker(this);
                 else
                     return false;
                 return true;
             },
         .pickerButton = [](FilterLookup lookup) { return lookup == MoneyLookup::Party; }},
        pnl_search);
    m_panel->setObjectName(u"filterHolder"_s);
    searchLayout()->addWidget(m_panel);
}

// buildPanel() deletes the panel and its boxes, so a box fetched before FormShow() must be fetched
// again afterwards when Tag is not 0.
QCheckBox *MoneyList::filterCheck(const QString &name) const
{
    return m_panel->check(name);
}

void MoneyList::audit(const QString &place, const QString &action) const
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, action);
}

// Settles the variant, hides the search panel, sets the opening period and runs the list once
// without filters.
void MoneyList::FormShow()
{
    m_kind = m_describe(Tag);
    setTitle(m_kind.title);
    // The constructor has already set up the columns and the panel of variant 0, so only other
    // variants need them rebuilt.
    if (Tag != 0) {
        DBGrid1->setColumns(m_kind.columns);
        buildPanel();
    }
    pnl_search->hide();
    const bool receipt = !m_kind.receiptSql.isEmpty();
    // The receipt's button follows its command.
    act_resid->setVisible(receipt);
    act_resid->setEnabled(receipt);
    act_design_resid->setEnabled(receipt);
    N3->setVisible(receipt);
    // The base version is called by name to set the dates alone. This class's own override would
    // also run the query, before the lookups are filled and in addition to the run below.
    cmb_kind_date->setCurrentIndex(m_kind.openPreset);
    ListFrame::cmb_kind_dateCloseUp();
    guardedRun(objectName(), [this] {
        m_panel->fillLookups();
        run(false);
    });
    // Follows the setEnabled() calls above, which would otherwise switch on again whatever the
    // user's rights switch off.
    enableByRights(m_kind.menuCode);
    Tfr_TemplateMali::FormShow();
}

// The period always applies; the panel's filters are added only when withFilters is set. Callers
// wrap this in guardedRun(), as a failing query is reported there.
void MoneyList::run(bool withFilters)
{
    MaliListQuery q(m_kind.select, m_kind.scope, m_kind.order, m_kind.keys);
    q.period(ed_az->date(), ed_ta->date());
    if (withFilters)
        m_panel->addConditions(q.conditions());
    // Kept so that documentSaved() can repeat exactly this query, whatever has been changed in the
    // panel since.
    m_sql = q.sql();
    m_params = q.params();
    openList(m_sql, m_params);
    // Edit, delete and the receipt act on the current row: the first, until another is
    // chosen.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    computeTotal();
}

void MoneyList::runSearch()
{
    guardedRun(objectName(), [this] { run(true); });
}

// The kind decides whether a new period keeps the panel's filters. Where periodRunsSearch is
// false, the list shows the whole period even after a filtered search.
void MoneyList::runPeriod()
{
    guardedRun(objectName(), [this] { run(m_kind.periodRunsSearch); });
}

void MoneyList::search()
{
    runSearch();
}

void MoneyList::cmb_kind_dateCloseUp()
{
    ListFrame::cmb_kind_dateCloseUp();
    runPeriod();
}

// The preset is moved to AllTime first, so that the combo agrees with the dates the base then
// sets.
void MoneyList::sp_all_dateClick()
{
    cmb_kind_date->setCurrentIndex(AllTime);
    ListFrame::sp_all_dateClick();
    runPeriod();
}

// Adds up the grid's rows instead of asking the database, so the figure covers just what the list
// shows. A NULL amount counts as 0: 1500, NULL and 2500 give 4000.
void MoneyList::computeTotal()
{
    double sum = 0;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        sum += DBGrid1->record(row).value(m_kind.totalColumn).toDouble();
    ed_kol->setText(formatAmount(sum));
}

// Called by the document form while it is still open. It repeats the last query with its old
// parameters, so filters typed but not yet run stay out of it; before any query has run, it opens
// the list unfiltered.
void MoneyList::documentSaved()
{
    guardedRun(objectName(), [this] {
        if (m_sql.isEmpty())
            run(false);
        else
            openList(m_sql, m_params);
    });
    // Moves to the last row, after an edit as well as after an insert, so the current row may then
    // be another document than the edited one.
    if (const int rows = DBGrid1->rowCount(); rows > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(rows - 1, 0));
    computeTotal();
}

// Tag and Mode are set before exec(), because FormShow() reads Mode to choose between an insert
// and an edit. The form belongs to this method and is destroyed on return; its saves reach the
// list through documentSaved() while it runs.
void MoneyList::newDocument()
{
    std::unique_ptr<MoneyDocumentForm> form = m_kind.makeForm(this);
    form->Tag = Tag;
    form->Mode = u"Insert"_s;
    form->exec();
    computeTotal();
}

// An empty list opens nothing. loadRow() comes after Tag, so a kind can read the variant while it
// loads, and before exec(), so the form opens with its boxes filled.
void MoneyList::editDocument()
{
    if (DBGrid1->rowCount() == 0)
        return;
    std::unique_ptr<MoneyDocumentForm> form = m_kind.makeForm(this);
    form->Tag = Tag;
    form->Mode = u"Edit"_s;
    form->loadRow(DBGrid1->currentRecord());
    form->exec();
    computeTotal();
}

// The id and the number are read before anything is deleted, and the id is captured by value for
// the callback. With no rows the code handed over is a null QVariant instead of an id of 0.
void MoneyList::deleteDocument()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    const qint64 rowId = row.value(u"Mali00"_s).toLongLong();
    const QString number = QString::number(row.value(u"Mali01"_s).toDouble(), 'f', 0);
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .place = trimmedTitle() + u"/شماره سند :"_s + number,
                       .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(rowId),
                       .remove = [this, rowId](const QSqlDatabase &db) {
                           // The scope goes along with the id, so the deletion stays within this
                           // list's kind of document.
                           return deleteMaliDocument(db, rowId, m_kind.scope);
                       }});
    // Runs the search with the filters as they now stand in the panel, unlike documentSaved(),
    // which repeats the last query. The current row goes back to the first.
    if (result == DeleteResult::Deleted)
        runSearch();
}

// The layout is made at the first use, after FormShow() has settled the variant's columns, and is
// then kept. The date texts are set on each call, since the day and the period may have changed.
// An empty totalColumn leaves out the line of totals.
report::Report &MoneyList::listReport()
{
    if (m_list->layout().bands.isEmpty()) {
        m_list->setLayout(listPrintLayout(m_kind.printTitle, m_kind.printColumns,
                                          {m_kind.printTotalCaption, m_kind.totalColumn},
                                          {.landscape = m_kind.landscape, .period = true}));
        m_list->setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    m_list->useSettingsRow();
    m_list->setText(u"Memo_date"_s, JalaliToday());
    m_list->setText(u"Memo_date1"_s, ed_az->date());
    m_list->setText(u"Memo_date2"_s, ed_ta->date());
    return *m_list;
}

// The audit row is written before the preview opens, so it stands even when the user closes the
// preview without printing.
void MoneyList::print()
{
    audit(trimmedTitle(), u"چاپ"_s);
    listReport().preview(this);
}

void MoneyList::printDesign()
{
    listReport().design(this);
    audit(trimmedTitle(), u"طراحي چاپ"_s);
}

// Works like listReport(), but over m_receiptRows. It runs no query itself: receiptDesign() shows
// the rows of the last prepared receipt, or none.
report::Report &MoneyList::receiptReport()
{
    if (m_receipt->layout().bands.isEmpty()) {
        m_receipt->setLayout(voucherLayout(m_kind.receiptHeader));
        m_receipt->setModel(u"frxDB_qry_resid"_s, m_receiptRows);
    }
    m_receipt->useSettingsRow();
    m_receipt->setText(u"Memo_date"_s, JalaliToday());
    return *m_receipt;
}

// Reads the voucher rows of the current document and fills the header memos. False means there is
// nothing to show: an empty list, a kind without a receipt, or a read that failed.
bool MoneyList::prepareReceipt()
{
    if (DBGrid1->rowCount() == 0 || m_kind.receiptSql.isEmpty())
        return false;
    const QSqlRecord row = DBGrid1->currentRecord();
    const bool read = guardedRun(objectName(), [&] {
        const QVariant number = row.value(u"Mali01"_s);
        // Both ends of the statement's range get the same number, which narrows it to one
        // document.
        m_receiptRows->setQuery(sqlExec(Tfr_dm::instance().connection(), m_kind.receiptSql,
                                        {{"doc1", number}, {"doc2", number}}));
    });
    if (!read)
        return false;
    report::Report &r = receiptReport();
    const QSqlRecord first = m_receiptRows->record(0);
    // Only the field names count here, so the date needs no caption.
    QList<std::pair<QString, QString>> lines{{{}, u"Mali04"_s}};
    lines << m_kind.receiptHeader;
    for (const auto &[caption, field] : lines) {
        const QString name = u"Memo_"_s + QString(field).replace(u'.', u'_');
        // A "row." field comes from the list's current row, with the four characters of the prefix
        // cut off: "row.Mali05" reads Mali05. Other fields come from the first voucher row and are
        // blank when the statement gave no rows.
        const QVariant value =
            field.startsWith(u"row."_s) ? row.value(field.mid(4)) : first.value(field);
        r.setText(name, value.toString());
    }
    return true;
}

// The second call of receiptReport() sets the date again but leaves the header texts from
// prepareReceipt() in place.
void MoneyList::printReceipt()
{
    if (!prepareReceipt())
        return;
    const QString number =
        QString::number(DBGrid1->currentRecord().value(u"Mali01"_s).toDouble(), 'f', 0);
    audit(trimmedTitle() + u"/سند:"_s + number, u"چاپ رسيد"_s);
    receiptReport().preview(this);
}

void MoneyList::receiptDesign()
{
    if (m_kind.receiptSql.isEmpty())
        return;
    receiptReport().design(this);
    audit(trimmedTitle(), u"طراحي چاپ رسيد"_s);
}

// The routine and the total are copied into the callback, so it does not reach back into the list
// while it writes. The total is the text of the box, already formatted.
void MoneyList::exportToExcel()
{
    const QString total = ed_kol->text();
    const auto routine = m_kind.exportRoutine;
    exportList({objectName(), trimmedTitle(), m_kind.exportStem}, *DBGrid1->model(),
               [routine, total](QAbstractItemModel &model, const QString &path) {
                   return routine(model, path, total);
               });
}

void MoneyList::showHelp()
{
    Tfr_shortcut::showFor(this, m_kind.menuCode);
}

// Takes the party chosen in the picker that the panel's openPicker opened.
void MoneyList::receiveChoice(const PartyChoice &choice)
{
    m_panel->setChoice(MoneyLookup::Party, choice.code);
}

void MoneyList::receiveChoice(const BankChoice &choice)
{
    m_panel->setChoice(MoneyLookup::Bank, choice.bank);
}
