#pragma once

#include "reports/report_frame.h"

class CodeCombo;
class DigitEdit;
class QToolButton;

// The food one cashier sold: the customers-and-orders report restricted to the
// invoices the chosen cashier entered, with each line's total and, in print, the sum
// of them. The cashier is required; the report opens empty and has no export.
class Tfr_rp_Cashier_Food : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_Cashier_Food(QWidget *parent = nullptr);

    static ReportDescription describe();

    DigitEdit *ed_code_cashier = nullptr;
    CodeCombo *cmb_cashier = nullptr;
    // The food picker's button beside the food filter.
    QToolButton *SpeedButton3 = nullptr;

protected:
    void FormShow() override;
    bool readyToSearch() override;
    bool searchOnDateChange() override;
    void addConditions(ListQuery &where) const override;
    void fillPrint(report::Report &report) override;
    report::Layout printLayout() const override;
};
