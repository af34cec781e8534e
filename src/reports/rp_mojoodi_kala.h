#pragma once

#include "reports/report_frame.h"

// The raw-material stock report: per material its opening quantity, what was bought,
// what the menu items sold consumed through their recipes, and what remains, over
// every date. The panel of the material and warehouse choices is always shown; the
// period takes no part. A choice made in a combo ticks its box; the raw-material
// picker's choice (through the frame) does not.
class Tfr_rp_mojoodi_kala : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_mojoodi_kala(QWidget *parent = nullptr);

    static ReportDescription describe();

protected:
    void FormShow() override;
    void runSearch(const ListQuery &where) override;
};
