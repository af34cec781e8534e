#pragma once

#include "treasury/money_list.h"

class QPushButton;

// The card-terminal receipts, with the collection of a receipt that waits for its
// terminal's settlement and the undo of a collection.
class Tfr_ListDPos : public MoneyList {
    Q_OBJECT
public:
    explicit Tfr_ListDPos(QWidget *parent = nullptr);

    static MoneyListKind describe();

    // Collects or undoes, by the state of the row last clicked in the grid.
    QPushButton *btn_vosool = nullptr;
    // 0 before a row was clicked, 1 collect, 2 undo.
    int collectMode() const { return m_mode; }

    void btn_vosoolClick();

private:
    void rowClicked(const QModelIndex &index);
    void showMode();

    int m_mode = 0;
    qint64 m_chosenRow = 0;
    QString m_chosenNumber;
};
