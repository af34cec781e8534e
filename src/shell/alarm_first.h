#pragma once

#include "core/TemplateBig.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class StripedGrid;

// The daily overview: the money in the bank accounts and cash boxes, the cheques and
// card-terminal receipts falling due within the reminder window, and the notes. It is
// read only, but for the start-up check box, which is stored when it closes.
class Tfr_alarm_first : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_alarm_first(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr; // the bank accounts and cash boxes
    QLabel *lbl_today = nullptr;

    StripedGrid *DBGrid_BankAccount = nullptr;
    QLineEdit *ed_Bed_acc = nullptr;
    QLineEdit *ed_Bes_acc = nullptr;
    QLineEdit *ed_mande_Acc = nullptr;

    StripedGrid *DBGrid_sandogh = nullptr;
    QLineEdit *ed_total_sandogh = nullptr;
    QLabel *lbl_kind_mande_sandogh = nullptr;

    StripedGrid *DBGrid_cheque_dar = nullptr;
    QLabel *lbl_count_dar = nullptr;
    QLabel *lbl_sum_dar = nullptr;

    StripedGrid *DBGrid_cheque_par = nullptr;
    QLabel *lbl_count_par = nullptr;
    QLabel *lbl_sum_par = nullptr;

    StripedGrid *DBGrid_pos = nullptr;
    QLabel *lbl_sum_pos = nullptr;

    StripedGrid *DBGrid_Note = nullptr;

    QCheckBox *chb_alarm = nullptr; // Tanz16: shown at start-up

public slots:
    void done(int result) override;

protected:
    void FormShow() override;

private:
    void showCashBoxes();
    void showBankAccounts();
};
