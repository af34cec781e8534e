#pragma once

#include <QDialog>

class QProgressBar;

// The one wait form of the program: shown modeless while a long job (an export,
// an import, a backup) works, its progress bar set by the job as it advances.
class Tfrm_wait : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_wait(QWidget *parent = nullptr);

    QProgressBar *bar = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The shared instance, created on first use and kept for the run.
Tfrm_wait *frm_wait();

// The shared wait form for the length of one long job on the interface thread,
// hidden on every way out. set() moves its bar and lets it paint, taking no input.
class WaitForm {
public:
    explicit WaitForm(int start = 0);
    ~WaitForm();
    WaitForm(const WaitForm &) = delete;
    WaitForm &operator=(const WaitForm &) = delete;

    void set(int position);

private:
    Tfrm_wait *m_form;
};
