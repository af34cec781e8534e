#pragma once

#include "treasury/cheque_book_store.h"
#include "treasury/register_form.h"

#include <memory>

class DateEdit;
class DigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;

namespace report {
class Report;
}

// The cheque books of one bank account; its list sets the account before showing it.
class Tfr_Cheque : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_Cheque(QWidget *parent = nullptr);
    ~Tfr_Cheque() override;

    // The account whose books are kept: its code (lbl_code) and display name (lbl_name).
    void setAccount(int code, const QString &name);

    QLabel *lbl_name = nullptr;
    QLabel *lbl_code = nullptr;
    DigitEdit *ed_num1 = nullptr;
    QComboBox *cmb_count = nullptr;
    QLineEdit *ed_num2 = nullptr;
    QLineEdit *ed_serial = nullptr;
    DateEdit *ed_date = nullptr;
    QLineEdit *ed_exp = nullptr;
    QAction *act_print_all = nullptr;
    QAction *act_design_all = nullptr;

    // Every book of every account (Ctrl+A) and its design (Ctrl+Alt+A).
    void printAll();
    void designAll();

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString rowPlace() const override;
    bool removePicked() override;
    report::Layout printLayout() const override;
    void print() override;
    void printDesign() override;

private:
    void showLastNumber();
    report::Report &allBooks();

    std::unique_ptr<ChequeBookStore> m_store;
    std::unique_ptr<report::Report> m_all;
    int m_picked = 0; // ChequeS01 of the book loaded from the grid
};
