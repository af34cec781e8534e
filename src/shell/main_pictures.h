#pragma once

#include <QWidget>

#include <functional>

class QPainter;
class QTimer;

// The main window's own pictures, drawn rather than loaded.

// A small white symbol for a group-bar section, by the section's place (0 to 13).
QPixmap sectionPicture(int section, int size = 20);
// A tear-off calendar page: rings, a coloured head and a white sheet.
void paintCalendarPage(QPainter &p, const QRectF &rect);
// The restaurant's emblem: a covered dish on a plate with rising steam.
void paintEmblem(QPainter &p, const QRectF &rect);

// A widget that shows one drawn picture, repainted whenever it is resized.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    PictureWidget(Painter painter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};

// The window's background: a vertical gradient over the window colour whose light
// band drifts slowly up and down.
class GradientBackground : public QWidget {
    Q_OBJECT
public:
    explicit GradientBackground(const QColor &base, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_base;
    QTimer *m_timer;
    int m_phase = 0;
};
