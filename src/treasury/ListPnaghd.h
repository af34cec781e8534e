#pragma once

#include "treasury/money_list.h"

// The cash payments: Tag 1 to parties, Tag 2 for expense headings.
class Tfr_ListPnaghd : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListPnaghd(QWidget *parent = nullptr);

    static MoneyListKind describe(int tag);
};
