#pragma once

#include "reports/ledger_report.h"

// The accounting report: the ledger of one bank account (Tag 1), cash box (Tag 2) or
// expense heading (Tag 3), each row naming the other side of its document. A double
// click on a cash receipt of a cash box shows the receipt.
class Tfr_rp_accounting : public LedgerReport {
    Q_OBJECT
public:
    Tfr_rp_accounting(int tag, QWidget *parent = nullptr);

    const int Tag;

    static ReportDescription describe(int tag);

    void DBGrid1DblClick();
};
