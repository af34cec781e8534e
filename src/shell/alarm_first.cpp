/*
 * Builds the daily overview and fills it each time it is shown. The constructor only lays out
 * tabs, grids and total boxes through the small helpers below; no data is read until FormShow().
 * That reads the settings row once, derives the reminder window from it and hands the window to
 * the statements of alarm_first_store, whose column names must match the field names given to the
 * grids here. Cash boxes and bank accounts have their own fill methods because their totals come
 * from elsewhere than the cheque pages' totals. Closing goes through done(), which stores the
 * check box.
 */
#include "shell/alarm_first.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/settings_store.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "reports/cheque_rows.h"
#include "shell/alarm_first_store.h"
#include "shell/register.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Passed to guardedRun() by both FormShow() and done(), so failures on opening and on closing are
// reported under one name.
const QString alarmFormName = u"fr_alarm_first"_s;

// Adds a tab whose page has a vertical layout. alarmGrid() and alarmBelowGrid() both append to
// that layout, so the grid has to be made before the row that belongs under it.
QWidget *alarmPage(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(4, 4, 4, 4);
    tabs->addTab(w, caption);
    return w;
}

// The field name in each column is the key by which values are looked up later, as
// alarmColumnSum() does with "mojodi". Renaming a column in a statement therefore means renaming
// it here too.
StripedGrid *alarmGrid(QWidget *owner, const QString &name,
                       const QList<StripedGrid::Column> &columns)
{
    auto *g = new StripedGrid(owner);
    g->setObjectName(name);
    g->setColumns(columns);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    owner->layout()->addWidget(g);
    return g;
}

// A box that only displays a total: read only, and skipped by the Tab key because it takes no
// focus. The colour enters the style sheet as hex text, so QColor(0xff, 0xff, 0xe1) becomes
// "#ffffe1".
QLineEdit *alarmSumBox(const QString &name, const QColor &colour)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(u"QLineEdit { background: %1; }"_s.arg(colour.name()));
    return box;
}

QLabel *alarmLabel(const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// The row under a grid: its labels and boxes, right to left.
QHBoxLayout *alarmBelowGrid(QWidget *page, const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    // The stretch takes up the spare width, so the boxes stay together at the leading edge instead
    // of spreading across the page.
    row->addStretch();
    // The cast relies on the page coming from alarmPage(), which gives it a QVBoxLayout. The
    // labels and boxes were made without a parent; joining the row to the page's layout makes the
    // page their owner.
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    return row;
}

double alarmColumnSum(const StripedGrid *grid, const QString &field)
{
    double sum = 0;
    for (int row = 0, rows = grid->rowCount(); row < rows; ++row)
        sum += grid->value(row, field).toDouble();
    return sum;
}

void alarmOpenGrid(StripedGrid *grid, const OverviewQuery &query)
{
    grid->open(Tfr_dm::instance().connection(), query.sql, query.params);
}

// A page of ledger rows: the grid shows its first rows, and one statement over the
// same rows counts them and adds up their amounts, so no grid reads a year to say so.
void alarmShowRows(StripedGrid *grid, const OverviewQuery &query, QLabel *count, QLabel *sum)
{
    alarmOpenGrid(grid, query);
    // Only the bound values are carried over. The conditions are already inside query.sql, which
    // is nested whole as a derived table, so the totals cover exactly the rows the grid's
    // statement selects.
    ListQuery values;
    values.params = query.params;
    const ChequeTotals totals =
        chequeTotals(values, u" FROM ("_s + query.sql + u") t WHERE 1 = 1"_s);
    // A page without a count label passes null here, as the card-terminal page does.
    if (count)
        count->setText(QString::number(totals.count));
    // With no matching rows the sum can come back as empty text; the label then shows 0 rather
    // than nothing.
    sum->setText(totals.sum.isEmpty() ? u"0"_s : totals.sum);
}

} // namespace

Tfr_alarm_first::Tfr_alarm_first(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_alarm_first"_s);
    setTitle(u"اطلاعات کلي روزانه               "_s);
    N1->setVisible(false);
    N2->setVisible(false);

    // The caption goes in at position 2 and the date at 3, so the date directly follows its
    // caption. The minimum width is measured from a full-length sample date, which keeps the bar
    // from shifting when FormShow() fills in the label.
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        lbl_today = alarmLabel(QString(), u"lbl_today"_s);
        lbl_today->setMinimumWidth(lbl_today->fontMetrics().horizontalAdvance(u"0000/00/00 "_s));
        bar->insertWidget(2, alarmLabel(u"- تاريـــــخ امــــروز :"_s, u"lbl_today_caption"_s));
        bar->insertWidget(3, lbl_today);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    bodyLayout()->addWidget(PageControl1, 1);

    QWidget *daily = alarmPage(PageControl1, u"tab_daily_report"_s, u"گـــزارشات روزانـــه   "_s);
    // The first page holds a second set of tabs, so the bank accounts and cash boxes sit one level
    // below the other pages.
    PageControl2 = new QTabWidget(daily);
    PageControl2->setObjectName(u"PageControl2"_s);
    PageControl2->setDocumentMode(true);
    daily->layout()->addWidget(PageControl2);

    using C = StripedGrid::Column;
    QWidget *bank = alarmPage(PageControl2, u"tab_BankAccount"_s, u"حساب هاي بانکي"_s);
    // These are the scratch columns written by fillBankAccounts(); they mean nothing until that
    // has run on the same connection.
    DBGrid_BankAccount = alarmGrid(bank, u"DBGrid_BankAccount"_s,
                                   {C{u"TRep06"_s, u"نام حساب بانکـــي"_s, 260},
                                    C{u"TRep03"_s, u"مبلغ بدهکار"_s, 130, StripedGrid::Amount},
                                    C{u"TRep04"_s, u"مبلغ بستانکار"_s, 130, StripedGrid::Amount},
                                    C{u"TRep05"_s, u"مانده"_s, 130, StripedGrid::Amount},
                                    C{u"TRep07"_s, u"وضعيت"_s, 90}});
    ed_Bed_acc = alarmSumBox(u"ed_Bed_acc"_s, QColor(0xff, 0xff, 0xe1));
    ed_Bes_acc = alarmSumBox(u"ed_Bes_acc"_s, QColor(0xc0, 0xdc, 0xc0));
    ed_mande_Acc = alarmSumBox(u"ed_mande_Acc"_s, QColor(0xc6, 0xec, 0xff));
    alarmBelowGrid(bank, {ed_Bed_acc, ed_Bes_acc, ed_mande_Acc});

    QWidget *boxes = alarmPage(PageControl2, u"tab_sandogh"_s, u"صندوق ها"_s);
    DBGrid_sandogh = alarmGrid(boxes, u"DBGrid_sandogh"_s,
                               {C{u"Acct02"_s, u"نام صندوق"_s, 260},
                                C{u"mojodi"_s, u"مانده فعلي"_s, 150, StripedGrid::Amount},
                                C{u"kind_mande"_s, u"وضعيت"_s, 90}});
    ed_total_sandogh = alarmSumBox(u"ed_total_sandogh"_s, QColor(0xc0, 0xdc, 0xc0));
    lbl_kind_mande_sandogh = alarmLabel(QString(), u"lbl_kind_mande_sandogh"_s);
    lbl_kind_mande_sandogh->setMinimumWidth(80);
    alarmBelowGrid(boxes, {ed_total_sandogh, lbl_kind_mande_sandogh});

    QWidget *received = alarmPage(PageControl1, u"tab_cheque_dar"_s, u"چـک هــاي دريــافتــي  "_s);
    // Mali07 holds a state code, and the word list turns it into text. overviewReceivedCheques()
    // selects the same three states the list has words for, so a state added to one needs adding
    // to the other.
    DBGrid_cheque_dar = alarmGrid(
        received, u"DBGrid_cheque_dar"_s,
        {C{u"Cust02"_s, u"(از) طرف حساب"_s, 150}, C{u"Mali08"_s, u"شماره چک"_s, 90},
         C{u"Mali09"_s, u"تاريخ چک"_s, 80}, C{u"Bank02"_s, u"نام بانک"_s, 100},
         C{u"Mali19"_s, u"شماره حساب"_s, 100}, C{u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
         C{u"Mali07"_s, u"وضعيت"_s, 100, StripedGrid::Text, {}, receivedChequeStateWords()},
         C{u"Mali10"_s, u"توضيحات"_s, 160}});
    lbl_count_dar = alarmLabel(u"0"_s, u"lbl_count_dar"_s);
    lbl_sum_dar = alarmLabel(u"0"_s, u"lbl_sum_dar"_s);
    alarmBelowGrid(received, {alarmLabel(u"تعداد :"_s), lbl_count_dar,
                              alarmLabel(u"مجموع مبلغ چک ها :"_s), lbl_sum_dar});

    QWidget *paid = alarmPage(PageControl1, u"tab_cheque_par"_s, u"چــک هــاي پـرداختــــي"_s);
    // The word list has two states here, matching the two that overviewPaidCheques() lets through.
    DBGrid_cheque_par = alarmGrid(
        paid, u"DBGrid_cheque_par"_s,
        {C{u"Bes"_s, u"حساب پرداخت کننده"_s, 150}, C{u"Bed"_s, u"دريافت کننده"_s, 150},
         C{u"Mali08"_s, u"شماره چک"_s, 90}, C{u"Mali09"_s, u"تاريخ چک"_s, 80},
         C{u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
         C{u"Mali07"_s, u"وضعيت سند"_s, 90, StripedGrid::Text, {}, paidChequeStateWords()},
         C{u"Mali10"_s, u"شرح"_s, 160}});
    lbl_count_par = alarmLabel(u"0"_s, u"lbl_count_par"_s);
    lbl_sum_par = alarmLabel(u"0"_s, u"lbl_sum_par"_s);
    alarmBelowGrid(paid, {alarmLabel(u"تعداد :"_s), lbl_count_par,
                          alarmLabel(u"مجموع مبلغ چک ها :"_s), lbl_sum_par});

    QWidget *cards = alarmPage(PageControl1, u"tab_pos"_s, u"حواله هاي پايانه فروشگاهي "_s);
    DBGrid_pos = alarmGrid(
        cards, u"DBGrid_pos"_s,
        {C{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number}, C{u"Mali04"_s, u"تاريخ سند"_s, 80},
         C{u"Cust02"_s, u"(از) طرف حساب"_s, 150}, C{u"Pos06"_s, u"(به) نام پايانه"_s, 130},
         C{u"Mali13"_s, u"شماره فيش"_s, 100}, C{u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
         C{u"Mali10"_s, u"توضيحات"_s, 160}});
    lbl_sum_pos = alarmLabel(u"0"_s, u"lbl_sum_pos"_s);
    alarmBelowGrid(cards, {alarmLabel(u"مجموع مبلغ :"_s), lbl_sum_pos});

    QWidget *notes = alarmPage(PageControl1, u"tab_Note"_s, u"يادداشت ها"_s);
    DBGrid_Note =
        alarmGrid(notes, u"DBGrid_Note"_s,
                  {C{u"Note03"_s, u"تاريخ يادآوري"_s, 100}, C{u"Note04"_s, u"متن "_s, 600}});

    // Placed under the tabs and not on a page, so it stays visible whichever tab is open.
    chb_alarm = new QCheckBox(u"نمايش يادآوري در ابتداي برنامه"_s, this);
    chb_alarm->setObjectName(u"chb_alarm"_s);
    bodyLayout()->addWidget(chb_alarm);
}

void Tfr_alarm_first::FormShow()
{
    Tfr_TemplateBig::FormShow();
    lbl_today->setText(JalaliToday());
    Tfr_dm &dm = Tfr_dm::instance();
    // Each page is filled in turn; a failure is logged and told once, and the pages
    // filled before it stay.
    guardedRun(alarmFormName, [&] {
        const QSqlRecord settings = dm.settingsRow();
        // Set before any page is filled. If a later statement fails, the box still shows the
        // stored choice, and done() writes that back instead of the unchecked default.
        chb_alarm->setChecked(settings.value(u"Tanz16"_s).toInt() != 0);
        // Worked out once and shared by the four dated pages, so they agree on what today is even
        // if the day changes while they load.
        const ReminderWindow window = reminderWindow(settings.value(u"Tanz15"_s));

        showCashBoxes();

        alarmShowRows(DBGrid_cheque_dar, overviewReceivedCheques(window), lbl_count_dar,
                      lbl_sum_dar);
        alarmShowRows(DBGrid_cheque_par, overviewPaidCheques(window), lbl_count_par, lbl_sum_par);
        alarmShowRows(DBGrid_pos, overviewCardReceipts(window), nullptr, lbl_sum_pos);

        alarmOpenGrid(DBGrid_Note, overviewNotes(window));

        // The last step, and the one that writes rows. A failure in it leaves every other page
        // filled, while a failure in an earlier step means the bank accounts are not reached.
        showBankAccounts();
    });
}

void Tfr_alarm_first::showCashBoxes()
{
    alarmOpenGrid(DBGrid_sandogh, overviewCashBoxes());
    // The total of the balances the alarmGrid shows, with that total's side.
    const double total = alarmColumnSum(DBGrid_sandogh, u"mojodi"_s);
    // The amount and the side come from the same total, so the word beside the box always belongs
    // to the figure in it.
    ed_total_sandogh->setText(formatAmount(total));
    lbl_kind_mande_sandogh->setText(cashBoxSide(total));
}

void Tfr_alarm_first::showBankAccounts()
{
    // The order matters: the scratch rows are refilled first, then shown, then summed. All three
    // steps use the one connection, as the rows belong to it; reading before the refill would show
    // the balances of an earlier opening.
    const QSqlDatabase db = Tfr_dm::instance().connection();
    fillBankAccounts(db);
    alarmOpenGrid(DBGrid_BankAccount, overviewBankAccounts());
    const BankAccountSums sums = bankAccountSums(db);
    ed_Bed_acc->setText(formatAmount(sums.debit));
    ed_Bes_acc->setText(formatAmount(sums.credit));
    ed_mande_Acc->setText(formatAmount(sums.balance));
}

void Tfr_alarm_first::done(int result)
{
    // The start-up choice is kept however the form is closed; a failure to store it
    // is logged and told, and the form closes all the same.
    const bool show = chb_alarm->isChecked();
    guardedRun(alarmFormName, [&] { SaveSettings({{u"Tanz16"_s, show}}); });
    // Stands outside the guarded call, so it runs whether or not the setting was stored.
    Tfr_TemplateBig::done(result);
}

void registerAlarmFirst()
{
    // The temporary is built for what its constructor does. The key is the class name with its
    // leading T, unlike the object name set in the form's constructor.
    FormRegistration(u"Tfr_alarm_first"_s, modalForm<Tfr_alarm_first>());
}
