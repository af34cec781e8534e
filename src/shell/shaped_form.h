#pragma once

#include <QDialog>

// The frameless forms of the login screens: a rounded, shaded panel of a fixed size,
// right to left, centred on the screen whenever it is shown and clipped to its
// rounded shape.
class ShapedForm : public QDialog {
    Q_OBJECT
public:
    ShapedForm(const QString &objectName, const QSize &size, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
