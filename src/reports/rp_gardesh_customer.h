#pragma once

#include "reports/ledger_report.h"

// The party ledger: every ledger row of one party over the period, in document order,
// with its running balance in whole numbers.
class Tfr_rp_gardesh_customer : public LedgerReport {
    Q_OBJECT
public:
    explicit Tfr_rp_gardesh_customer(QWidget *parent = nullptr);

    static ReportDescription describe();
};
