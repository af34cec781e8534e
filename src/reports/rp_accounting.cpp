/*
 * Shows the ledger of a bank account, a cash box or an expense heading, with one form for all
 * three. The tag given at opening selects an AccountingMode, from which the title, menu code,
 * lookup, messages and picture are taken; LedgerReport does the searching. The tag is also kept in
 * Tag, because a double click can open a receipt in the cash box mode only. That path goes from
 * the grid's row through a look at the document's kind in BMali to the form registry.
 */
#include "reports/rp_accounting.h"

#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "reports/register.h"
#include "reports/title_pictures.h"

#include <QLabel>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// What sets the three modes apart, by Tag.
struct AccountingMode {
    // The modes are filled by position, and label, title and noChoice are all strings. Two of them
    // swapped would still compile and put the wrong text on the form.
    PartyKind kind;
    ReportLookup lookup;
    QString label;
    QString title;
    int menuCode;
    QString noChoice;
    TitlePicture picture;
};

AccountingMode accountingMode(int tag)
{
    switch (tag) {
    case 1:
        return {PartyKind::BankAccount,
                ReportLookup::BankAccount,
                u"نام حساب بانکي :"_s,
                u"گزارش ريز کارکرد حسابهاي بانکي"_s,
                149,
                u"لطفا نام حساب بانکي را انتخاب نمائيد"_s,
                TitlePicture::BankAccount};
    case 3:
        return {PartyKind::ExpenseHeading,
                ReportLookup::ExpenseHeading,
                u"عنوان هزينه :"_s,
                u"گزارش از هزينه ها"_s,
                150,
                u"لطفا عنوان هزينه را انتخاب نمائيد"_s,
                TitlePicture::ExpenseHeading};
    // Tag 2 has no case of its own and arrives here, as does any value other than 1 and 3. The
    // double click, in contrast, compares with exactly 2.
    default:
        return {PartyKind::CashBox,
                ReportLookup::CashBox,
                u"نام صندوق :"_s,
                u"گزارش ريز کارکرد صندوق ها"_s,
                148,
                u"لطفا نام صندوق را انتخاب نمائيد"_s,
                TitlePicture::CashBox};
    }
}

constexpr int cashBoxTag = 2;

} // namespace

ReportDescription Tfr_rp_accounting::describe(int tag)
{
    const AccountingMode mode = accountingMode(tag);
    ReportDescription d;
    d.formName = u"fr_rp_accounting"_s;
    d.title = mode.title;
    d.menuCode = mode.menuCode;
    d.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    d.dateColumn = u"Mali04"_s;
    // An account has to be chosen before there is a ledger to show, so the form does not search on
    // opening.
    d.searchAtOpening = false;
    d.columns = {
        {u"TRep01"_s, u"شماره سند"_s, 80, false, {}, 18},
        {u"TRep02"_s, u"تاريخ"_s, 85, false, {}, 20, u"تاريخ "_s},
        {u"TRep07"_s, u"شرح"_s, 190, false, {}, 75},
        {u"TRep08"_s, u"نام حساب"_s, 120, false, {}, 45},
        {u"TRep03"_s, u"مبلغ بدهکار"_s, 100, true, {}, 28},
        {u"TRep04"_s, u"مبلغ بستاتکار"_s, 100, true, {}, 28, u"مبلغ بستانکار"_s},
        {u"TRep05"_s, u"مانده"_s, 100, true, {}, 28, u"مبلغ مانده"_s},
        {u"TRep06"_s, u"تشخيص"_s, 70, false, {}, 15, u"ت"_s},
    };
    // This total has no SQL expression, unlike the totals of the plain reports.
    d.totals = {{u"ed_sum_mande"_s, u"مانده حساب :"_s}};
    // The second value turns the page sideways. The paper widths need it: 18 + 20 + 75 + 45 + 28 +
    // 28 + 28 + 15 = 257.
    d.print = {mode.title, true};
    d.sheet = {.title = u"گزارشات حسابداري"_s,
               .sheetName = u"گزارش حسابداري"_s,
               .columns = {{u"TRep01"_s, u"شماره سند"_s, 14},
                           {u"TRep02"_s, u"تاريخ سند"_s, 12},
                           {u"TRep07"_s, u"شرح"_s, 45},
                           {u"TRep08"_s, u"نام حساب"_s, 25},
                           {u"TRep03"_s, u"مبلغ بدهکار"_s, 25},
                           {u"TRep04"_s, u"مبلغ بستانکار"_s, 25},
                           {u"TRep05"_s, u"مبلغ مانده"_s, 25},
                           {u"TRep06"_s, u"تشخيص"_s, 15}}};
    d.fileStem = u"Accounting"_s;
    return d;
}

// The base is built before the member Tag has its value, so every argument here is worked out from
// the parameter tag. Reading Tag in this list would use an uninitialised member.
Tfr_rp_accounting::Tfr_rp_accounting(int tag, QWidget *parent)
    : LedgerReport(describe(tag),
                   {.kind = kindCode(accountingMode(tag).kind),
                    .otherSide = true,
                    .label = accountingMode(tag).label,
                    .lookup = accountingMode(tag).lookup,
                    .noChoice = accountingMode(tag).noChoice},
                   parent),
      Tag(tag)
{
    Panel1->icon()->setPixmap(titlePicture(accountingMode(tag).picture));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfr_rp_accounting::DBGrid1DblClick);
}

void Tfr_rp_accounting::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    const double number = DBGrid1->currentRecord().value(u"TRep01"_s).toDouble();
    // Opening documents carry negative numbers, so a row numbered -1 ends here with the message.
    // The test comes before the one on Tag, and the message therefore appears in all three modes.
    if (number < 0) {
        ShowMsg(u"پيام"_s, u"اسناد افتتاحيه قابل ويرايش نمي باشند"_s);
        return;
    }
    if (Tag != cashBoxTag)
        return;
    QVariant kind;
    // A document number can stand on several rows of BMali; the one with the lowest Mali00 decides
    // the kind. If the read fails, nothing is opened.
    if (!guardedRun(objectName(), [&] {
            kind = sqlValue(u"SELECT Mali21 FROM BMali WHERE Mali01 = :p1 ORDER BY Mali00"
                            " LIMIT 1"_s,
                            {{"p1", number}});
        }))
        return;
    // A row gone since the search (another station deleted it) goes to the receipt's
    // opener, which says so; another document opens nothing.
    if (!kind.isNull() && kind.toInt() != kindCode(DocumentKind::CashReceived))
        return;
    FormRegistry::open(u"Tfr_Dnaghd"_s, {.owner = this, .mode = u"Edit"_s, .key = number});
}

void registerAccountingReport()
{
    // The constructor needs the tag from the request, hence a function of its own here. The form
    // lives on the stack: exec() blocks until it is closed, and it is destroyed before the
    // function returns.
    FormRegistration(u"Tfr_rp_accounting"_s, [](const FormRequest &request) {
        Tfr_rp_accounting form(request.tag, request.owner);
        form.exec();
    });
}
