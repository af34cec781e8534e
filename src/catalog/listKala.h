#pragma once

#include "core/report/layout.h"
#include "core/TemplateMali.h"
#include "core/search_panel.h"

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QCheckBox;
class QLineEdit;

// The raw-material list: the materials with their unit, warehouse, price and opening
// stock, filtered on every column; opens the raw-material card, deletes a material
// with its purchase and opening-stock lines, prints and exports.
class Tfr_listKala : public Tfr_TemplateMali {
    Q_OBJECT
public:
    explicit Tfr_listKala(QWidget *parent = nullptr);

    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_code1 = nullptr;
    DigitEdit *ed_code2 = nullptr;
    QCheckBox *chb_anbar = nullptr;
    CodeCombo *cmb_anbar = nullptr;
    QCheckBox *chb_name = nullptr;
    QLineEdit *ed_name = nullptr;
    QCheckBox *chb_price = nullptr;
    AmountEdit *ed_price1 = nullptr;
    AmountEdit *ed_price2 = nullptr;
    QCheckBox *chb_date_sabt = nullptr;
    DateEdit *ed_date_sabt1 = nullptr;
    DateEdit *ed_date_sabt2 = nullptr;
    QCheckBox *chb_mojodi = nullptr;
    QLineEdit *ed_mojoodi = nullptr;
    QCheckBox *chb_exp = nullptr;
    QLineEdit *ed_exp = nullptr;
    QCheckBox *chb_vahed = nullptr;
    CodeCombo *cmb_vahed = nullptr;
    QCheckBox *chb_hadeaksar = nullptr;
    QLineEdit *ed_hadeaksar = nullptr;
    QCheckBox *chb_hadeaghal = nullptr;
    QLineEdit *ed_hadeaghal = nullptr;
    QCheckBox *chb_date_engheza = nullptr;
    DateEdit *ed_date_engheza1 = nullptr;
    DateEdit *ed_date_engheza2 = nullptr;

    static constexpr int MenuCode = 114;

    // The search panel's filters.
    static QList<SearchFilter> filters();

    void search() override;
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
    SearchPanel *m_filters = nullptr;
};
