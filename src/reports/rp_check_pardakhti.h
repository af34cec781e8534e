#pragma once

#include "reports/report_frame.h"

class QLabel;

// The money paid out of the business's bank accounts, by cheque or electronically,
// to a bank account, a party, an expense heading or a cash box, with the paying
// account and the receiver.
class Tfr_rp_check_pardakhti : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_check_pardakhti(QWidget *parent = nullptr);

    QLabel *lbl_count = nullptr;

protected:
    void runSearch(const ListQuery &where) override;
    void fillTotals(const ListQuery &where) override;

private:
    ListQuery m_rows; // the last search's statement
};
