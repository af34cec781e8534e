#pragma once

#include "treasury/money_list.h"

class CodeCombo;
class DateEdit;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// Received cheques still in the house handed over to a party or spent on an expense
// heading, and such a passing undone. The boxes of the passing document stand above
// the list, which shows either the cheques in hand or the cheques passed on; the
// cheque acted on is the list's current row, and the rows are written by ChequeCycle.
class Tfr_spend_cheque : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_spend_cheque(QWidget *parent = nullptr);

    static MoneyListKind describe(int tag);
    static constexpr int MenuCode = 128;

    QLineEdit *ed_code = nullptr;
    DateEdit *ed_date_sanad = nullptr;
    QComboBox *cmb_kind = nullptr; // the receiver: a party (0) or an expense heading (1)
    CodeCombo *cmb_cust = nullptr;
    QLineEdit *ed_exp = nullptr;
    QToolButton *sp_cheque_non_vosol = nullptr;
    QToolButton *sp_cheqe_kharj = nullptr;
    QPushButton *btn_bargasht = nullptr;
    QAction *act_bargasht = nullptr;

    // Whether the list shows the cheques passed on (else those in hand).
    bool showsPassedOn() const;

public slots:
    // A new passing document: the next number, today, no receiver and no description;
    // the list is built again in the mode in force.
    void btn_newClick();
    void btn_editClick();
    void btn_bargashtClick();
    void sp_cheque_non_vosolClick();
    void sp_cheqe_kharjClick();
    void cmb_kindCloseUp();
    void DBGrid1CellClick();

protected:
    void FormShow() override;
    void newDocument() override { btn_newClick(); }
    void editDocument() override { btn_editClick(); }
    void deleteDocument() override {}

private:
    void buildDocumentBoxes();
    void setMode(bool passedOn);
    void fillReceivers();
};
