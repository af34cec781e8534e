#pragma once

#include "treasury/money_list.h"

// The bank transfers received from parties.
class Tfr_ListDHavale : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListDHavale(QWidget *parent = nullptr);

    static MoneyListKind describe();
};
