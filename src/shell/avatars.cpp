/*
 * Draws the avatars with QPainter and stores them as JPEG files. lookOf() turns an avatar's number
 * into its colours, headwear and glasses by plain arithmetic, so the same number gives the same
 * picture each time. DrawAvatar() paints that look from back to front, with positions as fractions
 * of the size so it scales. EnsureAvatarFiles() draws just the avatars whose file does not exist
 * yet.
 */
#include "shell/avatars.h"

#include "core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

enum class Headwear { Short, Long, Bald, ChefHat, Cap, Curly };

struct Look {
    int hue; // background
    QColor skin;
    QColor hair;
    QColor clothes;
    Headwear headwear;
    bool glasses;
};

// n starts at 1; a smaller one would index before the arrays. Avatar 2 has i = 1: background hue
// 32 + 12 = 44, the second skin, the fourth hair colour, clothes at hue 222, long hair and
// glasses. Hues are spread evenly over the avatars, and clothes lie 178 degrees from the
// background for contrast.
Look lookOf(int n)
{
    static const QColor skins[] = {QColor(0xf1, 0xc2, 0x9a), QColor(0xd9, 0xa0, 0x6f),
                                   QColor(0xa8, 0x72, 0x4a)};
    static const QColor hairs[] = {QColor(0x2e, 0x1f, 0x14), QColor(0x6b, 0x3e, 0x1e),
                                   QColor(0x1a, 0x1a, 0x1a), QColor(0x9c, 0x9c, 0x9c)};
    static const Headwear headwear[] = {Headwear::Short, Headwear::Long, Headwear::ChefHat,
                                        Headwear::Bald,  Headwear::Cap,  Headwear::Curly};
    const int i = n - 1;
    return Look{(i * 360 / AvatarCount + 12) % 360,
                skins[i % 3],
                hairs[(i * 3) % 4],
                QColor::fromHsv((i * 360 / AvatarCount + 190) % 360, 150, 170),
                headwear[i % 6],
                i % 4 == 1};
}

} // namespace

QString AvatarPath(int n)
{
    return ProgramPath(QStringLiteral("NarvekIcon/User%1.jpg").arg(n, 2, 10, QLatin1Char('0')));
}

QImage DrawAvatar(int n, int size)
{
    const Look look = lookOf(n);
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    QRadialGradient background(QPointF(s * 0.5, s * 0.35), s * 0.8);
    background.setColorAt(0.0, QColor::fromHsv(look.hue, 90, 245));
    background.setColorAt(1.0, QColor::fromHsv(look.hue, 170, 190));
    // A new QImage has undefined pixels, so this fill covers the whole picture before anything
    // else is drawn.
    p.fillRect(image.rect(), background);

    p.setPen(Qt::NoPen);
    // Shoulders and collar.
    p.setBrush(look.clothes);
    // Qt counts angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the
    // ellipse. Its flat side lies at 1.01 of the height, just out of the picture.
    p.drawChord(QRectF(s * 0.12, s * 0.70, s * 0.76, s * 0.62), 0, 180 * 16);
    p.setBrush(look.skin.darker(110));
    p.drawRect(QRectF(s * 0.43, s * 0.58, s * 0.14, s * 0.14));

    const QRectF head(s * 0.31, s * 0.24, s * 0.38, s * 0.42);
    // Long hair is painted before the face, which then covers its middle and leaves the sides
    // showing. The switch below adds the top, shared with short hair.
    if (look.headwear == Headwear::Long) {
        p.setBrush(look.hair);
        p.drawRoundedRect(QRectF(s * 0.27, s * 0.22, s * 0.46, s * 0.52), s * 0.18, s * 0.18);
    }
    p.setBrush(look.skin);
    p.drawEllipse(head);

    p.setBrush(look.hair);
    switch (look.headwear) {
    case Headwear::Short:
    case Headwear::Long:
        p.drawChord(QRectF(s * 0.30, s * 0.21, s * 0.40, s * 0.26), 0, 180 * 16);
        break;
    case Headwear::Bald:
        p.drawEllipse(QRectF(s * 0.29, s * 0.40, s * 0.05, s * 0.10));
        p.drawEllipse(QRectF(s * 0.66, s * 0.40, s * 0.05, s * 0.10));
        break;
    case Headwear::Curly:
        // Six overlapping curls, with centres from 0.34 to 0.66 of the width.
        for (int k = 0; k < 6; ++k)
            p.drawEllipse(QPointF(s * (0.34 + k * 0.064), s * 0.26), s * 0.055, s * 0.055);
        break;
    case Headwear::ChefHat: {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.33, s * 0.18, s * 0.34, s * 0.10));
        p.drawEllipse(QPointF(s * 0.38, s * 0.12), s * 0.09, s * 0.08);
        p.drawEllipse(QPointF(s * 0.50, s * 0.08), s * 0.10, s * 0.09);
        p.drawEllipse(QPointF(s * 0.62, s * 0.12), s * 0.09, s * 0.08);
        break;
    }
    case Headwear::Cap:
        p.setBrush(look.clothes.darker(140));
        p.drawChord(QRectF(s * 0.30, s * 0.18, s * 0.40, s * 0.28), 0, 180 * 16);
        p.drawRoundedRect(QRectF(s * 0.30, s * 0.29, s * 0.52, s * 0.05), s * 0.02, s * 0.02);
        break;
    }

    // Eyes and smile.
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawEllipse(QPointF(s * 0.44, s * 0.44), s * 0.025, s * 0.025);
    p.drawEllipse(QPointF(s * 0.56, s * 0.44), s * 0.025, s * 0.025);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x7a, 0x2e, 0x2e), s * 0.018, Qt::SolidLine, Qt::RoundCap));
    // Runs from 200 to 340 degrees, counter-clockwise through the bottom of the ellipse at 270,
    // which makes a smile.
    p.drawArc(QRectF(s * 0.43, s * 0.48, s * 0.14, s * 0.09), 200 * 16, 140 * 16);
    if (look.glasses) {
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), s * 0.014));
        p.drawEllipse(QPointF(s * 0.44, s * 0.44), s * 0.045, s * 0.04);
        p.drawEllipse(QPointF(s * 0.56, s * 0.44), s * 0.045, s * 0.04);
        p.drawLine(QPointF(s * 0.485, s * 0.44), QPointF(s * 0.515, s * 0.44));
    }
    // Painting ends before the image is handed back, so no open painter is left on it.
    p.end();
    return image;
}

bool EnsureAvatarFiles()
{
    bool ok = QDir().mkpath(QFileInfo(AvatarPath(1)).absolutePath());
    // Stops at the first file that cannot be written. Existing files are left alone, so a change
    // to the drawing does not reach avatars already on disk.
    for (int n = 1; ok && n <= AvatarCount; ++n) {
        const QString path = AvatarPath(n);
        if (!QFileInfo::exists(path))
            ok = DrawAvatar(n).save(path, "JPG", 90);
    }
    return ok;
}
