/*
 * Asks for a day or a period, gathers one name and value per point and previews them as a bar,
 * line, pie or area chart. A ChartMember drives it: which date boxes the constructor builds, which
 * statement chartPoints() runs and which field names the dataset answers to. chartReport() brings
 * these together, with the points from setPoints() if a caller gave them and from the database
 * otherwise. ed_date exists only for a one-day member, and ed_az, ed_ta and the presets only for a
 * period, so the methods test those pointers to tell the two modes apart.
 */
#include "reports/chart_frame.h"

#include "core/dates.h"
#include "core/db/errors.h"
#include "core/db/list_query.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/listframe.h"
#include "core/report/dataset.h"
#include "core/report/layout.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/titlebar.h"
#include "reports/register.h"

#include "sales/invoice_amounts.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The points as the chart's dataset, under the member's field names.
class PointsDataset final : public report::Dataset {
public:
    // Holds the points itself, so the report can go on reading them after chartReport() has
    // returned.
    PointsDataset(ChartPoints points, QString category, QString value)
        : m_points(std::move(points)), m_category(std::move(category)), m_value(std::move(value))
    {
    }
    int rowCount() const override { return int(m_points.size()); }
    // Names are matched without regard to case: with Cust02 as the category, a request for cust02
    // at row 0 gives the first point's name. An unknown field or a row out of range gives an
    // invalid value.
    QVariant value(int row, const QString &field) const override
    {
        if (row < 0 || row >= m_points.size())
            return {};
        if (field.compare(m_category, Qt::CaseInsensitive) == 0)
            return m_points.at(row).first;
        if (field.compare(m_value, Qt::CaseInsensitive) == 0)
            return m_points.at(row).second;
        return {};
    }
    // Uses the same match as value(), so a field is present here exactly when value() knows it.
    bool hasField(const QString &field) const override
    {
        return field.compare(m_category, Qt::CaseInsensitive) == 0 ||
               field.compare(m_value, Qt::CaseInsensitive) == 0;
    }

private:
    ChartPoints m_points;
    QString m_category;
    QString m_value;
};

// The A4 landscape page: the framed header with the business, the title, the print
// date, time and page and the dates; the chart fills the rest.
report::Layout chartLayout(bool period)
{
    using namespace report;
    Layout layout;
    layout.page.orientation = Orientation::Landscape;
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 30;
    Object frame = framed(shapeObject(u"Shape1"_s, {0, 0, 277, 28}));
    Object business =
        centredText(u"Memo_business"_s, {70, 1, 137, 8}, u"[frxDB_Tanzimat.Tanz02]"_s, true);
    business.fontSize = 14;
    // The title, the print date and the dates are left empty here and filled by chartReport()
    // through the objects' names, which must therefore stay the same in both places.
    Object title = centredText(u"Memo_title"_s, {70, 10, 137, 8}, QString(), true);
    title.fontSize = 12;
    header.objects = {
        frame,
        business,
        title,
        textObject(u"Memo_date_caption"_s, {252, 2, 24, 6}, u" : تاريخ چاپ"_s),
        textObject(u"Memo_date"_s, {225, 2, 27, 6}, QString()),
        textObject(u"Memo_time_caption"_s, {252, 8, 24, 6}, u" :  ساعت چاپ  "_s),
        textObject(u"Memo_time"_s, {225, 8, 27, 6}, u"[Time]"_s),
        textObject(u"Memo_page_caption"_s, {252, 14, 24, 6}, u": صفحه"_s),
        textObject(u"Memo_page"_s, {225, 14, 27, 6}, u"[Page]"_s),
    };
    // The flag must agree with chartReport(), which fills Memo_az and Memo_ta for a period and
    // Memo_saleDate for one day. Either set starts at 20 and is 7 high, so it ends at 27, inside
    // the frame's 28.
    if (period) {
        header.objects += {
            textObject(u"Memo_az_caption"_s, {62, 20, 22, 7}, u"تاريخ : از"_s, true),
            textObject(u"Memo_az"_s, {37, 20, 25, 7}, QString()),
            textObject(u"Memo_ta_caption"_s, {27, 20, 10, 7}, u"تا "_s, true),
            textObject(u"Memo_ta"_s, {2, 20, 25, 7}, QString()),
        };
    } else {
        header.objects += {
            textObject(u"Memo_saleDate_caption"_s, {30, 20, 35, 7}, u"تاريخ روز فروش :"_s, true),
            textObject(u"Memo_saleDate"_s, {3, 20, 27, 7}, QString()),
        };
    }
    Band body;
    body.kind = BandKind::ReportTitle;
    body.height = 158;
    Object chart;
    chart.kind = ObjectKind::Chart;
    chart.name = u"Chart1"_s;
    // The chart starts 2 below the band's top and is 154 high, ending at 156 within the band's
    // 158.
    chart.rect = QRectF(0, 2, 277, 154);
    // The points are registered under this same name in chartReport().
    chart.dataset = u"frxDBDataset1"_s;
    body.objects = {chart};
    layout.bands = {header, body};
    return layout;
}

} // namespace

// A statement that groups by a code and a name keeps two items of the same name as separate
// points; one that groups by the name alone, as the courier and cashier charts do, adds them into
// one point.
const QList<ChartMember> &chartMembers()
{
    // Built once, on the first call, and kept until the program ends, so a reference to a row
    // stays valid. A one-day row binds :para1 and has no period column. In a period row %1 follows
    // a finished condition, so the text put there must be empty or start with AND. The category
    // and value fields name columns or aliases of the row's own select, and must change with it.
    static const QList<ChartMember> members{
        {u"Tfr_chart_Food_Sale"_s, 169, u"گزارش نموداري فروش روزانه غذا"_s, false,
         u"select Sum(DFact09 * DFact07) as TotPrice , DFact06 , BFoodMenu.FoodM02 from BDetailFact "
         "left outer join BFoodMenu on BFoodMenu.FoodM01=BDetailFact.DFact06 "
         "where DFact02=1 and DFact03 = :para1 "
         "group by DFact06 , BFoodMenu.FoodM02 order by DFact06"_s,
         {}, u"FoodM02"_s, u"TotPrice"_s, u".:: نمودار فروش روزانه غذا ها"_s},
        {u"Tfr_chart_Food_Sale_period"_s, 170, u"گزارش نموداري فروش غذا"_s, true,
         u"select Sum(DFact09 * DFact07) as TotPrice , DFact06 , BFoodMenu.FoodM02 from BDetailFact "
         "left outer join BFoodMenu on BFoodMenu.FoodM01=BDetailFact.DFact06 "
         "where DFact02=1 %1 "
         "group by DFact06 , BFoodMenu.FoodM02 order by DFact06"_s,
         u"DFact03"_s, u"FoodM02"_s, u"TotPrice"_s, u".:: نمودار فروش غذا ها"_s},
        {u"Tfr_chart_Sandogh"_s, 171, u"گزارش نموداري دريافتي هاي روزانه صندوق ها"_s, false,
         u"select Sum("_s + invoicePayable(false) + u") as TotPrice , SFact16, "
         "BAccount.Acct02 from BSarFact "
         "left outer join BAccount on BSarFact.SFact16=BAccount.Acct01 and Acct04=1 "
         "where SFact02=1 and SFact03 = :para1 "
         "group by SFact16 , BAccount.Acct02 order by SFact16"_s,
         {}, u"Acct02"_s, u"TotPrice"_s, u".:: نمودار دريافتي هاي روزانه صندوق ها"_s},
        // Its printed title is the one-day chart's.
        {u"Tfr_chart_sandogh_period"_s, 172, u"گزارش نموداري دريافتي هاي صندوق ها"_s, true,
         u"select Sum("_s + invoicePayable(false) + u") as TotPrice , SFact16, "
         "BAccount.Acct02 from BSarFact "
         "left outer join BAccount on BSarFact.SFact16=BAccount.Acct01 and Acct04=1 "
         "where SFact02=1 %1 "
         "group by SFact16 , BAccount.Acct02 order by SFact16"_s,
         u"SFact03"_s, u"Acct02"_s, u"TotPrice"_s, u".:: نمودار دريافتي هاي روزانه صندوق ها"_s},
        // The period stands inside the join, so a courier without invoices in it is
        // still drawn, with 0; invoices of every kind count.
        {u"Tfr_chart_peik_send"_s, 173, u"گزارش نموداري تعداد ارسال فاکتور با پيک"_s, true,
         u"select Cust02 ,Count(BSarFact.SFact01) as cnt_send  from BCustomer "
         "left outer join BSarFact on BCustomer.Cust01=BSarFact.SFact14 %1 "
         "where BCustomer.Cust15=3 and BCustomer.cust22=1 "
         "group by Cust02 order by Cust02"_s,
         u"BSarFact.SFact03"_s, u"Cust02"_s, u"cnt_send"_s, u".:: نمودار تعداد ارسال فاکتور با پيک    "_s},
        {u"Tfr_chart_Food_Sale_info"_s, 174, u"گزارش نموداري اطلاعات فروش کلي غذا"_s, true,
         u"Select FoodM02 , Sum(BDetailFact.DFact07) as cnt_sale from BFoodMenu "
         "left outer join BDetailFact on BDetailFact.DFact06=BFoodMenu.FoodM01 "
         "where BDetailFact.DFact02=1 %1 "
         "group by FoodM02 order by FoodM02"_s,
         u"BDetailFact.DFact03"_s, u"FoodM02"_s, u"cnt_sale"_s, u".:: نمودار اطلاعات فروش کلي غذا              "_s},
        // The period stands in the where part: with a date set, a cashier without
        // invoices in it drops out; with both ends open, it is drawn without a value.
        {u"Tfr_chart_cashier_count_sale"_s, 175, u"گزارش نموداري فروش تعدادي صندوقدار ها"_s, true,
         u"select Cust02,Sum(DFact07) as cnt_sale from BCustomer "
         "left outer join BSarFact on BSarFact.SFact15=BCustomer.Cust01 and BSarFact.SFact02=1 "
         "left outer join BDetailFact on BDetailFact.DFact01=BSarFact.SFact01 "
         "and BDetailFact.DFact02=1 "
         "where Cust15=4 %1 "
         "group by cust02 order by cust02"_s,
         u"BSarFact.SFact03"_s, u"Cust02"_s, u"cnt_sale"_s, u".:: نمودار فروش تعدادي صندوقدار ها            "_s},
        {u"Tfr_chart_cashier_price_sale"_s, 176, u"گزارش نموداري فروش ريالي صندوقدار ها"_s, true,
         u"select Cust02 , Sum("_s + invoicePayable(false) + u") as TotPrice from BCustomer "
         "left outer join BSarFact on BSarFact.SFact15=BCustomer.Cust01 and BSarFact.SFact02=1 "
         "where Cust15=4 %1 "
         "group by cust02 order by cust02"_s,
         u"BSarFact.SFact03"_s, u"Cust02"_s, u"TotPrice"_s, u".:: نمودار فروش ريالي صندوقدار ها            "_s},
    };
    return members;
}

ChartPoints chartPoints(const QSqlDatabase &db, const ChartMember &member, const QString &from,
                        const QString &to)
{
    // For a period this collects both the condition text and its parameters; for one day only its
    // parameters are used.
    ListQuery period;
    QString sql = member.statement;
    if (member.period) {
        period.addPeriod(member.periodColumn, from, to);
        // arg() replaces each %1 in the statement, so a literal containing a percent sign and a
        // digit, such as a LIKE pattern, would be taken for a place marker too.
        sql = sql.arg(period.sql);
    } else {
        // One day needs a single bound value; `to` is not read in this case.
        period.params.append({u"para1"_s, from});
    }
    QSqlQuery query = sqlExec(db, sql, period.params);
    ChartPoints points;
    while (query.next()) {
        const QSqlRecord row = query.record();
        // A null sum converts to 0 and a null name to an empty text, so such a row still becomes a
        // point and is not skipped.
        points.append({row.value(member.categoryField).toString(),
                       row.value(member.valueField).toDouble()});
    }
    return points;
}

// The argument is moved into m_member first, so the body must read m_member and not `member`. The
// boxes of the mode that is not built keep their null pointers.
ChartFrame::ChartFrame(ChartMember member, QWidget *parent)
    : Tfr_TemplateSmall(parent), m_member(std::move(member))
{
    // Drops the leading T of the class name: Tfr_chart_Sandogh becomes fr_chart_Sandogh.
    // chartReport() names the report by it too.
    setObjectName(m_member.formName.mid(1));
    setTitle(m_member.title);
    // No print design, export or separator in the settings pop-up.
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    // The dates (and the presets' row) stand in one widget, hidden when a caller hands
    // the frame its points with their period.
    m_dateBar = new QWidget(this);
    auto *dateRows = new QVBoxLayout(m_dateBar);
    dateRows->setContentsMargins(0, 0, 0, 0);
    auto *dates = new QHBoxLayout;
    dateRows->addLayout(dates);
    QHBoxLayout *presets = nullptr;
    if (m_member.period) {
        ed_az = namedWidget<DateEdit>(this, u"ed_az"_s);
        ed_ta = namedWidget<DateEdit>(this, u"ed_ta"_s);
        cmb_kind_date = namedWidget<QComboBox>(this, u"cmb_kind_date"_s);
        cmb_kind_date->addItems(ListFrame::presetNames());
        sp_all_date = namedWidget<QToolButton>(this, u"sp_all_date"_s);
        sp_all_date->setText(u"کل زمان ها"_s);
        dates->addWidget(new QLabel(u"از تاريخ : "_s, this));
        dates->addWidget(ed_az);
        dates->addWidget(new QLabel(u"تا تاريخ : "_s, this));
        dates->addWidget(ed_ta);
        // The presets on a row of their own: beside the dates they would not fit the
        // form's width.
        presets = new QHBoxLayout;
        presets->addWidget(cmb_kind_date);
        presets->addWidget(sp_all_date);
        presets->addStretch();
        // activated comes only from the user's choice, not from setCurrentIndex(), so code that
        // sets the preset has to call the handler itself when the dates should follow.
        connect(cmb_kind_date, &QComboBox::activated, this, &ChartFrame::cmb_kind_dateCloseUp);
        connect(sp_all_date, &QToolButton::clicked, this, &ChartFrame::sp_all_dateClick);
    } else {
        ed_date = namedWidget<DateEdit>(this, u"ed_date"_s);
        dates->addWidget(new QLabel(u"تاريخ : "_s, this));
        dates->addWidget(ed_date);
    }
    dates->addStretch();
    // Joining the row to dateRows also makes m_dateBar the parent of its two widgets, which is why
    // hiding m_dateBar hides the presets as well.
    if (presets)
        dateRows->addLayout(presets);
    bodyLayout()->addWidget(m_dateBar);

    auto *options = new QGroupBox(u" امکانات "_s, this);
    options->setObjectName(u"GroupBox1"_s);
    auto *optionsLayout = new QVBoxLayout(options);
    chb_3D = namedWidget<QCheckBox>(options, u"chb_3D"_s);
    chb_3D->setText(u"نمايش بصورت سه بعدي"_s);
    chb_3D->setChecked(true);
    optionsLayout->addWidget(chb_3D);
    // Each entry points at the member pointer to fill, so the loop can create the button and store
    // it in one step. The captions go by the same index: entry 2 is rb_pie with captions[2], the
    // pie's text. A new kind needs a place in both arrays and a higher loop limit.
    const std::pair<QRadioButton **, QString> kinds[] = {
        {&rb_bar, u"rb_bar"_s}, {&rb_line, u"rb_line"_s},
        {&rb_pie, u"rb_pie"_s}, {&rb_area, u"rb_area"_s}};
    const QString captions[] = {u"نمودار ميله اي"_s, u"نمودار خطي"_s, u"نمودار دايره اي"_s, u"نمودار سطحي"_s};
    for (int i = 0; i < 4; ++i) {
        *kinds[i].first = namedWidget<QRadioButton>(options, kinds[i].second);
        (*kinds[i].first)->setText(captions[i]);
        optionsLayout->addWidget(*kinds[i].first);
    }
    // Radio buttons under one parent exclude each other, so from here on one kind is chosen at a
    // time, starting with the bar.
    rb_bar->setChecked(true);
    bodyLayout()->addWidget(options);
    bodyLayout()->addStretch();

    QAction *show = addCommand(u"act_show_chart"_s, Qt::Key_F9, &ChartFrame::btn_chartClick);
    btn_chart = addButton(u"btn_chart"_s, u"نمايش  F9"_s, show);
    setClientSize(QSize(434, 330));
}

// Defined here because the header only forward-declares report::Report, and unique_ptr needs the
// complete type to delete it.
ChartFrame::~ChartFrame() = default;

void ChartFrame::setPoints(const ChartPoints &points)
{
    // The flag, not the list's size, marks the points as handed over: an empty list draws an empty
    // chart and does not fall back to the statement.
    m_ownPoints = true;
    m_points = points;
}

void ChartFrame::setPoints(const ChartPoints &points, const QString &from, const QString &to)
{
    setPoints(points);
    // A one-day frame has no period boxes: it keeps the points, ignores the two dates and leaves
    // its date bar in view.
    if (!ed_az)
        return;
    // Must be set before the form is shown, or FormShow() would replace these dates with this
    // month's.
    m_ownPeriod = true;
    ed_az->setDate(from);
    ed_ta->setDate(to);
    // The hidden boxes still hold the dates, and chartReport() reads them from there for printing.
    m_dateBar->hide();
}

void ChartFrame::FormShow()
{
    // A period handed with the points stays.
    if (ed_date) {
        // Each showing starts again from today, whatever date was in the box before.
        ed_date->setDate(JalaliToday());
    } else if (!m_ownPeriod) {
        cmb_kind_date->setCurrentIndex(ListFrame::ThisMonth);
        // Called directly because setting the index does not send activated; without it the dates
        // would not follow the preset.
        cmb_kind_dateCloseUp();
    }
    Tfr_TemplateSmall::FormShow();
}

void ChartFrame::cmb_kind_dateCloseUp()
{
    // The item's index serves as the preset's number, so the order of presetNames() has to match
    // the constants used with this combo, such as ThisMonth and AllTime.
    const auto [from, to] = ListFrame::presetRange(cmb_kind_date->currentIndex());
    ed_az->setDate(from);
    ed_ta->setDate(to);
}

void ChartFrame::sp_all_dateClick()
{
    ed_az->setDate(DateEdit::emptyDate());
    ed_ta->setDate(DateEdit::emptyDate());
    // Only brings the combo into line with the emptied dates; cmb_kind_dateCloseUp() does not run
    // from this.
    cmb_kind_date->setCurrentIndex(ListFrame::AllTime);
}

std::unique_ptr<report::Report> ChartFrame::chartReport() const
{
    // For one day `from` carries the day and `to` stays empty; for a period they are the two ends
    // as they stand in the boxes now.
    const QString from = ed_date ? ed_date->date() : ed_az->date();
    const QString to = ed_date ? QString() : ed_ta->date();
    ChartPoints points = m_points;
    // Points from a caller skip the database altogether, so changing the dates then alters the
    // printed texts and not the chart.
    if (!m_ownPoints)
        points = chartPoints(Tfr_dm::instance().connection(), m_member, from, to);

    auto report = std::make_unique<report::Report>(objectName());
    report->setLayout(chartLayout(ed_date == nullptr));
    report->useSettingsRow();
    // The points carry no field names, so the dataset is given the member's. The chart object gets
    // the same two names below, and that is how it finds its categories and values.
    report->setDataset(u"frxDBDataset1"_s,
                       std::make_shared<PointsDataset>(points, m_member.categoryField,
                                                       m_member.valueField));
    report->setText(u"Memo_title"_s, m_member.layoutTitle);
    report->setText(u"Memo_date"_s, JalaliToday());
    if (ed_date) {
        report->setText(u"Memo_saleDate"_s, from);
    } else {
        report->setText(u"Memo_az"_s, from);
        report->setText(u"Memo_ta"_s, to);
    }
    if (report::Object *chart = report->findObject(u"Chart1"_s)) {
        chart->categoryField = m_member.categoryField;
        chart->valueField = m_member.valueField;
        chart->threeD = chb_3D->isChecked();
        // Three buttons are tested and the bar is what remains, so a kind added without a test
        // here would be drawn as bars.
        chart->chart = rb_line->isChecked()  ? report::ChartKind::Line
                       : rb_pie->isChecked()  ? report::ChartKind::Pie
                       : rb_area->isChecked() ? report::ChartKind::Area
                                              : report::ChartKind::Bar;
    }
    return report;
}

void ChartFrame::btn_chartClick()
{
    auto &dm = Tfr_dm::instance();
    // Stands before the guarded part, so the call is made even when the points then cannot be
    // read.
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    // If chartReport() throws, the assignment does not happen: m_report keeps the earlier report,
    // and the return keeps that one from being previewed as if it were new.
    if (!guardedRun(objectName(), [&] { m_report = chartReport(); }))
        return;
    m_report->preview(this);
}

void registerChartForms()
{
    // Each handler holds its own copy of the member and builds a new frame per request, so no
    // dates or points carry over from one opening to the next. exec() keeps the local form alive
    // until it is closed.
    for (const ChartMember &member : chartMembers())
        FormRegistration(member.formName, [member](const FormRequest &request) {
            ChartFrame form(member, request.owner);
            form.exec();
        });
}
