#pragma once

#include "reports/chart_frame.h"

// The customer status's chart: the amounts of the report's rows per party, drawn by the
// chart frame from the rows it is handed.
class Tfr_chart_customer_status : public ChartFrame {
    Q_OBJECT
public:
    // `title` is the mode's chart title.
    Tfr_chart_customer_status(const QString &title, QWidget *parent = nullptr);
};
