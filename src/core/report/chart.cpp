#include "core/report/numberformat.h"
#include "core/report/render.h"

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

namespace report {

namespace {

using Points = QList<QPair<QString, double>>;

// The charts are laid out at the screen's resolution and scaled into their place.
constexpr double kChartDpi = 96;

// A pie's slices below this share of the total are drawn together as one slice.
constexpr double kSmallSliceShare = 0.02;

// The bars in the desktop's hot-track blue; the pie's labels in red.
const QColor kBarColor(0x00, 0x66, 0xcc);
const QColor kPieLabelColor(Qt::red);
const QColor kLineColor(0x00, 0x80, 0x40);
const QColor kAreaColor(0xb3, 0x00, 0xb3);
const QList<QColor> kPieColors{QColor(0xe0, 0x20, 0x20), QColor(0x20, 0x70, 0xd0),
                               QColor(0x30, 0xa0, 0x40), QColor(0xf0, 0xa0, 0x20),
                               QColor(0x90, 0x40, 0xc0), QColor(0x20, 0xb0, 0xb0),
                               QColor(0xd0, 0x60, 0x90), QColor(0x80, 0x80, 0x30)};

QColor shade(const QColor &c, bool shadow)
{
    return shadow ? c.darker(170) : c;
}

// Builds the chart of one series, without axes, grid, frame or legend: the names and
// values are written by paintChart beside the shapes. The shadow variant is the depth
// drawn behind a 3D chart: the same shapes in darker colours, without texts.
QChart *makeChart(const Object &o, const Points &points, const QFont &font, bool shadow)
{
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    chart->setLocalizeNumbers(false);
    chart->setMargins(QMargins(4, 4, 4, 4));

    if (o.chart == ChartKind::Pie) {
        auto *series = new QPieSeries;
        const Points slices = pieSlices(points);
        for (qsizetype i = 0; i < slices.size(); ++i) {
            const auto &[category, value] = slices.at(i);
            QPieSlice *slice =
                series->append(category + QStringLiteral(" (") +
                                   formatNumber(value, QStringLiteral("%0.0n")) + u')',
                               value);
            slice->setColor(shade(kPieColors.at(i % kPieColors.size()), shadow));
            slice->setBorderColor(shadow ? slice->color() : QColor(Qt::white));
            slice->setLabelVisible(!shadow);
            slice->setLabelColor(kPieLabelColor);
            slice->setLabelFont(font);
        }
        series->setPieSize(0.62);
        chart->addSeries(series);
        return chart;
    }

    // Right to left: the first category stands at the right.
    QStringList categories;
    QList<double> values;
    for (auto it = points.crbegin(); it != points.crend(); ++it) {
        categories.append(it->first);
        values.append(it->second);
    }
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto *axisY = new QValueAxis;
    double top = 0;
    double bottom = 0;
    for (double v : values) {
        top = qMax(top, v);
        bottom = qMin(bottom, v);
    }
    // Room above the highest point for its name and value.
    axisY->setRange(bottom * 1.12, top > 0 ? top * 1.18 : 1);
    // The axes only place the shapes: the chart shows no axis, tick or grid line.
    for (QAbstractAxis *axis :
         {static_cast<QAbstractAxis *>(axisX), static_cast<QAbstractAxis *>(axisY)})
        axis->setVisible(false);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignRight);

    QAbstractSeries *series = nullptr;
    if (o.chart == ChartKind::Bar) {
        auto *set = new QBarSet(QString());
        for (double v : values)
            set->append(v);
        set->setColor(shade(kBarColor, shadow));
        set->setBorderColor(shade(kBarColor, shadow));
        auto *bars = new QBarSeries;
        bars->append(set);
        bars->setLabelsVisible(false);
        series = bars;
    } else {
        auto *line = new QLineSeries;
        for (qsizetype i = 0; i < values.size(); ++i)
            line->append(double(i), values.at(i));
        if (o.chart == ChartKind::Line) {
            line->setPen(QPen(shade(kLineColor, shadow), 2.5));
            series = line;
        } else {
            auto *area = new QAreaSeries(line);
            area->setColor(shade(kAreaColor, shadow));
            area->setBorderColor(shade(kAreaColor, shadow).darker(130));
            series = area;
        }
    }
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    return chart;
}

// How far the side of a 3D shape reaches, in canvas pixels.
double depth(const QSizeF &size)
{
    return qMax(4.0, qMin(size.width(), size.height()) * 0.025);
}

} // namespace

Points pieSlices(const Points &points)
{
    double total = 0;
    for (const auto &point : points)
        total += qAbs(point.second);
    Points kept;
    double small = 0;
    int smallCount = 0;
    for (const auto &point : points) {
        if (total > 0 && qAbs(point.second) < total * kSmallSliceShare) {
            small += point.second;
            ++smallCount;
        } else {
            kept.append(point);
        }
    }
    // One small slice keeps its own name: grouping it would only hide it.
    if (smallCount < 2)
        return points;
    kept.append({QStringLiteral("Other"), small});
    return kept;
}

void paintChart(QPainter &painter, const QRectF &target, const Object &chart, const Points &points,
                const QString &fontFamily)
{
    if (target.isEmpty())
        return;
    const double scale = painter.device()->logicalDpiX() / kChartDpi;
    const QSizeF size = target.size() / scale;
    QFont font(fontFamily);
    font.setPointSizeF(8);

    QGraphicsScene scene;
    QChart *front = makeChart(chart, points, font, false);
    scene.addItem(front);
    front->setGeometry(QRectF(QPointF(), size));
    // Laid out now, so its plot area is final before the depth copies it.
    front->layout()->activate();

    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(), size), Qt::white);
    // Qt Charts draws flat only: the depth of a 3D chart is our own, a darker copy
    // stepped out behind the front, as the side of a solid.
    const bool pie = chart.chart == ChartKind::Pie;
    QGraphicsScene depthScene;
    if (chart.threeD) {
        QChart *side = makeChart(chart, points, font, true);
        depthScene.addItem(side);
        side->setGeometry(QRectF(QPointF(), size));
        side->setPlotArea(front->plotArea());
        side->layout()->activate();
        for (double step = depth(size); step > 0; step -= 1.5) {
            const QPointF offset = pie ? QPointF(0, step) : QPointF(-step, -step);
            depthScene.render(&painter, QRectF(offset, size), QRectF(QPointF(), size));
        }
    }
    scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    if (!pie && !front->series().isEmpty()) {
        // Each point's name above it, with its value on a bar, above the depth too.
        QFont labels(fontFamily);
        labels.setPixelSize(11); // canvas pixels, scaled with the chart
        painter.setFont(labels);
        painter.setPen(Qt::black);
        const bool bar = chart.chart == ChartKind::Bar;
        const double lift = chart.threeD ? depth(size) : 0;
        const double width =
            qBound(40.0, front->plotArea().width() / qMax<qsizetype>(1, points.size()), 160.0);
        for (qsizetype i = 0; i < points.size(); ++i) {
            // Right to left: the first point is the last one drawn from the left.
            const auto &[category, value] = points.at(points.size() - 1 - i);
            const QPointF top =
                front->mapToPosition(QPointF(double(i), value), front->series().first());
            const QString text =
                bar ? category + u'\n' + formatNumber(value, QStringLiteral("%0.0n")) : category;
            const double height = bar ? 36 : 18;
            const QRectF box(top.x() - width / 2 - lift, top.y() - lift - height - 4, width,
                             height);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text);
        }
    }
    painter.restore();
}

} // namespace report
