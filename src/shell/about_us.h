#pragma once

#include <QDialog>

// The about box: the program's picture and its name on a see-through window. A
// click on the picture or Esc closes it; it lives for the whole run.
class Tfr_aboutus : public QDialog {
    Q_OBJECT
public:
    explicit Tfr_aboutus(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
