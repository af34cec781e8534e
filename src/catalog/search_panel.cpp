#include "catalog/search_panel.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"

#include "core/TemplateMali.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SearchPanel::SearchPanel(QWidget *panel, QGridLayout *grid) : m_panel(panel), m_grid(grid) {}

QCheckBox *SearchPanel::row(const QString &name, const QString &caption,
                            const QList<QWidget *> &boxes)
{
    auto *check = new QCheckBox(caption, m_panel);
    check->setObjectName(name);
    // Two filters side by side on each line of the panel.
    const int line = m_rows / 2;
    const int column = (m_rows % 2) * 3;
    m_grid->addWidget(check, line, column);
    for (int i = 0; i < boxes.size(); ++i)
        m_grid->addWidget(boxes[i], line, column + 1 + i);
    ++m_rows;
    emptyWhenUnticked(check, boxes);
    return check;
}

void hideDatesAndReceipts(Tfr_TemplateMali &list)
{
    for (QWidget *w : std::initializer_list<QWidget *>{list.ed_az, list.ed_ta, list.cmb_kind_date,
                                                       list.sp_all_date})
        w->hide();
    for (QLabel *label : list.findChildren<QLabel *>())
        if (label->buddy() == list.ed_az || label->buddy() == list.ed_ta)
            label->hide();
    list.act_resid->setVisible(false);
    list.act_resid->setEnabled(false);
    list.N3->setVisible(false);
}
