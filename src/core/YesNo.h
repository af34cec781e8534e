#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The shared confirm dialog: 6 for yes, 7 for no, 2 when closed by Esc or the
// close box. AskYesNo (core/desktop.h) reaches it through the desktop seam.

// The confirm form itself. "بله" has the focus when it opens; "خير" is the default
// button. Esc and the close box close it without an answer.
class Tfr_yesno : public QDialog {
    Q_OBJECT
public:
    enum Result { Closed = 2, Yes = 6, No = 7 };

    explicit Tfr_yesno(QWidget *parent = nullptr);

    // Sets the caption and the question, shows the form modally and returns the
    // answer.
    int ask(const QString &title, const QString &text);

    void reject() override;

    QLabel *lbl_info = nullptr;
    QPushButton *YesBitBtn = nullptr;
    QPushButton *NoBitBtn = nullptr;
};

// The shared instance, created on first use and kept for the run.
Tfr_yesno *fr_yesno();
