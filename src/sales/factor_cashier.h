#pragma once

#include "core/TemplateBig.h"

class CodeCombo;
class QToolButton;

// Before sales invoices the cashier names himself and his cash box; the choice stays
// in the data module (CashierCode, CashierName, CashBoxCode, CashBoxName) for the
// rest of the run, and decides whose invoices the sales list shows. CashierName is
// empty after the form closes exactly when no choice is in force.
class Tfr_factor_cashier : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_factor_cashier(QWidget *parent = nullptr);

    CodeCombo *cmb_cashier = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    CodeCombo *cmb_cash = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *btn_sabt = nullptr;
    QAction *act_sabt = nullptr;

    // Stores the choice and closes; without a cashier or a cash box it says which.
    void btn_sabtClick();
    // After the cancel: an incomplete choice leaves no cashier in force.
    void btn_CloseClick();
    // A new party (the party card), a new cash box (the cash-box register).
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;

private:
    void fillCashiers();
    void fillCashBoxes();
};
