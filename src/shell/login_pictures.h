#pragma once

#include <QLabel>
#include <QPixmap>

class QPainter;
class QRect;
class QSize;

// The pictures of the login and first-run forms, drawn by the program itself: the
// forms' shaped backgrounds, the photo frame, the arrows, the lock and its error
// state, the empty photo, and the pictures that act as buttons.

// A rounded, shaded panel filling the rectangle (the rest stays see-through).
void paintFormBackground(QPainter &painter, const QRect &rect);
// The corner radius of that panel.
constexpr double FormCornerRadius = 22;
// Clips a frameless form to its rounded shape. A see-through background alone shows
// black corners on a desktop without a compositor; the clip works on every desktop.
void clipToRoundedShape(QWidget &form, const QRectF &shape, qreal radius);

QPixmap photoFramePicture(const QSize &size);
// An arrow pointing right (towards the next page) or left.
QPixmap arrowPicture(bool right, const QSize &size);
// A closed padlock; in its error state red and crossed.
QPixmap lockPicture(bool error, const QSize &size);
// The outline of a person, shown where no photo has been chosen yet.
QPixmap placeholderPicture(const QSize &size);
// A folder, for choosing a picture file.
QPixmap chooseFilePicture(const QSize &size);
// A round green tick, for confirming.
QPixmap savePicture(const QSize &size);

// A picture that can be clicked.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
