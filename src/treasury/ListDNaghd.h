#pragma once

#include "treasury/money_list.h"

// The list of cash received from parties.
class Tfr_ListDNaghd : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListDNaghd(QWidget *parent = nullptr);

    static MoneyListKind describe();
};
