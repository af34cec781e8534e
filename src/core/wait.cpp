#include "core/wait.h"

#include "core/look.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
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
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(bar);
    setFixedSize(386, qMax(41, layout->sizeHint().height()));
}

void Tfrm_wait::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x29, 0x56, 0x98));
    gradient.setColorAt(1, QColor(0xc0, 0xc0, 0xc0));
    painter.fillRect(rect(), gradient);
}

Tfrm_wait *frm_wait()
{
    static QPointer<Tfrm_wait> form;
    if (!form) {
        form = new Tfrm_wait;
        centreOnScreen(form);
    }
    return form;
}

WaitForm::WaitForm(int start) : m_form(frm_wait())
{
    m_form->show();
    set(start);
}

WaitForm::~WaitForm()
{
    m_form->close();
}

void WaitForm::set(int position)
{
    m_form->bar->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
