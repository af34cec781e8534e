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
