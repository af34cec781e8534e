/*
 * Gives the login dialogs their common look: the window has no frame, so it paints its own
 * background and takes its rounded shape and position on each show.
 */
#include "shell/shaped_form.h"

#include "shell/login_pictures.h"

#include <QPainter>
#include <QScreen>

ShapedForm::ShapedForm(const QString &objectName, const QSize &size, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(size);
}

void ShapedForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFormBackground(painter, rect());
}

void ShapedForm::showEvent(QShowEvent *event)
{
    clipToRoundedShape(*this, QRectF(rect()), FormCornerRadius);
    // availableGeometry() leaves out the taskbar, so the form is centred in the usable area.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
