#pragma once

#include "sales/small_register_form.h"

class QToolButton;

// Party groups with their default discount percent.
class Tfr_Customer_Group : public SmallRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_Customer_Group(QWidget *parent = nullptr);
    DigitEdit *ed_darsad = nullptr;

protected:
    void clearBoxes() override;
    void loadBoxes(const QSqlRecord &row) override;
    QVariantMap values() const override;
};

// Workplaces of the employees.
class Tfr_Job_loc : public SmallRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_Job_loc(QWidget *parent = nullptr);

protected:
    QVariantMap values() const override;
};

// Sale kinds, with the courier flag; the only member that prints and exports.
class Tfr_sales : public SmallRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_sales(QWidget *parent = nullptr);
    QCheckBox *chb_peik = nullptr;
    QPushButton *btn_print = nullptr;
    QAction *act_print = nullptr;

    void btn_printClick();

protected:
    void clearBoxes() override;
    void loadBoxes(const QSqlRecord &row) override;
    QVariantMap values() const override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;
};

// Where the dining tables stand.
class Tfr_miz_place : public SmallRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_miz_place(QWidget *parent = nullptr);

protected:
    QVariantMap values() const override;
};

// Dining tables: a number within a location.
class Tfr_table : public SmallRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_table(QWidget *parent = nullptr);
    CodeCombo *cmb_loc = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "+": the table-location register

    void SpeedButton1Click();

protected:
    void FormShow() override;
    void clearBoxes() override;
    void loadBoxes(const QSqlRecord &row) override;
    bool checkBoxes() override;
    QVariantMap values() const override;

private:
    void fillLocations();
};
