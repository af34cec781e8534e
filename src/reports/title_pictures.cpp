#include "reports/title_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A person's head and shoulders on the left of the picture, for the parties' modes.
void drawPartyFigure(QPainter &p, qreal u)
{
    p.drawEllipse(QRectF(3 * u, 3 * u, 6 * u, 6 * u));
    p.drawArc(QRectF(1 * u, 11 * u, 10 * u, 12 * u), 0, 180 * 16);
}

} // namespace

QPixmap titlePicture(TitlePicture picture, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, size / 14.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Drawn on a 20-unit grid.
    const qreal u = size / 20.0;
    const auto line = [&p, u](qreal x1, qreal y1, qreal x2, qreal y2) {
        p.drawLine(QPointF(x1 * u, y1 * u), QPointF(x2 * u, y2 * u));
    };
    switch (picture) {
    case TitlePicture::BankAccount: // a bank: a pediment on columns
        p.drawPolygon(QPolygonF({{2 * u, 7 * u}, {10 * u, 2.5 * u}, {18 * u, 7 * u}}));
        for (qreal x : {4.5, 8.5, 11.5, 15.5})
            line(x, 9, x, 15);
        line(2, 17, 18, 17);
        break;
    case TitlePicture::CashBox: // a cash drawer with its coin slot and a coin
        p.drawRoundedRect(QRectF(2 * u, 8 * u, 16 * u, 9 * u), u, u);
        line(7, 12, 13, 12);
        p.drawEllipse(QRectF(7.5 * u, 2 * u, 5 * u, 5 * u));
        break;
    case TitlePicture::ExpenseHeading: { // a receipt torn along its foot
        QPainterPath receipt;
        receipt.moveTo(4 * u, 2 * u);
        receipt.lineTo(16 * u, 2 * u);
        receipt.lineTo(16 * u, 18 * u);
        for (int i = 0; i < 4; ++i) {
            receipt.lineTo((14.5 - 3 * i) * u, 16.5 * u);
            receipt.lineTo((13 - 3 * i) * u, 18 * u);
        }
        receipt.lineTo(4 * u, 18 * u);
        receipt.closeSubpath();
        p.drawPath(receipt);
        line(7, 6, 13, 6);
        line(7, 9.5, 13, 9.5);
        line(7, 13, 11, 13);
        break;
    }
    case TitlePicture::Debtors: // a party that owes: plus
        drawPartyFigure(p, u);
        line(12.5, 10, 18.5, 10);
        line(15.5, 7, 15.5, 13);
        break;
    case TitlePicture::Creditors: // a party that is owed: minus
        drawPartyFigure(p, u);
        line(12.5, 10, 18.5, 10);
        break;
    case TitlePicture::Settled: // a party square: a tick
        drawPartyFigure(p, u);
        p.drawPolyline(QPolygonF({{12.5 * u, 10 * u}, {14.5 * u, 12.5 * u}, {18.5 * u, 6.5 * u}}));
        break;
    }
    return pixmap;
}
