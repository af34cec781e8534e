#pragma once

#include "core/picker.h"
#include "core/report/layout.h"
#include "core/TemplateMali.h"
#include "sales/courier_actions.h"
#include "sales/factor_forosh.h"
#include "sales/party_choice.h"
#include "sales/sale_list_store.h"

#include <optional>

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class SearchPanel;

// The cashier's working list: the sales invoices of the cashier and cash box chosen
// on the cashier picker, over a date range with an optional time window (also across
// midnight) and the search panel's filters, with six totals over exactly the rows
// shown. New and edit open the invoice screen of the list's tag (1 the keyboard
// screen, 2 the touch screen) and search again when it closes.
class Tfr_List_Factor_forosh : public Tfr_TemplateMali, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_List_Factor_forosh(QWidget *parent = nullptr);

    static constexpr int MenuCode = 134;

    // 1: the keyboard invoice screen; 2: the touch screen.
    int Tag = 1;

    QLineEdit *ed_Time_From = nullptr;
    QLineEdit *ed_Time_To = nullptr;

    QCheckBox *chb_num = nullptr;
    DigitEdit *ed_num1 = nullptr;
    DigitEdit *ed_num2 = nullptr;
    QCheckBox *chb_customer = nullptr;
    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QToolButton *SpeedButton1 = nullptr; // a new party
    QCheckBox *chb_ezafat = nullptr;
    AmountEdit *ed_ezafat1 = nullptr;
    AmountEdit *ed_ezafat2 = nullptr;
    QCheckBox *chb_sale = nullptr;
    CodeCombo *cmb_sales = nullptr;
    QCheckBox *chb_exp = nullptr;
    QLineEdit *ed_exp = nullptr;
    QCheckBox *chb_pardakhti = nullptr;
    AmountEdit *ed_par1 = nullptr;
    AmountEdit *ed_par2 = nullptr;
    QCheckBox *chb_kosorat = nullptr;
    AmountEdit *ed_kasr1 = nullptr;
    AmountEdit *ed_kasr2 = nullptr;
    QCheckBox *chb_kol = nullptr;
    AmountEdit *ed_kol1 = nullptr;
    AmountEdit *ed_kol2 = nullptr;
    QCheckBox *chb_mande = nullptr;
    AmountEdit *ed_mande1 = nullptr;
    AmountEdit *ed_mande2 = nullptr;

    QLineEdit *ed_kol = nullptr;
    QLineEdit *ed_pardakhti = nullptr;
    QLineEdit *ed_mande = nullptr;
    QLineEdit *ed_takhfif = nullptr;
    QLineEdit *ed_kosorat = nullptr;
    QLineEdit *ed_ezafat = nullptr;

    // The invoice prints of the selected invoice, on the panel BitBtn1 shows.
    QFrame *pnl_print = nullptr;
    QAction *sp_print_A4 = nullptr;
    QAction *sp_print_A5 = nullptr;
    QAction *sp_print_pos = nullptr;
    QAction *sp_mali_fact = nullptr;

    // Loads the selected invoice into an invoice screen it does not show and runs the
    // screen's print of that kind; an empty list is told.
    void printInvoice(SaleScreenServices::Print kind);
    // The invoice screen's layout of that kind in the designer.
    void designInvoice(SaleScreenServices::Print kind);
    // The settlement form on the selected invoice, then the search again.
    void openSettlement();
    // The courier commands and the panel that sets an invoice's courier.
    QPushButton *sp_peik_tasvie_nashode = nullptr;
    QPushButton *btn_not_select_peik = nullptr;
    QPushButton *btn_tasvie_peik = nullptr;
    QPushButton *btn_edit_peik = nullptr;
    CourierPanel *pnl_edit_peik = nullptr;

    // The courier invoices still open, and the courier sales saved without a courier,
    // of the cashier and cash box over the date range (the search panel's filters and
    // the time window do not apply).
    void sp_peik_tasvie_nashodeClick();
    void btn_not_select_peikClick();
    // The courier's return of the chosen invoice; then the open courier invoices.
    void btn_tasvie_peikClick();
    // Gives the chosen invoice without a courier one.
    void btn_edit_peikClick();

    // The invoice screen the tag names.
    QString invoiceFormName() const;
    // What the cashier and the date bar ask for now.
    SaleListFilter currentFilter() const;
    // The list's conditions as the cashier, the date bar and the search panel give
    // them now: the grid's and the totals'.
    ListQuery conditions() const;
    // Runs the list's query again as it stands, then the totals.
    void requery();
    void ShowSalesListTotals();

    void search() override;
    void sp_all_dateClick() override;
    void cmb_kind_dateCloseUp() override;
    void receiveChoice(const PartyChoice &choice) override;

    // The printed list's layout.
    static report::Layout printLayout();

protected:
    void FormShow() override;
    void newDocument() override;
    void editDocument() override;
    void deleteDocument() override;
    void print() override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;

private:
    void buildFilters();
    void buildTotals();
    void buildInvoiceCommands();
    void fillParties();
    void fillLookup(CodeCombo *combo, FilterLookup lookup);
    void newParty();
    // Opens the invoice screen in Insert or Edit mode, then searches again.
    void openInvoice(const QString &mode, const QVariant &number);

    void showCourierView(const CourierView &view);
    // btn_edit_peik follows the chosen row: an invoice of a courier sale kind that
    // has no courier yet.
    void rowChosen();

    ListQuery m_query;
    std::optional<CourierView> m_courierView; // set while a courier view is shown
    ListQuery m_conditions;
    SearchPanel *m_filters = nullptr;
    bool m_shown = false;
};
