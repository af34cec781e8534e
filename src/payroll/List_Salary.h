#pragma once

#include "treasury/money_list.h"

// The saved pay slips with their net pay, on the money-document list frame: new and
// edit through the pay-slip form, delete of a slip with its ledger row.
class Tfr_List_Salary : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_List_Salary(QWidget *parent = nullptr);

    static MoneyListKind describe();

protected:
    void newDocument() override;
    void editDocument() override;
    void deleteDocument() override;
};
