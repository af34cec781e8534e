/*
 * Declares the warehouse form as a set of RegisterForm overrides around one group of entry boxes,
 * with the storekeeper list and the record built by two private helpers.
 */
#pragma once

#include "catalog/register_store.h"
#include "treasury/register_form.h"

class CodeCombo;
class DigitEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

// The warehouses, each with its storekeeper from the party register.
class Tfr_anbar : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_anbar(QWidget *parent = nullptr);

    DigitEdit *ed_code = nullptr;
    QLineEdit *ed_anbar_name = nullptr;
    // Shows the code of the storekeeper chosen in cmb_name; record() does not read it.
    DigitEdit *ed_code_p = nullptr;
    CodeCombo *cmb_name = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    DigitEdit *ed_tel = nullptr;
    QLineEdit *ed_address = nullptr;
    QLineEdit *ed_exp = nullptr;

protected:
    void FormShow() override;
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override;
    DeleteRequest deleteRequest() override;
    report::Layout printLayout() const override;

private:
    // Can be called again to pick up new parties.
    void fillStorekeepers();
    AnbarRecord record() const;
};
