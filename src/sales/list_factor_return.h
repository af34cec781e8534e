#pragma once

#include "core/picker.h"
#include "core/TemplateMali.h"
#include "sales/factor_return_store.h"
#include "sales/party_choice.h"

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QCheckBox;
class QLineEdit;
class SearchPanel;

namespace report {
struct Layout;
}

// The sales returns of a date range, filtered, with five totals: the one way to the
// return form (new, edit, print a return, design its layouts); deletes a return with
// its lines and postings, its cash refund when the user says so; prints and exports.
class Tfr_list_factor_return : public Tfr_TemplateMali, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_list_factor_return(QWidget *parent = nullptr);

    QPushButton *btn_factor_a4 = nullptr;
    QPushButton *btn_print_a5 = nullptr;
    QPushButton *btn_print_pos = nullptr;
    QAction *A41 = nullptr;
    QAction *A51 = nullptr;
    QAction *N7 = nullptr;

    QCheckBox *chb_num = nullptr;
    DigitEdit *ed_num1 = nullptr;
    DigitEdit *ed_num2 = nullptr;
    QCheckBox *chb_customer = nullptr;
    DigitEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QCheckBox *chb_ezafat = nullptr;
    AmountEdit *ed_ezafat1 = nullptr;
    AmountEdit *ed_ezafat2 = nullptr;
    QCheckBox *chb_kosorat = nullptr;
    AmountEdit *ed_kasr1 = nullptr;
    AmountEdit *ed_kasr2 = nullptr;
    QCheckBox *chb_kol = nullptr;
    AmountEdit *ed_kol1 = nullptr;
    AmountEdit *ed_kol2 = nullptr;
    QCheckBox *chb_pardakhti = nullptr;
    AmountEdit *ed_par1 = nullptr;
    AmountEdit *ed_par2 = nullptr;
    QCheckBox *chb_exp = nullptr;
    QLineEdit *ed_exp = nullptr;

    QLineEdit *ed_kol = nullptr;
    QLineEdit *ed_kasriat = nullptr;
    QLineEdit *ed_ezafat = nullptr;
    QLineEdit *ed_pardakhti = nullptr;
    QLineEdit *ed_naghd = nullptr;

    static constexpr int MenuCode = 178;

    void search() override;
    // The list's conditions as its date bar and search panel give them now.
    ListQuery conditions() const;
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

private:
    void ShowTotals(const ListQuery &where);
    void printReturn(int paper);
    void designReturn(int paper);

    SearchPanel *m_filters = nullptr;
};
