#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QWidget;
class Tfr_TemplateMali;

// The filters of a list's search panel: each row is a check box and its boxes; a
// filter counts only while its box is ticked, and unticking empties its boxes (back
// to the text each box shows when empty).
class SearchPanel {
public:
    explicit SearchPanel(QWidget *panel, QGridLayout *grid);

    // A row of the check box `name` with the given boxes (already named); each box's
    // "empty" text is what unticking puts back.
    QCheckBox *row(const QString &name, const QString &caption, const QList<QWidget *> &boxes);

private:
    QWidget *m_panel;
    QGridLayout *m_grid;
    int m_rows = 0;
};

// The catalog's lists show no dates and print no receipts: the date bar's boxes and
// captions and the receipt commands stay out of sight.
void hideDatesAndReceipts(Tfr_TemplateMali &list);
