#pragma once

#include "reports/report_frame.h"

class QLabel;

// The cheques received from parties, each in its state of today, with their number
// and total.
class Tfr_rp_check_daryafti : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_check_daryafti(QWidget *parent = nullptr);

    QLabel *lbl_count = nullptr;

protected:
    void fillTotals(const ListQuery &where) override;
};
