#pragma once

#include "core/TemplateSmall.h"

#include <memory>

class QPushButton;
class QRadioButton;
class StripedGrid;

namespace report {
class Report;
struct Layout;
}

// The printed food menu: every menu item in a grid that sorts by a click on a title,
// and a preview of one of eight designs (A4 or A5, models 1 to 4) in the grid's
// order. No print design, no export and no audit row.
class Tfr_rp_menu_list : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_rp_menu_list(QWidget *parent = nullptr);
    ~Tfr_rp_menu_list() override;

    StripedGrid *DBGrid1 = nullptr;
    QRadioButton *rb_A4 = nullptr;
    QRadioButton *rb_A5 = nullptr;
    QRadioButton *rb_model1 = nullptr;
    QRadioButton *rb_model2 = nullptr;
    QRadioButton *rb_model3 = nullptr;
    QRadioButton *rb_model4 = nullptr;
    QPushButton *btn_print = nullptr;

    void btn_printClick();

    // The report of the checked paper and model over the grid's rows, as the print
    // previews it.
    std::unique_ptr<report::Report> menuReport() const;

    // One of the eight designs: A5 or A4, model 1 to 4.
    static report::Layout menuLayout(bool a5, int model);

protected:
    void FormShow() override;
};
