// The sales charts as their frame previews them (the points read, the pages laid out,
// the first page painted as the preview shows it), each beside its bare statement
// plus the drawing of the same points; and the menu print of every menu item previewed
// (laid out, its first page painted) in each of its eight designs.

#include "bench_kit.h"
#include "measurements.h"

#include "core/db/errors.h"
#include "core/report/render.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/chart_frame.h"
#include "reports/rp_menu_list.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 10;
// The preview's resolution at its first zoom.
constexpr double ScreenDpi = 96;

const ChartMember &chartMember(int menuCode)
{
    for (const ChartMember &m : chartMembers())
        if (m.menuCode == menuCode)
            return m;
    qFatal("no chart of menu code %d", menuCode);
}

double sum(const ChartPoints &points)
{
    double total = 0;
    for (const auto &point : points)
        total += point.second;
    return total;
}

// A page painted on an image as the preview paints it.
void paintAsPreview(const report::RenderedPage &page)
{
    const QSize size(qRound(page.size.width() / 25.4 * ScreenDpi),
                     qRound(page.size.height() / 25.4 * ScreenDpi));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(ScreenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(ScreenDpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, page, ScreenDpi / 25.4);
}

// The frame's preview: its report made, its pages laid out and the first painted.
// Returns the sum of the values charted.
QVariant previewed(const ChartFrame &frame)
{
    const std::unique_ptr<report::Report> report = frame.chartReport();
    const QList<report::RenderedPage> pages = report->pages();
    double total = 0;
    for (const report::PlacedObject &o : pages.value(0).objects)
        if (o.object.kind == report::ObjectKind::Chart)
            total += sum(o.chartPoints);
    if (!pages.isEmpty())
        paintAsPreview(pages.first());
    return total;
}

// The statement read bare into points: prepared, bound, walked forward once.
ChartPoints barePoints(const QSqlDatabase &db, const ChartMember &member, const QString &sql,
                       const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError(), sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(q.lastError(), sql);
    ChartPoints points;
    const QSqlRecord record = q.record();
    const int category = record.indexOf(member.categoryField);
    const int value = record.indexOf(member.valueField);
    while (q.next())
        points.append({q.value(category).toString(), q.value(value).toDouble()});
    return points;
}

// The points drawn alone in the chart's place on the A4 landscape page (277 by 154
// mm) at the preview's resolution, as a 3D bar chart.
void drawPoints(const ChartPoints &points)
{
    const double pixelsPerMm = ScreenDpi / 25.4;
    QImage image(qRound(277 * pixelsPerMm), qRound(154 * pixelsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(ScreenDpi / 0.0254));
    image.setDotsPerMeterY(qRound(ScreenDpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    report::Object chart;
    chart.kind = report::ObjectKind::Chart;
    chart.chart = report::ChartKind::Bar;
    chart.threeD = true;
    report::paintChart(painter, QRectF(QPointF(), image.size()), chart, points,
                       QApplication::font().family());
}

// The floor: the same statement read bare, and its points drawn.
QVariant bareChart(const QSqlDatabase &db, const ChartMember &member, const QString &sql,
                   const QVariantList &values)
{
    const ChartPoints points = barePoints(db, member, sql, values);
    drawPoints(points);
    return sum(points);
}

// What the floor is made of, for reading the figures: the statement and the drawing,
// each alone.
void floorParts(const QSqlDatabase &db, const ChartMember &member, const QString &sql,
                const QVariantList &values)
{
    const ChartPoints points = barePoints(db, member, sql, values);
    const auto [statement, drawing] =
        measure([&] { return QVariant(barePoints(db, member, sql, values).size()); },
                [&] {
                    drawPoints(points);
                    return QVariant();
                },
                Runs);
    out() << QStringLiteral("%1 %2")
                 .arg(u"  of which the statement alone"_s, -55)
                 .arg(statement.ms, 10, 'f', 3)
          << Qt::endl
          << QStringLiteral("%1 %2")
                 .arg(u"  and the drawing alone"_s, -55)
                 .arg(drawing.ms, 10, 'f', 3)
          << Qt::endl;
}

void printHeader(const QString &title, const QString &pathColumn)
{
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4")
                 .arg(title, -44)
                 .arg(pathColumn, 10)
                 .arg(u"bare ms"_s, 10)
                 .arg(u"ratio"_s, 7)
          << Qt::endl;
}

// One chart's row: under `goal` ms and within twice its floor, with the same sum.
int chartRow(const QString &name, const std::function<QVariant()> &path,
             const std::function<QVariant()> &floor, double goal)
{
    const auto [p, f] = measure(path, floor, Runs);
    const bool same = std::abs(p.value.toDouble() - f.value.toDouble()) < 0.5;
    const bool slow = p.ms >= goal || p.ms > 2 * f.ms;
    QString note;
    if (!same)
        note += u"  DIFFERENT VALUES: %1 / %2"_s.arg(p.value.toString(), f.value.toString());
    if (slow)
        note += u"  OVER %1 ms OR 2x"_s.arg(goal);
    out() << QStringLiteral("%1 %2 %3 %4%5")
                 .arg(name, -44)
                 .arg(p.ms, 10, 'f', 3)
                 .arg(f.ms, 10, 'f', 3)
                 .arg(p.ms / f.ms, 7, 'f', 2)
                 .arg(note)
          << Qt::endl;
    return (same ? 0 : 1) + (slow ? 1 : 0);
}

} // namespace

int benchCharts(const QSqlDatabase &db, const QString &day, const QString &firstDay,
                const QString &lastDay)
{
    int failures = 0;
    printHeader(u"the sales charts (bar, 3D)"_s, u"preview ms"_s);

    const ChartMember &oneDay = chartMember(169);
    ChartFrame dayFrame(oneDay);
    dayFrame.ed_date->setDate(day);
    const qsizetype dayPoints = chartPoints(db, oneDay, day).size();
    failures += chartRow(
        u"food sold on one day (%1 points)"_s.arg(dayPoints), [&] { return previewed(dayFrame); },
        [&] { return bareChart(db, oneDay, oneDay.statement, {day}); }, 100);
    floorParts(db, oneDay, oneDay.statement, {day});

    const ChartMember &period = chartMember(170);
    ChartFrame yearFrame(period);
    yearFrame.ed_az->setDate(firstDay);
    yearFrame.ed_ta->setDate(lastDay);
    const QString periodSql =
        period.statement.arg(u" AND %1 >= ? AND %1 <= ?"_s.arg(period.periodColumn));
    const qsizetype yearPoints = chartPoints(db, period, firstDay, lastDay).size();
    failures += chartRow(
        u"food sold over the whole year (%1 points)"_s.arg(yearPoints),
        [&] { return previewed(yearFrame); },
        [&] {
            return bareChart(db, period, periodSql, {firstDay, lastDay});
        },
        1000);
    floorParts(db, period, periodSql, {firstDay, lastDay});

    // The menu print: the form's grid of every item, each design previewed.
    Tfr_rp_menu_list menu;
    menu.show(); // opens its grid
    QApplication::processEvents();
    const int items = menu.DBGrid1->rowCount();
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3")
                 .arg(u"the menu print (%1 items)"_s.arg(items), -44)
                 .arg(u"preview ms"_s, 10)
                 .arg(u"pages"_s, 10)
          << Qt::endl;
    for (const bool a5 : {false, true}) {
        (a5 ? menu.rb_A5 : menu.rb_A4)->setChecked(true);
        QRadioButton *const models[] = {menu.rb_model1, menu.rb_model2, menu.rb_model3,
                                        menu.rb_model4};
        for (int model = 1; model <= 4; ++model) {
            models[model - 1]->setChecked(true);
            const std::vector<Timing> t = measureAll({[&] {
                                                         const QList<report::RenderedPage> pages =
                                                             menu.menuReport()->pages();
                                                         if (!pages.isEmpty())
                                                             paintAsPreview(pages.first());
                                                         return QVariant(pages.size());
                                                     }},
                                                     Runs);
            const bool slow = t.front().ms >= 1000;
            failures += slow ? 1 : 0;
            out() << QStringLiteral("%1 %2 %3%4")
                         .arg(u"%1, model %2"_s.arg(a5 ? u"A5"_s : u"A4"_s).arg(model), -44)
                         .arg(t.front().ms, 10, 'f', 3)
                         .arg(t.front().value.toInt(), 10)
                         .arg(slow ? u"  OVER 1000 ms"_s : QString())
                  << Qt::endl;
        }
    }
    menu.close();
    return failures;
}
