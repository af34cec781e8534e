/*
 * Puts an account's running-balance ledger on the report frame. The constructor adds the account
 * boxes to the search panel; runSearch() then fixes the chosen account and period in a LedgerRows,
 * which the grid calls for each further block and fillTotals() asks for the closing balance. So
 * m_rows is null until a first search, and fillTotals() belongs after runSearch(). Printing takes
 * its balance from the boxes fillTotals() has filled.
 */
#include "reports/ledger_report.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/report/layout.h"
#include "core/report/report.h"
#include "core/wait.h"
#include "core/widgets/code_pair.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

LedgerReport::LedgerReport(ReportDescription description, Account account, QWidget *parent)
    : ReportFrame(std::move(description), parent), m_account(std::move(account))
{
    auto *label = new QLabel(m_account.label, pnl_search);
    ed_code_cust = namedWidget<DigitEdit>(pnl_search, u"ed_code_cust"_s);
    ed_code_cust->setMaximumWidth(90);
    cmb_customer = namedWidget<CodeCombo>(pnl_search, u"cmb_customer"_s);
    cmb_customer->setMinimumWidth(240);
    pairCodeAndCombo(ed_code_cust, cmb_customer);
    label->setBuddy(cmb_customer);
    QHBoxLayout *line = searchLayout();
    // Positions 0 to 3 put the account ahead of whatever the frame has already laid in this line.
    line->insertWidget(0, label);
    line->insertWidget(1, ed_code_cust);
    line->insertWidget(2, cmb_customer);
    if (m_account.picker) {
        SpeedButton1 = namedWidget<QToolButton>(pnl_search, u"SpeedButton1"_s);
        SpeedButton1->setText(u"..."_s);
        line->insertWidget(3, SpeedButton1);
        connect(SpeedButton1, &QToolButton::clicked, this, &LedgerReport::openPicker);
        // The casts give the braced list one element type, which the loop needs. Without a picker
        // no filter is installed and SpeedButton1 stays null.
        for (QWidget *box :
             {static_cast<QWidget *>(ed_code_cust), static_cast<QWidget *>(cmb_customer)})
            box->installEventFilter(this);
    }
    // Document numbers read as numbers: an opening row's sign in front.
    QList<StripedGrid::Column> columns;
    // Read through this->, because the parameter of the same name was moved into the base class
    // and no longer holds the columns.
    for (const ReportColumn &c : this->description().columns)
        columns << StripedGrid::Column{
            c.field, c.caption, c.width, c.field == u"TRep01"_s ? StripedGrid::Number : c.kind(),
            {},      c.words};
    DBGrid1->setColumns(columns);

    // The panel is the account's: always shown.
    sp_search->hide();
    // Hiding widgets does not stop a QAction from being triggered another way, so the action is
    // disabled too.
    act_show_search->setEnabled(false);
    SpeedButton2->hide();

    lbl_mande = addTotalLabel(u"lbl_mande"_s, u"-"_s);
    lbl_mande->setMinimumWidth(80);
}

LedgerReport::~LedgerReport() = default;

void LedgerReport::FormShow()
{
    ReportFrame::FormShow();
    pnl_search->setVisible(true);
    guardedRun(objectName(), [this] { reportLookupFill(cmb_customer, m_account.lookup); });
}

// The event type is tested first, since the cast to QKeyEvent is valid only for key events.
// Returning true ends the handling of F5 here: neither the box nor the frame's filter gets that
// release.
bool LedgerReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5 &&
        (watched == ed_code_cust || watched == cmb_customer)) {
        openPicker();
        return true;
    }
    return ReportFrame::eventFilter(watched, event);
}

// Nothing is returned here; the chosen party arrives later through receiveChoice().
void LedgerReport::openPicker()
{
    // The picker hands its choice to the open forms by their class name.
    FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
}

void LedgerReport::receiveChoice(const PartyChoice &choice)
{
    setCodeAndCombo(ed_code_cust, cmb_customer, choice.code);
}

// Guards runSearch(), which takes the combo's code without checking that there is one.
bool LedgerReport::readyToSearch()
{
    if (cmb_customer->hasChoice())
        return true;
    ShowMsg(u"پيام"_s, m_account.noChoice);
    cmb_customer->setFocus();
    return false;
}

// The same test as readyToSearch() but silent, so changing a date before choosing an account
// brings up no message.
bool LedgerReport::searchOnDateChange()
{
    return cmb_customer->hasChoice();
}

void LedgerReport::runSearch(const ListQuery &where)
{
    Q_UNUSED(where);
    const QSqlDatabase db = Tfr_dm::instance().connection();
    // The rows come in document order, a block at a time: the first when the search
    // runs, the next when the grid has shown those before it, and the rest at once only
    // for a sort, a print or an export.
    auto rows = std::make_shared<const LedgerRows>(
        db, LedgerSearch{m_account.kind, cmb_customer->code().toDouble(), ed_az->date(),
                         ed_ta->date(), m_account.wholeNumbers, m_account.otherSide});
    // The account and dates were copied into rows, so later edits in the boxes do not alter blocks
    // still to be read. The lambdas share ownership, keeping this search's source alive for the
    // grid even after m_rows is replaced.
    m_rows = rows;
    // An empty last record starts the balance at 0; otherwise it goes on from that row. After a
    // balance of 500, a debit of 200 gives 300.
    DBGrid1->openGrowing(db, {[rows](const QSqlRecord &last, int count) {
                                  return rows->after(last, count);
                              },
                              [rows] { return rows->rowCount(); }});
}

bool LedgerReport::readRemainingRows()
{
    return DBGrid1->readAllRows();
}

void LedgerReport::fillTotals(const ListQuery &where)
{
    Q_UNUSED(where);
    QLineEdit *box = totalBox(u"ed_sum_mande"_s);
    // Leaving here also keeps m_rows from being used before a search has set it.
    if (DBGrid1->isEmpty()) {
        box->clear();
        lbl_mande->clear();
        return;
    }
    // One sum over the period: the last row's balance.
    const double closing = m_rows->closing();
    // The amount loses its sign and the label carries it: a closing of -1500 shows as 1500 with
    // the debtor word beside it.
    box->setText(formatAmount(std::abs(closing)));
    lbl_mande->setText(ledgerSide(closing));
}

// A print or an export stopped while the rest of the rows are read does nothing.
void LedgerReport::print()
{
    if (readRemainingRows())
        ReportFrame::print();
}

void LedgerReport::exportToExcel()
{
    if (readRemainingRows())
        ReportFrame::exportToExcel();
}

// The names must match the text objects made in printLayout().
void LedgerReport::fillPrint(report::Report &report)
{
    report.setText(u"Memo_Kind"_s, lbl_mande->text());
    report.setText(u"Memo_sum"_s, totalBox(u"ed_sum_mande"_s)->text());
}

report::Layout LedgerReport::printLayout() const
{
    report::Layout layout = frameLayout();
    // The three boxes are set back from the right edge and touch one another: at width 190 the
    // caption starts at 160, the sum at 115 and the side at 90, reading from right to left.
    const double width = description().print.landscape ? 277 : 190;
    report::Band summary{report::BandKind::Summary, 8, {}, {}};
    summary.objects << report::textObject(u"Memo_sum_caption"_s, {width - 30, 1, 30, 6},
                                          u"مانده حساب :"_s, true)
                    << report::textObject(u"Memo_sum"_s, {width - 75, 1, 45, 6}, {}, true)
                    << report::textObject(u"Memo_Kind"_s, {width - 100, 1, 25, 6}, {}, true);
    layout.bands << summary;
    return layout;
}
