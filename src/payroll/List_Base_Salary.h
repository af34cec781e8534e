#pragma once

#include "core/picker.h"
#include "core/TemplateBig.h"
#include "core/choices.h"

class CodeCombo;
class QLabel;
class QToolButton;
class StripedGrid;

// The pay bases of the employees, one row each: new and edit through the pay-base
// form, delete (the employee's slips stay), print, and a combo that finds an
// employee's row.
class Tfr_List_Base_Salary : public Tfr_TemplateBig, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    explicit Tfr_List_Base_Salary(QWidget *parent = nullptr);

    CodeCombo *dcmb_name_cust = nullptr;
    QToolButton *SpeedButton1 = nullptr; // the party picker, preset to employees
    QLabel *lbl_count = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_print = nullptr;
    QAction *act_new = nullptr;
    QAction *act_edit = nullptr;
    QAction *act_del = nullptr;
    QAction *act_print = nullptr;

    void btn_newClick();
    void btn_editClick();
    void btn_delClick();
    void btn_printClick();
    // Moves the grid to the chosen employee's row; tells the user when there is none.
    void dcmb_name_custCloseUp();

    void receiveChoice(const PartyChoice &choice) override;

protected:
    void FormShow() override;
    void printDesign() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requery();
    bool locate(const QVariant &employee);
};

// The party picker, its kind criterion fixed on employees; its choice goes to the
// open forms that take a party.
void openEmployeePicker(QWidget *owner);
