#pragma once

#include "core/formframe.h"

// The base of the narrow forms: master-data cards, small dialogs, pickers, charts. The
// title bar takes the colour chosen in the settings.
class Tfr_TemplateSmall : public FormFrame {
    Q_OBJECT
public:
    explicit Tfr_TemplateSmall(QWidget *parent = nullptr);

protected:
    void FormShow() override;
};
