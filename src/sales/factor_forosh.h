#pragma once

#include "core/choices.h"
#include "core/picker.h"
#include "core/TemplateBig.h"
#include "core/widgets/editgrid.h"
#include "sales/factor_maliat.h"
#include "sales/party_choice.h"
#include "sales/sale_invoice_store.h"
#include "sales/scratch_lines.h"

#include <QList>

#include <functional>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Tfr_factor_forosh;

// The commands of the sales screen that other units carry out: the prints and the
// settlements. Each is empty until the unit that carries it out sets it when it
// registers; the screen's command for an empty one stays switched off.
struct SaleScreenServices {
    enum class Print { A4, A5, Pos };
    std::function<void(Tfr_factor_forosh &, Print)> print;
    // Saves and settles at once, in cash (false) or through the card terminal (true).
    std::function<void(Tfr_factor_forosh &, bool card)> settleAtOnce;
    // Opens the settlement form for the saved invoice.
    std::function<void(Tfr_factor_forosh &)> openSettlement;
    // Settles a courier's invoice with the courier as part of its save, when the
    // settings ask for that.
    std::function<void(const QSqlDatabase &, Numbers &, const CourierHandOver &)>
        courierSettlement;
};
SaleScreenServices &saleScreenServices();

// Where the touch screen behaves otherwise than the keyboard screen; the keyboard
// screen keeps these defaults.
struct SaleScreenManner {
    // The courier panel's top edge on the form.
    int courierPanelTop = 208;
    // The courier list is read when the screen shows; otherwise when the panel first
    // shows (or when a loaded invoice names its courier).
    bool courierListWithScreen = true;
    // Showing the quantity pad hides the courier panel.
    bool padHidesCourierPanel = false;
    // A card bank chosen in the card panel moves the focus on to the card settlement.
    bool bankChoiceMovesToCardButton = true;
    // The till print with no lines is refused; otherwise the slips go out without lines.
    bool posPrintNeedsLines = true;
};

// The cashier's keyboard screen for one sales invoice: header, the user's food lines,
// the amounts and totals, and the commands that save it. The opener sets Mode
// ("Insert" for a new invoice; "Edit" after LoadInvoice), CourierSettledAmount (the
// invoice's courier-settled amount, 0 for a new one), then shows it modally.
class Tfr_factor_forosh : public Tfr_TemplateBig,
                          public ChoiceReceiver<PartyChoice>,
                          public ChoiceReceiver<FoodChoice>,
                          public ChoiceReceiver<VatTerms>,
                          public VatTermsSource {
    Q_OBJECT
public:
    explicit Tfr_factor_forosh(QWidget *parent = nullptr);
    ~Tfr_factor_forosh() override;

    // What the opener sets.
    QString Mode = QStringLiteral("Insert");
    double CourierSettledAmount = 0;
    // Whether the till's print has told that the copy without prices has no printer:
    // once for the screen, not at every invoice.
    bool CopyPrinterTold = false;

    double DefaultParty = 0;
    double TaxPercent = 0;
    double TaxFixed = 0;

    // Loads a saved invoice into the screen and the user's lines; false when there is
    // no such invoice.
    bool LoadInvoice(qint64 number);
    // The checks, then the save in one transaction and its audit row. True when the
    // checks passed and the invoice was stored.
    bool SaveInvoice();
    // A new invoice of the same party.
    void NewInvoice();
    void RecalcTotals();
    void AddFoodLine(qint64 food);
    void AddFoodLineWithQuantity(qint64 food, double quantity);
    void ApplyGroupDiscount(double party);
    void ShowPartyBalance(double party);
    // The saved invoice's number, party and payable, as the print and settlement
    // services read them.
    qint64 invoiceNumber() const;
    SaleInvoice invoiceOnScreen() const;
    const SaleScreenManner &manner() const { return m_manner; }

    void receiveChoice(const PartyChoice &choice) override;
    void receiveChoice(const FoodChoice &choice) override;
    void receiveChoice(const VatTerms &terms) override;
    VatTerms vatTerms() const override;

    // Header.
    QLabel *pnl_code = nullptr;
    DateEdit *ed_date = nullptr;
    QComboBox *cmb_kind_forosh = nullptr;
    QCheckBox *chb_sabt = nullptr;
    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QLabel *DBText1 = nullptr;
    QLabel *DBText2 = nullptr;
    QLabel *DBText3 = nullptr;
    QLabel *lbl_kind = nullptr;
    QLineEdit *ed_mande = nullptr;
    DigitEdit *ed_nafarat = nullptr;
    QFrame *pnl_sub_cust = nullptr;
    QLineEdit *ed_sub_name = nullptr;
    CodeCombo *cmb_sales = nullptr;
    CodeCombo *cmb_table = nullptr;
    QLineEdit *ed_exp = nullptr;
    // Courier panel.
    QFrame *pnl_peik = nullptr;
    DigitEdit *ed_code_peik = nullptr;
    CodeCombo *cmb_peik = nullptr;
    DigitEdit *ed_hazine_peik = nullptr;
    QLabel *lbl_tasvie = nullptr;
    QCheckBox *chb_send = nullptr;
    QPushButton *btn_peik_ok = nullptr;
    QPushButton *btn_peik_del = nullptr;
    // Lines.
    EditGrid *DBGrid1 = nullptr;
    QPushButton *btn_new_row = nullptr;
    QPushButton *btn_new_row_code = nullptr;
    QPushButton *btn_plus = nullptr;
    QPushButton *btn_min = nullptr;
    QPushButton *btn_del_row = nullptr;
    QPushButton *btn_del_all = nullptr;
    QFrame *pnl_Count = nullptr;
    DigitEdit *ed_count_row = nullptr;
    // Amounts.
    AmountEdit *ed_kol = nullptr;
    QLineEdit *ed_count = nullptr;
    QCheckBox *chb_darsad = nullptr;
    DigitEdit *ed_darsad = nullptr;
    AmountEdit *ed_price_darsad = nullptr;
    AmountEdit *ed_ezafat = nullptr;
    AmountEdit *ed_kosorat = nullptr;
    QLineEdit *ed_maliat = nullptr;
    QToolButton *sp_maliat = nullptr;
    // Defines a sale kind without leaving the screen and its typed lines.
    QToolButton *sp_new_sales = nullptr;
    AmountEdit *ed_pardakht = nullptr;
    AmountEdit *ed_naghd = nullptr;
    AmountEdit *ed_cheque = nullptr;
    AmountEdit *ed_pos = nullptr;
    AmountEdit *ed_mande_factor = nullptr;
    // Commands.
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_sabt_print = nullptr;
    QPushButton *btn_sabt_naghdi = nullptr;
    QPushButton *btn_sabt_kart = nullptr;
    QAction *sp_mali_fact = nullptr;
    QAction *sp_tahvil_fact = nullptr;
    QAction *sp_count = nullptr;
    QAction *sp_print_A4 = nullptr;
    QAction *sp_print_A5 = nullptr;
    QAction *sp_print_pos = nullptr;

    void btn_sabtClick();
    void btn_sabt_printClick();
    void btn_sabt_naghdiClick();
    void btn_sabt_kartClick();
    void sp_mali_factClick();
    void sp_tahvil_factClick();
    void sp_countClick();
    void btn_new_rowClick();
    void btn_new_row_codeClick();
    void btn_plusClick();
    void btn_minClick();
    void btn_del_rowClick();
    void btn_del_allClick();
    void btn_count_okClick();
    void btn_peik_okClick();
    void btn_peik_delClick();
    void sp_maliatClick();

    static constexpr int kMenuCode = 134;

public slots:
    void reject() override;

protected:
    void FormShow() override;
    void showHelp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Shows the user's lines again, the cursor on that cell.
    void reloadLines(int currentRow = -1, int currentColumn = -1);
    // A food's price on a new line, by the price source chosen on the screen.
    double priceOf(qint64 food, double menuPrice) const;
    // Puts the line buttons in one row above the grid, in the given order.
    void placeLineButtonsAbove(const QList<QPushButton *> &order);
    // Puts a pane on the right of the lines grid.
    void placeBesideLines(QWidget *pane);
    // Takes the quantity pad out of the lines' row: it stands over the form where the
    // derived screen moves it.
    void letQuantityPadFloat();
    // Lays the speed buttons out in rows of that many.
    void placeSpeedButtonsInRows(int perRow);
    // Splits the lines' totals caption: `totalCaption` beside the amount, and
    // `quantityCaption` as a caption of its own beside the quantity.
    void captionTotalsApart(const QString &totalCaption, const QString &quantityCaption);

    SaleScreenManner m_manner;

private:
    void fillCourierList();
    void LoadSettings();
    void fillLookups();
    void fillSaleKinds();
    void ClearLines();
    void partyChosen();
    void showSubCustomer(double party);
    void showContact(double party);
    void courierChosen();
    void cellEdited(int row, int column);
    void leftCodeCell(int row);
    bool currentLine(ScratchLine &line) const;
    int pendingRow() const;
    void appendPendingRow();
    void dropPendingRow();
    void changeQuantity(double delta);
    void setAmountBox(QLineEdit *box, double value);
    ScratchLines lines() const;

    QList<ScratchLine> m_lines;
    bool m_pending = false;
    bool m_filling = false;
    bool m_autoCourier = false;
    bool m_closing = false;
    bool m_lookupsFilled = false;
    bool m_courierListFilled = false;
    QBoxLayout *m_linesRow = nullptr;
    QBoxLayout *m_linesColumn = nullptr;
    QBoxLayout *m_lineButtons = nullptr;
    QGridLayout *m_sums = nullptr;
    QGridLayout *m_speedRow = nullptr;
    QLabel *m_sumCaption = nullptr;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};
