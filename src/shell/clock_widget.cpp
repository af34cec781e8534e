/*
 * Paints an analog clock scaled to the widget, with the time as text beneath it. A one-second
 * timer asks for a repaint, and each paint reads the program's clock afresh, so no time is stored
 * between ticks. The timer runs only while the widget is shown.
 */
#include "shell/clock_widget.h"

#include "core/clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

namespace {

// Draws a tapered hand about the current origin, pointing to twelve at angle 0 and turning
// clockwise. The tip is half as wide as the tail end, which reaches `tail` beyond the centre.
void drawHand(QPainter &p, qreal angleDegrees, qreal length, qreal tail, qreal width,
              const QColor &colour)
{
    p.save();
    p.rotate(angleDegrees);
    QPainterPath hand;
    hand.moveTo(-width / 2, tail);
    hand.lineTo(-width / 4, -length);
    hand.lineTo(width / 4, -length);
    hand.lineTo(width / 2, tail);
    hand.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(hand);
    p.restore();
}

} // namespace

ClockWidget::ClockWidget(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    // A clock face reads the same in either direction.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QString ClockWidget::timeText() const
{
    return currentDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

QSize ClockWidget::sizeHint() const
{
    return {150, 172};
}

void ClockWidget::showEvent(QShowEvent *event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void ClockWidget::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void ClockWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const int textHeight = fontMetrics().height() + 6;
    // The dial is the largest square left above the text. At 150 by 172 with a text height of 22,
    // the side is 150 and the radius 72. A very low widget gives a negative side, which the next
    // test also catches.
    const qreal side = qMin(width(), height() - textHeight);
    if (side < 20)
        return;
    const QPointF centre(width() / 2.0, side / 2.0);
    const qreal r = side / 2.0 - 3;

    // Dial: a bevelled ring around a pale face.
    QRadialGradient ring(centre, r);
    ring.setColorAt(0.86, QColor(0x3a, 0x55, 0x8c));
    ring.setColorAt(0.93, QColor(0xb8, 0xc8, 0xe8));
    ring.setColorAt(1.0, QColor(0x2b, 0x40, 0x6e));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(centre, r, r);
    QRadialGradient face(centre - QPointF(r / 3, r / 3), r * 1.2);
    face.setColorAt(0, QColor(0xff, 0xff, 0xff));
    face.setColorAt(1, QColor(0xdd, 0xe6, 0xf5));
    p.setBrush(face);
    p.drawEllipse(centre, r * 0.85, r * 0.85);

    p.translate(centre);
    // Sixty turns of 6 degrees make a full circle, so the painter is back at twelve o'clock when
    // the hands are drawn.
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        p.setPen(QPen(QColor(0x2b, 0x40, 0x6e), hour ? 2.4 : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.80), QPointF(0, -r * (hour ? 0.68 : 0.75)));
        p.rotate(6);
    }

    const QTime t = currentDateTime().time();
    const qreal seconds = t.second();
    // Fractions carry over so the hands creep between marks: at 15:30:00 the hour value is 3.5, or
    // 105 degrees, and the minute hand stands at 180.
    const qreal minutes = t.minute() + seconds / 60.0;
    const qreal hours = (t.hour() % 12) + minutes / 60.0;
    drawHand(p, hours * 30.0, r * 0.45, r * 0.10, r * 0.09, QColor(0x1d, 0x2c, 0x4f));
    drawHand(p, minutes * 6.0, r * 0.66, r * 0.12, r * 0.07, QColor(0x1d, 0x2c, 0x4f));
    p.save();
    p.rotate(seconds * 6.0);
    p.setPen(QPen(QColor(0xc0, 0x1e, 0x2e), 1.4));
    p.drawLine(QPointF(0, r * 0.16), QPointF(0, -r * 0.74));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x1e, 0x2e));
    p.drawEllipse(QPointF(0, 0), r * 0.05, r * 0.05);
    // The text rectangle is in widget coordinates, so the move to the dial's centre must be undone
    // first.
    p.resetTransform();

    QFont digits = font();
    digits.setBold(true);
    p.setFont(digits);
    p.setPen(QColor(0x1d, 0x2c, 0x4f));
    p.drawText(QRectF(0, side, width(), textHeight), Qt::AlignCenter, timeText());
}
