/*
 * Lists card-terminal receipts from parties and lets the user mark a receipt as collected or take
 * that back. describe() supplies the query, filters, columns, print and export settings as data,
 * and the MoneyList base class is constructed from it. The class itself adds one button and the
 * state behind it: rowClicked() stores the receipt's key, number and mode, showMode() words the
 * button to match, and btn_vosoolClick() changes the receipt, audits the change and flips the
 * mode.
 */
#include "treasury/listDPos.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/DPos.h"
#include "treasury/register.h"

#include <QPushButton>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

// Called while the base class is still being constructed, through a lambda that captures nothing,
// so it cannot use the object's state.
MoneyListKind Tfr_ListDPos::describe()
{
    MoneyListKind k;
    k.title = u"دريافت (پايانه فروشگاهي) - طرف حساب              "_s;
    k.menuCode = 119;
    // A receipt knows its terminal by the bank account only: it shows the first
    // terminal on that account, once.
    k.select = u"SELECT BMali.*, BCustomer.Cust02, BBank.Bank02, BDevicePos.Pos06 FROM BMali"
               " LEFT OUTER JOIN BCustomer ON BMali.Mali03 = BCustomer.Cust01"
               " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"
               " LEFT OUTER JOIN BDevicePos ON BDevicePos.Pos01 = (SELECT MIN(t.Pos01)"
               " FROM BDevicePos t WHERE t.Pos02 = BMali.Mali02)"_s;
    // Receipts in a state other than collected or outstanding stay out of the list, and
    // rowClicked() relies on that when it tells just two modes apart.
    k.scope = {u"Mali21 = :p1 AND (Mali07 = :p2 OR Mali07 = :p3) AND Mali06 = :p4"_s,
               {{"p1", kindCode(DocumentKind::CardTerminalReceipt)},
                {"p2", kindCode(ChequeState::Collected)},
                {"p3", kindCode(ChequeState::Outstanding)},
                {"p4", kindCode(MovementKind::IntoBankAccount)}}};
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"Cust02"_s, u"(از) طرف حساب"_s, 150},
                 {u"Pos06"_s, u"(به) نام پايانه"_s, 130},
                 {u"Bank02"_s, u"نام بانک"_s, 110},
                 {u"Mali13"_s, u"شماره فيش"_s, 90},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Mali10"_s, u"توضيحات"_s, 150}};
    // Here the amounts keep their digits as typed.
    SearchFilter amounts = moneyFilters::amounts();
    amounts.regroup = false;
    // The terminal filter compares Mali02, the receipt's bank account, so it cannot tell apart two
    // terminals on one account.
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::party(),
        moneyFilters::description(),
        amounts,
        {SearchFilter::Lookup,
         u"Mali11"_s,
         u"chb_bank"_s,
         u"نام بانک"_s,
         {u"cmb_bank"_s},
         {},
         MoneyLookup::Bank},
        {SearchFilter::Digits, u"Mali13"_s, u"chb_fish"_s, u"شماره فيش :"_s, {u"ed_fish"_s}},
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_payane"_s,
         u"پايانه :"_s,
         {u"cmb_device_pos"_s},
         {},
         MoneyLookup::Terminal},
    };
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    k.printTitle = u".:: ليست دريافت (پايانه فروشگاهي) - طرف حساب"_s;
    // The widths add up to 265 (20 + 22 + 40 + 36 + 30 + 28 + 28 + 61), which needs the landscape
    // page set below; recheck the sum when changing a column.
    k.printColumns = {
        {u"شماره سند"_s, u"Mali01"_s, 20},     {u"تاريخ سند"_s, u"Mali04"_s, 22},
        {u"(از) طرف حساب"_s, u"Cust02"_s, 40}, {u"نام دستگاه پايانه"_s, u"Pos06"_s, 36},
        {u"نام بانک"_s, u"Bank02"_s, 30},      {u"شماره فيش"_s, u"Mali13"_s, 28},
        {u"مبلغ"_s, u"Mali05"_s, 28, true},    {u"توضيحات"_s, u"Mali10"_s, 61}};
    k.landscape = true;
    // Gives the receipt as two ledger lines, so :doc1 and :doc2 both take the same document
    // number. For an amount of 500 the party's line has bedehkar 0 and bestankar 500, the
    // account's line the reverse, and the ORDER BY puts the party first. UNION matches columns by
    // position, so the halves must keep the same order and count.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali13, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, Cust01 AS C, Cust02 AS N FROM BMali"
        " LEFT OUTER JOIN BCustomer ON Cust01 = Mali03"
        " WHERE Mali01 = :doc1 AND Mali24 = 5"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali13, Mali10, Mali05 AS bedehkar,"
        " 0 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali02"
        " WHERE Mali01 = :doc2 AND Mali23 = 2"
        " ORDER BY bedehkar"_s;
    k.receiptHeader = {{u"شماره فيش :"_s, u"Mali13"_s}};
    k.exportStem = u"DPayane-Cust"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportPosReceiptsToExcel(model, path, total);
    };
    // The caller owns the new form through the unique_ptr; the list is passed for both arguments.
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_DPos>(list, list); };
    return k;
}

Tfr_ListDPos::Tfr_ListDPos(QWidget *parent) : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_ListDPos"_s);
    btn_vosool = addButton(u"btn_vosool"_s, u"وصول حواله POS"_s);
    connect(btn_vosool, &QPushButton::clicked, this, &Tfr_ListDPos::btn_vosoolClick);
    // Follows clicks and not the current row, so moving by keyboard leaves the chosen receipt as
    // it was.
    connect(DBGrid1, &QAbstractItemView::clicked, this, &Tfr_ListDPos::rowClicked);
}

void Tfr_ListDPos::rowClicked(const QModelIndex &index)
{
    // The row clicked is the one the button acts on, whatever the grid shows later.
    const QSqlRecord row = DBGrid1->record(index.row());
    // An empty record leaves the earlier choice in place.
    if (row.isEmpty())
        return;
    m_chosenRow = row.value(u"Mali00"_s).toLongLong();
    // Format 'f' with no decimals keeps long numbers whole: 1234567 would otherwise come out as
    // 1.23457e+06.
    m_chosenNumber = QString::number(row.value(u"Mali01"_s).toDouble(), 'f', 0);
    // 2 means collected, so the button will undo it; 1 means it can be collected.
    m_mode = row.value(u"Mali07"_s).toInt() == kindCode(ChequeState::Collected) ? 2 : 1;
    showMode();
}

void Tfr_ListDPos::showMode()
{
    btn_vosool->setText(m_mode == 2 ? u"برگشت از وصول"_s : u"وصول حواله POS"_s);
}

void Tfr_ListDPos::btn_vosoolClick()
{
    if (DBGrid1->rowCount() == 0)
        return;
    if (AskYesNo(QString(), u"آيا از وصول/برگشت از وصول اين سند اطمينان داريد؟"_s) != Desktop::Yes)
        return;
    // Mode 0 means no receipt has been chosen yet.
    if (m_mode == 0)
        return;
    // Fixed before m_mode changes, because the audit text and the new mode below depend on it.
    const bool collect = m_mode == 1;
    // A receipt another station has moved since the list was read is refused with its
    // state, and nothing is audited.
    if (!guardedRun(objectName(), [&] {
            setCardReceiptCollected(Tfr_dm::instance().connection(), m_chosenRow, collect);
        }))
        return;
    Tfr_dm &dm = Tfr_dm::instance();
    // The place is the title and the document number, parted by one backslash.
    dm.InOutUser(dm.UserCode, trimmedTitle() + u"\\"_s + m_chosenNumber,
                 collect ? u"وصول حواله پايانه فروشگاهي"_s
                         : u"برگشت از وصول حواله پايانه فروشگاهي"_s);
    ShowMsg(collect ? u"پيام"_s : QString(), u"عمليات با موفقيت انجام شد"_s);
    // The chosen row now stands in the other state.
    m_mode = collect ? 2 : 1;
    // The choice is kept after the change, so a second press reverses the same receipt without
    // another click.
    showMode();
    documentSaved();
}

void registerListDPos()
{
    FormRegistration(u"Tfr_ListDPos"_s, modalForm<Tfr_ListDPos>());
}
