#pragma once

#include "core/TemplateSmall.h"

class StripedGrid;

// The help-page list: the keyboard shortcuts of the form that opened it, read from
// BShortcut (the rows of every form and the opener's own). The opener sets FormCode to
// its menu code and shows the list modally.
class Tfr_shortcut : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_shortcut(QWidget *parent = nullptr);

    // Shows the list of the form with the given menu code modally over its owner.
    static void showFor(QWidget *owner, int formCode);

    int FormCode = 0;
    StripedGrid *DBGrid1 = nullptr;

protected:
    void FormShow() override;
};
