#pragma once

#include "reports/report_frame.h"

// The courier settlement report: the ledger rows of the period's sales invoices
// between couriers and the others (what a courier collects, the courier's share, what
// the courier hands in to a cash box), the rows of one invoice together. The period is
// its only condition: the search key shows no panel but searches.
class Tfr_rp_tasvie_peik : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_tasvie_peik(QWidget *parent = nullptr);

    static ReportDescription describe();

protected:
    void showSearch() override;
};
