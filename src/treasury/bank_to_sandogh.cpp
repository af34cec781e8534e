/*
 * Edits and lists the withdrawals from a bank account into a cash box, which are rows of BMali. In
 * the form, loadRow spreads a stored row over the boxes and document() gathers the boxes into a
 * BankTransfer, from which both check() and columns() work. The list is a description rather than
 * code: describe() supplies its query, filters, columns, print layout and receipt, and the factory
 * that opens the form. The constructor has to create the boxes before it wires their signals.
 */
#include "treasury/bank_to_sandogh.h"

#include "core/dates.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "export/Excel.h"
#include "core/form_registry.h"
#include "treasury/money_lookup.h"
#include "treasury/register.h"
#include "treasury/treasury_forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_bank_to_sandogh::Tfr_bank_to_sandogh(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"بانک به صندوق             "_s, parent)
{
    setObjectName(u"fr_bank_to_sandogh"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    cmb_bank_acc = addLookup(rows, u"از حساب بانکي :"_s, MoneyLookup::BankAccount,
                             u"cmb_bank_acc"_s, u"SpeedButton2"_s, u"ed_code_hesab"_s);
    // addLookup hands back the combo, so the code box beside it is fetched by the object name just
    // passed in. The two strings must stay equal: findChild gives null for an unknown name, and
    // clearDocument uses the pointer unchecked.
    ed_code_hesab = findChild<DigitEdit *>(u"ed_code_hesab"_s);
    cmb_sandogh = addLookup(rows, u"  به صندوق  :"_s, MoneyLookup::CashBox, u"cmb_sandogh"_s,
                            u"SpeedButton1"_s, u"ed_code_sandogh"_s);
    ed_code_sandogh = findChild<DigitEdit *>(u"ed_code_sandogh"_s);
    addAmount(rows, u"مبلغ به ريال :"_s, u"lbl_horof"_s);
    m_cheque.addSwitch(rows, u"chb_interneti"_s);
    // The form's own pointers are aliases of the boxes held by m_cheque, each taken after the add
    // call for that box.
    chb_interneti = m_cheque.electronic;
    m_cheque.addNumber(rows, this);
    ed_num = m_cheque.number;
    m_cheque.addDate(rows);
    ed_date_cheque = m_cheque.date;
    ed_exp = m_cheque.addDescription(rows, u"شرح چک : "_s);
    lbl_mojodi_par = addFigure(rows, u"موجودي فعلي بانک پرداخت کننده :"_s, u"lbl_mojodi_par"_s);
    lbl_mojodi_dar = addFigure(rows, u"موجودي فعلي صندوق دريافت کننده :"_s, u"lbl_mojodi_dar"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    connect(chb_interneti, &QCheckBox::toggled, this, &Tfr_bank_to_sandogh::chb_internetiClick);
    connect(m_cheque.accounts, &QToolButton::clicked, this, [this] {
        if (openBankAccountList(this))
            guardedRun(objectName(),
                       [this] { fillLookup(cmb_bank_acc, MoneyLookup::BankAccount); });
    });
    // activated and textEdited fire for the user's actions and not for values set by code, so
    // loading a row runs no balance query per box; loadRow asks for the balances once at its end.
    for (CodeCombo *combo : {cmb_bank_acc, cmb_sandogh})
        connect(combo, &QComboBox::activated, this, &Tfr_bank_to_sandogh::showBalances);
    for (DigitEdit *code : {ed_code_hesab, ed_code_sandogh})
        connect(code, &QLineEdit::textEdited, this, &Tfr_bank_to_sandogh::showBalances);
}

void Tfr_bank_to_sandogh::chb_internetiClick()
{
    m_cheque.showLook();
}

void Tfr_bank_to_sandogh::showBalances()
{
    showAccountBalance(this, cmb_bank_acc, kindCode(PartyKind::BankAccount), lbl_mojodi_par);
    // The cash box's balance counts the documents dated up to today.
    showAccountBalance(this, cmb_sandogh, kindCode(PartyKind::CashBox), lbl_mojodi_dar,
                       JalaliToday());
}

void Tfr_bank_to_sandogh::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    // Mali02 is the receiving side of the document and Mali03 the paying side, hence the cash box
    // comes from the first and the bank account from the second.
    setCodeAndCombo(ed_code_sandogh, cmb_sandogh, row.value(u"Mali02"_s));
    setCodeAndCombo(ed_code_hesab, cmb_bank_acc, row.value(u"Mali03"_s));
    // The stored description, the electronic prefix included: saving it again does not
    // add the prefix a second time.
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    ed_num->setText(row.value(u"Mali08"_s).toString());
    // A row with no value in Mali22 reads as 0 and so loads as a cheque.
    const bool electronic = row.value(u"Mali22"_s).toInt() == 1;
    // Setting the switch would otherwise run chb_internetiClick through toggled. showLook is
    // called directly instead, which also covers the case where the switch already had this value
    // and no signal would come.
    const QSignalBlocker quiet(chb_interneti);
    chb_interneti->setChecked(electronic);
    m_cheque.showLook();
    // The stored date goes into the box for a cheque alone; for an electronic transfer the box
    // stays as showLook left it.
    if (!electronic)
        ed_date_cheque->setDate(row.value(u"Mali09"_s).toString());
    showBalances();
}

void Tfr_bank_to_sandogh::clearDocument()
{
    for (DigitEdit *code : {ed_code_hesab, ed_code_sandogh})
        code->clear();
    for (CodeCombo *combo : {cmb_bank_acc, cmb_sandogh})
        combo->setCode(QVariant());
    ed_num->clear();
    ed_exp->clear();
    amountWords->setText(u"0"_s);
    const QSignalBlocker quiet(chb_interneti);
    chb_interneti->setChecked(false);
    m_cheque.showLook();
    // With no account chosen there is nothing to query, so the figures are set to zero directly.
    lbl_mojodi_par->setText(u"0"_s);
    lbl_mojodi_dar->setText(u"0"_s);
}

BankTransfer Tfr_bank_to_sandogh::document() const
{
    BankTransfer t;
    t.date = ed_date_sanad->date();
    // Without a choice the field keeps the default of BankTransfer, so an unchosen account is not
    // mistaken for a code read from the combo.
    if (cmb_bank_acc->hasChoice())
        t.from = cmb_bank_acc->code().toInt();
    if (cmb_sandogh->hasChoice())
        t.to = cmb_sandogh->code().toInt();
    t.electronic = chb_interneti->isChecked();
    t.chequeNumber = ed_num->text();
    t.chequeDate = ed_date_cheque->date();
    t.amount = ed_price->amount();
    t.description = ed_exp->text();
    return t;
}

Refusable Tfr_bank_to_sandogh::check() const
{
    Refusable refusal;
    // When the check itself fails, refusal is still empty and would read as consent to save. A
    // refusal without texts is returned instead, so the save stops and ed_num is named as the box.
    if (!guardedRun(objectName(),
                    [&] { refusal = checkBankToCashBox(document(), formMode(Mode)); }))
        return Refusal{{}, {}, u"ed_num"_s};
    return refusal;
}

MaliColumns Tfr_bank_to_sandogh::columns() const
{
    // Built from the same document() as check(), so the columns hold what was checked as long as
    // no box changes in between.
    return bankToCashBoxColumns(document());
}

MoneyListKind Tfr_list_bank_to_sandogh::describe()
{
    MoneyListKind k;
    k.title = u" گزارش بانک به صندوق            "_s;
    k.menuCode = 125;
    // The account type is tested in the ON clause and not in a WHERE, so a document whose cash box
    // has no BAccount row is still listed, with an empty Acct02.
    k.select = u"SELECT BMali.*, BAccount.Acct01, BAccount.Acct02, BAccount.Acct03,"
               " BAccount.Acct04, BBankAccount.* FROM BMali"
               " LEFT OUTER JOIN BAccount ON (BMali.Mali02 = BAccount.Acct01"
               " AND BAccount.Acct04 = 1)"
               " LEFT OUTER JOIN BBankAccount ON BBankAccount.BAcc01 = BMali.Mali03"_s;
    k.scope = bankToCashBoxScope();
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"BAcc12"_s, u"(از) حساب بانکي"_s, 190},
                 {u"Acct02"_s, u"(به) صندوق"_s, 130},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Mali08"_s, u"شماره چک / پيگيري "_s, 110},
                 {u"Mali09"_s, u"تاريخ چک"_s, 80},
                 {u"Mali10"_s, u"شرح چک"_s, 180}};
    // The order here is the order of the filter list. The cash box filter is spelled out because
    // it searches Mali02, the receiving side.
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::fromBankAccount(),
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_be_hesab"_s,
         u"به صندوق :"_s,
         {u"ed_code_sandogh"_s, u"cmb_sandogh"_s},
         {},
         MoneyLookup::CashBox},
        moneyFilters::description(),
        moneyFilters::amounts(),
        moneyFilters::chequeNumber(),
        moneyFilters::chequeDates(),
    };
    k.searchEntry = u"N8"_s;
    k.helpCaption = u"راهنماي کليدهاي ميانبر"_s;
    k.printTitle = u".:: گزارش بانک به صندوق"_s;
    k.printColumns = {
        {u"شماره سند"_s, u"Mali01"_s, 18},         {u"تاريخ سند"_s, u"Mali04"_s, 22},
        {u"(از) حساب بانکي "_s, u"BAcc12"_s, 50},  {u"(به) صندوق "_s, u"Acct02"_s, 36},
        {u"شماره چک / پيگيري"_s, u"Mali08"_s, 30}, {u"تاريخ چک"_s, u"Mali09"_s, 22},
        {u"مبلغ"_s, u"Mali05"_s, 28, true},        {u"توضيحات"_s, u"Mali10"_s, 54}};
    k.landscape = true;
    // The receipt is one document seen as two ledger lines: the bank account credited and the cash
    // box debited. For an amount of 500 the halves give bedehkar 0, bestankar 500 and bedehkar
    // 500, bestankar 0, so ordering by bedehkar puts the bank's line first. UNION matches columns
    // by position, so both halves must keep the same column order; the third column is the
    // opposite account in each. :doc1 and :doc2 need the same number to describe one document.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali08, Mali09, Mali10, 0 AS bedehkar,"
        " Mali05 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali03"
        " WHERE Mali01 = :doc1 AND Mali24 = 2"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali08, Mali09, Mali10,"
        " Mali05 AS bedehkar, 0 AS bestankar, Acct01 AS C, Acct02 AS N FROM BMali"
        " LEFT OUTER JOIN BAccount ON Acct01 = Mali02 AND Acct04 = 1"
        " WHERE Mali01 = :doc2 AND Mali23 = 1"
        " ORDER BY bedehkar"_s;
    k.receiptHeader = {{u"شماره چک :"_s, u"Mali08"_s}};
    k.exportStem = u"Bank-To-Sandogh"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportBankToCashBoxToExcel(model, path, total);
    };
    // The list is both the form's MoneyList and its Qt parent. The returned pointer owns the form,
    // so it has to be released before the list is destroyed, or the parent would delete the form
    // as well.
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_bank_to_sandogh>(list, list); };
    return k;
}

Tfr_list_bank_to_sandogh::Tfr_list_bank_to_sandogh(QWidget *parent)
    : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_list_bank_to_sandogh"_s);
}

void registerListBankToSandogh()
{
    FormRegistration(u"Tfr_list_bank_to_sandogh"_s, modalForm<Tfr_list_bank_to_sandogh>());
}
