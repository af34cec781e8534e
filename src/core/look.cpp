#include "core/look.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

namespace {

// In order of preference; the first one installed wins. Without an Arabic-script font
// the default fall-back breaks the joining of letters around a mnemonic "&".
const char *const fontFamilies[] = {"Vazirmatn", "Noto Sans Arabic", "Noto Naskh Arabic"};

constexpr int applicationPixelSize = 13;

} // namespace

void applyApplicationLook(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(style);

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
