#include "treasury/cheque_reversals.h"

#include "core/desktop.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/form_registry.h"
#include "treasury/money_store.h"
#include "treasury/register.h"
#include "treasury/treasury_lists.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

QString code(auto kind)
{
    return QString::number(kindCode(kind));
}

// A received cheque with the party who gave it and its bank.
const QString receivedSelect =
    u"SELECT BMali.*, BCustomer.Cust01, BCustomer.Cust02, BCustomer.Cust02 AS Bed,"
    " BBank.Bank02 FROM BMali"
    " LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali03"
    " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"_s;

// The cheque's giver and bank, as both the lodged and the bounced lists show them.
QList<StripedGrid::Column> receivedColumns()
{
    return {{u"Cust02"_s, u"نام صاحب چک"_s, 170},
            {u"Mali09"_s, u"تاريخ چک"_s, 90},
            {u"Mali08"_s, u"شماره چک"_s, 100},
            {u"Bank02"_s, u"نام بانک"_s, 110},
            {u"Mali12"_s, u"شعبه"_s, 90},
            {u"Mali19"_s, u"شماره حساب"_s, 110},
            {u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount}};
}

QList<ListPrintColumn> receivedPrint(const QString &giver, const QString &bank)
{
    return {{u"نام صاحب چک"_s, giver, 40},     {u"تاريخ چک"_s, u"Mali09"_s, 22},
            {u"شماره چک"_s, u"Mali08"_s, 24},  {bank, u"Bank02"_s, 25},
            {u"شعبه"_s, u"Mali12"_s, 20},      {u"شماره حساب"_s, u"Mali19"_s, 25},
            {u"مبلغ"_s, u"Mali05"_s, 22, true}};
}

const QString askReturn = u"آيا از عودت اين چك مطمئن هستيد؟"_s;
const QString askBack = u"آيا از برگشت اين چك مطمئن هستيد؟"_s;

ChequeReversalKind hesabKind()
{
    ChequeReversalKind k;
    k.title = u" عودت از به حساب خواباندن چک             "_s;
    k.menuCode = 129;
    k.columns = receivedColumns();
    k.totalCaption = u"جمع کل :"_s;
    k.okCaption = u"تاييد   F2"_s;
    k.searchPanel = true;
    k.askText = askReturn;
    k.auditSeparator = u"/"_s;
    k.auditAction = u"عودت چک"_s;
    k.auditFirst = false;
    return k;
}

ChequeReversalKind bargashtiKind()
{
    ChequeReversalKind k;
    k.title = u"بازگشت از حالت برگشتي               "_s;
    k.menuCode = 130;
    k.columns = receivedColumns();
    k.totalCaption = u"جمع کل :"_s;
    k.okCaption = u"تاييد   F2"_s;
    k.searchPanel = true;
    k.askTitle = u"اخطار"_s;
    k.askText = askBack;
    k.doneTitle = u"پيام"_s;
    k.auditSeparator = u"\\"_s;
    k.auditAction = u"عودت از حالت برگشتي"_s;
    return k;
}

ChequeReversalKind vosoolKind()
{
    ChequeReversalKind k;
    k.title = u"بازگشت از حالت وصول             "_s;
    k.menuCode = 131;
    k.totalCaption = u"جمـع :"_s;
    k.okCaption = u"تاييد  F2"_s;
    k.askText = askBack;
    k.doneTitle = u"پيام"_s;
    k.auditSeparator = u"\\سند:"_s;
    k.auditAction = u"عودت از حالت وصول"_s;
    return k;
}

} // namespace

Tfr_back_from_hesab::Tfr_back_from_hesab(QWidget *parent) : ChequeReversalForm(hesabKind(), parent)
{
    setObjectName(u"fr_back_from_hesab"_s);
    lbl_bank = new QLabel(u"نام حساب بانکي :"_s, this);
    lbl_bank->setObjectName(u"lbl_bank"_s);
    cmb_bank_acc = namedWidget<CodeCombo>(this, u"cmb_bank_acc"_s);
    cmb_bank_acc->setMinimumWidth(250);
    lbl_bank->setBuddy(cmb_bank_acc);
    addToTop(lbl_bank);
    addToTop(cmb_bank_acc);
    connect(cmb_bank_acc, &QComboBox::activated, this, [this] { btn_searchClick(); });
}

void Tfr_back_from_hesab::FormShow()
{
    guardedRun(objectName(), [this] {
        const TreasuryList accounts = qry_bank_acc();
        cmb_bank_acc->fill(accounts.sql, u"BAcc01"_s, u"BAcc12"_s, accounts.params);
    });
    ChequeReversalForm::FormShow();
}

void Tfr_back_from_hesab::runSearch()
{
    if (!cmb_bank_acc->hasChoice()) {
        clearRows();
        ShowMsg(u"پيام"_s, u"لطفا نام حساب بانکي را انتخاب نمائيد"_s);
        cmb_bank_acc->setFocus();
        return;
    }
    // The cheques lodged in the chosen bank account.
    openRows(MaliListQuery(receivedSelect,
                           {u"BMali.Mali17 = :p1 AND BMali.Mali07 = %1 AND BMali.Mali06 = %2"
                            " AND BMali.Mali23 = %3"_s.arg(code(ChequeState::Outstanding),
                                                           code(MovementKind::ReceivedCheque),
                                                           code(PartyKind::BankAccount)),
                            {{"p1", cmb_bank_acc->code()}}},
                           u"ORDER BY BMali.Mali01"_s));
}

ChequeResult Tfr_back_from_hesab::undo(ChequeCycle &cycle, double cheque)
{
    return cycle.undoLodging(cheque);
}

report::Layout Tfr_back_from_hesab::printLayout() const
{
    return columnsPrint(u" .:: عودت از به حساب خواباندن چک"_s,
                        receivedPrint(u"Cust02"_s, u"نام بانک"_s));
}

Tfr_back_from_bargashti::Tfr_back_from_bargashti(QWidget *parent)
    : ChequeReversalForm(bargashtiKind(), parent)
{
    setObjectName(u"fr_back_from_bargashti"_s);
}

void Tfr_back_from_bargashti::FormShow()
{
    btn_searchClick();
    ChequeReversalForm::FormShow();
}

void Tfr_back_from_bargashti::runSearch()
{
    // Bounced received cheques that lay in a cash box or had been passed on; one
    // bounced while lodged keeps its bank account's kind and is not taken back here.
    openRows(MaliListQuery(receivedSelect,
                           {u"BMali.Mali02 = %1 AND BMali.Mali07 = %2 AND BMali.Mali06 = %3"
                            " AND BMali.Mali23 = %1"_s.arg(code(PartyKind::ReceivedDocuments),
                                                           code(ChequeState::Bounced),
                                                           code(MovementKind::ReceivedCheque)),
                            {}},
                           u"ORDER BY BMali.Mali09"_s));
}

ChequeResult Tfr_back_from_bargashti::undo(ChequeCycle &cycle, double cheque)
{
    return cycle.undoBounce(cheque);
}

report::Layout Tfr_back_from_bargashti::printLayout() const
{
    return columnsPrint(u" .:: ليست چک هاي برگشتي"_s, receivedPrint(u"Cust02"_s, u"نام بانک"_s));
}

Tfr_back_from_vosool::Tfr_back_from_vosool(QWidget *parent)
    : ChequeReversalForm(vosoolKind(), parent)
{
    setObjectName(u"fr_back_from_vosool"_s);
    rb_par = namedWidget<QRadioButton>(this, u"rb_par"_s);
    rb_par->setText(u"انتخاب چک هاي پرداختي"_s);
    rb_par->setChecked(true);
    rb_dar = namedWidget<QRadioButton>(this, u"rb_dar"_s);
    rb_dar->setText(u"انتخاب چک هاي دريافتي"_s);
    cmb_kind = namedWidget<QComboBox>(this, u"cmb_kind"_s);
    cmb_kind->addItems({u"طرف حساب"_s, u"هزينه"_s});
    cmb_kind->setMinimumWidth(120);
    addToTop(rb_par);
    addToTop(rb_dar);
    addToTop(cmb_kind);
    connect(rb_par, &QRadioButton::clicked, this, &Tfr_back_from_vosool::rb_parClick);
    connect(rb_dar, &QRadioButton::clicked, this, &Tfr_back_from_vosool::rb_darClick);
    connect(cmb_kind, &QComboBox::activated, this, &Tfr_back_from_vosool::build);
}

bool Tfr_back_from_vosool::paid() const
{
    return rb_par->isChecked();
}

void Tfr_back_from_vosool::rb_parClick()
{
    cmb_kind->setCurrentIndex(0);
    build();
}

void Tfr_back_from_vosool::rb_darClick()
{
    build();
}

void Tfr_back_from_vosool::build()
{
    btn_searchClick();
}

void Tfr_back_from_vosool::FormShow()
{
    build();
    ChequeReversalForm::FormShow();
}

void Tfr_back_from_vosool::runSearch()
{
    cmb_kind->setVisible(paid());
    resetPrint();
    if (!paid()) {
        // The giver's column under a shorter title.
        QList<StripedGrid::Column> columns = receivedColumns();
        columns.first().title = u"صاحب چک"_s;
        columns.first().width = 150;
        DBGrid1->setColumns(columns);
        // Received cheques collected in cash or through the bank.
        openRows(MaliListQuery(
            receivedSelect,
            {u"BMali.Mali02 = %1 AND BMali.Mali06 = %2 AND BMali.Mali07 IN (%3, %4)"_s.arg(
                 code(PartyKind::ReceivedDocuments), code(MovementKind::ReceivedCheque),
                 code(ChequeState::IntoBank), code(ChequeState::IntoCashBox)),
             {}},
            u"ORDER BY BMali.Mali09"_s));
        return;
    }
    DBGrid1->setColumns({{u"Bed"_s, u"صاحب چک"_s, 150},
                         {u"Cust02"_s, u"نام حساب بانکي"_s, 250},
                         {u"Mali09"_s, u"تاريخ چک"_s, 90},
                         {u"Mali08"_s, u"شماره چک"_s, 100},
                         {u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount}});
    // Paid cheques collected through the operations form: they keep their issue date
    // in Mali15, which an electronic payment never has. The payee is a party or an
    // expense heading; the paying bank account shows in Cust01 and Cust02.
    const bool expense = cmb_kind->currentIndex() == 1;
    const QString payee =
        expense ? u" LEFT OUTER JOIN BAccount ON BAccount.Acct01 = BMali.Mali02"
                  " AND BAccount.Acct04 = %1"_s.arg(code(AccountType::ExpenseHeading))
                : u" LEFT OUTER JOIN BCustomer ON BCustomer.Cust01 = BMali.Mali02"_s;
    const QString select =
        u"SELECT BMali.*, BBankAccount.BAcc01 AS Cust01, BBankAccount.BAcc12 AS Cust02, "_s +
        (expense ? u"BAccount.Acct02"_s : u"BCustomer.Cust02"_s) +
        u" AS Bed, BBank.Bank02 FROM BMali"
        " LEFT OUTER JOIN BBankAccount ON BBankAccount.BAcc01 = BMali.Mali03"
        " LEFT OUTER JOIN BBank ON BBank.Bank01 = BMali.Mali11"_s +
        payee;
    openRows(
        MaliListQuery(select,
                      {u"BMali.Mali23 = :p1 AND BMali.Mali06 = %1 AND BMali.Mali07 = %2"
                       " AND BMali.Mali15 >= :p2"_s.arg(code(MovementKind::OutOfBankAccount),
                                                        code(ChequeState::Collected)),
                       {{"p1", kindCode(expense ? PartyKind::ExpenseHeading : PartyKind::Party)},
                        {"p2", DateEdit::emptyDate()}}},
                      u"ORDER BY BMali.Mali09"_s));
}

ChequeResult Tfr_back_from_vosool::undo(ChequeCycle &cycle, double cheque)
{
    return paid() ? cycle.undoPaidCollection(cheque) : cycle.undoCollection(cheque);
}

report::Layout Tfr_back_from_vosool::printLayout() const
{
    if (!paid())
        return columnsPrint(u" .:: ليست چک هاي دريافتي وصول شده"_s,
                            receivedPrint(u"Bed"_s, u"بانک"_s));
    report::Layout layout = columnsPrint(u" .:: ليست چک هاي پرداختي وصول شده"_s,
                                         {{u"نام صاحب چک"_s, u"Bed"_s, 45},
                                          {u"نام حساب بانکي"_s, u"Cust02"_s, 45},
                                          {u"تاريخ چک"_s, u"Mali09"_s, 25},
                                          {u"شماره چک"_s, u"Mali08"_s, 30},
                                          {u"مبلغ"_s, u"Mali05"_s, 33, true}});
    // Whose cheques they are, under the title.
    for (report::Band &band : layout.bands)
        if (band.kind == report::BandKind::PageHeader)
            band.objects << report::textObject(u"Memo_exp"_s, {50, 17, 90, 6}, {}, false,
                                               Qt::AlignCenter);
    return layout;
}

void Tfr_back_from_vosool::preparePrint(report::Report &report)
{
    if (paid())
        report.setText(u"Memo_exp"_s, cmb_kind->currentIndex() == 0
                                          ? u"چک هاي پرداختي به طرف حساب"_s
                                          : u"چک هاي پرداختي بابت هزينه ها"_s);
}

void registerChequeReversals()
{
    FormRegistration(u"Tfr_back_from_hesab"_s, modalForm<Tfr_back_from_hesab>());
    FormRegistration(u"Tfr_back_from_bargashti"_s, modalForm<Tfr_back_from_bargashti>());
    FormRegistration(u"Tfr_back_from_vosool"_s, modalForm<Tfr_back_from_vosool>());
}
