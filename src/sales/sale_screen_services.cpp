// The sales screen's prints and settlements: what the screen shows goes to the print
// engine and the settlement store, so the screen only names the commands.

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "sales/factor_forosh.h"
#include "sales/invoice_print.h"
#include "sales/register.h"
#include "sales/scratch_lines.h"
#include "sales/settlement_store.h"
#include "sales/tasvie.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kMessage = u"پيام"_s;

PrintOwner owner(const Tfr_factor_forosh &form)
{
    return {form.objectName(), form.title().trimmed()};
}

InvoiceOnScreen shown(const Tfr_factor_forosh &form)
{
    const SaleInvoice inv = form.invoiceOnScreen();
    InvoiceOnScreen s;
    s.number = form.invoiceNumber();
    s.party = inv.party;
    s.partyName = form.cmb_customer->hasChoice() ? form.cmb_customer->currentText() : QString();
    s.subName = inv.subCustomer;
    s.table = form.cmb_table->hasChoice() ? form.cmb_table->currentText() : QString();
    s.description = inv.description;
    s.saleKind = form.cmb_sales->hasChoice() ? form.cmb_sales->currentText() : QString();
    s.guests = inv.guests;
    s.totalText = form.ed_kol->text();
    s.payableText = form.ed_pardakht->text();
    s.total = inv.total;
    s.discount = inv.discount;
    s.deductions = inv.deductions;
    s.balance = RemoveCommas(form.ed_mande_factor->text()).toDouble();
    return s;
}

void print(Tfr_factor_forosh &form, SaleScreenServices::Print kind)
{
    switch (kind) {
    case SaleScreenServices::Print::Pos: {
        PosPrinters printers;
        if (guardedRun(form.objectName(), [&] { printers = LoadPrinters(); }))
            printPosSlips(shown(form), printers, owner(form),
                          form.manner().posPrintNeedsLines ? EmptyInvoice::Refuse
                                                           : EmptyInvoice::Print,
                          &form.CopyPrinterTold);
        return;
    }
    case SaleScreenServices::Print::A4:
        previewPageInvoice(report::PaperSize::A4, shown(form), owner(form), &form);
        return;
    case SaleScreenServices::Print::A5:
        previewPageInvoice(report::PaperSize::A5, shown(form), owner(form), &form);
        return;
    }
}

// The card panel of the quick card settlement, made on the screen the first time F7
// asks for it: the terminal (its bank account is the key), the customer's card bank
// and the slip number, with a button that hides it again.
QFrame *cardPanel(Tfr_factor_forosh &form)
{
    if (auto *panel = form.findChild<QFrame *>(u"pnl_kartkhan"_s))
        return panel;
    auto *panel = new QFrame(&form);
    panel->setObjectName(u"pnl_kartkhan"_s);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(panel);
    FieldGrid rows(column);
    CodeCombo *terminal = rows.combo(u" نام پايانه pos : "_s + u"*"_s, u"cmb_payane_pos"_s);
    CodeCombo *bank = rows.combo(u" نام بانک :"_s, u"cmb_bank_pos"_s);
    DigitEdit *slip = rows.number(u"شماره فيش :"_s, u"ed_fish_pos"_s);
    auto *close = new QPushButton(u"بستن"_s, panel);
    close->setObjectName(u"btn_close_kartkhan"_s);
    column->addWidget(close, 0, Qt::AlignLeft);
    QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
    // Leaving the bank goes on to the settle button.
    if (form.manner().bankChoiceMovesToCardButton)
        QObject::connect(bank, &CodeCombo::activated, &form,
                         [&form] { form.btn_sabt_kart->setFocus(); });
    guardedRun(form.objectName(), [&] {
        const TreasuryList terminals = qry_pos();
        terminal->fill(terminals.sql, u"Pos02"_s, u"Pos06"_s, terminals.params);
        const TreasuryList banks = qry_bank();
        bank->fill(banks.sql, u"Bank01"_s, u"Bank02"_s, banks.params);
        terminal->setCode(Tfr_dm::instance().setting(u"Tanz66"_s));
    });
    for (QWidget *box : std::initializer_list<QWidget *>{terminal, bank, slip})
        box->setMinimumWidth(180);
    panel->adjustSize();
    // Over the lines grid, clear of the line buttons beside it.
    panel->move(form.DBGrid1->mapTo(&form, QPoint(8, 8)));
    panel->hide();
    // A new invoice starts with the panel hidden and its bank and slip cleared.
    if (auto *fresh = form.findChild<QAction *>(u"act_new"_s))
        QObject::connect(fresh, &QAction::triggered, panel, [panel, bank, slip] {
            panel->hide();
            bank->setCode({});
            slip->clear();
        });
    return panel;
}

bool settingOn(const QString &column)
{
    return Tfr_dm::instance().setting(column).toInt() == 1;
}

// Whether the save will pass its first checks: a party, a line and a sale kind.
bool complete(Tfr_factor_forosh &form)
{
    bool hasLines = false;
    guardedRun(form.objectName(), [&] {
        hasLines = !ScratchLines(Tfr_dm::instance().connection(), Tfr_dm::instance().UserCode)
                        .lines()
                        .isEmpty();
    });
    return form.cmb_customer->hasChoice() && form.cmb_sales->hasChoice() && hasLines;
}

// F6 and F7: save, then post what is still to pay in one row of the kind, replacing
// the invoice's earlier row of that kind; a slip when the settings ask for one; then
// a new invoice. What cheques, the card terminal or the courier already settled is
// not posted again.
void settleAtOnce(Tfr_factor_forosh &form, bool card)
{
    if (form.ed_mande_factor->text() == u"0"_s) {
        ShowMsg(kMessage, u"مانده فاکتور برابر با صفر مي باشد"_s);
        return;
    }
    QFrame *panel = nullptr;
    CodeCombo *terminal = nullptr;
    if (card) {
        panel = cardPanel(form);
        terminal = panel->findChild<CodeCombo *>(u"cmb_payane_pos"_s);
        if (panel->isHidden()) {
            panel->show();
            panel->raise();
            terminal->setFocus();
            return;
        }
        if (!terminal->hasChoice()) {
            ShowMsg(kMessage, u"نام پايانه را انتخاب نمائيد"_s);
            terminal->setFocus();
            return;
        }
    }
    const DocumentKind kind =
        card ? DocumentKind::CardTerminalReceipt : DocumentKind::CashReceived;
    AmountEdit *paid = card ? form.ed_pos : form.ed_naghd;
    // The invoice is saved with what was paid before; the payment row and the header's
    // paid amounts are written together by the settlement, so a payment that fails
    // leaves the invoice unpaid and F6 / F7 may be pressed again.
    std::optional<double> toPay;
    if (complete(form)) {
        const SaleInvoice inv = form.invoiceOnScreen();
        double amount = inv.payable;
        // A loaded invoice may have been paid in part already.
        if (formMode(form.Mode) == FormMode::Edit)
            guardedRun(form.objectName(), [&] {
                amount = SettlementStore(
                             {inv.number, InvoiceKind::Sale, inv.party.toDouble(), inv.payable})
                             .stillToPayBy(kind);
            });
        toPay = std::max(0.0, amount);
    }
    if (!form.SaveInvoice())
        return;
    const SaleInvoice saved = form.invoiceOnScreen();
    const SettlementStore store(
        {form.invoiceNumber(), InvoiceKind::Sale, saved.party.toDouble(), saved.payable});
    if (!guardedRun(form.objectName(), [&] {
            if (card) {
                const CodeCombo *bank = panel->findChild<CodeCombo *>(u"cmb_bank_pos"_s);
                store.settleByCard(
                    terminal->code().toInt(),
                    bank->hasChoice() ? std::optional<int>(bank->code().toInt()) : std::nullopt,
                    panel->findChild<DigitEdit *>(u"ed_fish_pos"_s)->text(), saved.description);
            } else {
                store.settleInCash(Tfr_dm::instance().CashBoxCode, saved.date, saved.description);
            }
        }))
        return;
    if (toPay)
        paid->setAmount(*toPay);
    if (settingOn(card ? u"Tanz67"_s : u"Tanz51"_s))
        print(form, SaleScreenServices::Print::Pos);
    form.NewInvoice();
    if (panel) {
        panel->hide();
        panel->findChild<CodeCombo *>(u"cmb_bank_pos"_s)->setCode({});
        panel->findChild<DigitEdit *>(u"ed_fish_pos"_s)->clear();
    }
}

void openSettlement(Tfr_factor_forosh &form)
{
    const SaleInvoice inv = form.invoiceOnScreen();
    Tfr_tasvie settlement(&form);
    settlement.PartyCode = inv.party.toDouble();
    settlement.PartyName = form.cmb_customer->currentText();
    settlement.DocumentDate = JalaliToday();
    settlement.OpeningBalance = RemoveCommas(form.ed_mande_factor->text()).toDouble();
    settlement.InvoiceNumber = form.invoiceNumber();
    settlement.InvoiceKind = kindCode(InvoiceKind::Sale);
    settlement.Payable = inv.payable;
    settlement.exec();
    // What the invoice was paid with, as the settlement left it.
    form.ed_naghd->setText(settlement.lbl_PNaghd->text());
    form.ed_cheque->setText(settlement.lbl_PCheque->text());
    form.ed_pos->setText(settlement.lbl_PPos->text());
}

} // namespace

void registerSaleScreenServices()
{
    SaleScreenServices &services = saleScreenServices();
    services.print = print;
    services.settleAtOnce = settleAtOnce;
    services.openSettlement = openSettlement;
}
