#pragma once

#include <QWidget>

class QTimer;

// An analog clock with hour, minute and second hands and the time written under
// the dial as "hh:mm:ss". It reads the program's clock, so a test sees a set time.
class ClockWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClockWidget(QWidget *parent = nullptr);

    // The time the clock shows, as written under the dial.
    QString timeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
};
