#include "core/wait.h"

#include "core/look.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <memory>

namespace {

// The bar's face between jobs and for a job that sets positions of its own.
const QString kPercent = QStringLiteral("%p%");

constexpr qint64 kRedrawMs = 50;

} // namespace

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
    bar->setFormat(kPercent);
    btn_cancel = new QPushButton(QStringLiteral("انصراف"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Enter, pressed out of habit while the form shows, must not stop the job.
    btn_cancel->setAutoDefault(false);
    btn_cancel->hide();
    connect(btn_cancel, &QPushButton::clicked, this, &Tfrm_wait::reject);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(bar, 1);
    layout->addWidget(btn_cancel);
    setFixedSize(386, qMax(41, layout->sizeHint().height()));
}

void Tfrm_wait::reject()
{
    // While a job that may be stopped runs, a cancel only asks it to stop: the job
    // closes the form once it has left nothing half done.
    if (!btn_cancel->isHidden()) {
        if (!m_cancelRequested) {
            m_cancelRequested = true;
            btn_cancel->setEnabled(false);
            emit cancelled();
        }
        return;
    }
    QDialog::reject();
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

WaitForm::WaitForm(const QString &format, int total) : m_form(frm_wait()), m_counted(true)
{
    m_form->m_cancelRequested = false;
    // Modality is taken at showing, so a form left shown by another job is shown again.
    m_form->hide();
    m_form->setWindowModality(Qt::ApplicationModal);
    m_form->btn_cancel->setEnabled(true);
    m_form->btn_cancel->show();
    m_form->bar->setFormat(format);
    // An empty job still shows a bar that is not the busy one of an empty range.
    m_form->bar->setRange(0, qMax(total, 1));
    m_form->bar->setValue(0);
    m_form->show();
    QCoreApplication::processEvents();
}

WaitForm::~WaitForm()
{
    // The button goes first, so that closing is not taken for a cancel.
    m_form->btn_cancel->hide();
    m_form->close();
    if (m_counted) {
        m_form->setWindowModality(Qt::NonModal);
        m_form->bar->setFormat(kPercent);
        m_form->bar->setRange(0, 100);
    }
}

void WaitForm::set(int position)
{
    m_form->bar->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WaitForm::advance(int done)
{
    const bool last = done >= m_form->bar->maximum();
    if (!last && m_drawn.isValid() && m_drawn.elapsed() < kRedrawMs)
        return !cancelled();
    m_form->bar->setValue(done);
    // The form is modal while it counts: only its own cancel reaches it.
    QCoreApplication::processEvents();
    m_drawn.restart();
    return !cancelled();
}

void WaitForm::runAside(const std::function<void()> &work)
{
    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create(work));
    // Queued to this thread, so an early end still finds the loop running.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
}

bool WaitForm::cancelled() const
{
    return m_form->m_cancelRequested;
}
