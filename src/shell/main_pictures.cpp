/*
 * Draws the main window's pictures with QPainter and holds the two widgets that put such drawings
 * on screen. sectionPicture gives drawSymbol a transparent pixmap, and the section number picks
 * the strokes. paintCalendarPage and paintEmblem draw into the painter and rectangle they are
 * given and put the painter's state back, so either can serve as a PictureWidget's Painter.
 * GradientBackground moves by itself: its timer advances a phase, and the next paint turns that
 * phase into the place of the light band.
 */
#include "shell/main_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QtMath>

namespace {

const QColor ink(0x1d, 0x2c, 0x4f);

void drawSymbol(QPainter &p, int section, qreal s)
{
    // The stroke grows with the picture: about 1.8 pixels at size 20, 3.6 at 40.
    const QPen pen(Qt::white, s / 11.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal u = s / 20.0; // the drawings are made on a 20-unit grid
    auto r = [u](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(x * u, y * u, w * u, h * u);
    };
    auto l = [&p, u](qreal x1, qreal y1, qreal x2, qreal y2) {
        p.drawLine(QPointF(x1 * u, y1 * u), QPointF(x2 * u, y2 * u));
    };
    switch (section) {
    case 0: // base data: a card index
        p.drawRoundedRect(r(3, 4, 14, 12), 2 * u, 2 * u);
        l(6, 8, 14, 8);
        l(6, 12, 12, 12);
        break;
    case 1: { // goods: a box
        QPolygonF box({{10 * u, 3 * u},
                       {17 * u, 6.5 * u},
                       {17 * u, 14 * u},
                       {10 * u, 17.5 * u},
                       {3 * u, 14 * u},
                       {3 * u, 6.5 * u}});
        p.drawPolygon(box);
        l(3, 6.5, 10, 10);
        l(17, 6.5, 10, 10);
        l(10, 10, 10, 17.5);
        break;
    }
    case 2: // money: stacked coins
        p.drawEllipse(r(3, 10, 10, 5));
        p.drawEllipse(r(7, 5, 10, 5));
        l(7, 7.5, 7, 10);
        l(17, 7.5, 17, 12);
        break;
    case 3: // cheques: a cheque with a signature
        p.drawRect(r(2, 5, 16, 10));
        l(4, 8, 10, 8);
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock: this is
        // an upper half, the next a lower half, together a wave.
        p.drawArc(r(10, 10, 4, 3), 0, 180 * 16);
        p.drawArc(r(13, 10, 3, 3), 180 * 16, 180 * 16);
        break;
    case 4: // invoices: a page with a folded corner
    // Section 7 shares the page of section 4 and differs only in what stands on it: three bars
    // instead of two lines of text.
    case 7: {
        QPolygonF page(
            {{5 * u, 2 * u}, {12 * u, 2 * u}, {16 * u, 6 * u}, {16 * u, 18 * u}, {5 * u, 18 * u}});
        p.drawPolygon(page);
        l(12, 2, 12, 6);
        l(12, 6, 16, 6);
        if (section == 4) {
            l(7.5, 10, 13.5, 10);
            l(7.5, 13, 13.5, 13);
        } else {
            l(8, 15, 8, 12);
            l(10.5, 15, 10.5, 9);
            l(13, 15, 13, 11);
        }
        break;
    }
    case 5: // payroll: a person
        p.drawEllipse(r(7, 2.5, 6, 6));
        // The ellipse reaches down to 23, past the grid, but only its upper half is drawn, which
        // ends at 16.5.
        p.drawArc(r(3.5, 10, 13, 13), 0, 180 * 16);
        break;
    case 6: // reports: a bar chart
        l(3, 17, 17, 17);
        l(6, 15, 6, 10);
        l(10, 15, 10, 4);
        l(14, 15, 14, 8);
        break;
    case 8: // charts: a pie
        p.drawEllipse(r(3, 3, 14, 14));
        l(10, 10, 10, 3);
        l(10, 10, 16, 13);
        break;
    case 9: // features: a star
    {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, which is up because y grows downwards, and goes on in steps
            // of 36. Even points lie on the outer radius, odd ones on the inner; the first tip is
            // at (10, 3).
            const qreal a = M_PI / 5 * i - M_PI / 2;
            const qreal rad = (i % 2 ? 3.2 : 7.5) * u;
            star << QPointF(10 * u + rad * qCos(a), 10.5 * u + rad * qSin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 10: // general information
        p.drawEllipse(r(3, 3, 14, 14));
        l(10, 9, 10, 14);
        // A line this short shows as a dot because of the pen's round caps.
        l(10, 6.2, 10, 6.3);
        break;
    case 11: // system: a monitor
        p.drawRoundedRect(r(3, 3, 14, 10), u, u);
        l(10, 13, 10, 16);
        l(6.5, 16.5, 13.5, 16.5);
        break;
    case 12: { // settings: a gear
        p.drawEllipse(r(7, 7, 6, 6));
        for (int i = 0; i < 8; ++i) {
            const qreal a = M_PI / 4 * i;
            // One tooth every 45 degrees, from radius 5 to 7; the first runs from (15, 10) to (17,
            // 10).
            l(10 + 5 * qCos(a), 10 + 5 * qSin(a), 10 + 7 * qCos(a), 10 + 7 * qSin(a));
        }
        p.drawEllipse(r(4.8, 4.8, 10.4, 10.4));
        break;
    }
    // Takes every number without a case of its own, 13 among them.
    default: { // help: a question mark in a ring
        p.drawEllipse(r(3, 3, 14, 14));
        QPainterPath q;
        q.moveTo(7.6 * u, 8 * u);
        q.cubicTo(7.6 * u, 5 * u, 12.6 * u, 5 * u, 12.4 * u, 8 * u);
        q.cubicTo(12.3 * u, 9.8 * u, 10 * u, 10 * u, 10 * u, 12 * u);
        p.drawPath(q);
        l(10, 14.6, 10, 14.7);
        break;
    }
    }
}

} // namespace

QPixmap sectionPicture(int section, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, so it is cleared before the symbol is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawSymbol(p, section, size);
    return pixmap;
}

void paintCalendarPage(QPainter &p, const QRectF &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The margins are fixed pixels, while the parts of the sheet are shares of its size: a
    // rectangle of 200 by 250 gives a sheet of 188 by 232 and a head about 60 high. The wider top
    // margin leaves room for the rings.
    const QRectF sheet = rect.adjusted(6, 12, -6, -6);
    const qreal radius = 10;

    // The shadow, then the sheet.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(sheet.translated(3, 4), radius, radius);
    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0, QColor(0xff, 0xff, 0xff));
    paper.setColorAt(1, QColor(0xe9, 0xee, 0xf7));
    p.setBrush(paper);
    p.drawRoundedRect(sheet, radius, radius);

    // The coloured head that carries the month.
    const QRectF head(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.26);
    QPainterPath headPath;
    headPath.addRoundedRect(head, radius, radius);
    QPainterPath square;
    square.addRect(head.adjusted(0, head.height() / 2, 0, 0));
    // Squares off the head's lower corners so that only the upper ones are round. The shapes are
    // united because under the path's default odd-even fill their overlap would stay empty.
    headPath = headPath.united(square);
    QLinearGradient red(head.topLeft(), head.bottomLeft());
    red.setColorAt(0, QColor(0xe0, 0x4b, 0x4b));
    red.setColorAt(1, QColor(0xb3, 0x23, 0x2b));
    p.setBrush(red);
    p.drawPath(headPath);

    // The binding rings.
    for (int i = 0; i < 2; ++i) {
        const qreal x = sheet.left() + sheet.width() * (i == 0 ? 0.3 : 0.7);
        p.setBrush(QColor(0x6e, 0x1a, 0x1f));
        p.drawEllipse(QPointF(x, head.top() + 9), 4, 4);
        p.setPen(QPen(QColor(0x9a, 0xa3, 0xb5), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, rect.top() + 3), QPointF(x, head.top() + 9));
        // The pen is switched off again so that the second ring's hole gets no outline either.
        p.setPen(Qt::NoPen);
    }

    // A faint line above the year.
    p.setPen(QPen(QColor(0xc9, 0xd2, 0xe3), 1));
    const qreal y = sheet.bottom() - sheet.height() * 0.22;
    p.drawLine(QPointF(sheet.left() + 14, y), QPointF(sheet.right() - 14, y));
    p.restore();
}

void paintEmblem(QPainter &p, const QRectF &rect)
{
    const qreal side = qMin(rect.width(), rect.height());
    // Too small a rectangle gets no emblem; the return comes before save(), which keeps save and
    // restore paired.
    if (side < 40)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.center());
    // From here on the drawing is in units of its own, with the origin at the centre and the
    // shorter side 200 long: a side of 300 gives a scale of 1.5.
    const qreal s = side / 200.0;
    p.scale(s, s);

    // A soft halo behind the dish.
    QRadialGradient halo(QPointF(0, 0), 100);
    halo.setColorAt(0, QColor(255, 255, 255, 120));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(0, 0), 100, 100);

    // The plate.
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(0, 38), 82, 14);
    p.setBrush(QColor(0xd5, 0xdf, 0xf3));
    p.drawEllipse(QPointF(0, 36), 66, 9);

    // The cover.
    QPainterPath dome;
    dome.moveTo(-62, 34);
    // The curve's highest point is at y = -20, a quarter of the end height plus three quarters of
    // the control height, so the knob centred at -22 sits on top of it.
    dome.cubicTo(-62, -38, 62, -38, 62, 34);
    dome.closeSubpath();
    QLinearGradient metal(QPointF(-62, 0), QPointF(62, 0));
    metal.setColorAt(0, QColor(0xf4, 0xf7, 0xfd));
    metal.setColorAt(0.35, QColor(0xff, 0xff, 0xff));
    metal.setColorAt(1, QColor(0x9d, 0xb0, 0xd6));
    p.setBrush(metal);
    p.setPen(QPen(QColor(0x5b, 0x72, 0xa6), 2));
    p.drawPath(dome);
    p.setBrush(QColor(0x5b, 0x72, 0xa6));
    p.drawEllipse(QPointF(0, -22), 8, 6);
    p.setPen(QPen(QColor(255, 255, 255, 200), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-46, -10, 40, 60), 100 * 16, 60 * 16);

    // Steam.
    p.setPen(QPen(QColor(255, 255, 255, 170), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; ++i) {
        QPainterPath steam;
        const qreal x = i * 22;
        steam.moveTo(x, -40);
        // The control points lie on opposite sides of x, which bends each wisp into an S.
        steam.cubicTo(x - 10, -52, x + 10, -62, x, -76);
        p.drawPath(steam);
    }
    p.restore();
}

PictureWidget::PictureWidget(Painter painter, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The painter must hold a function: calling an empty std::function throws
    // std::bad_function_call.
    m_painter(p, QRectF(rect()));
}

GradientBackground::GradientBackground(const QColor &base, QWidget *parent)
    : QWidget(parent), m_base(base), m_timer(new QTimer(this))
{
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 400 steps of 200 ms make one full round of 80 seconds.
        m_phase = (m_phase + 1) % 400;
        update();
    });
}

void GradientBackground::showEvent(QShowEvent *event)
{
    // The timer runs only while the widget is shown. The phase is kept when it hides, so the band
    // goes on from where it stopped.
    m_timer->start();
    QWidget::showEvent(event);
}

void GradientBackground::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The light band travels from the top to the bottom and back.
    const qreal t = m_phase < 200 ? m_phase / 200.0 : (400 - m_phase) / 200.0;
    // Keeps the band between 0.15 and 0.85: phase 0 gives 0.15, 100 gives 0.5, 200 gives 0.85 and
    // 300 is back at 0.5. At 0 or 1 it would replace the gradient's end colour.
    const qreal band = 0.15 + 0.7 * t;
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    g.setColorAt(0, m_base.darker(125));
    g.setColorAt(band, m_base.lighter(135));
    g.setColorAt(1, m_base.darker(115));
    p.fillRect(rect(), g);
}
