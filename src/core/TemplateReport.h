#pragma once

#include "core/listframe.h"

// The base of every report: print and spreadsheet buttons. Its grid has no query until
// the derived form opens one.
class Tfr_TemplateReport : public ListFrame {
    Q_OBJECT
public:
    explicit Tfr_TemplateReport(QWidget *parent = nullptr);

    QPushButton *btn_print = nullptr;
    QPushButton *btn_excel = nullptr;
};
