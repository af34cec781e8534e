#include "core/report/render.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>

namespace report {

namespace {

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QPainterPath outline(const Object &o, const QRectF &r, double pixelsPerMm)
{
    QPainterPath path;
    if (o.kind != ObjectKind::Shape || o.shape == ShapeKind::Rectangle)
        path.addRect(r);
    else if (o.shape == ShapeKind::Ellipse)
        path.addEllipse(r);
    else
        path.addRoundedRect(r, 2 * pixelsPerMm, 2 * pixelsPerMm);
    return path;
}

void paintFill(QPainter &p, const Object &o, const QRectF &r, double pixelsPerMm)
{
    const Fill &f = o.fill;
    if (f.style == FillStyle::None)
        return;
    const QPainterPath path = outline(o, r, pixelsPerMm);
    switch (f.style) {
    case FillStyle::None:
        return;
    case FillStyle::Solid:
        p.fillPath(path, f.start);
        return;
    case FillStyle::Horizontal:
    case FillStyle::Vertical:
    case FillStyle::HorizontalCentre: {
        QLinearGradient g = f.style == FillStyle::Vertical
                                ? QLinearGradient(r.topLeft(), r.bottomLeft())
                                : QLinearGradient(r.topLeft(), r.topRight());
        g.setColorAt(0, f.start);
        if (f.style == FillStyle::HorizontalCentre) {
            g.setColorAt(0.5, f.end);
            g.setColorAt(1, f.start);
        } else {
            g.setColorAt(1, f.end);
        }
        p.fillPath(path, g);
        return;
    }
    case FillStyle::Elliptic: {
        // Stretched to the object's box, so a wide object gets an elliptic glow.
        QRadialGradient g(0.5, 0.5, 0.5);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, f.end);
        g.setColorAt(1, f.start);
        p.fillPath(path, g);
        return;
    }
    case FillStyle::Rectangular: {
        // Nested rectangles from the edge colour to the centre colour.
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        constexpr int steps = 32;
        const double dx = r.width() / 2 / steps;
        const double dy = r.height() / 2 / steps;
        for (int i = 0; i < steps; ++i)
            p.fillRect(r.adjusted(i * dx, i * dy, -i * dx, -i * dy),
                       mix(f.start, f.end, double(i) / (steps - 1)));
        p.restore();
        return;
    }
    }
}

void paintFrame(QPainter &p, const Object &o, const QRectF &r, double pixelsPerMm)
{
    if (o.frame == 0)
        return;
    QPen pen(o.frameColor, qMax(o.frameWidth * pixelsPerMm, 1.0));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (o.kind == ObjectKind::Shape && o.shape != ShapeKind::Rectangle) {
        p.drawPath(outline(o, r, pixelsPerMm));
        return;
    }
    if (o.frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (o.frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (o.frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Whether the text, its lines wrapped at the box's width, stands whole in the box at
// the font's size.
bool wrappedFits(const QString &text, const QFont &font, const QRectF &r, QPaintDevice *device)
{
    const QRectF laid = QFontMetricsF(font, device)
                            .boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::TextWordWrap, text);
    return laid.width() <= r.width() && laid.height() <= r.height();
}

// The width of the text's widest line, its letters' ink included where it reaches
// past their advance.
double widestLine(const QString &text, const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    double widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(
            {widest, metrics.horizontalAdvance(line), metrics.boundingRect(line).width()});
    return widest;
}

// No text runs out of its box, where the box would cut it: a text too wide for it is
// wrapped at its blanks where the object wraps and the lines fit the box's height, and
// otherwise made smaller, to one line as wide as the box or, where that keeps larger
// letters, to wrapped lines that fit. A figure (no blank in it) is never wrapped, nor a
// text that shrinks to one line (shrinkToFit). Sets the font's size and returns
// whether the text wraps.
bool fitFont(QFont &font, const Object &o, const QRectF &r, QPaintDevice *device)
{
    const bool wraps = o.wordWrap && !o.shrinkToFit && o.text.trimmed().contains(u' ');
    const double wide = widestLine(o.text, font, device);
    if (wide <= r.width() || r.width() <= 0)
        return o.wordWrap && !o.shrinkToFit;
    if (wraps && wrappedFits(o.text, font, r, device))
        return true;
    const double size = font.pointSizeF();
    const double oneLine = size * r.width() / wide * 0.97;
    double best = 0;
    if (wraps) {
        // The largest size whose wrapped lines fit, to a twentieth of a point.
        QFont probe = font;
        double low = oneLine;
        double high = size;
        while (high - low > 0.05) {
            const double middle = (low + high) / 2;
            probe.setPointSizeF(middle);
            if (wrappedFits(o.text, probe, r, device)) {
                best = middle;
                low = middle;
            } else {
                high = middle;
            }
        }
    }
    const bool wrap = best > oneLine;
    font.setPointSizeF(wrap ? best : oneLine);
    return wrap;
}

void paintText(QPainter &p, const RenderedPage &page, const Object &o, const QRectF &r)
{
    if (o.text.isEmpty())
        return;
    QFont font(o.fontFamily.isEmpty() ? page.fontFamily : o.fontFamily);
    font.setPointSizeF(o.fontSize > 0 ? o.fontSize : page.fontSize);
    font.setBold(o.bold);
    // A framed text keeps clear of its frame's lines.
    const double inset = o.frame ? 0.5 * p.device()->logicalDpiX() / 25.4 : 0;
    const QRectF inner = r.adjusted(inset, 0, -inset, 0);
    const bool wrap = fitFont(font, o, inner, p.device());
    p.setFont(font);
    p.setPen(o.color);
    // Sides are absolute: "right" is the paper's right also in a Persian paragraph.
    QTextOption option(o.align | Qt::AlignAbsolute);
    // A Persian text reads right to left; a text that begins in Latin letters or is
    // only a number ("-1,250") keeps its own order.
    const Qt::LayoutDirection direction =
        o.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option.setTextDirection(direction);
    p.setLayoutDirection(direction);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.drawText(inner, o.text, option);
}

void paintPicture(QPainter &p, const QImage &image, const QRectF &r)
{
    if (image.isNull())
        return;
    QSizeF size = image.size();
    size.scale(r.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(r.center());
    p.drawImage(target, image);
}

} // namespace

void paintPage(QPainter &painter, const RenderedPage &page, double pixelsPerMm)
{
    for (const PlacedObject &placed : page.objects) {
        const Object &o = placed.object;
        const QRectF r(placed.rect.x() * pixelsPerMm, placed.rect.y() * pixelsPerMm,
                       placed.rect.width() * pixelsPerMm, placed.rect.height() * pixelsPerMm);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        switch (o.kind) {
        case ObjectKind::Text:
            paintFill(painter, o, r, pixelsPerMm);
            paintText(painter, page, o, r);
            paintFrame(painter, o, r, pixelsPerMm);
            break;
        case ObjectKind::Shape:
            paintFill(painter, o, r, pixelsPerMm);
            paintFrame(painter, o, r, pixelsPerMm);
            break;
        case ObjectKind::Line:
            painter.setPen(QPen(o.frameColor, qMax(o.frameWidth * pixelsPerMm, 1.0)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Picture:
            paintPicture(painter, placed.picture, r);
            paintFrame(painter, o, r, pixelsPerMm);
            break;
        case ObjectKind::Chart:
            paintChart(painter, r, o, placed.chartPoints, page.fontFamily);
            paintFrame(painter, o, r, pixelsPerMm);
            break;
        }
        painter.restore();
    }
}

PagePainter::PagePainter(QPagedPaintDevice &device) : m_device(device) {}

PagePainter::~PagePainter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PagePainter::paint(const RenderedPage &page)
{
    if (m_failed)
        return false;
    if (!m_painter) {
        QPageSize size;
        if (page.paper == PaperSize::A4)
            size = QPageSize(QPageSize::A4);
        else if (page.paper == PaperSize::A5)
            size = QPageSize(QPageSize::A5);
        else
            size = QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        QPageLayout layout(size,
                           page.paper != PaperSize::Roll &&
                                   page.orientation == Orientation::Landscape
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait,
                           QMarginsF(), QPageLayout::Millimeter);
        // The layout's own margins are in the pages already; the device adds none.
        layout.setMode(QPageLayout::FullPageMode);
        m_painter = std::make_unique<QPainter>();
        if (!m_device.setPageLayout(layout) || !m_painter->begin(&m_device)) {
            m_failed = true;
            return false;
        }
        m_pixelsPerMm = m_device.logicalDpiX() / 25.4;
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    paintPage(*m_painter, page, m_pixelsPerMm);
    ++m_pages;
    return true;
}

bool PagePainter::finish()
{
    if (!m_painter || m_failed || m_pages == 0)
        return false;
    return m_painter->end();
}

void PagePainter::abandon()
{
    m_failed = true;
    if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
        printer->abort();
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

} // namespace report
