#pragma once

#include "treasury/money_list.h"

// The cheque and electronic payments: Tag 1 to parties, Tag 2 for expense headings,
// Tag 3 the cheques paid before the year's books were opened.
class Tfr_ListPCheque : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListPCheque(QWidget *parent = nullptr);

    static MoneyListKind describe(int tag);
};
