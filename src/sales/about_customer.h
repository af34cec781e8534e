#pragma once

#include "core/picker.h"
#include "core/TemplateBig.h"
#include "sales/party_choice.h"

class CodeCombo;
class DigitEdit;
class QLabel;
class StripedGrid;

// What one customer has ordered: contact data, group, first and last order, the number
// of sales invoices, the invoices and their food lines. It only reads.
class Tfr_About_Customer : public Tfr_TemplateBig, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_About_Customer(QWidget *parent = nullptr);

    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_cust = nullptr;
    QLabel *DBText1 = nullptr; // telephone
    QLabel *DBText2 = nullptr; // mobile
    QLabel *DBText3 = nullptr; // address
    QLabel *lbl_Group = nullptr;
    QLabel *lbl_first_Date = nullptr;
    QLabel *lbl_last_Date = nullptr;
    QLabel *lbl_count = nullptr;
    StripedGrid *DBGrid2 = nullptr; // invoices
    StripedGrid *DBGrid1 = nullptr; // foods
    QPushButton *btn_search = nullptr;
    QAction *act_search = nullptr;

    void btn_searchClick();
    void receiveChoice(const PartyChoice &choice) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showContact();
};
