#pragma once

#include "reports/report_frame.h"

// The settlement report: how each sales invoice of the period was settled (cash,
// cheques, card terminal, the courier's share) and what of it is still open.
class Tfr_rp_tasvie_factor : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_tasvie_factor(QWidget *parent = nullptr);

    static ReportDescription describe();
};
