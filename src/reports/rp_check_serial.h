#pragma once

#include "reports/report_frame.h"

class QLabel;

// The cheques drawn on the business's own bank accounts, by due date, so the cheque
// leaves can be followed account by account.
class Tfr_rp_check_serial : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_check_serial(QWidget *parent = nullptr);

    QLabel *lbl_count = nullptr;

protected:
    void fillTotals(const ListQuery &where) override;
};
