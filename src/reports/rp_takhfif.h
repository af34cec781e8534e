#pragma once

#include "reports/report_frame.h"

// The discount report: every sales invoice of the period, with or without a discount,
// its amount, discount percent and discount amount, and the totals of both amounts.
class Tfr_rp_takhfif : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_takhfif(QWidget *parent = nullptr);

    static ReportDescription describe();
};
