#pragma once

#include "catalog/purchase_list.h"
#include "core/picker.h"
#include "core/report/layout.h"
#include "core/TemplateMali.h"
#include "core/choices.h"

#include <memory>

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QCheckBox;
class QLineEdit;
class QToolButton;
class SearchPanel;
enum class InvoiceKind : int;
namespace report {
class Report;
}

// The list of purchase invoices or of purchase returns (the kind tells them apart):
// a date range and filters, six totals under the grid (four for returns), and the
// commands that open, delete, print and export the invoices.
class PurchaseList : public Tfr_TemplateMali, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    static constexpr int MenuCode = 132;

    QPushButton *btn_print_fact = nullptr;
    QAction *act_print_fact = nullptr;

    QCheckBox *chb_num = nullptr;
    DigitEdit *ed_num1 = nullptr;
    DigitEdit *ed_num2 = nullptr;
    QCheckBox *chb_customer = nullptr;
    QLineEdit *ed_code_cust = nullptr;
    CodeCombo *cmb_customer = nullptr;
    QToolButton *SpeedButton1 = nullptr;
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
    QLineEdit *ed_takhfif = nullptr; // purchases only
    QLineEdit *ed_maliat = nullptr;  // purchases only

    void search() override;
    void ShowTotals();
    void receiveChoice(const PartyChoice &choice) override;
    void cmb_kind_dateCloseUp() override;
    void sp_all_dateClick() override;

    // The printed list's layout, and its report over the rows found, with the period.
    report::Layout printLayout() const;
    // The period and the ticked filters as the panel stands: the conditions of both
    // the rows and the totals.
    ListQuery conditions() const;
    std::unique_ptr<report::Report> listReport() const;

protected:
    PurchaseList(InvoiceKind kind, QWidget *parent);

    void FormShow() override;
    void newDocument() override;
    void editDocument() override;
    void deleteDocument() override;
    void print() override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;
    void printInvoice();

private:
    QString formName() const;
    QString invoiceFormName() const;
    void openInvoice(qint64 number);
    void openPartyPicker();
    void newParty();

    InvoiceKind m_kind;
    SearchPanel *m_filters = nullptr;
};

class Tfr_list_factor_kharid : public PurchaseList {
    Q_OBJECT
public:
    explicit Tfr_list_factor_kharid(QWidget *parent = nullptr);
};

class Tfr_list_factor_kharid_b : public PurchaseList {
    Q_OBJECT
public:
    explicit Tfr_list_factor_kharid_b(QWidget *parent = nullptr);
};
