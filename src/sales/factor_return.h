#pragma once

#include "core/picker.h"
#include "core/TemplateBig.h"
#include "core/widgets/editgrid.h"
#include "sales/factor_return_store.h"
#include "sales/party_choice.h"

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;

namespace report {
struct Layout;
}

// A sales return: the party, the date, the lines of food given back, additions and
// deductions; saved with its postings, refunded in cash from a cash box, printed on
// A4, A5 or as a POS bill. Opened by the return list only: to enter a new return, to
// change a saved one (after LoadInvoice), or unseen (Tag 1) to print a saved one.
class Tfr_factor_return : public Tfr_TemplateBig, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_factor_return(QWidget *parent = nullptr);

    QString Mode = QStringLiteral("Insert");
    int Tag = 0;
    double DefaultParty = 0;
    double RefundCashBox = -1;

    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QLabel *lbl_address = nullptr;
    QLabel *lbl_tel = nullptr;
    QLabel *lbl_mobile = nullptr;
    QLabel *pnl_code = nullptr;
    DateEdit *ed_date = nullptr;
    QComboBox *cmb_kind_forosh = nullptr;
    EditGrid *DBGrid1 = nullptr;
    QPushButton *btn_new_row = nullptr;
    QPushButton *btn_plus = nullptr;
    QPushButton *btn_min = nullptr;
    QPushButton *btn_del_row = nullptr;
    QPushButton *btn_del_all = nullptr;
    QLineEdit *ed_kol = nullptr;
    AmountEdit *ed_ezafat = nullptr;
    AmountEdit *ed_kosorat = nullptr;
    QLineEdit *ed_pardakht = nullptr;
    QLineEdit *ed_naghdi = nullptr;
    QLineEdit *ed_exp = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btn_print_a4 = nullptr;
    QPushButton *btn_print_a5 = nullptr;
    QPushButton *btn_print_pos = nullptr;

    static constexpr int MenuCode = 178;

    // Loads a saved return into the form and the user's lines; false when there is none.
    bool LoadInvoice(qint64 number);
    // Puts a food for sale into the current line (a new one when there is none): its
    // price from the price source, quantity 1 unless one was typed. A food that is not
    // for sale removes the current line.
    void AddFoodLine(qint64 food);
    void receiveChoice(const PartyChoice &choice) override;

    void btn_newClick();
    void btn_sabtClick();
    void Button1Click();
    void btn_print_a4Click();
    void btn_print_a5Click();
    void btn_print_posClick();
    void btn_new_rowClick();
    void btn_plusClick();
    void btn_minClick();
    void btn_del_rowClick();
    void btn_del_allClick();

    // The three layouts of a printed return.
    enum class Paper { A4, A5, Pos };
    static report::Layout returnLayout(Paper paper);
    // Opens the designer on one of the layouts (the list's design commands).
    void designLayout(Paper paper);

    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadSettings();
    void ClearLines();
    void RecalcTotals();
    void refillGrid();
    void showParty();
    bool save();
    SalesReturn current() const;
    void printReturn(Paper paper);
    void changeQuantity(double step);
    qint64 currentLineId() const;
    void lineEdited(int row, int column);

    qint64 m_number = 0; // the saved return's number; 0 while the return is new
    bool m_filling = false;
    bool m_pendingRow = false; // an empty line at the end, waiting for its food
    bool m_priceLocked = false;
};
