#pragma once

#include "catalog/menu_store.h"
#include "core/choices.h"
#include "core/picker.h"
#include "core/TemplateBig.h"
#include "core/widgets/editgrid.h"

#include <QByteArray>

#include <memory>

class AmountEdit;
class CodeCombo;
class DigitEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QSqlQueryModel;

namespace report {
class Report;
}

// The menu-item form: one food with its group, price, sale status, picture, quick-entry
// code, kitchen flag, costs and recipe. The recipe is edited in the user's own scratch
// rows; a save writes the item and its recipe together. Opened by the menu-item list
// in "Insert" or "Edit" mode; takes the raw-material picker's choice as a recipe row
// and the expense picker's amount as its other cost.
class Tfr_menu : public Tfr_TemplateBig,
                 public ChoiceReceiver<KalaChoice>,
                 public ChoiceReceiver<OtherCostChoice> {
    Q_OBJECT
public:
    explicit Tfr_menu(QWidget *parent = nullptr);
    ~Tfr_menu() override;

    QString Mode = QStringLiteral("Insert");

    DigitEdit *ed_code = nullptr;
    QLineEdit *ed_name = nullptr;
    CodeCombo *cmb_group = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    AmountEdit *ed_price_sale = nullptr;
    QComboBox *cmb_status = nullptr;
    QLineEdit *ed_Code_2 = nullptr;
    QCheckBox *chb_secound_fact = nullptr;
    QLabel *img_food = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QLabel *lbl_name = nullptr;
    EditGrid *DBGrid1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    AmountEdit *ed_hazine_first = nullptr;
    AmountEdit *ed_hazine_tolid = nullptr;
    AmountEdit *ed_hazine_select = nullptr;
    QToolButton *btn_hazine_select = nullptr;
    QLineEdit *ed_hazine_total = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_print = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    void btn_printClick();
    // Adds a raw material through the picker; deletes the selected recipe row.
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Loads a stored item and copies its recipe into the user's scratch rows, for an
    // edit; false when that failed (logged).
    bool loadItem(qint64 code);
    void setPicture(const QByteArray &bitmap);
    // The item's print: its boxes, its recipe rows and costs, today's date.
    std::unique_ptr<report::Report> itemReport();
    QByteArray picture() const { return m_picture; }

    // The picker has added its recipe row: show it and recompute the cost.
    void receiveChoice(const KalaChoice &choice) override;
    // The expense picker's amount goes into the other-cost box.
    void receiveChoice(const OtherCostChoice &choice) override;

protected:
    void FormShow() override;
    void printDesign() override;

private:
    RecipeScratch recipe() const;
    void fillGroups();
    void showRecipe();
    void RecomputeRawMaterialCost();
    void RecomputeTotalCost();
    FoodRecord record() const;

    QByteArray m_picture;
    std::unique_ptr<QSqlQueryModel> m_printLines;
    bool m_showingRecipe = false;
};
