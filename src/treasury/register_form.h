#pragma once

#include "core/form_commands.h"
#include "core/TemplateSmall.h"
#include "export/list_export.h"
#include "treasury/refusal.h"

#include <QString>

#include <memory>

class QAction;
class QPushButton;
class QSqlRecord;
class StripedGrid;

namespace report {
class Report;
struct Layout;
} // namespace report

// The frame of a master-data register: the striped grid of its rows with the boxes of
// one row, and the commands new (F4), save (F2), delete (Ctrl+Del) and, where the
// register prints, print (Ctrl+P).
//
// A click on a grid row loads it in "Edit" mode; new clears the boxes and proposes the
// next code in "Insert" mode; after each save or delete the form runs new again; the
// delete works only on a row loaded from the grid. Saving needs the insert or edit
// right of the register's menu code, deleting its delete right (a register opened
// without a menu code, 0, is open to every user). Commands run through
// the form kit (core/form_commands.h): a failure is rolled back and logged under the
// form's name.
//
// A register supplies its list, how a row fills the boxes, and what saving and
// deleting do through its store; the frame runs the commands in their order.
class RegisterForm : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    // "Insert" while a new row is being entered, "Edit" after a grid row was picked.
    QString Mode;

    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_print = nullptr; // only on registers that print
    QAction *act_new = nullptr;
    QAction *act_sabt = nullptr;
    QAction *act_del = nullptr;
    QAction *act_print = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    void btn_delClick();
    // Loads the grid's current row (the click on a cell).
    void DBGrid1CellClick();
    // The printed list, made from printLayout() on first use, with today's date.
    report::Report &listReport();

protected:
    enum class Prints { No, Yes };
    // The derived form places DBGrid1 among its boxes.
    RegisterForm(int menuCode, Prints prints, QWidget *parent);
    ~RegisterForm() override;

    int menuCode() const { return m_menuCode; }
    bool inserting() const { return formMode(Mode) == FormMode::Insert; }
    // The trimmed title: the place of the form's audit rows.
    QString place() const;

    // Runs the list's query again into the grid (throws DbError).
    virtual void openList() = 0;
    // Empties the boxes for a new row and proposes its code (throws DbError).
    virtual void clearBoxes() = 0;
    // Fills the boxes from a row of the grid.
    virtual void loadRow(const QSqlRecord &row) = 0;
    // Checks and writes the boxes through the store (throws DbError).
    virtual Refusable saveRow() = 0;
    // The name of the row in the boxes for the audit rows.
    virtual QString rowName() const = 0;
    // Where a save or delete of the row is audited: the place, "/" and the row's name.
    virtual QString rowPlace() const;
    // The message after a save; empty for none.
    virtual QString savedMessage() const;
    // The guarded delete of the picked row (core/form_commands.h); place and formName
    // are filled in by the frame.
    virtual DeleteRequest deleteRequest() { return {}; }
    // Deletes the picked row; true when it went. The registers go through
    // deleteRequest(); one whose delete asks other questions overrides this.
    virtual bool removePicked();
    // Runs after the list was opened again (a total under the grid).
    virtual void listChanged() {}

    // The printed list of a register that prints; the grid's rows are its
    // frxDB_report. Print and print design are written to the audit.
    virtual report::Layout printLayout() const;
    virtual void print();
    void printDesign() override;
    // The grid's rows through an export routine into the file `stem`.
    void exportGrid(const QString &stem, const ExportRoutine &routine);
    // The help-page list of the register's menu code.
    void showHelp() override;
    // An audit row at the form's place, or at another place.
    void audit(const QString &action, const QString &where = QString()) const;

    void FormShow() override;

private:
    void refresh();

    int m_menuCode;
    std::unique_ptr<report::Report> m_report;
};
