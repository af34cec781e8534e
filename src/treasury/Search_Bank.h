#pragma once

#include "core/TemplateSmall.h"
#include "core/choices.h"

class QLineEdit;
class QPushButton;
class StripedGrid;

// The bank picker: finds a bank by part of its name and hands it to the first open
// form of bankReceivers() that takes a bank, then closes; stays open when none is
// open.
class Tfr_Search_Bank : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_Search_Bank(QWidget *parent = nullptr);

    QLineEdit *ed_title = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_ok = nullptr;

    void btn_okClick();

    // The forms that take the picker's bank, the first open one first.
    static QStringList bankReceivers();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search(const QString &text);
};
