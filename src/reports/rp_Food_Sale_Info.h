#pragma once

#include "reports/report_frame.h"

class QFrame;
class QLabel;
class QToolButton;

// How many portions of each menu item were sold in a period (or of the one chosen),
// with a panel of every sales invoice that ever contained the item under the cursor.
class Tfr_rp_Food_Sale_Info : public ReportFrame {
    Q_OBJECT
public:
    explicit Tfr_rp_Food_Sale_Info(QWidget *parent = nullptr);

    static ReportDescription describe();

    QFrame *pnl_detail = nullptr;
    QLabel *lbl_food_name = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    StripedGrid *DBGrid2 = nullptr;
    QAction *act_show_detail = nullptr;
    QAction *N3 = nullptr;

    // The details of the current row's item; nothing on an empty grid.
    void N3Click();
    void SpeedButton1Click();

protected:
    void runSearch(const ListQuery &where) override;
};
