/*
 * Describes the chart by its texts and field names only; with no statement in the member, its
 * points must come through setPoints() before it is shown.
 */
#include "reports/chart_customer_status.h"

using namespace Qt::StringLiterals;

namespace {

ChartMember customerStatusChart(const QString &title)
{
    ChartMember m;
    m.formName = u"Tfr_chart_customer_status"_s;
    m.title = title;
    m.period = true;
    m.categoryField = u"Cust02"_s;
    m.valueField = u"TRep05"_s;
    m.layoutTitle = title;
    return m;
}

} // namespace

Tfr_chart_customer_status::Tfr_chart_customer_status(const QString &title, QWidget *parent)
    : ChartFrame(customerStatusChart(title), parent)
{
}
