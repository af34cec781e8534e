#pragma once

#include "reports/report_frame.h"

// The courier invoices report: the sales invoices of the period sent out with a
// courier, what the customer pays, the courier cost and the courier's share.
class Tfr_rp_peik_factor : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_peik_factor(QWidget *parent = nullptr);

    static ReportDescription describe();
};
