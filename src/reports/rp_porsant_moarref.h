#pragma once

#include "reports/report_frame.h"

class CodeCombo;

// The referrer commission report: for one referrer and a period, the sales invoices of
// the customers the referrer introduced, each with its paid amount and the commission
// it earns by the customer's percent, and the total commission. The referrer is
// required; the panel stays open and the report searches only once one is chosen.
class Tfr_rp_porsant_moarref : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_porsant_moarref(QWidget *parent = nullptr);

    static ReportDescription describe();

    CodeCombo *referrer() const;

protected:
    void FormShow() override;
    void showSearch() override {}
    bool readyToSearch() override;
    bool searchOnDateChange() override;
};
