#include "treasury/hazine.h"

#include "core/dm.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/list_print.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_hazine::Tfr_hazine(QWidget *parent)
    : AccountRegisterForm(100, AccountType::ExpenseHeading, parent)
{
    setObjectName(u"fr_hazine"_s);
    setTitle(u"تعريف هزينه             "_s);
    N5->setText(u"راهنماي دکمه هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    addAccountBoxes(u"کد هزينه :"_s, u"مبلغ هزينه :"_s, u"عنوان هزينه :"_s);

    DBGrid1->setColumns({{u"Acct01"_s, u"کد هزينه"_s, 80, StripedGrid::Number},
                         {u"Acct02"_s, u"عنوان هزينه"_s, 170},
                         {u"Acct03"_s, u"مبلغ هزينه"_s, 120, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);
}

void Tfr_hazine::openList()
{
    const TreasuryList list = qry_Hazine();
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

report::Layout Tfr_hazine::printLayout() const
{
    return listPrintLayout(u".:: ليست هـزينه هـا"_s, {{u"کـد هزينه"_s, u"Acct01"_s, 30},
                                                      {u"نام هزينه"_s, u"Acct02"_s, 80},
                                                      {u"مبلغ هزينه "_s, u"Acct03"_s, 40, true}});
}

void Tfr_hazine::exportToExcel()
{
    exportGrid(u"Hazine"_s, [](QAbstractItemModel &model, const QString &path) {
        return ExportExpensesToExcel(model, path);
    });
}

void registerHazine()
{
    FormRegistration(u"Tfr_hazine"_s, modalForm<Tfr_hazine>());
}
