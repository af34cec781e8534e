#pragma once

#include "core/TemplateSmall.h"

class DigitEdit;
class QAction;
class QComboBox;
class QLabel;
class StripedGrid;

// The POS printers: which of the machine's printers prints the bill, its copy without
// prices or the kitchen ticket, and how many copies. Rows are added and deleted, never
// edited. A machine without printers is a normal case: the form says so.
class Tfr_Tanzimat_printer : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    static constexpr int MenuCode = 168;

    explicit Tfr_Tanzimat_printer(QWidget *parent = nullptr);

    QComboBox *cmb_printers = nullptr;
    QComboBox *cmb_factor = nullptr;
    DigitEdit *ed_count = nullptr;
    QLabel *lbl_noPrinter = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_new = nullptr;
    QAction *act_del = nullptr;

public slots:
    void btn_sabtClick();
    void btn_newClick();
    void btn_delClick();

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void openGrid();
};
