/*
 * Records money moved between two of the business's own bank accounts and lists such transfers.
 * The form gathers its boxes into one BankTransfer through document(), and both the check before
 * saving and the columns written are built from it. A stored row comes back through loadRow. In
 * both directions Mali02 is the receiving account and Mali03 the paying one, and the list's joins
 * and receipt depend on that. The list itself is mostly data, filled in by describe().
 */
#include "treasury/BankToBank.h"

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

Tfr_BankToBank::Tfr_BankToBank(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u" بانک به بانک             "_s, parent)
{
    setObjectName(u"fr_BankToBank"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    cmb_bank_az = addLookup(rows, u"از حساب بانکي :"_s, MoneyLookup::BankAccount, u"cmb_bank_az"_s,
                            u"SpeedButton2"_s, u"ed_code_az"_s);
    // addLookup hands back the combo, so the code box is found by the object name just given to
    // it. The two strings must stay equal, or the pointer is null when clearDocument uses it.
    ed_code_az = findChild<DigitEdit *>(u"ed_code_az"_s);
    cmb_bank_be = addLookup(rows, u"به حساب بانکي :"_s, MoneyLookup::BankAccount, u"cmb_bank_be"_s,
                            u"SpeedButton1"_s, u"ed_code_be"_s);
    ed_code_be = findChild<DigitEdit *>(u"ed_code_be"_s);
    m_cheque.addNumber(rows, this);
    ed_num = m_cheque.number;
    m_cheque.addDate(rows);
    ed_date_cheque = m_cheque.date;
    addAmount(rows, u"مبلغ : "_s, u"lbl_horof"_s);
    m_cheque.addSwitch(rows, u"chb_interneti"_s);
    chb_interneti = m_cheque.electronic;
    ed_exp = m_cheque.addDescription(rows, u"شرح چک : "_s);
    lbl_mojodi_par = addFigure(rows, u"موجودي فعلي بانک پرداخت کننده :"_s, u"lbl_mojodi_par"_s);
    lbl_mojodi_dar = addFigure(rows, u"موجودي فعلي بانک دريافت کننده :"_s, u"lbl_mojodi_dar"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    connect(chb_interneti, &QCheckBox::toggled, this, &Tfr_BankToBank::chb_internetiClick);
    // Either side may show an account changed in the register, so both combos are refilled.
    connect(m_cheque.accounts, &QToolButton::clicked, this, [this] {
        if (openBankAccountList(this))
            guardedRun(objectName(), [this] {
                fillLookup(cmb_bank_az, MoneyLookup::BankAccount);
                fillLookup(cmb_bank_be, MoneyLookup::BankAccount);
            });
    });
    // activated and textEdited fire on the user's own action, not when code sets a box, so loadRow
    // has to call showBalances itself.
    for (CodeCombo *combo : {cmb_bank_az, cmb_bank_be})
        connect(combo, &QComboBox::activated, this, &Tfr_BankToBank::showBalances);
    for (DigitEdit *code : {ed_code_az, ed_code_be})
        connect(code, &QLineEdit::textEdited, this, &Tfr_BankToBank::showBalances);
}

void Tfr_BankToBank::chb_internetiClick()
{
    m_cheque.showLook();
}

void Tfr_BankToBank::showBalances()
{
    const int bank = kindCode(PartyKind::BankAccount);
    showAccountBalance(this, cmb_bank_az, bank, lbl_mojodi_par);
    showAccountBalance(this, cmb_bank_be, bank, lbl_mojodi_dar);
}

void Tfr_BankToBank::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    // The receiving side is read from Mali02 and the paying side from Mali03; swapping them would
    // show the transfer reversed.
    setCodeAndCombo(ed_code_be, cmb_bank_be, row.value(u"Mali02"_s));
    setCodeAndCombo(ed_code_az, cmb_bank_az, row.value(u"Mali03"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    ed_num->setText(row.value(u"Mali08"_s).toString());
    const bool electronic = row.value(u"Mali22"_s).toInt() == 1;
    // With its signals blocked the switch does not run chb_internetiClick, so showLook is called
    // by hand once the new state is set.
    const QSignalBlocker quiet(chb_interneti);
    chb_interneti->setChecked(electronic);
    m_cheque.showLook();
    if (!electronic)
        ed_date_cheque->setDate(row.value(u"Mali09"_s).toString());
    showBalances();
}

void Tfr_BankToBank::clearDocument()
{
    for (DigitEdit *code : {ed_code_az, ed_code_be})
        code->clear();
    for (CodeCombo *combo : {cmb_bank_az, cmb_bank_be})
        combo->setCode(QVariant());
    ed_num->clear();
    ed_exp->clear();
    const QSignalBlocker quiet(chb_interneti);
    chb_interneti->setChecked(false);
    m_cheque.showLook();
    lbl_mojodi_par->setText(u"0"_s);
    lbl_mojodi_dar->setText(u"0"_s);
}

BankTransfer Tfr_BankToBank::document() const
{
    BankTransfer t;
    t.date = ed_date_sanad->date();
    // Without a choice the account keeps BankTransfer's default, and checkBankToBank is left to
    // judge it.
    if (cmb_bank_az->hasChoice())
        t.from = cmb_bank_az->code().toInt();
    if (cmb_bank_be->hasChoice())
        t.to = cmb_bank_be->code().toInt();
    t.electronic = chb_interneti->isChecked();
    t.chequeNumber = ed_num->text();
    t.chequeDate = ed_date_cheque->date();
    t.amount = ed_price->amount();
    t.description = ed_exp->text();
    return t;
}

Refusable Tfr_BankToBank::check() const
{
    Refusable refusal;
    // guardedRun returns false when the check could not be finished. An empty refusal would then
    // read as permission to save, so a Refusal without texts, naming only the box ed_num, is
    // returned instead.
    if (!guardedRun(objectName(), [&] { refusal = checkBankToBank(document(), formMode(Mode)); }))
        return Refusal{{}, {}, u"ed_num"_s};
    return refusal;
}

MaliColumns Tfr_BankToBank::columns() const
{
    return bankToBankColumns(document());
}

MoneyListKind Tfr_ListBankToBank::describe()
{
    MoneyListKind k;
    k.title = u" گزارش بانک به بانک             "_s;
    k.menuCode = 118;
    // accBed is joined on Mali02 and accBes on Mali03, so nameBed is the receiver's name and
    // nameBes the payer's. The outer joins keep a transfer listed even when an account row is
    // gone; its name is then null.
    k.select = u"SELECT BMali.*, accBed.BAcc01 AS codeBed, accBed.BAcc12 AS nameBed,"
               " accBes.BAcc01 AS codeBes, accBes.BAcc12 AS nameBes FROM BMali"
               " LEFT OUTER JOIN BBankAccount AS accBed ON accBed.BAcc01 = BMali.Mali02"
               " LEFT OUTER JOIN BBankAccount AS accBes ON accBes.BAcc01 = BMali.Mali03"_s;
    k.scope = bankToBankScope();
    k.order = u"ORDER BY BMali.Mali01"_s;
    k.columns = {{u"Mali01"_s, u"سند"_s, 60, StripedGrid::Number},
                 {u"Mali04"_s, u"تاريخ سند"_s, 80},
                 {u"nameBes"_s, u"(از) حساب بانکي"_s, 170},
                 {u"nameBed"_s, u"(به) حساب بانکي"_s, 170},
                 {u"Mali08"_s, u"شماره چک / پيگيري"_s, 110},
                 {u"Mali09"_s, u"تاريخ چک"_s, 80},
                 {u"Mali05"_s, u"مبلغ"_s, 100, StripedGrid::Amount},
                 {u"Mali10"_s, u"توضيحات"_s, 170}};
    k.filters = {
        moneyFilters::documentNumbers(),
        moneyFilters::fromBankAccount(),
        {SearchFilter::Lookup,
         u"Mali02"_s,
         u"chb_be_hesab"_s,
         u"به حساب بانکي :"_s,
         {u"ed_code_be"_s, u"cmb_bank_be"_s},
         {},
         MoneyLookup::BankAccount},
        moneyFilters::description(),
        moneyFilters::amounts(),
        moneyFilters::chequeNumber(),
        moneyFilters::chequeDates(),
    };
    k.searchEntry = u"N8"_s;
    k.printTitle = u".:: گزارش بانک به بانک"_s;
    k.printColumns = {
        {u"شماره سند"_s, u"Mali01"_s, 18},         {u"تاريخ سند"_s, u"Mali04"_s, 22},
        {u"(از) حساب بانکي "_s, u"nameBes"_s, 48}, {u"(به) حساب بانکي"_s, u"nameBed"_s, 48},
        {u"شماره چک / پيگيري"_s, u"Mali08"_s, 30}, {u"تاريخ چک"_s, u"Mali09"_s, 22},
        {u"مبلغ"_s, u"Mali05"_s, 28, true},        {u"توضيحات"_s, u"Mali10"_s, 44}};
    k.landscape = true;
    // The receipt shows one transfer as two rows. For 500 moved from account 3 to account 7, the
    // first half gives code 3 with bestankar 500 and the second gives code 7 with bedehkar 500.
    // Sorting by bedehkar puts the paying row, with its 0, first. UNION matches columns by
    // position, so in the second row the third column, named Mali02, holds Mali03: in both rows it
    // is the other account.
    k.receiptSql =
        u"SELECT Mali01, Mali03 AS code, Mali02, Mali04, Mali08, Mali09, Mali12, Mali10,"
        " 0 AS bedehkar, Mali05 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali03"
        " WHERE Mali01 = :doc1"
        " UNION"
        " SELECT Mali01, Mali02 AS code, Mali03, Mali04, Mali08, Mali09, Mali12, Mali10,"
        " Mali05 AS bedehkar, 0 AS bestankar, BAcc01 AS C, BAcc12 AS N FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BAcc01 = Mali02"
        " WHERE Mali01 = :doc2"
        " ORDER BY bedehkar"_s;
    k.receiptHeader = {{u"شماره چک :"_s, u"Mali08"_s}};
    k.exportStem = u"Bank-To-Bank"_s;
    k.exportRoutine = [](QAbstractItemModel &model, const QString &path, const QString &total) {
        return ExportBankToBankToExcel(model, path, total);
    };
    // The list is passed twice: as the MoneyList the form works with and as its Qt parent.
    k.makeForm = [](MoneyList *list) { return std::make_unique<Tfr_BankToBank>(list, list); };
    return k;
}

Tfr_ListBankToBank::Tfr_ListBankToBank(QWidget *parent)
    : MoneyList([](int) { return describe(); }, parent)
{
    setObjectName(u"fr_ListBankToBank"_s);
}

void registerListBankToBank()
{
    FormRegistration(u"Tfr_ListBankToBank"_s, modalForm<Tfr_ListBankToBank>());
}
