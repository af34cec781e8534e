/*
 * Builds and paints the bar a form carries at its top. The constructor makes the children once;
 * after that setColor() recolours the caption and repaints, while setSettingOffered() and mouse
 * moves decide whether the picture or the button shows at the left end. m_settingOffered gates the
 * mouse handling, so a bar that offers no settings never swaps the two.
 */
#include "core/widgets/titlebar.h"

#include "core/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int settingSize = 33;

} // namespace

TitleBar::TitleBar(const QString &iconName, QWidget *parent)
    : QWidget(parent), m_color(0x1f, 0x4e, 0x79)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedHeight(barHeight);
    // Without tracking, moves would arrive only with a mouse button held down, and
    // mouseMoveEvent() could not notice a hovering mouse.
    setMouseTracking(true);

    m_icon = new QLabel(this);
    m_icon->setObjectName(iconName);
    m_icon->setFixedSize(45, barHeight);
    m_icon->setAlignment(Qt::AlignCenter);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setFont(boldFont(19));
    // AlignAbsolute keeps the caption at the right: in a right-to-left layout Qt would otherwise
    // mirror AlignRight to the left.
    m_caption->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);

    // The picture and the button share one place at the left end.
    auto *settingPlace = new QWidget(this);
    settingPlace->setFixedSize(settingSize, settingSize);
    const QIcon settingIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    m_settingPicture = new QLabel(settingPlace);
    m_settingPicture->setObjectName(QStringLiteral("Image1"));
    m_settingPicture->setFixedSize(settingSize, settingSize);
    m_settingPicture->setAlignment(Qt::AlignCenter);
    m_settingPicture->setPixmap(settingIcon.pixmap(24, 24, QIcon::Disabled));

    m_settingButton = new QToolButton(settingPlace);
    m_settingButton->setObjectName(QStringLiteral("btn_setting"));
    m_settingButton->setFixedSize(settingSize, settingSize);
    m_settingButton->setIcon(settingIcon);
    m_settingButton->setIconSize(QSize(24, 24));
    m_settingButton->setAutoRaise(true);
    m_settingButton->setFocusPolicy(Qt::NoFocus);
    m_settingButton->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(4);
    // A right-to-left layout puts the first widget added, the icon, at the right end and
    // settingPlace at the left. Only the caption stretches.
    layout->addWidget(m_icon);
    layout->addWidget(m_caption, 1);
    layout->addWidget(settingPlace);
    // Comes last because setColor() writes to the palette of m_caption.
    setColor(m_color);
}

void TitleBar::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString TitleBar::caption() const
{
    return m_caption->text();
}

void TitleBar::setColor(const QColor &color)
{
    m_color = color;
    // The caption sits on the coloured end of the gradient.
    QPalette pal = m_caption->palette();
    // lightness() runs from 0 to 255: the starting colour (31, 78, 121) gives (121 + 31) / 2 = 76,
    // so white; silver would give 192, so navy.
    pal.setColor(QPalette::WindowText, color.lightness() < 140 ? QColor(Qt::white) : navyColor());
    m_caption->setPalette(pal);
    update();
}

// Goes back to the picture, or to an empty place when not offered; the button waits for the next
// mouse move over it.
void TitleBar::setSettingOffered(bool offered)
{
    m_settingOffered = offered;
    m_settingPicture->setVisible(offered);
    m_settingButton->hide();
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // From the bar's colour under the caption (right) to silver at the left end.
    QLinearGradient gradient(width(), 0, 0, 0);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));
    painter.fillRect(rect(), gradient);
    // The grooved lower edge.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 2, width(), height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_settingOffered) {
        // Both share one place; the button shows only while the mouse rests there.
        const QWidget *place = m_settingPicture->parentWidget();
        // The place's geometry is in the bar's coordinates, as the event's position is; the
        // picture's own starts at 0, 0 inside the place.
        const bool over = place->geometry().contains(event->position().toPoint());
        m_settingButton->setVisible(over);
        m_settingPicture->setVisible(!over);
    }
    QWidget::mouseMoveEvent(event);
}
