#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QProgressBar;
class QPushButton;

// The one wait form of the program: shown modeless while a long job (an export,
// an import, a backup) works, its progress bar set by the job as it advances. A job
// that may be stopped also shows a cancel button beside the bar.
class Tfrm_wait : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_wait(QWidget *parent = nullptr);

    QProgressBar *bar = nullptr;
    // Pressing it, Escape or the window's close box asks the running job to stop at
    // its next step; it shows only while such a job runs.
    QPushButton *btn_cancel = nullptr;

    // Whether the user asked the current job to stop.
    bool cancelRequested() const { return m_cancelRequested; }

signals:
    // The user asked the running job to stop.
    void cancelled();

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class WaitForm;
    bool m_cancelRequested = false;
};

// The shared instance, created on first use and kept for the run.
Tfrm_wait *frm_wait();

// The shared wait form for the length of one long job on the interface thread,
// hidden on every way out. set() moves its bar and lets it paint, taking no input.
//
// A counted job (the second constructor) shows how many of its steps are done, as
// `format` words it ("صفحه %v از %m": %v the steps done, %m all of them), and the
// cancel button. While it runs the rest of the program takes no input, but the wait
// form does: advance() says whether the user wants the job to go on.
class WaitForm {
public:
    explicit WaitForm(int start = 0);
    WaitForm(const QString &format, int total);
    ~WaitForm();
    WaitForm(const WaitForm &) = delete;
    WaitForm &operator=(const WaitForm &) = delete;

    void set(int position);

    // `done` steps of a counted job are finished. The bar is redrawn for the first
    // step, for the last and at most every 50 ms between, so a job of many small steps
    // is not slowed by its own progress. False once the user asked to stop.
    bool advance(int done);
    bool cancelled() const;
    // Runs `work` on a worker thread while the form keeps being drawn and answering its
    // cancel: for a last step that tells no progress of its own (a file that a library
    // writes whole). `work` must touch nothing the interface thread uses meanwhile.
    void runAside(const std::function<void()> &work);

private:
    Tfrm_wait *m_form;
    bool m_counted = false;
    QElapsedTimer m_drawn;
};
