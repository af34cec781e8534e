#pragma once

#include "catalog/refusal.h"
#include "core/form_commands.h"
#include "core/TemplateSmall.h"

#include <QString>

class QAction;
class QPushButton;
class QSqlRecord;
class StripedGrid;

// The frame of the catalog's small registers (food groups, units, warehouses): the
// striped grid of the rows beside the boxes of one row, and the commands new (F4),
// save (F2) and delete (Ctrl+Del).
//
// A click on a grid row loads it in "Edit" mode; new empties the boxes in "Insert"
// mode; after each save or delete the list is read again and new runs; the delete
// works only on a row loaded from the grid. Saving needs the insert or edit right of
// the register's menu code; the delete command follows its delete right. Every
// command runs through the form kit, so a failure is rolled back and logged under the
// form's name.
class CatalogRegister : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    QString Mode = QStringLiteral("Insert");

    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_del = nullptr;
    QAction *act_new = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_del = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    void btn_delClick();
    // Loads the grid's current row (a click on a cell).
    void DBGrid1CellClick();

protected:
    CatalogRegister(int menuCode, const QString &saveCaption, QWidget *parent);

    int menuCode() const { return m_menuCode; }
    // The trimmed title, the place of the audit rows.
    QString place() const;

    // Reads the list into the grid (throws DbError).
    virtual void openList() = 0;
    // Empties the boxes for a new row (throws DbError) and focuses the first.
    virtual void clearBoxes() = 0;
    virtual void loadRow(const QSqlRecord &row) = 0;
    // The checks of a save (throws DbError).
    virtual Refusable checkRow() = 0;
    // Writes the boxes (throws DbError).
    virtual void saveRow() = 0;
    // The title or name in the boxes, for the audit rows.
    virtual QString rowName() const = 0;
    // The message after a save of that mode; empty for none.
    virtual QString savedMessage(FormMode) const { return {}; }
    // The guarded delete of the loaded row; place and form name are filled in here.
    virtual DeleteRequest deleteRequest() = 0;

    void FormShow() override;

private:
    void refresh();

    int m_menuCode;
};
