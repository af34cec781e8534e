#pragma once

#include "sales/factor_forosh.h"

class QScrollArea;
class QTabWidget;

// The sales screen for a touch display: the keyboard screen with a pane of food
// tiles on its right, a page per food group and a tile per menu item. A touch adds the
// food, a further touch one more of it. Saving, printing and settling are the
// keyboard screen's own.
class Tfr_factor_forosh_adv : public Tfr_factor_forosh {
    Q_OBJECT
public:
    explicit Tfr_factor_forosh_adv(QWidget *parent = nullptr);

    QScrollArea *pnl_search = nullptr;
    QTabWidget *PageC = nullptr;

    // Fills the pane: a page per group, five tiles a row, sized for the screen.
    void BuildFoodTiles();
    // What a touch on a tile does.
    void AddFoodByTile(qint64 food);

protected:
    void FormShow() override;
    void showHelp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_tilesBuilt = false;
};
