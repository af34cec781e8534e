#pragma once

#include "treasury/bank_store.h"
#include "treasury/register_form.h"

class QLineEdit;

// The bank register: the banks that bank accounts, cheques and parties name.
class Tfr_bank : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_bank(QWidget *parent = nullptr);

    QLineEdit *ed_title = nullptr;

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override { return {}; }
    DeleteRequest deleteRequest() override;

private:
    BankStore m_store;
    int m_picked = 0; // Bank01 of the row loaded from the grid
};
