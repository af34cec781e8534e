#pragma once

#include "core/picker.h"
#include "core/TemplateBig.h"
#include "core/widgets/editgrid.h"
#include "sales/factor_maliat.h"
#include "core/choices.h"
#include "sales/scratch_lines.h"

#include <QList>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct PurchaseInvoice;
enum class InvoiceKind : int;

// The screen of one purchase invoice: the supplier, the user's lines of raw materials
// with warehouse, quantity, unit and unit price, and the totals with discount,
// deductions, additions and VAT. The opener sets Mode ("Insert", or "Edit" after
// LoadInvoice) and shows it.
class Tfr_factor_kharid : public Tfr_TemplateBig,
                          public ChoiceReceiver<PartyChoice>,
                          public ChoiceReceiver<KalaChoice>,
                          public ChoiceReceiver<VatTerms>,
                          public VatTermsSource {
    Q_OBJECT
public:
    explicit Tfr_factor_kharid(QWidget *parent = nullptr);
    ~Tfr_factor_kharid() override;

    QString Mode = QStringLiteral("Insert");
    double TaxPercent = 0;
    double TaxFixed = 0;
    double DefaultParty = 0;
    double PaymentCashBox = -1;

    // Fills the screen and the user's lines from a stored purchase; false when there
    // is none.
    bool LoadInvoice(qint64 number);
    // Fills the current line (a new one when the grid stands on the empty line) from
    // the raw material; an unknown code empties the line's code.
    void AddGoodsLine(qint64 material);
    void ProposeNumber();
    void LoadSettings();
    void ClearLines();
    void RecalcTotals();
    // Stores the screen's invoice; true when it was stored.
    bool SaveInvoice();
    void NewInvoice();

    void btn_sabtClick();
    void Button1Click();
    void btn_printClick();
    // Previews the invoice shown (saved) with the user's lines, then its audit row.
    void btn_print_factClick();

    void receiveChoice(const PartyChoice &choice) override;
    void receiveChoice(const KalaChoice &choice) override;
    void receiveChoice(const VatTerms &terms) override;
    VatTerms vatTerms() const override;

    QLabel *pnl_code = nullptr;
    DateEdit *ed_date = nullptr;
    QComboBox *cmb_kind_kharid = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QLabel *DBText1 = nullptr;
    QLabel *DBText2 = nullptr;
    QLabel *DBText3 = nullptr;
    QLineEdit *ed_exp = nullptr;
    EditGrid *DBGrid1 = nullptr;
    AmountEdit *ed_kol = nullptr;
    DigitEdit *ed_darsad = nullptr;
    AmountEdit *ed_price_darsad = nullptr;
    AmountEdit *ed_ezafat = nullptr;
    AmountEdit *ed_kosorat = nullptr;
    AmountEdit *ed_pardakht = nullptr;
    QLineEdit *ed_maliat = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    AmountEdit *ed_naghdi = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_print_fact = nullptr; // hidden: the list's print runs it

    static constexpr int kMenuCode = 132;
    // The help-page list of both screens.
    static constexpr int kHelpCode = 133;

public slots:
    void reject() override;

    // Enter or Tab on the cell of a line: what leaving the cell does, then on to the
    // next cell as Tab goes.
    void moveOn(int row, int column);
    // The raw-material picker, which fills the line in hand.
    void openPicker();

protected:
    void FormShow() override;
    void printDesign() override;
    void showHelp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    Tfr_factor_kharid(InvoiceKind kind, QWidget *parent);

private:
    // The supplier list, once: a stored invoice fills it before it chooses its supplier,
    // and showing the form afterwards keeps that choice.
    void fillLookups();
    void showContact();
    void reloadLines();
    void cellEdited(int row, int column);
    bool leaveCell(int row, int column);
    int firstColumn() const;
    void SpeedButton3Click();
    ScratchLines lines() const;
    PurchaseInvoice invoiceOnScreen() const;
    bool checkBeforeSave();
    void afterSave(qint64 number);

    InvoiceKind m_kind;
    QString m_formName;
    QString m_title;
    QList<ScratchLine> m_lines;
    bool m_filling = false;
    bool m_lookupsFilled = false;
};

// The purchase return: the same screen for goods sent back to the supplier, without
// discount, VAT or cash payment.
class Tfr_factor_kharid_Bargasht : public Tfr_factor_kharid {
    Q_OBJECT
public:
    explicit Tfr_factor_kharid_Bargasht(QWidget *parent = nullptr);
};
