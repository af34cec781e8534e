#pragma once

#include "treasury/cheque_reversal_form.h"

class CodeCombo;
class QComboBox;
class QLabel;
class QRadioButton;

// Takes a lodged cheque of the chosen bank account back into the first cash box.
class Tfr_back_from_hesab : public ChequeReversalForm {
    Q_OBJECT
public:
    explicit Tfr_back_from_hesab(QWidget *parent = nullptr);

    QLabel *lbl_bank = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;

protected:
    void FormShow() override;
    void runSearch() override;
    ChequeResult undo(ChequeCycle &cycle, double cheque) override;
    report::Layout printLayout() const override;
};

// Undoes the bounce of a received cheque that lay in a cash box or had been passed on.
class Tfr_back_from_bargashti : public ChequeReversalForm {
    Q_OBJECT
public:
    explicit Tfr_back_from_bargashti(QWidget *parent = nullptr);

protected:
    void FormShow() override;
    void runSearch() override;
    ChequeResult undo(ChequeCycle &cycle, double cheque) override;
    report::Layout printLayout() const override;
};

// Undoes the collection of a paid cheque (to a party or for an expense) or of a
// received one (in cash or through the bank).
class Tfr_back_from_vosool : public ChequeReversalForm {
    Q_OBJECT
public:
    explicit Tfr_back_from_vosool(QWidget *parent = nullptr);

    QRadioButton *rb_par = nullptr;
    QRadioButton *rb_dar = nullptr;
    QComboBox *cmb_kind = nullptr;

    void rb_parClick();
    void rb_darClick();

protected:
    void FormShow() override;
    void runSearch() override;
    ChequeResult undo(ChequeCycle &cycle, double cheque) override;
    report::Layout printLayout() const override;
    void preparePrint(report::Report &report) override;

private:
    bool paid() const;
    void build();
};
