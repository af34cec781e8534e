#include "core/report/numberformat.h"
#include "core/report/render.h"

#include <QApplication>
#include <QFontMetricsF>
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
// The share of a bar or line chart's height left above its highest point before
// its labels are measured.
constexpr double kTopRoom = 0.15;
// Below this share a slice is too narrow for its label to clear its neighbour's.
constexpr double kNarrowSliceShare = 0.06;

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

// Leaves `topRoom` of the plot's height free above the highest point, for its label.
void setValueRange(QChart *chart, const Points &points, double topRoom)
{
    auto *axis = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    if (!axis)
        return;
    double top = 0;
    double bottom = 0;
    for (const auto &point : points) {
        top = qMax(top, point.second);
        bottom = qMin(bottom, point.second);
    }
    const double low = bottom * 1.12;
    axis->setRange(low, top > 0 ? (top - topRoom * low) / (1 - topRoom) : 1);
}

// Builds the chart of one series, without axes, grid, frame or legend: the names and
// values are written by paintChart beside the shapes. The shadow variant is the depth
// drawn behind a 3D chart: the same shapes in darker colours, without texts.
QChart *makeChart(const Object &o, const Points &points, const QFont &font, bool shadow,
                  double topRoom)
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
        int narrow = 0;
        double total = 0;
        for (const auto &slice : slices)
            total += qAbs(slice.second);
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
            // Narrow neighbours take arms of alternating length, so that their
            // labels stand at different distances instead of on each other.
            if (total > 0 && qAbs(value) < total * kNarrowSliceShare)
                slice->setLabelArmLengthFactor(narrow++ % 2 == 0 ? 0.12 : 0.4);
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
    setValueRange(chart, points, topRoom);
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
    const bool pie = chart.chart == ChartKind::Pie;
    const bool bar = chart.chart == ChartKind::Bar;
    const double lift = chart.threeD ? depth(size) : 0;

    QGraphicsScene scene;
    QChart *front = makeChart(chart, points, font, false, kTopRoom);
    scene.addItem(front);
    front->setGeometry(QRectF(QPointF(), size));
    // Laid out now, so its plot area is final before the labels and the depth use it.
    front->layout()->activate();

    // Each point's name above it, with its value on a bar: across when every label
    // fits its category's width, else turned upright, so that neighbours never
    // overlap while the categories are fewer than the lines that fit side by side.
    QFont labelFont(fontFamily);
    labelFont.setPixelSize(11); // canvas pixels, scaled with the chart
    const QFontMetricsF metrics(labelFont);
    QStringList labels;
    for (auto it = points.crbegin(); it != points.crend(); ++it)
        labels << (bar ? it->first + u'\n' + formatNumber(it->second, QStringLiteral("%0.0n"))
                       : it->first);
    const double pitch = front->plotArea().width() / qMax<qsizetype>(1, points.size());
    const double across = pitch - 6;
    bool upright = false;
    double room = 0;
    QList<double> heights;
    for (const QString &label : labels) {
        const QRectF box = metrics.boundingRect(QRectF(0, 0, across, 1e4),
                                                Qt::AlignHCenter | Qt::TextWordWrap, label);
        upright = upright || box.width() > across;
        room = qMax(room, box.height());
        heights << box.height();
    }
    if (upright) {
        room = 0;
        for (QString &label : labels) {
            label.replace(u'\n', QStringLiteral("  "));
            room = qMax(room, metrics.horizontalAdvance(label));
        }
    }
    if (!pie && !points.isEmpty()) {
        const double plotHeight = qMax(1.0, front->plotArea().height());
        setValueRange(front, points, qMin(0.7, (room + lift + 8) / plotHeight));
    }

    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(), size), Qt::white);
    // Qt Charts draws flat only: the depth of a 3D chart is our own, a darker copy
    // stepped out behind the front, as the side of a solid.
    QGraphicsScene depthScene;
    if (chart.threeD) {
        QChart *side = makeChart(chart, points, font, true, kTopRoom);
        depthScene.addItem(side);
        side->setGeometry(QRectF(QPointF(), size));
        side->setPlotArea(front->plotArea());
        if (!pie && !points.isEmpty())
            if (const auto *axis = qobject_cast<QValueAxis *>(front->axes(Qt::Vertical).value(0)))
                if (auto *sideAxis = qobject_cast<QValueAxis *>(side->axes(Qt::Vertical).value(0)))
                    sideAxis->setRange(axis->min(), axis->max());
        side->layout()->activate();
        for (double step = depth(size); step > 0; step -= 1.5) {
            const QPointF offset = pie ? QPointF(0, step) : QPointF(-step, -step);
            depthScene.render(&painter, QRectF(offset, size), QRectF(QPointF(), size));
        }
    }
    scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    if (!pie && !front->series().isEmpty()) {
        painter.setFont(labelFont);
        painter.setPen(Qt::black);
        const QRectF plot = front->plotArea();
        // The values in drawing order, left to right.
        QList<double> values;
        for (auto it = points.crbegin(); it != points.crend(); ++it)
            values << it->second;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QPointF point =
                front->mapToPosition(QPointF(double(i), values.at(i)), front->series().first());
            const QPointF top = point - QPointF(lift, lift + 4);
            // A line comes down into a valley from both sides and would cross a name
            // above it: there the name stands below the point, where there is room.
            const bool valley = chart.chart == ChartKind::Line && !upright && i > 0 &&
                                i + 1 < values.size() && values.at(i) < values.at(i - 1) &&
                                values.at(i) < values.at(i + 1) &&
                                point.y() + 6 + heights.at(i) <= plot.bottom();
            if (valley) {
                painter.drawText(
                    QRectF(point.x() - across / 2, point.y() + 6, across, heights.at(i)),
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                    labels.at(i));
            } else if (upright) {
                // Read upwards, starting just above the point.
                painter.save();
                painter.translate(top);
                painter.rotate(-90);
                painter.drawText(QRectF(0, -metrics.height() / 2, room + 2, metrics.height()),
                                 Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter |
                                     Qt::TextDontClip,
                                 labels.at(i));
                painter.restore();
            } else {
                painter.drawText(QRectF(top.x() - across / 2, top.y() - room, across, room),
                                 Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap |
                                     Qt::TextDontClip,
                                 labels.at(i));
            }
        }
    }
    painter.restore();
}

} // namespace report
