#pragma once

#include "reports/report_frame.h"

class QLabel;

// The daily sales report: the sales invoices of a period with what each customer has
// to pay, its total under the grid and in words.
class Tfr_rp_Daily_Sale : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_Daily_Sale(QWidget *parent = nullptr);

    static ReportDescription describe();

    QLabel *lbl_horoof = nullptr;

protected:
    void totalsFilled() override;
};
