#pragma once

#include "core/TemplateSmall.h"

class DigitEdit;
class QLineEdit;
class QPushButton;

// The quick entry of a line: a menu item's quick code and a quantity. Accepted when
// confirmed with a code; closing it any other way enters nothing.
class Tfr_insert_row_code : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_insert_row_code(QWidget *parent = nullptr);

    QLineEdit *ed_code = nullptr;
    DigitEdit *ed_count = nullptr;
    QPushButton *btn_ok = nullptr;

    void btn_okClick();
};
