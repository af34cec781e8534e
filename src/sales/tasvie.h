#pragma once

#include "core/TemplateBig.h"
#include "sales/settlement_store.h"

#include <QString>

#include <memory>
#include <optional>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class StripedGrid;

namespace report {
class Report;
}

// How one sales invoice is paid: cash into a cash box, received cheques and card-terminal
// receipts, each a ledger row of the invoice; the balance left, the three sums, and on
// closing the sums written back into the invoice header. The opener sets the public
// fields and shows it modally; the sum labels then hold what the invoice was paid with.
class Tfr_tasvie : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_tasvie(QWidget *parent = nullptr);
    ~Tfr_tasvie() override;

    double PartyCode = 0;
    QString PartyName;
    QString DocumentDate;
    double OpeningBalance = 0;
    qint64 InvoiceNumber = 0;
    int InvoiceKind = 1;
    double Payable = 0;
    // "Insert" for a new row, "Edit" for the grid's current row.
    QString Mode;

    QLabel *lbl_date = nullptr;
    QLabel *lbl_name = nullptr;
    QLabel *lbl_mande = nullptr;
    QLabel *lbl_PNaghd = nullptr;
    QLabel *lbl_PCheque = nullptr;
    QLabel *lbl_PPos = nullptr;
    QRadioButton *rb_naghd = nullptr;
    QRadioButton *rb_cheque = nullptr;
    QRadioButton *rb_pos = nullptr;
    QStackedWidget *PageControl1 = nullptr;

    CodeCombo *cmb_sandogh = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    AmountEdit *ed_price_naghd = nullptr;
    QLineEdit *ed_exp_naghd = nullptr;
    QLabel *lbl_horof_naghd = nullptr;

    DateEdit *ed_date_cheque = nullptr;
    CodeCombo *cmb_bank_cheque = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *ed_shobe_cheque = nullptr;
    QLineEdit *ed_hesab_cheque = nullptr;
    AmountEdit *ed_price_cheque = nullptr;
    DigitEdit *ed_num_cheque = nullptr;
    QLineEdit *ed_exp_cheque = nullptr;
    QRadioButton *rb_shakhsi = nullptr;
    QRadioButton *rb_other = nullptr;
    QLabel *lbl_horof_cheque = nullptr;

    CodeCombo *cmb_payane_pos = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    CodeCombo *cmb_bank_pos = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    AmountEdit *ed_price_pos = nullptr;
    DigitEdit *ed_fish_pos = nullptr;
    QLineEdit *ed_exp_pos = nullptr;
    QLineEdit *ed_shobe_pos = nullptr; // hidden
    QLabel *lbl_price_pos = nullptr;

    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_print = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    void btn_delClick();
    void btn_printClick();
    // A click on a grid cell: the row into the page of its kind.
    void DBGrid1CellClick();
    void rb_naghdClick();
    void rb_chequeClick();
    void rb_posClick();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The printed list of the invoice's rows.
    report::Report &settlementReport();

    void done(int result) override;

protected:
    void FormShow() override;
    void printDesign() override;

private:
    enum Page { CardPage = 0, ChequePage = 1, CashPage = 2 };

    SettlementStore store() const;
    QString place() const;
    void showPage(Page page);
    void ClearSettlementPage(Page page);
    void ShowSettlementHeader();
    void LoadSettlementRows();
    void ShowSettlementSums();
    void ShowSettlementBalance();
    void fillLists();
    bool checkPage(Payment &payment);
    Page currentPage() const;

    std::optional<qint64> m_editedRow;
    std::unique_ptr<report::Report> m_report;
};
