#include "core/wait.h"

#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

Tfrm_wait::Tfrm_wait(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_wait"));
    setWindowTitle(QStringLiteral("کمي صبر کنيد  . . . "));
    setLayoutDirection(Qt::RightToLeft);
    setModal(false);
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    bar->setFormat(QStringLiteral("%p%"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    setFixedSize(386, 41);
}

Tfrm_wait *frm_wait()
{
    static QPointer<Tfrm_wait> form;
    if (!form)
        form = new Tfrm_wait;
    return form;
}
