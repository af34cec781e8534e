#pragma once

#include "core/formframe.h"

// The base of the wide forms: invoices, registers with a grid, the settings form, the
// daily overview. The title bar keeps its designed colour.
class Tfr_TemplateBig : public FormFrame {
    Q_OBJECT
public:
    explicit Tfr_TemplateBig(QWidget *parent = nullptr);
};
