#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The shared message box: one confirming button, right to left. ShowMsg
// (core/desktop.h) reaches it through the desktop seam, so tests see the title and
// text without a window.

// The message form itself: a borderless-looking dialog with the message in navy bold
// and the one button "تاييد". One instance serves the whole run (MsgFM()).
class TMsgFM : public QDialog {
    Q_OBJECT
public:
    explicit TMsgFM(QWidget *parent = nullptr);

    // Sets the caption (two blanks before the title) and the message.
    void setMessage(const QString &title, const QString &text);

    QLabel *Msg = nullptr;
    QPushButton *BitBtn1 = nullptr;
};

// The shared instance, created on first use and kept for the run.
TMsgFM *MsgFM();
