/*
 * Holds the document that moves cash from a cash box to a bank account, and the list of such
 * documents. In a BMali row Mali03 is the cash box and Mali02 the bank account; the form, the list
 * query, the filters and the receipt all rely on that pairing. The form fills its boxes from a
 * list row in loadRow() and gathers them again in document(), from which both the check and the
 * columns to write are made.
 */
#include "treasury/sandogh_to_bank.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/outgoing_boxes.h"
#include "treasury/register.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_sandogh_to_bank::Tfr_sandogh_to_bank(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"صندوق به بانک              "_s, parent)
{
    setObjectName(u"fr_sandogh_to_bank"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    cmb_sandogh = addLookup(rows, u" از صندوق  :"_s, MoneyLookup::CashBox, u"cmb_sandogh"_s,
                            u"SpeedButton2"_s, u"ed_code_sandogh"_s);
    // Looked up by the object name handed to addLookup() just above. The two names must stay
    // equal, or the pointer is null when the signal is connected below.
    ed_code_sandogh = findChild<DigitEdit *>(u"ed_code_sandogh"_s);
    cmb_bank_acc = addLookup(rows, u" به حساب بانکي :"_s, MoneyLookup::BankAccount,
                             u"cmb_bank_acc"_s, u"SpeedButton1"_s, u"ed_code_hesab"_s);
    ed_code_hesab = findChild<DigitEdit *>(u"ed_code_hesab"_s);
    ed_fish = rows.number(u"شماره فيش :"_s, u"ed_fish"_s);
    ed_fish->setMaxLength(100);
    addAmount(rows, u"مبلغ  : "_s, u"lbl_horoof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    lbl_first_mojodi = addFigure(rows, u"موجودي اوليه صندوق :"_s, u"lbl_first_mojodi"_s);
    lbl_now_mojodi = addFigure(rows, u"موجودي فعلي صندوق :"_s, u"lbl_now_mojodi"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    // Both signals fire on the user's own action only, not when code sets the boxes, so loadRow()
    // has to refresh the figures itself.
    connect(cmb_sandogh, &QComboBox::activated, this, &Tfr_sandogh_to_bank::cmb_sandoghCloseUp);
    connect(ed_code_sandogh, &QLineEdit::textEdited, this,
            &Tfr_sandogh_to_bank::cmb_sandoghCloseUp);
}

void Tfr_sandogh_to_bank::cmb_sandoghCloseUp()
{
    showCashBoxFigures(this, cmb_sandogh, lbl_first_mojodi, lbl_now_mojodi);
}

void Tfr_sandogh_to_bank::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    // Mali02 goes to the bank account and Mali03 to the cash box; swapping them would show, and
    // then save, the transfer the wrong way round.
    setCodeAndCombo(ed_code_hesab, cmb_bank_acc, row.value(u"Mali02"_s));
    setCodeAndCombo(ed_code_sandogh, cmb_sandogh, row.value(u"Mali03"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    ed_fish->setText(row.value(u"Mali13"_s).toString());
    // Runs after the cash box is set, because the figures are read for the box chosen in the
    // combo.
    cmb_sandoghCloseUp();
}

void Tfr_sandogh_to_bank::clearDocument()
{
    // The cash box's figures stay until another is chosen.
    for (DigitEdit *code : {ed_code_sandogh, ed_code_hesab})
        code->clear();
    for (CodeCombo *combo : {cmb_sandogh, cmb_bank_acc})
        combo->setCode(QVariant());
    ed_fish->clear();
    ed_exp->clear();
    // The words beside the amount are put back by hand to what stands for no amount.
    amountWords->setText(u"0"_s);
}

CashDeposit Tfr_sandogh_to_bank::document() const
{
    // Reads the boxes afresh on each call. check() and columns() each call it, so the boxes must
    // not change between the check and the write.
    CashDeposit d;
    d.date = ed_date_sanad->date();
    // Only a real choice is copied. Without one the field keeps its default, instead of the 0 that
    // toInt() makes of a missing code.
    if (cmb_sandogh->hasChoice())
        d.cashBox = cmb_sandogh->code().toInt();
    if (cmb_bank_acc->hasChoice())
        d.bankAccount = cmb_bank_acc->code().toInt();
    d.slip = ed_fish->text();
    d.amount = ed_price->amount();
    d.description = ed_exp->text();
    return d;
}

Refusable Tfr_sandogh_to_bank::check() const
{
    return checkCashBoxToBank(document());
}

MaliColumns Tfr_sandogh_to_bank::columns() const
{
    return cashBoxToBankColumns(document());
}

// Static and free of form state, so the constructor can hand it to the base class before the list
// itself is built.
MoneyListKind Tfr_List_sandogh_to_bank::describe()
{
    MoneyListKind k;
    k.title = u" گزارش صندوق به بانک               "_s;
    k.menuCode = 126;
    // The Acct04 test stands in the join, not in a WHERE: a document whose cash box is not found
    // stays in the list with an empty name, while BAccount rows with another Acct04 cannot match.
    k.select = u"SELECT BMali.*, BAccount.Acct01, BAccount.Acct02, BAccount.Acct03,"
               " BAccount.Acct04, BBankAccount.* FROM BMali"
               " LEFT OUTER JOIN BAccount ON (BMali.Mali03 = BAccount.Acct01"
               " AND BAccount.Acct04 = 1)"
               " LEFT OUTER JOIN BBankAccount ON BBankAccount.BAcc01 = BMali.Mali02"_s;
    k.scope = cashBoxToBankScope();
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"Acct02"_s, u"(از) صندوق"_s, 130},
                 {u"BAcc12"_s, u"(به) حساب بانکي"_s, 190},
                 {u"Mali13"_s, u"شماره فيش"_s, 100},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Mali10"_s, u"توضيحات"_s, 180}};
    k.filters = {
        moneyFilters::documentNumbers(),
        {SearchFilter::Lookup,
         u"Mali03"_s,
         u"chb_sandogh"_s,
         u"نام صندوق :"_s,
         {u"ed_code_sandogh"_s, u"cmb_sandogh"_s},
         {},
         MoneyLookup::CashBox},
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_hesab"_s,
         u"حساب بانکي :"_s,
         {u"ed_code_hesab"_s, u"cmb_bank_acc"_s},
         {},
         MoneyLookup::BankAccount},
        moneyFilters::description(),
        moneyFilters::amounts(),
        {SearchFilter::Digits, u"Mali13"_s, u"chb_num"_s, u"شماره فيش :"_s, {u"ed_fish"_s}},
    };
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    k.printTitle = u".:: گزارش صندوق به بانک"_s;
    k.printColumns = {{u"شماره سند"_s, u"Mali01"_s, 18},  {u"تاريخ سند"_s, u"Mali04"_s, 22},
                      {u"(از) صندوق"_s, u"Acct02"_s, 40}, {u"(به) حساب بانکي"_s, u"BAcc12"_s, 56},
                      {u"شماره فيش"_s, u"Mali13"_s, 30},  {u"مبلغ"_s, u"Mali05"_s, 30, true},
                      {u"توضيحات"_s, u"Mali10"_s, 60}};
    k.landscape = true;
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali13, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, Acct01 AS C, Acct02 AS N FROM BMali"
        " LEFT OUTER JOIN BAccount ON Acct01 = Mali03 AND Acct04 = 1"
        " WHERE Mali01 = :doc1 AND Mali24 = 1"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali13, Mali10, Mali05 AS bedehkar,"
        " 0 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali02"
        " WHERE Mali01 = :doc2 AND Mali23 = 2"
        " ORDER BY bedehkar"_s;
    k.receiptHeader = {{u"شماره فيش حواله :"_s, u"Mali13"_s}};
    k.exportStem = u"Sandogh-To-Bank"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportCashBoxToBankToExcel(model, path, total);
    };
    // The list is passed twice, as the list the document works for and as its Qt parent. Deleting
    // the form through the unique_ptr also takes it off the parent's children.
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_sandogh_to_bank>(list, list); };
    return k;
}

Tfr_List_sandogh_to_bank::Tfr_List_sandogh_to_bank(QWidget *parent)
    : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_List_sandogh_to_bank"_s);
}

void registerListSandoghToBank()
{
    FormRegistration(u"Tfr_List_sandogh_to_bank"_s, modalForm<Tfr_List_sandogh_to_bank>());
}
