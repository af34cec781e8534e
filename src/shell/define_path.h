#pragma once

#include "core/TemplateSmall.h"

#include <QString>

#include <optional>

class QAction;
class QLineEdit;
class StripedGrid;

// The delivery routes: a title and a description each. A click on a route in the grid
// takes it into the boxes for editing; "جديد" starts a new one. Routes are not deleted.
class Tfr_DefinePath : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_DefinePath(QWidget *parent = nullptr);

    // "Insert" while a new route is typed, "Edit" while a route of the grid is changed.
    QString Mode;
    QLineEdit *ed_title = nullptr;
    QLineEdit *ed_exp = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_new = nullptr;

    // Editing: the key of the route in the boxes; empty while a new route is typed.
    std::optional<int> editedRow() const { return m_editedRow; }

public slots:
    void btn_sabtClick();
    void btn_newClick();
    // Takes the grid's row into the boxes.
    void DBGrid1CellClick(int row);

protected:
    void FormShow() override;
    void done(int result) override;

private:
    void openGrid();

    std::optional<int> m_editedRow;
};
