#pragma once

#include "core/TemplateSmall.h"

class AmountEdit;
class DigitEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

// How the money a courier brought back from a sales invoice is settled: all into the
// cash box, all the courier's, or split. The opener sets the four public fields
// before showing it; the mode and the courier's percent come from the settings.
class Tfr_tasvie_peik : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_tasvie_peik(QWidget *parent = nullptr);

    qint64 InvoiceNumber = 0;
    double Amount = 0;
    double CourierCode = 0;
    QString CourierName;

    QLabel *lbl_number = nullptr;
    QLabel *lbl_amount = nullptr;
    QLabel *lbl_peik_code = nullptr;
    QLabel *lbl_peik_name = nullptr;
    QLabel *lbl_cashier = nullptr;
    QLabel *lbl_cash_code = nullptr;
    QLabel *pnl_msg = nullptr;
    QRadioButton *rb_sandogh = nullptr;
    QRadioButton *rb_peik = nullptr;
    QRadioButton *rb_peik_sandogh = nullptr;
    AmountEdit *ed_peik_amount = nullptr;
    QLineEdit *ed_darsad = nullptr;
    AmountEdit *ed_sandogh_amount = nullptr;
    QLineEdit *ed_exp = nullptr;
    QPushButton *btn_sabt = nullptr;

    void btn_sabtClick();

protected:
    void FormShow() override;

private:
    void modeClick();
    void linkedEdit(QLineEdit *changed);
    QList<QWidget *> m_splitBoxes;
    bool m_linking = false;
};
