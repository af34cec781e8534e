#pragma once

#include "reports/report_frame.h"

class CodeCombo;
class QCheckBox;

// The user-activity report: the audit rows of BInOutUser by a period and, when
// ticked, one user, on screen, in print and in the spreadsheet. It opens on today's
// rows.
class Tfr_InOutUser : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_InOutUser(QWidget *parent = nullptr);

    static ReportDescription describe();

    QCheckBox *chb_username = nullptr;
    CodeCombo *cmb_UserName = nullptr;

protected:
    // The report's own layout, a resource.
    report::Layout printLayout() const override;
};
