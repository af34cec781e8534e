/*
 * Describes the list of saved pay slips to the general money-document list and supplies its new,
 * edit and delete actions. describe returns the query, filters, grid columns, print layout and
 * export routine as plain data, and the base class MoneyList is built from it. A slip is
 * identified by its number Sal01 together with its employee Sal02, so edit and delete take both
 * from the current row. After a slip form closes, documentSaved is called; after a completed
 * delete, runSearch.
 */
#include "payroll/List_Salary.h"

#include "core/form_commands.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "payroll/pay_slip_store.h"
#include "payroll/register.h"
#include "payroll/Salary.h"
#include "core/form_registry.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

// Must stay static: the constructor hands it to MoneyList through a lambda without captures,
// before the form itself exists.
MoneyListKind Tfr_List_Salary::describe()
{
    MoneyListKind k;
    k.title = u"ليست اطلاعات حقوقي"_s;
    k.menuCode = 139;
    // The left join keeps a slip whose employee is no longer found, with an empty name. The text
    // has no WHERE clause and the sort stands apart in k.order.
    k.select = u"SELECT BSalary.*, BCustomer.* FROM BSalary"
               " LEFT OUTER JOIN BCustomer ON BSalary.Sal02 = BCustomer.Cust01"_s;
    k.order = u"ORDER BY BSalary.Sal01, BSalary.Sal03, BSalary.Sal02"_s;
    k.keys = {u"BSalary.Sal01"_s, u"BSalary.Sal03"_s};
    // Sal34 is the net pay of a slip, the same column the grid shows last and the amount filter
    // searches.
    k.totalColumn = u"Sal34"_s;
    // Every slip, whenever it was written.
    k.openPreset = ListFrame::AllTime;
    // Columns are named as they appear in the result row, without a table, while the filters and
    // the sort go into the SQL text and carry the table name.
    k.columns = {{u"Sal01"_s, u"شماره سند"_s, 80, StripedGrid::Number},
                 {u"Sal03"_s, u"تاريخ سند"_s, 90},
                 {u"Cust02"_s, u"نام کارمند"_s, 180},
                 {u"Sal04"_s, u"تاريخ شروع"_s, 90},
                 {u"Sal05"_s, u"تاريخ پايان"_s, 90},
                 {u"Sal34"_s, u"مبلغ کل حقوق"_s, 120, StripedGrid::Amount}};
    // The two ready-made money filters are pointed at this table's columns before they are copied
    // into k.filters; changing them afterwards would have no effect.
    SearchFilter numbers = moneyFilters::documentNumbers();
    numbers.column = u"BSalary.Sal01"_s;
    SearchFilter amounts = moneyFilters::amounts();
    amounts.column = u"BSalary.Sal34"_s;
    k.filters = {numbers,
                 {SearchFilter::Lookup,
                  u"BSalary.Sal02"_s,
                  u"chb_personel"_s,
                  u"نام کارمند :"_s,
                  {u"ed_code_p"_s, u"cmb_personel"_s},
                  {},
                  MoneyLookup::Employee},
                 amounts};
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    k.printTitle = k.title;
    // The amount columns under the names of their kinds of work.
    k.printColumns = {{u"شماره سند"_s, u"Sal01"_s, 20},
                      {u"نام کارمند"_s, u"Cust02"_s, 36},
                      {u"تاريخ شروع"_s, u"Sal04"_s, 20},
                      {u"تاريخ پايان"_s, u"Sal05"_s, 20},
                      {u"کار عادي"_s, u"Sal09"_s, 22, true},
                      {u"اضافه کار"_s, u"Sal12"_s, 22},
                      {u"کسر کار"_s, u"Sal15"_s, 22},
                      {u"ماموريت"_s, u"Sal18"_s, 22},
                      {u"مبلغ کل حقوق"_s, u"Sal34"_s, 26, true},
                      {u"توضيحات"_s, u"Sal06"_s, 50}};
    k.printTotalCaption = u"جمع کل حقوق :"_s;
    k.landscape = true;
    k.exportStem = u"Salary"_s;
    // Captures nothing, so it can outlive this call; the model, path and total all come in as
    // arguments.
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportSalaryListToExcel(model, path, total);
    };
    return k;
}

Tfr_List_Salary::Tfr_List_Salary(QWidget *parent)
    : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_List_Salary"_s);
}

void Tfr_List_Salary::newDocument()
{
    Tfr_Salary form(this);
    form.Mode = u"Insert"_s;
    form.exec();
    // Called however the form was closed, because the result of exec is not tested.
    documentSaved();
}

void Tfr_List_Salary::editDocument()
{
    if (DBGrid1->rowCount() == 0)
        return;
    // The record is copied out before the form opens, so the two keys come from the row that was
    // current at that moment.
    const QSqlRecord row = DBGrid1->currentRecord();
    Tfr_Salary form(this);
    form.Mode = u"Edit"_s;
    form.EditEmployee = row.value(u"Sal02"_s).toDouble();
    form.EditSlipNumber = row.value(u"Sal01"_s).toDouble();
    form.exec();
    documentSaved();
}

void Tfr_List_Salary::deleteDocument()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    const double number = row.value(u"Sal01"_s).toDouble();
    const double employee = row.value(u"Sal02"_s).toDouble();
    // The slip and the ledger row that pays it go together; no audit row is kept.
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(number),
                       .remove = [number, employee](const QSqlDatabase &db) {
                           return deletePaySlip(db, number, employee);
                       }});
    // The search is run again only when the slip is really gone; a refused or cancelled delete
    // leaves the list untouched.
    if (result == DeleteResult::Deleted)
        runSearch();
}

void registerPaySlipList()
{
    FormRegistration(u"Tfr_List_Salary"_s, modalForm<Tfr_List_Salary>());
}
