#pragma once

#include "core/listframe.h"

// The base of every list of money documents and invoices: new, edit, delete, print and
// receipt buttons, and the receipt design in the settings pop-up.
class Tfr_TemplateMali : public ListFrame {
    Q_OBJECT
public:
    explicit Tfr_TemplateMali(QWidget *parent = nullptr);

    QPushButton *btn_new = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QAction *N3 = nullptr;
};
