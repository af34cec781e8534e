#pragma once

#include "core/TemplateSmall.h"

#include <QString>

class QAction;
class QLineEdit;
class DigitEdit;
class StripedGrid;

// The fiscal years: the list of years with the default one, the adding of a year
// (which makes its database) and the editing of a year's description. A double
// click on a year makes it the default in every year's database.
class Tfr_yeae_mali : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_yeae_mali(QWidget *parent = nullptr);

    static constexpr int MenuCode = 164;

    // "Insert" while a new year is typed, "Edit" while a year of the grid is changed.
    QString Mode;
    DigitEdit *ed_code = nullptr;
    QLineEdit *ed_exp = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_new = nullptr;

public slots:
    void btn_sabtClick();
    void btn_newClick();
    // Takes the grid's row into the boxes.
    void DBGrid1CellClick(int row);
    // Asks, then makes the row's year the default.
    void DBGrid1DblClick(int row);

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void openGrid();
    // Makes the year and its database and tells the user how it went.
    bool createYear(int year, const QString &description);
};
