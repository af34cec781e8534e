#pragma once

#include "core/report/layout.h"
#include "core/TemplateMali.h"
#include "core/search_panel.h"

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The menu-item list: the items with their group, sale status, price and total cost,
// filtered; opens the menu-item form, deletes an item nothing has sold, prints and
// exports.
class Tfr_ListMenu : public Tfr_TemplateMali {
    Q_OBJECT
public:
    explicit Tfr_ListMenu(QWidget *parent = nullptr);

    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_code1 = nullptr;
    DigitEdit *ed_code2 = nullptr;
    QCheckBox *chb_name = nullptr;
    QLineEdit *ed_name = nullptr;
    QCheckBox *chb_group = nullptr;
    CodeCombo *cmb_group1 = nullptr;
    CodeCombo *cmb_group2 = nullptr;
    QCheckBox *chb_status = nullptr;
    QComboBox *cmb_status = nullptr;
    QCheckBox *chb_hazine_first = nullptr;
    AmountEdit *ed_hazine_first_1 = nullptr;
    AmountEdit *ed_hazine_first_2 = nullptr;
    QCheckBox *chb_hazine_Tolid = nullptr;
    AmountEdit *ed_hazine_tolid_1 = nullptr;
    AmountEdit *ed_hazine_tolid_2 = nullptr;
    QCheckBox *chb_hazine_select = nullptr;
    AmountEdit *ed_hazine_select_1 = nullptr;
    AmountEdit *ed_hazine_select_2 = nullptr;

    static constexpr int MenuCode = 115;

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
