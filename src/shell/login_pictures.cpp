/*
 * Draws the pictures of the login forms with QPainter at the size the caller asks for. Shapes are
 * placed by fractions of the width and height, while some margins and pen widths stay in pixels.
 * The drawings start on a see-through pixmap, except the empty photo, which has a solid ground.
 * PictureLabel turns a left click on a picture into a signal.
 */
#include "shell/login_pictures.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QPixmap transparentPixmap(const QSize &size)
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels, so it must be filled before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void antialiased(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
}

} // namespace

void paintFormBackground(QPainter &painter, const QRect &rect)
{
    antialiased(painter);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, QColor(0x2b, 0x4a, 0x6f));
    fill.setColorAt(1.0, QColor(0x12, 0x23, 0x38));
    painter.setPen(QPen(QColor(0xc9, 0xa2, 0x4d), 2));
    painter.setBrush(fill);
    // The 2 pixel pen runs half outside its path; moving the path in by 1 on each side keeps the
    // whole border inside the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), FormCornerRadius,
                            FormCornerRadius);
}

void clipToRoundedShape(QWidget &form, const QRectF &shape, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    // A mask does not follow a resize: the caller must clip again when the shape changes.
    form.setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QPixmap photoFramePicture(const QSize &size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    antialiased(p);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0xc9, 0xa2, 0x4d), 3));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(r, 12, 12);
    return pixmap;
}

QPixmap arrowPicture(bool right, const QSize &size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    antialiased(p);
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    QPainterPath arrow;
    // At a width of 44 the right arrow has its tip at 30.8 and its open ends at 16.72; the left
    // one mirrors them to 13.2 and 27.28.
    const qreal tip = right ? w * 0.70 : w * 0.30;
    const qreal back = right ? w * 0.38 : w * 0.62;
    arrow.moveTo(back, h * 0.25);
    arrow.lineTo(tip, h * 0.5);
    arrow.lineTo(back, h * 0.75);
    p.setPen(QPen(QColor(0xf2, 0xd4, 0x8a), w * 0.10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the disc's brush would also fill the triangle between the arrow's open ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return pixmap;
}

QPixmap lockPicture(bool error, const QSize &size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    antialiased(p);
    const qreal w = size.width();
    const qreal h = size.height();
    const QColor metal = error ? QColor(0xd9, 0x3b, 0x3b) : QColor(0xc9, 0xa2, 0x4d);
    p.setPen(QPen(metal, w * 0.10));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. It ends at
    // 0.08 + 0.25 = 0.33 of the height, where the two straight legs take over; they run to 0.45,
    // past the body's top at 0.42, so no gap shows.
    p.drawArc(QRectF(w * 0.28, h * 0.08, w * 0.44, h * 0.50), 0, 180 * 16);
    p.drawLine(QPointF(w * 0.28, h * 0.33), QPointF(w * 0.28, h * 0.45));
    p.drawLine(QPointF(w * 0.72, h * 0.33), QPointF(w * 0.72, h * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(w * 0.16, h * 0.42, w * 0.68, h * 0.52), w * 0.08, w * 0.08);
    if (error) {
        p.setPen(QPen(Qt::white, w * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.38, h * 0.56), QPointF(w * 0.62, h * 0.80));
        p.drawLine(QPointF(w * 0.62, h * 0.56), QPointF(w * 0.38, h * 0.80));
    } else {
        p.setBrush(QColor(0x3a, 0x2a, 0x10));
        p.drawEllipse(QPointF(w * 0.5, h * 0.62), w * 0.06, w * 0.06);
        p.drawRect(QRectF(w * 0.47, h * 0.64, w * 0.06, h * 0.16));
    }
    return pixmap;
}

QPixmap placeholderPicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xe4, 0xe8, 0xee));
    QPainter p(&pixmap);
    antialiased(p);
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa8, 0xb2, 0xc1));
    p.drawEllipse(QPointF(w * 0.5, h * 0.38), w * 0.18, h * 0.18);
    // The chord closes the upper half of an ellipse reaching from 0.60 to 1.30 of the height, so
    // the shoulders end flat at 0.95.
    p.drawChord(QRectF(w * 0.18, h * 0.60, w * 0.64, h * 0.70), 0, 180 * 16);
    return pixmap;
}

QPixmap chooseFilePicture(const QSize &size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    antialiased(p);
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(QPen(QColor(0x8a, 0x64, 0x1c), 1.5));
    p.setBrush(QColor(0xe8, 0xb9, 0x4f));
    QPainterPath folder;
    folder.moveTo(w * 0.08, h * 0.25);
    folder.lineTo(w * 0.38, h * 0.25);
    folder.lineTo(w * 0.46, h * 0.34);
    folder.lineTo(w * 0.92, h * 0.34);
    folder.lineTo(w * 0.92, h * 0.82);
    folder.lineTo(w * 0.08, h * 0.82);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(0xf5, 0xd0, 0x7a));
    // Drawn last, so the lighter front covers the lower part of the folder.
    p.drawRect(QRectF(w * 0.08, h * 0.42, w * 0.84, h * 0.40));
    return pixmap;
}

QPixmap savePicture(const QSize &size)
{
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    antialiased(p);
    const qreal w = size.width();
    const qreal h = size.height();
    QRadialGradient fill(QPointF(w * 0.4, h * 0.35), w * 0.6);
    fill.setColorAt(0.0, QColor(0x6f, 0xd6, 0x7b));
    fill.setColorAt(1.0, QColor(0x1e, 0x8a, 0x3a));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    QPainterPath tick;
    tick.moveTo(w * 0.28, h * 0.52);
    tick.lineTo(w * 0.44, h * 0.68);
    tick.lineTo(w * 0.74, h * 0.34);
    p.setPen(QPen(Qt::white, w * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return pixmap;
}

PictureLabel::PictureLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label emits nothing, so moving off the picture before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
