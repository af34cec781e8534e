#include "core/look.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {

// In order of preference; the first one installed wins. Without an Arabic-script font
// the default fall-back breaks the joining of letters around a mnemonic "&".
const char *const fontFamilies[] = {"Vazirmatn", "Noto Sans Arabic", "Noto Naskh Arabic"};

constexpr int applicationPixelSize = 13;

// Fusion with two mends for a right-to-left program:
// - A button's text gets room on both sides: Persian letters reach past their advance,
//   and a caption such as "حذف Ctrl+del" otherwise fills its button to the frame.
// - A button with an icon and a text: Fusion aligns the text against the icon with an
//   alignment that the painter mirrors once more in a right-to-left window, so the text
//   lands on the button's left edge and is cut there. Drawn here with the icon at the
//   right of the centred label and the text right-aligned beside it.
class LookStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    static constexpr int textRoom = 12;   // added to a button's width
    static constexpr int iconSpacing = 4; // as the base style measures the label

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_PushButton) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            if (button && !button->text.isEmpty())
                result.rwidth() += textRoom;
        }
        return result;
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == CE_PushButtonLabel && button && button->direction == Qt::RightToLeft &&
            !button->icon.isNull() && !button->text.isEmpty()) {
            drawRightToLeftLabel(*button, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    void drawRightToLeftLabel(const QStyleOptionButton &button, QPainter *painter,
                              const QWidget *widget) const
    {
        QIcon::Mode mode = button.state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        if (mode == QIcon::Normal && button.state & State_HasFocus)
            mode = QIcon::Active;
        const QIcon::State state = button.state & State_On ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = button.icon.pixmap(
            button.iconSize, painter->device()->devicePixelRatio(), mode, state);
        const QSize iconSize = pixmap.deviceIndependentSize().toSize();

        int flags = Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, &button, widget))
            flags |= Qt::TextHideMnemonic;
        const QRect rect = button.rect;
        const int textWidth = button.fontMetrics.boundingRect(rect, flags, button.text).width();
        const int labelWidth = iconSize.width() + iconSpacing + textWidth;
        const int labelRight = rect.right() - (rect.width() - labelWidth) / 2;
        const QRect iconRect(labelRight - iconSize.width() + 1,
                             rect.y() + (rect.height() - iconSize.height()) / 2, iconSize.width(),
                             iconSize.height());
        painter->drawPixmap(iconRect, pixmap);
        QRect textRect = rect;
        textRect.setRight(iconRect.left() - iconSpacing);
        proxy()->drawItemText(painter, textRect, flags, button.palette,
                              button.state & State_Enabled, button.text, QPalette::ButtonText);
    }
};

} // namespace

void applyApplicationLook(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    // Qt's own dialogs, context menus and standard buttons in Persian. The numbers keep
    // the default locale: the program shows Latin digits.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"),
                         QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator->setParent(&app);
        app.installTranslator(translator.release());
    }
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(new LookStyle(fusion));

    const QStringList installed = QFontDatabase::families();
    for (const char *family : fontFamilies) {
        const QString name = QString::fromLatin1(family);
        if (installed.contains(name)) {
            QFont font(name);
            font.setPixelSize(applicationPixelSize);
            app.setFont(font);
            break;
        }
    }
}

QFont boldFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QColor navyColor()
{
    return QColor(0x00, 0x00, 0x80);
}

void centreOnScreen(QWidget *window)
{
    window->adjustSize();
    QScreen *screen = window->screen();
    if (QWidget *parent = window->parentWidget())
        screen = parent->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

namespace {

// Room kept for the window manager's frame and title while the window has none yet:
// until it is first mapped a window does not know its frame.
QSize frameAllowance(const QWidget *window)
{
    const QSize known = window->frameGeometry().size() - window->geometry().size();
    if (known.width() > 0 || known.height() > 0)
        return known;
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return {};
    return {8, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8};
}

} // namespace

QSize screenRoom(const QWidget *window)
{
    const QScreen *shownOn =
        window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return shownOn->availableGeometry().size() - frameAllowance(window);
}
