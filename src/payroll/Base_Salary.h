#pragma once

#include "core/picker.h"
#include "core/TemplateSmall.h"
#include "payroll/pay_base_store.h"
#include "core/choices.h"

#include <QString>

#include <array>

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// One employee's pay base on two pages: the payroll's identity data, and the rates,
// additions and deductions a slip is computed from. The list opens it with Mode
// "Insert", or "Edit" with the employee whose pay base it shows and rewrites.
class Tfr_Base_Salary : public Tfr_TemplateSmall, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_Base_Salary(QWidget *parent = nullptr);

    QString Mode;
    double EditEmployee = 0;

    QPushButton *btn_general = nullptr;
    QPushButton *btn_rates = nullptr;
    QStackedWidget *pages = nullptr;

    DigitEdit *ed_code_p = nullptr;
    CodeCombo *dcmb_name_cust = nullptr;
    QComboBox *cmb_status = nullptr;
    CodeCombo *cmb_job_loc = nullptr;
    QToolButton *SpeedButton1 = nullptr; // adds a workplace
    QComboBox *cmb_degree = nullptr;
    QComboBox *cmb_tahol = nullptr;
    DigitEdit *ed_personel = nullptr;
    QLineEdit *ed_post = nullptr;
    DigitEdit *ed_bime_no = nullptr;
    DigitEdit *ed_bime_history = nullptr;
    DigitEdit *ed_children = nullptr;

    // Per kind of work, in WorkLine's order.
    std::array<AmountEdit *, WorkLineCount> ed_rate_day{};
    std::array<AmountEdit *, WorkLineCount> ed_rate_hour{};
    // Per deduction, in Deduction's order.
    std::array<AmountEdit *, DeductionCount> ed_ded{};
    std::array<DigitEdit *, DeductionCount> ed_percent{};
    // Extra salary, housing, family allowance, cash bonus, seniority.
    std::array<AmountEdit *, PayBaseAdditionCount> ed_add{};
    QPushButton *btn_sabt = nullptr;

    void btn_sabtClick();
    // Shows the general page (0) or the rates page (1).
    void showPage(int page);
    void SpeedButton1Click();

    void receiveChoice(const PartyChoice &choice) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void load(const PayBase &base);
    void fillWorkplaces();
};
