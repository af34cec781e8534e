/*
 * Shows the parties that are debtors, creditors or settled over a period, one form serving the
 * three modes by its tag. The tag picks the titles, menu code and picture at construction and the
 * kind of balance at each search. A search first has fillCustomerStatus work out the parties for
 * the period, then reads BTempReport into the grid, while the total it returned waits in m_total
 * for fillTotals. Print takes that total from the box on screen, and the chart is drawn from the
 * grid's rows.
 */
#include "reports/rp_customer_status.h"

#include "core/dm.h"
#include "core/form_registry.h"
#include "core/report/layout.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "reports/chart_customer_status.h"
#include "reports/ledger_store.h"
#include "reports/register.h"
#include "reports/title_pictures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What differs between the modes in wording and menu code; the columns and the query are common to
// the three.
struct StatusMode {
    // Used for the form and for the printed page alike.
    QString title;
    QString chartTitle;
    int menuCode;
    QString sheetTitle;
    QString sheetName;
};

// Tag 1 is creditors (menu code 141), 2 is settled (142), and 0 or any other value falls to
// debtors (140).
StatusMode statusMode(int tag)
{
    switch (tag) {
    case 1:
        return {u"گزارش مشتريان بستانکار"_s, u"گزارش نموداري بستانکاران"_s, 141,
                u"مشتريان بستانکار"_s, u"ليست مشتريان بستانکار"_s};
    case 2:
        return {u"گزارش مشتريات بي حساب"_s, u"گزارش نموداري اشخاص بي حساب"_s, 142,
                u"مشتريان بي حساب"_s, u"ليست مشتريان بي حساب"_s};
    default:
        return {u"گزارش مشتريان بدهکار"_s, u"گزارش نموداري بدهکاران"_s, 140, u"مشتريان بدهکار"_s,
                u"ليست مشتريان بدهکار"_s};
    }
}

// The title bar's picture of the mode.
TitlePicture statusPicture(int tag)
{
    // Must sort the tags as statusMode does, or the picture and the title would disagree.
    return tag == 1   ? TitlePicture::Creditors
           : tag == 2 ? TitlePicture::Settled
                      : TitlePicture::Debtors;
}

} // namespace

// Static because the constructor calls it to build the base class, before Tag or any other member
// exists.
ReportDescription Tfr_rp_customer_status::describe(int tag)
{
    const StatusMode mode = statusMode(tag);
    ReportDescription d;
    d.formName = u"fr_rp_customer_status"_s;
    d.title = mode.title;
    d.menuCode = mode.menuCode;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    // The outer join keeps a BTempReport row whose TRep09 has no party; its Cust fields are then
    // null. There is no condition, so whatever the table holds is listed.
    d.rows = u"SELECT TRep05, TRep09, Cust01, Cust02, Cust04, Cust07, Cust09 FROM BTempReport"
             " LEFT OUTER JOIN BCustomer ON BTempReport.TRep09 = BCustomer.Cust01"_s;
    d.orderBy = u" ORDER BY BCustomer.Cust01"_s;
    d.dateColumn = u"Mali04"_s;
    d.columns = {
        {u"Cust01"_s, u"کد طرف حساب"_s, 90, false, {}, 18, u"کد "_s},
        {u"Cust02"_s, u"نام طرف حساب"_s, 200, false, {}, 45},
        {u"TRep05"_s, u"مبلغ"_s, 120, true, {}, 27, u"مبلغ "_s},
        {u"Cust04"_s, u"تلفن"_s, 110, false, {}, 25},
        {u"Cust07"_s, u"همراه"_s, 110, false, {}, 25},
        {u"Cust09"_s, u"آدرس"_s, 260, false, {}, 38},
    };
    // No SQL expression is given for the sum, since fillTotals writes the box itself.
    d.totals = {{u"ed_sum"_s, u"جمع مبلغ :"_s}};
    d.print = {mode.title};
    // The amount, TRep05, is the third sheet column, hence the total under 'C'.
    d.sheet = {.title = mode.sheetTitle,
               .sheetName = mode.sheetName,
               .columns = {{u"Cust01"_s, u"کد طرف حساب"_s, 20},
                           {u"Cust02"_s, u"نام طرف حساب"_s, 25},
                           {u"TRep05"_s, u"مبلغ"_s, 25},
                           {u"Cust04"_s, u"تلفن"_s, 25},
                           {u"Cust07"_s, u"همراه"_s, 25},
                           {u"Cust09"_s, u"آدرس"_s, 45}},
               .totalColumns = {'C'}};
    d.fileStem = u"CustomerStatus"_s;
    return d;
}

// The base is built from the parameter, not from Tag, which is initialised only after it.
Tfr_rp_customer_status::Tfr_rp_customer_status(int tag, QWidget *parent)
    : ReportFrame(describe(tag), parent), Tag(tag)
{
    Panel1->icon()->setPixmap(titlePicture(statusPicture(tag)));
    totalBox(u"ed_sum"_s)->setText(u"0"_s);
    // The search has no filters: sp_search and Ctrl+S run it, F3 does nothing.
    act_show_search->setShortcut(QKeySequence());
    QAction *chart =
        addCommand(u"act_chart"_s, Qt::Key_F9, &Tfr_rp_customer_status::btn_chartClick);
    btn_chart = addButton(u"btn_chart"_s, u"نمايش نمودار  F9"_s, chart);
}

// With no filters to choose, asking for the search form runs the search at once.
void Tfr_rp_customer_status::showSearch()
{
    search();
}

void Tfr_rp_customer_status::runSearch(const ListQuery &where)
{
    Q_UNUSED(where);
    // Must come before the grid is opened, because the rows are read from what this call prepares.
    // The period is applied here and not in the SELECT.
    m_total = fillCustomerStatus(Tfr_dm::instance().connection(), CustomerStatus(Tag),
                                 ed_az->date(), ed_ta->date());
    // The statement has no placeholders, so no values are passed.
    openList(description().rows + description().orderBy);
}

void Tfr_rp_customer_status::fillTotals(const ListQuery &where)
{
    Q_UNUSED(where);
    totalBox(u"ed_sum"_s)->setText(formatAmount(m_total));
}

void Tfr_rp_customer_status::fillPrint(report::Report &report)
{
    // The names must match objects in the layout: Memo_sum is the one printLayout adds below.
    report.setText(u"Memo_title"_s, title());
    report.setText(u"Memo_sum"_s, totalBox(u"ed_sum"_s)->text());
}

report::Layout Tfr_rp_customer_status::printLayout() const
{
    report::Layout layout = frameLayout();
    // The two boxes are placed from the right edge: the caption spans 160 to 190 and the amount
    // 115 to 160, so the line reads right to left.
    constexpr double width = 190;
    report::Band summary{report::BandKind::Summary, 8, {}, {}};
    summary.objects << report::textObject(u"Memo_sum_caption"_s, {width - 30, 1, 30, 6},
                                          u"جمع مبلغ :"_s, true)
                    << report::textObject(u"Memo_sum"_s, {width - 75, 1, 45, 6}, {}, true);
    layout.bands << summary;
    return layout;
}

void Tfr_rp_customer_status::btn_chartClick()
{
    // The grid's rows of the last search, in party-code order whatever the grid's sort.
    DBGrid1->readAllRows();
    QList<QSqlRecord> rows;
    for (int i = 0; i < DBGrid1->rowCount(); ++i)
        rows << DBGrid1->record(i);
    // Codes are compared as numbers, so 9 comes before 10, which a text comparison would reverse.
    // Rows with equal codes keep the order they have in the grid.
    std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
        return a.value(u"Cust01"_s).toDouble() < b.value(u"Cust01"_s).toDouble();
    });
    ChartPoints points;
    for (const QSqlRecord &r : rows)
        points.append({r.value(u"Cust02"_s).toString(), r.value(u"TRep05"_s).toDouble()});
    // exec blocks until the chart is closed, so the dialog can live on the stack; the points must
    // be set before it.
    Tfr_chart_customer_status chart(statusMode(Tag).chartTitle, this);
    chart.setPoints(points, ed_az->date(), ed_ta->date());
    chart.exec();
}

void registerCustomerStatusReport()
{
    // A lambda of its own is needed because the constructor takes the mode's tag from the request.
    FormRegistration(u"Tfr_rp_customer_status"_s, [](const FormRequest &request) {
        Tfr_rp_customer_status form(request.tag, request.owner);
        form.exec();
    });
}
