#pragma once

#include "core/TemplateBig.h"

class PartySearchPanel;
class StripedGrid;

// The party picker: finds a party by the list's criteria and hands its code to every
// open form of its fixed list, then closes. An opener may preset the kind criterion
// (tick chb_kind, choose a kind, disable both) before showing it.
class Tfr_searchCust : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_searchCust(QWidget *parent = nullptr);

    PartySearchPanel *pnl_search = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_search = nullptr;
    QPushButton *btn_edit = nullptr;
    QAction *act_search = nullptr;
    QAction *act_ok = nullptr;

    void btn_searchClick();
    // Hands the selected party to the open forms; nothing on an empty list.
    void btn_editClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
