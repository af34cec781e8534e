/*
 * Shows a frameless about box of fixed size: a painted card with the emblem, and the program's
 * title as a label over it. The label and the picture let mouse presses through, so a left click
 * anywhere on the card reaches the dialog and closes it.
 */
#include "shell/about_us.h"

#include "shell/login_pictures.h"
#include "shell/main_pictures.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The picture of the box: a rounded card with the emblem.
void paintAboutPicture(QPainter &p, const QRectF &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = rect.adjusted(8, 8, -8, -8);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, QColor(0x5f, 0x86, 0xd6));
    g.setColorAt(1, QColor(0x2b, 0x40, 0x6e));
    // The pen is centred on the card's edge and reaches one pixel beyond it, which is why the
    // constructor clips at 7 with radius 29 while the card uses 8 and 28.
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.setBrush(g);
    p.drawRoundedRect(card, 28, 28);
    // Restored first, so that the emblem does not inherit the card's pen, brush and antialiasing.
    p.restore();
    // In the 429 pixel high box the card is 413 high, so the emblem runs from 28 to about 284 and
    // ends above the label at 300.
    paintEmblem(p, QRectF(card.left(), card.top() + 20, card.width(), card.height() * 0.62));
}

} // namespace

Tfr_aboutus::Tfr_aboutus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fr_aboutus"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(672, 429);
    // The card paintAboutPicture draws, with its frame line.
    clipToRoundedShape(*this, QRectF(rect()).adjusted(7, 7, -7, -7), 29);

    auto *picture = new PictureWidget(paintAboutPicture, this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(rect());

    auto *label = new QLabel(QStringLiteral("نرم افزار رستوران و حسابداري"), picture);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font = label->font();
    font.setPixelSize(30);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 300, width(), 60);
    // Clicks on the label reach the picture, which closes the box.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this the picture, which covers the whole dialog, would be the target of the press
    // instead of mousePressEvent() below.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Tfr_aboutus::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mousePressEvent(event);
}
