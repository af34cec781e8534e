#pragma once

#include "core/TemplateSmall.h"
#include "core/choices.h"

#include <QStringList>

class CodeCombo;
class QCheckBox;
class QLineEdit;
class QPushButton;
class StripedGrid;

// The food picker: finds a sellable menu item by part of its name and its group, and
// hands it to every open form of foodReceivers(), then closes.
class Tfr_search_menu : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_search_menu(QWidget *parent = nullptr);

    QLineEdit *ed_name = nullptr;
    QCheckBox *chb_group = nullptr;
    CodeCombo *cmb_group = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_ok = nullptr;

    void search();
    // Hands the chosen food over and closes; nothing on an empty list.
    void btn_okClick();

    // The forms served, in the order they are served.
    static QStringList foodReceivers();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
};
