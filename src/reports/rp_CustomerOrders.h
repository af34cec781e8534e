#pragma once

#include "reports/report_frame.h"

// What customers ordered: one row per line of the sales invoices of a period (an
// invoice without lines as one row with empty line columns), for one food and one
// customer when asked.
class Tfr_rp_CustomerOrders : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_CustomerOrders(QWidget *parent = nullptr);

    static ReportDescription describe();
};
