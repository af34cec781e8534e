#pragma once

#include "core/TemplateBig.h"
#include "core/db/query.h"

class PartySearchPanel;
class StripedGrid;
class QToolButton;

// The party register's list: every party, an optional search panel, and New, Edit
// and Delete through the party card, print and export.
class Tfr_listCust : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_listCust(QWidget *parent = nullptr);

    StripedGrid *DBGrid1 = nullptr;
    PartySearchPanel *pnl_search = nullptr;
    QToolButton *SpeedButton2 = nullptr; // hides the search panel
    QPushButton *btn_new = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_search = nullptr;
    QAction *act_new = nullptr;
    QAction *act_edit = nullptr;
    QAction *act_del = nullptr;
    QAction *act_print = nullptr;
    QAction *act_search = nullptr;
    QAction *act_search_pnl = nullptr;
    QAction *N6 = nullptr; // "جستجو" in the settings pop-up
    QAction *N7 = nullptr; // the help-page list

    void btn_newClick();
    void btn_editClick();
    void btn_delClick();
    void btn_printClick();
    void btn_searchClick();
    void act_search_pnlExecute();

protected:
    void FormShow() override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;

private:
    void requery();
    QString m_sql;
    SqlParams m_params;
};
