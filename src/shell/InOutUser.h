#pragma once

#include "core/TemplateReport.h"

class CodeCombo;
class QCheckBox;

// The user-activity report: the audit rows of BInOutUser by a date range and,
// when ticked, one user, on screen and in print. It opens on today's rows.
class Tfr_InOutUser : public Tfr_TemplateReport {
    Q_OBJECT
public:
    explicit Tfr_InOutUser(QWidget *parent = nullptr);

    QCheckBox *chb_username = nullptr;
    CodeCombo *cmb_UserName = nullptr;

    // Runs the search with the boxes as they stand.
    void search() override;

protected:
    void FormShow() override;
    void print() override;
    void printDesign() override;
    void exportToExcel() override;
};
