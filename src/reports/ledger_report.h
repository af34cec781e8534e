#pragma once

#include "reports/ledger_store.h"
#include "reports/report_frame.h"

#include <memory>

class CodeCombo;
class DigitEdit;
class QLabel;
class QToolButton;

// The frame of the running-balance ledgers (the party ledger, the accounting report):
// the search panel always shown with the account's code box and combo, the account
// required, a change of the period searching only when one is chosen; the rows read
// straight from the ledger a block at a time: the first when the search runs, the next
// when the grid has shown those before it, and the rest at once, under the wait form's
// bar and its cancel, for a sort, a print or an export; the balance box
// "ed_sum_mande" with its side label "lbl_mande" under the grid.
class LedgerReport : public ReportFrame {
    Q_OBJECT
public:
    struct Account {
        int kind = 0;              // PartyKind of the account
        bool wholeNumbers = false; // amounts cut toward zero
        bool otherSide = false;    // the other side's name in TRep08
        QString label;             // before the code box
        ReportLookup lookup = ReportLookup::None;
        QString noChoice;    // the message when none is chosen
        bool picker = false; // F5 and a button open the party picker
    };

    LedgerReport(ReportDescription description, Account account, QWidget *parent);
    ~LedgerReport() override;

    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *lbl_mande = nullptr;

    using ReportFrame::receiveChoice;
    void receiveChoice(const PartyChoice &choice) override;
    // Reads every row not yet in the grid; false when the user stopped the read.
    bool readRemainingRows();

protected:
    void FormShow() override;
    void print() override;
    void exportToExcel() override;
    bool readyToSearch() override;
    bool searchOnDateChange() override;
    void runSearch(const ListQuery &where) override;
    void fillTotals(const ListQuery &where) override;
    void fillPrint(report::Report &report) override;
    report::Layout printLayout() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPicker();
    Account m_account;
    std::shared_ptr<const LedgerRows> m_rows;
};
