#pragma once

#include "core/formframe.h"

#include "core/db/query.h"

#include <QStringList>

#include <utility>

class DateEdit;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QToolButton;
class StripedGrid;

// The working frame of every list of documents and every report: a date-range bar with
// its eleven presets, the striped grid that sorts by a click on a title, a search panel
// that opens and closes, the command buttons and one set of keys. The derived form
// supplies the query, the grid's columns, the filters on the search panel and the
// commands, by overriding the virtual commands below and FormFrame's (which do nothing
// here); every key, button and menu entry of a command leads to the same override. The
// settings pop-up opens from btn_Setting in the date bar. Derived forms bind their keys
// here rather than adding a second action with the same key.
class ListFrame : public FormFrame {
    Q_OBJECT
public:
    enum Preset {
        UpToToday,
        Yesterday,
        Today,
        Tomorrow,
        FromLastWeek,
        ToNextWeek,
        LastMonth,
        ThisMonth,
        ToNextMonth,
        Future,
        AllTime
    };

    DateEdit *ed_az = nullptr;
    DateEdit *ed_ta = nullptr;
    QComboBox *cmb_kind_date = nullptr;
    QToolButton *sp_all_date = nullptr;
    QToolButton *btn_Setting = nullptr;
    QToolButton *sp_search = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QFrame *pnl_search = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *btn_search = nullptr;

    // The separator between the print designs and the export in the settings pop-up.
    QAction *N6 = nullptr;

    QAction *act_new = nullptr;
    QAction *act_edit = nullptr;
    QAction *act_del = nullptr;
    QAction *act_print = nullptr;
    // The print design, the export and the help are the settings pop-up's N1, N2 and
    // N5 under their command names.
    QAction *act_design = nullptr;
    QAction *act_resid = nullptr;
    QAction *act_design_resid = nullptr;
    QAction *act_excel = nullptr;
    QAction *act_search = nullptr;
    QAction *act_show_search = nullptr;
    QAction *act_help = nullptr;

    // The presets' captions, in the order of the enum, and a preset's two ends ("1300/00/00"
    // leaves an end open): forms with a period bar of their own offer the same presets.
    static QStringList presetNames();
    static std::pair<QString, QString> presetRange(int preset);

    // Puts the chosen preset's range into the two date boxes ("1300/00/00" leaves an
    // end open). Runs when the preset list closes up and when it loses the focus.
    virtual void cmb_kind_dateCloseUp();
    // Opens both ends of the range.
    virtual void sp_all_dateClick();
    // Switches the new, edit and delete commands (keys and buttons) by the logged-in
    // user's insert, edit and delete rights on the list's menu code.
    void enableByRights(int menuCode);

protected:
    explicit ListFrame(QWidget *parent);

    // Runs the list's query on the data module's connection, values bound by name as
    // sqlExec() does, and shows its rows in the grid. Throws DbError.
    void openList(const QString &sql, const SqlParams &params = {});
    // The row of the search panel where the derived form puts its filters.
    QHBoxLayout *searchLayout() const { return m_searchLayout; }

    virtual void newDocument() {}
    virtual void editDocument() {}
    virtual void deleteDocument() {}
    virtual void print() {}
    virtual void printReceipt() {}
    virtual void receiptDesign() {}
    virtual void search() {}
    // Opens the search panel, or closes it when it is open.
    virtual void showSearch();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_searchLayout = nullptr;
};
