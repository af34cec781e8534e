#pragma once

#include "core/TemplateBig.h"
#include "core/widgets/stripedgrid.h"
#include "treasury/cheque_cycle.h"
#include "treasury/list_print.h"

#include <QList>
#include <QString>

#include <memory>

class SearchPanel;

class AmountEdit;
class DateEdit;
class DigitEdit;
class MaliListQuery;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace report {
class Report;
}

// What a cheque-reversal form says and asks: its title, rights, grid, question,
// audit entry and print.
struct ChequeReversalKind {
    QString title;
    int menuCode = 0; // the insert right enables the undo; the help-page list
    QList<StripedGrid::Column> columns;
    QString totalCaption;
    QString okCaption;
    // The search panel with the due date, account number, cheque number and amount.
    bool searchPanel = false;

    QString askTitle;
    QString askText;
    QString doneTitle;
    // The audit entry of an undo: the trimmed title, the separator and the cheque's
    // number; written before the undo, or only after one that was made.
    QString auditSeparator;
    QString auditAction;
    bool auditFirst = true;
};

// The frame of the forms that take back the last operation made on a cheque: the
// cheques the form can act on in a grid with their total, the undo on the selected
// one after a question (through ChequeCycle, which re-checks the cheque's state), the
// list print and its design, the help-page list, and optionally the search panel.
// The derived form builds its list (runSearch) and names the undo.
class ChequeReversalForm : public Tfr_TemplateBig {
    Q_OBJECT
public:
    ~ChequeReversalForm() override;

    StripedGrid *DBGrid1 = nullptr;
    QLineEdit *ed_kol = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_print = nullptr;
    QAction *act_ok = nullptr;
    QAction *act_print = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    // The search panel (only where the kind has one).
    QFrame *pnl_search = nullptr;
    QToolButton *sp_search = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *btn_search = nullptr;
    QAction *act_search = nullptr;
    QCheckBox *chb_date_check = nullptr;
    DateEdit *ed_date_check1 = nullptr;
    DateEdit *ed_date_check2 = nullptr;
    QCheckBox *chb_hesab = nullptr;
    QLineEdit *ed_hesab = nullptr;
    QCheckBox *chb_num = nullptr;
    DigitEdit *ed_num = nullptr;
    QCheckBox *chb_price = nullptr;
    AmountEdit *ed_price1 = nullptr;
    AmountEdit *ed_price2 = nullptr;

    const ChequeReversalKind &kind() const { return m_kind; }

    void btn_editClick();
    void btn_printClick();
    void btn_searchClick();
    // The print as it will preview, for the rows shown.
    report::Report &listReport();

protected:
    ChequeReversalForm(ChequeReversalKind kind, QWidget *parent);

    // Puts one of the form's own controls into the row above the grid, leftwards of
    // those put before; the search and settings buttons stand at the row's left end.
    void addToTop(QWidget *control);

    // Builds the list with the ticked filters and shows it with its total.
    virtual void runSearch() = 0;
    // The undo of the form on the cheque numbered `cheque`.
    virtual ChequeResult undo(ChequeCycle &cycle, double cheque) = 0;
    // The print's layout, for the list as it stands.
    virtual report::Layout printLayout() const = 0;
    // Fills what the print shows beyond the rows (called before each preview).
    virtual void preparePrint(report::Report &) {}

    // Shows the query's rows and their total; the panel's ticked filters are added
    // first where the form has a panel.
    void openRows(MaliListQuery query);
    // Empties the list and its total.
    void clearRows();
    // Sets the total again from the rows shown.
    void computeTotal();
    // The print of the kind's grid columns, with the line number and the total.
    report::Layout columnsPrint(const QString &printTitle,
                                const QList<ListPrintColumn> &columns) const;
    // The layout changes (the received or paid cheques): the print is laid again.
    void resetPrint();

    void FormShow() override;
    void printDesign() override;
    void showHelp() override;

private:
    void buildSearchPanel();
    void audit(const QString &place, const QString &action) const;

    ChequeReversalKind m_kind;
    QHBoxLayout *m_top = nullptr;
    int m_topControls = 0;
    SearchPanel *m_filters = nullptr;
    std::unique_ptr<report::Report> m_report;
};
