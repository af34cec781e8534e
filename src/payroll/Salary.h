#pragma once

#include "core/TemplateSmall.h"
#include "payroll/pay_computation.h"

#include <QString>

#include <array>
#include <optional>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QLineEdit;
class QPushButton;

// One pay slip of one employee: the days and hours of the four kinds of work, paid at
// the rates of the employee's pay base, the additions and deductions (offered from the
// pay base, changeable here) and the net pay, which the save posts to the ledger with
// the slip. The figures follow the boxes as the user types. The pay-slip list opens it
// with Mode "Insert", or "Edit" with the slip's employee and number.
class Tfr_Salary : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_Salary(QWidget *parent = nullptr);

    QString Mode;
    double EditEmployee = 0;
    double EditSlipNumber = 0;

    QLineEdit *ed_sanad = nullptr; // the number; a proposal until the save takes one
    DateEdit *ed_date_sanad = nullptr;
    CodeCombo *dcmb_name_cust = nullptr;
    DateEdit *ed_date_az = nullptr;
    DateEdit *ed_date_ta = nullptr;
    QLineEdit *ed_exp = nullptr;
    // Per kind of work, in WorkLine's order.
    std::array<DigitEdit *, WorkLineCount> ed_day{};
    std::array<QLineEdit *, WorkLineCount> ed_time{};
    std::array<QLineEdit *, WorkLineCount> ed_sum{};
    QLineEdit *ed_sum_kar = nullptr;
    DigitEdit *ed_kosoorat = nullptr;
    // Extra salary, housing, family allowance, cash bonus, seniority, shift.
    std::array<AmountEdit *, AdditionCount> ed_add{};
    // Per deduction, in Deduction's order.
    std::array<AmountEdit *, DeductionCount> ed_ded{};
    std::array<QLineEdit *, DeductionCount> ed_percent{};
    QLineEdit *ed_pay = nullptr;
    QPushButton *btn_calc1 = nullptr;
    QPushButton *btn_calc2 = nullptr;
    QPushButton *btn_sabt = nullptr;

    void btn_calcClick();
    void btn_sabtClick();
    // Offers the chosen employee's additions and deductions.
    void dcmb_name_custCloseUp();

protected:
    void FormShow() override;

private:
    PaySlipBoxes boxes() const;
    void reset();
    void loadSlip();
    // Reads the chosen employee's rates again; false when the reading failed.
    bool readRates();
    // Computes from the boxes and shows the figures; a box that is no number is
    // reported unless quiet (the figures then stay as they were).
    bool compute(bool quiet);

    std::optional<WorkRates> m_rates;
};
