#pragma once

#include "treasury/money_list.h"

// The outstanding cheques received from parties: Tag 1 those of the year, Tag 2 the
// cheques in hand at the start of the year (no receipt). Cheques taken while settling
// an invoice are left out.
class Tfr_ListDCheque : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListDCheque(QWidget *parent = nullptr);

    static MoneyListKind describe(int tag);
};
