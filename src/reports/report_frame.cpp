/*
 * Turns a ReportDescription into a working form: the constructor builds the filters, grid columns
 * and total boxes, and FormShow fills the combos and sets the opening period. A search gathers its
 * conditions in one ListQuery, which goes first to runSearch for the grid and then to fillTotals
 * for the boxes. Print and print design share prepare(), which reads the grid's own model, as the
 * export does. m_shown holds back period-driven searches while code is changing the dates.
 */
#include "reports/report_frame.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/report/dataset.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "export/list_export.h"
#include "treasury/list_print.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Each case gives the query, the field holding the code and the field holding the name; both
// fields must be in the select list. There is no default branch, so a compiler that checks enum
// switches can point out a lookup added without a query.
void reportLookupFill(CodeCombo *combo, ReportLookup lookup)
{
    switch (lookup) {
    case ReportLookup::None:
        return;
    case ReportLookup::Party:
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer ORDER BY Cust01"_s, u"Cust01"_s,
                    u"Cust02"_s);
        return;
    case ReportLookup::Cashier:
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 ORDER BY Cust01"_s,
                    u"Cust01"_s, u"Cust02"_s, {{"p1", kindCode(PartyRole::Cashier)}});
        return;
    case ReportLookup::Courier:
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 AND Cust22 = :p2 "
                    "ORDER BY Cust01"_s,
                    u"Cust01"_s, u"Cust02"_s,
                    {{"p1", kindCode(PartyRole::Employee)},
                     {"p2", kindCode(EmployeeKind::Courier)}});
        return;
    // The IN subquery lists a referrer once, however many customers carry its code in Cust32.
    case ReportLookup::Referrer:
        combo->fill(u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust01 IN "
                    "(SELECT Cust32 FROM BCustomer WHERE Cust32 IS NOT NULL) ORDER BY Cust01"_s,
                    u"Cust01"_s, u"Cust02"_s);
        return;
    case ReportLookup::CashBox:
        combo->fill(u"SELECT Acct01, Acct02 FROM BAccount WHERE Acct04 = :p1 ORDER BY Acct01"_s,
                    u"Acct01"_s, u"Acct02"_s, {{"p1", kindCode(AccountType::CashBox)}});
        return;
    case ReportLookup::ExpenseHeading:
        combo->fill(u"SELECT Acct01, Acct02 FROM BAccount WHERE Acct04 = :p1 ORDER BY Acct01"_s,
                    u"Acct01"_s, u"Acct02"_s, {{"p1", kindCode(AccountType::ExpenseHeading)}});
        return;
    case ReportLookup::SaleKind:
        combo->fill(u"SELECT SaleT01, SaleT02 FROM BSaleTitle ORDER BY SaleT01"_s, u"SaleT01"_s,
                    u"SaleT02"_s);
        return;
    case ReportLookup::Bank:
        combo->fill(u"SELECT Bank01, Bank02 FROM BBank ORDER BY Bank01"_s, u"Bank01"_s,
                    u"Bank02"_s);
        return;
    case ReportLookup::BankAccount:
        combo->fill(u"SELECT BAcc01, BAcc12 FROM BBankAccount ORDER BY BAcc01"_s, u"BAcc01"_s,
                    u"BAcc12"_s);
        return;
    case ReportLookup::Food:
        combo->fill(u"SELECT FoodM01, FoodM02 FROM BFoodMenu ORDER BY FoodM01"_s, u"FoodM01"_s,
                    u"FoodM02"_s);
        return;
    case ReportLookup::Material:
        combo->fill(u"SELECT Kala01, Kala02 FROM BKala ORDER BY Kala01"_s, u"Kala01"_s,
                    u"Kala02"_s);
        return;
    case ReportLookup::Warehouse:
        combo->fill(u"SELECT Anbar01, Anbar02 FROM BAnbar ORDER BY Anbar01"_s, u"Anbar01"_s,
                    u"Anbar02"_s);
        return;
    case ReportLookup::User:
        combo->fill(u"SELECT User01, User03 FROM BUsers ORDER BY User01"_s, u"User01"_s,
                    u"User03"_s);
        return;
    }
}

StripedGrid::Kind ReportColumn::kind() const
{
    return figure.kind;
}

namespace {

// The picker F5 opens in a lookup's boxes; its choice comes back through the frame's
// receivers. None for the other lookups.
QString pickerOf(ReportLookup lookup)
{
    switch (lookup) {
    case ReportLookup::Party:
    case ReportLookup::Referrer:
        return u"Tfr_searchCust"_s;
    case ReportLookup::Food:
        return u"Tfr_search_menu"_s;
    case ReportLookup::Material:
        return u"Tfr_Search_kala"_s;
    default:
        return {};
    }
}

// A date box's text is a whole date, or the empty date that leaves its end open.
bool usableDate(const QString &date)
{
    return date == DateEdit::emptyDate() || CheckJalaliDate(date);
}

} // namespace

// The parameter is moved into m_description, so the body must read only the member. The object
// name set first is the one guardedRun and the printed report are given later.
ReportFrame::ReportFrame(ReportDescription description, QWidget *parent)
    : Tfr_TemplateReport(parent), m_description(std::move(description))
{
    setObjectName(m_description.formName);
    setTitle(m_description.title);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    if (!m_description.helpCaption.isEmpty())
        N5->setText(m_description.helpCaption);
    // A report without a help-page list offers none.
    N5->setVisible(m_description.menuCode != 0);
    // A report adds, edits and deletes nothing.
    for (QAction *none : {act_new, act_edit, act_del, act_resid, act_design_resid})
        none->setEnabled(false);

    // The panel hands a lookup back by its number, so the callbacks cast lookup.id to
    // ReportLookup. Food and Material open a picker through openPicker but get no button, since
    // pickerButton answers true only for Party and Referrer.
    m_filters = new SearchPanel(
        m_description.filters,
        {.fill = [](CodeCombo *combo,
                    FilterLookup lookup) { reportLookupFill(combo, ReportLookup(lookup.id)); },
         .openPicker =
             [this](FilterLookup lookup) {
                 const QString picker = pickerOf(ReportLookup(lookup.id));
                 if (picker.isEmpty())
                     return false;
                 FormRegistry::open(picker, {this, 0, {}});
                 return true;
             },
         .pickerButton =
             [](FilterLookup lookup) {
                 return lookup == ReportLookup::Party || lookup == ReportLookup::Referrer;
             }},
        pnl_search, m_description.filtersPerLine);
    searchLayout()->addWidget(m_filters, 1);

    QList<StripedGrid::Column> columns;
    for (const ReportColumn &c : m_description.columns)
        columns << StripedGrid::Column{c.field, c.caption, c.width, c.kind(), {}, c.words};
    DBGrid1->setColumns(columns);

    buildTotals();
    if (m_description.fileStem.isEmpty()) {
        btn_excel->hide();
        act_excel->setVisible(false);
    }

    for (DateEdit *date : {ed_az, ed_ta})
        connect(date, &QLineEdit::textChanged, this, &ReportFrame::periodChanged);
    // Without a date column the period has no effect: addConditions adds none and periodChanged
    // returns at once. The controls are disabled to match.
    if (m_description.dateColumn.isEmpty())
        for (QWidget *w : {static_cast<QWidget *>(ed_az), static_cast<QWidget *>(ed_ta),
                           static_cast<QWidget *>(cmb_kind_date),
                           static_cast<QWidget *>(sp_all_date)})
            w->setEnabled(false);
}

// Defined here, where report.h is included: the header only forward-declares report::Report, and
// unique_ptr needs the complete type to delete it.
ReportFrame::~ReportFrame() = default;

// m_totalBoxes gets one box per entry of the description's totals, in the same order. fillTotals
// finds a box by that position and exportTotals passes the texts on in it, so a report's extra
// widgets must stay out of the list.
void ReportFrame::buildTotals()
{
    m_totals = new QHBoxLayout;
    for (const ReportTotal &t : m_description.totals) {
        if (!t.caption.isEmpty())
            m_totals->addWidget(new QLabel(t.caption, this));
        auto *box = new QLineEdit(this);
        box->setObjectName(t.box);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(160);
        m_totals->addWidget(box);
        m_totalBoxes << box;
    }
    m_totals->addStretch();
    bodyLayout()->addLayout(m_totals);
}

// The count is taken anew for each insertion. With two captioned boxes the row has 5 items,
// stretch included: the caption goes in at 4, the count becomes 6, and the label goes in at 5,
// right after its caption.
QLabel *ReportFrame::addTotalLabel(const QString &name, const QString &text,
                                   const QString &caption)
{
    // Before the stretch that closes the row.
    if (!caption.isEmpty())
        m_totals->insertWidget(m_totals->count() - 1, new QLabel(caption, this));
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    m_totals->insertWidget(m_totals->count() - 1, label);
    return label;
}

QLineEdit *ReportFrame::totalBox(const QString &name) const
{
    for (QLineEdit *box : m_totalBoxes)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

void ReportFrame::FormShow()
{
    Tfr_TemplateReport::FormShow();
    // The result is not used: the form goes on opening when a combo's query fails.
    guardedRun(objectName(), [this] { m_filters->fillLookups(); });
    pnl_search->setVisible(false);
    // The preset's two dates come in as one change: one search, after both.
    m_shown = false;
    // The preset is chosen in the combo first, then the handler is called as if the user had
    // closed the list. With m_shown false its periodChanged() returns early, which leaves the
    // opening search to the lines below.
    cmb_kind_date->setCurrentIndex(m_description.openingPreset);
    cmb_kind_dateCloseUp();
    m_shown = true;
    if (m_description.searchAtOpening)
        search();
}

// Puts back the saved m_shown instead of plain true, because FormShow calls this with the flag
// already false and it must stay so. In an open form the date changes are silenced and the one
// periodChanged() after them may search.
void ReportFrame::cmb_kind_dateCloseUp()
{
    const bool shown = m_shown;
    m_shown = false;
    Tfr_TemplateReport::cmb_kind_dateCloseUp();
    m_shown = shown;
    periodChanged();
}

void ReportFrame::sp_all_dateClick()
{
    const bool shown = m_shown;
    m_shown = false;
    cmb_kind_date->setCurrentIndex(AllTime);
    Tfr_TemplateReport::sp_all_dateClick();
    m_shown = shown;
    periodChanged();
}

// The gate for searches started by the period. Each end must be a valid date or the empty one, so
// a half-typed date starts nothing. searchOnDateChange() is asked before the dates are checked,
// and search() still asks readyToSearch() afterwards.
void ReportFrame::periodChanged()
{
    if (!m_shown || m_description.dateColumn.isEmpty() || !searchOnDateChange())
        return;
    if (!usableDate(ed_az->date()) || !usableDate(ed_ta->date()))
        return;
    search();
}

// An override should call this as well, or the period and the filters drop out of the search. The
// result goes to both statements, so the tables in rows and in totalsFrom must both offer the
// columns named here.
void ReportFrame::addConditions(ListQuery &where) const
{
    if (!m_description.dateColumn.isEmpty())
        where.addPeriod(m_description.dateColumn, ed_az->date(), ed_ta->date());
    m_filters->addConditions(where);
}

void ReportFrame::search()
{
    if (!readyToSearch())
        return;
    ListQuery where;
    addConditions(where);
    // When the rows fail, the method stops here: the boxes keep their texts and searched() is not
    // emitted. The result of filling the totals is not tested, so totalsFilled() and the signal
    // follow either way.
    if (!guardedRun(objectName(), [&] { runSearch(where); }))
        return;
    guardedRun(objectName(), [&] { fillTotals(where); });
    totalsFilled();
    emit searched();
}

// The three parts are joined with nothing between them, so rows must already hold its WHERE and
// orderBy must begin with a space.
void ReportFrame::runSearch(const ListQuery &where)
{
    openList(m_description.rows + where.sql + m_description.orderBy, where.params);
}

// Asks for all the sums in one statement. Totals without a sum are skipped, so sums and boxes grow
// side by side: if the second of three has none, the statement selects s0 and s1, and value 1 goes
// to the third box.
void ReportFrame::fillTotals(const ListQuery &where)
{
    QStringList sums;
    QList<QLineEdit *> boxes;
    for (int i = 0; i < m_description.totals.size(); ++i) {
        const ReportTotal &t = m_description.totals[i];
        if (t.sum.isEmpty())
            continue;
        sums << t.sum + u" AS s"_s + QString::number(sums.size());
        boxes << m_totalBoxes[i];
    }
    if (sums.isEmpty())
        return;
    QSqlQuery q = sqlExec(Tfr_dm::instance().connection(),
                          u"SELECT "_s + sums.join(u", "_s) + u" "_s +
                              m_description.totalsFrom + where.sql,
                          where.params);
    const bool found = q.next();
    for (int i = 0; i < boxes.size(); ++i) {
        // A sum over no rows is null: the box shows 0.
        const double value = found ? q.value(i).toDouble() : 0;
        boxes[i]->setText(formatAmount(value));
    }
}

QStringList ReportFrame::exportTotals() const
{
    QStringList texts;
    for (const QLineEdit *box : m_totalBoxes)
        texts << box->text();
    return texts;
}

bool ReportFrame::resultEmpty() const
{
    return DBGrid1->isEmpty();
}

// Both lookups open the same picker, and the choice does not say which one asked, so the code is
// offered to both.
void ReportFrame::receiveChoice(const PartyChoice &choice)
{
    m_filters->setChoice(ReportLookup::Party, choice.code);
    m_filters->setChoice(ReportLookup::Referrer, choice.code);
}

void ReportFrame::receiveChoice(const FoodChoice &choice)
{
    m_filters->setChoice(ReportLookup::Food, choice.food);
}

void ReportFrame::receiveChoice(const KalaChoice &choice)
{
    m_filters->setChoice(ReportLookup::Material, choice.code);
}

// The print's own columns, when given, replace the grid's as a whole. Either way a column with
// printWidth 0 is left out, and an empty printCaption falls back to the screen caption.
report::Layout ReportFrame::frameLayout() const
{
    QList<ListPrintColumn> columns;
    const ReportDescription &d = m_description;
    const QList<ReportColumn> &printed = d.print.columns.isEmpty() ? d.columns : d.print.columns;
    for (const ReportColumn &c : printed)
        if (c.printWidth > 0)
            columns << ListPrintColumn{c.printCaption.isEmpty() ? c.caption : c.printCaption,
                                       c.field, c.printWidth, c.kind() == StripedGrid::Amount,
                                       c.kind() == StripedGrid::Quantity};
    ListPrintTotal total;
    // The first summed field is the total's main one and the rest follow it: sums {A, B, C} give
    // field A and others {B, C}.
    if (!m_description.print.sums.isEmpty()) {
        total.caption = d.print.sumCaption.isEmpty() ? u"مجموع  :"_s : d.print.sumCaption;
        total.field = m_description.print.sums.first();
        total.others = m_description.print.sums.mid(1);
    }
    return listPrintLayout(m_description.print.title, columns, total,
                           {m_description.print.landscape, m_description.print.period});
}

void ReportFrame::prepare(report::Report &report) const
{
    report.setLayout(printedLayout());
    QHash<QString, CodeWords> words;
    for (const ReportColumn &c : m_description.columns)
        if (!c.words.isEmpty())
            words.insert(c.field.toLower(), c.words);
    // The dataset is built on the grid's own model, so rows the grid has not read yet have to be
    // fetched before it is used.
    DBGrid1->readAllRows();
    report.setDataset(u"frxDB_report"_s,
                      std::make_shared<report::ModelDataset>(DBGrid1->model(), words));
    report.useSettingsRow();
}

void ReportFrame::print()
{
    if (resultEmpty()) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي وجود ندارد"_s);
        return;
    }
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    m_lastReport = std::make_unique<report::Report>(objectName());
    prepare(*m_lastReport);
    m_lastReport->setText(u"Memo_date"_s, JalaliToday());
    if (m_description.print.period) {
        m_lastReport->setText(u"Memo_date1"_s, ed_az->date());
        m_lastReport->setText(u"Memo_date2"_s, ed_ta->date());
    }
    fillPrint(*m_lastReport);
    m_lastReport->preview(this);
}

void ReportFrame::printDesign()
{
    Tfr_dm &dm = Tfr_dm::instance();
    if (!m_description.designAuditAfter)
        dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
    report::Report report(objectName());
    prepare(report);
    report.design(this);
    if (m_description.designAuditAfter)
        dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
    // The form prints from its own copy until it closes; nothing is written to disk.
    m_layout = report.layout();
    // From here printedLayout() gives the copy instead of printLayout(), also to the next design
    // session, which therefore goes on from this one. The flag is set even if nothing was changed
    // in the designer.
    m_layoutMade = true;
}

void ReportFrame::exportToExcel()
{
    if (m_description.fileStem.isEmpty())
        return;
    const ExportDescription sheet = m_description.sheet;
    const QStringList totals = exportTotals();
    exportList({objectName(), title().trimmed(), m_description.fileStem}, *DBGrid1->model(),
               [&](QAbstractItemModel &model, const QString &path) {
                   return exportSheet(sheet, model, path, totals);
               });
}

void ReportFrame::showHelp()
{
    if (m_description.menuCode == 0)
        return;
    Tfr_shortcut::showFor(this, m_description.menuCode);
}
