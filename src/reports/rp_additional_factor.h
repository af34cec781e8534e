#pragma once

#include "reports/report_frame.h"

// The additions and deductions report: the sales invoices of the period with what
// changes what the customer pays (lines, additions, deductions, discount, courier
// cost), each with its total.
class Tfr_rp_additional_factor : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_additional_factor(QWidget *parent = nullptr);

    static ReportDescription describe();
};
