#pragma once

#include "reports/report_frame.h"

class QPushButton;

// The customer status: the parties whose balance over the period is above 0 (Tag 0),
// below 0 (Tag 1) or 0 (Tag 2, with the parties that never moved), each with its amount,
// and their total; F9 draws them as a chart.
class Tfr_rp_customer_status : public ReportFrame {
    Q_OBJECT
public:
    Tfr_rp_customer_status(int tag, QWidget *parent = nullptr);

    const int Tag;
    QPushButton *btn_chart = nullptr;

    static ReportDescription describe(int tag);

    void btn_chartClick();

protected:
    void showSearch() override;
    void runSearch(const ListQuery &where) override;
    void fillTotals(const ListQuery &where) override;
    void fillPrint(report::Report &report) override;
    report::Layout printLayout() const override;

private:
    double m_total = 0;
};
