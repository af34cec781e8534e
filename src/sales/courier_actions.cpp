/*
 * Builds the conditions for the two courier views of the sales list and runs the commands that act
 * on a chosen invoice. Each view is a where clause plus its bound values, and the totals statement
 * reuses that clause, so it must be run with the same values. The panel is opened for one invoice,
 * remembers it, and on saving changes the courier, writes the audit row, emits its signal and
 * hides. Database calls made here go through guardedRun, and a failure ends the command or counts
 * as a refusal.
 */
#include "sales/courier_actions.h"

#include "core/date_range.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "sales/invoice_amounts.h"
#include "sales/tasvie_peik.h"
#include "sales/tasvie_peik_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sales list's name, passed to each guardedRun here, including those of the panel.
const QString kFormName = u"fr_List_Factor_forosh"_s;

// The open balance without the VAT amount.
QString openBalance()
{
    // The leading " and " means this can only follow an existing condition. The brackets make the
    // comparison apply to the whole balance expression.
    return u" and ("_s + invoiceOpen(false) + u") > 0"_s;
}

// Common part of both views. `last` is fixed SQL text from the two callers and, like every piece
// added here, must begin with " and "; values from outside go into the parameters.
CourierView view(double cashier, int cashBox, const QString &from, const QString &to,
                 const QString &last)
{
    CourierView v;
    v.where =
        u" where SFact15 = :para1 and SFact16 = :p2 and SFact02 = :sale"_s + openBalance() + last;
    v.params = {{"para1", cashier}, {"p2", cashBox}, {"sale", kindCode(InvoiceKind::Sale)}};
    // An open end adds neither condition nor value, so placeholders and parameters stay matched.
    // With `from` open and `to` = "1403/05/10", only "SFact03 <= :to" is added and four values are
    // bound: para1, p2, sale and to.
    if (!isOpenLowerDate(from)) {
        v.where += u" and SFact03 >= :from"_s;
        v.params += {{"from", from}};
    }
    if (!isOpenUpperDate(to)) {
        v.where += u" and SFact03 <= :to"_s;
        v.params += {{"to", to}};
    }
    return v;
}

} // namespace

CourierView openCourierInvoices(double cashier, int cashBox, const QString &from,
                                const QString &to)
{
    return view(cashier, cashBox, from, to, u" and SFact17 = 1 and SFact14 is not null"_s);
}

CourierView courierSalesWithoutCourier(double cashier, int cashBox, const QString &from,
                                       const QString &to)
{
    // The kinds accepted here are those with SaleT03 = 1, the same test courierMayBeSet makes for
    // a single invoice.
    return view(cashier, cashBox, from, to,
                u" and SFact17 = 0 and SFact14 is null and SFact13 in (select SaleT01 from"
                " BSaleTitle where SaleT03 = 1)"_s);
}

QString courierViewTotalsSql(const CourierView &v)
{
    // Without the VAT, as the views' open amount; an amount left empty on an invoice
    // (no courier cost, nothing settled) counts as nothing rather than emptying the sum.
    const QString payable = u"("_s + invoicePayable(false) + u")"_s;
    const QString paid = invoicePaid();
    // %1 is the payable and %2 the settled amount, so MandeFactor sums their difference. The where
    // clause is appended after arg() has run, so its text is not searched for place markers.
    return u"select Sum(SFact05) as Price_Factor, Sum(%1) as Price_Pardakhti,"
           " Sum(%1 - %2) as MandeFactor, Sum(SFact06) as kasr, Sum(SFact07) as Ezafat,"
           " Sum(SFact19) as Takhfif from BSarFact"_s.arg(payable, paid) +
           v.where;
}

bool courierReturn(QWidget *owner, bool listEmpty, const QSqlRecord &row)
{
    // Tested first because an empty list has no row worth reading.
    if (listEmpty) {
        ShowMsg(u"پيام"_s, u"فاکتوري ثبت نشده است"_s);
        return false;
    }
    // An empty balance also converts to 0, so it is refused with the same message as a settled
    // invoice.
    if (row.value(u"PriceMande"_s).toDouble() == 0) {
        ShowMsg(u"پيام"_s, u"مانده فاکتور برابر با صفر مي باشد"_s);
        return false;
    }
    if (row.value(u"SFact14"_s).isNull()) {
        ShowMsg(u"پيام"_s, u"براي فاکتور مورد نظر پيک انتخاب نشده است"_s);
        return false;
    }
    auto form = std::make_unique<Tfr_tasvie_peik>(owner);
    form->InvoiceNumber = row.value(u"SFact01"_s).toLongLong();
    form->Amount = row.value(u"PricePardakhti"_s).toDouble();
    form->CourierCode = row.value(u"SFact14"_s).toDouble();
    // The courier's name is looked up before the form is shown. If the query fails, the form is
    // dropped unopened and the caller gets false.
    if (!guardedRun(kFormName, [&] {
            form->CourierName = sqlValue(u"select Cust02 from BCustomer where Cust01= :para1"_s,
                                         {{"para1", form->CourierCode}})
                                    .toString();
        }))
        return false;
    form->exec();
    // The result of exec() is not looked at: true says that the form was shown, not that a
    // settlement was saved.
    return true;
}

bool courierMayBeSet(const QVariant &saleKind, const QVariant &courier)
{
    if (!courier.isNull())
        return false;
    // Stays false when the query fails or finds no such kind, so the answer is then no.
    bool forCouriers = false;
    guardedRun(kFormName, [&] {
        forCouriers = sqlValue(u"select SaleT03 from BSaleTitle where SaleT01=:para1"_s,
                               {{"para1", saleKind}})
                          .toInt() == 1;
    });
    return forCouriers;
}

CourierPanel::CourierPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnl_edit_peik"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(this);
    row->addWidget(new QLabel(u"نام پيک :"_s, this));
    ed_code_peik = new DigitEdit(this);
    ed_code_peik->setObjectName(u"ed_code_peik"_s);
    ed_code_peik->setMaximumWidth(70);
    row->addWidget(ed_code_peik);
    cmb_peik = new CodeCombo(this);
    cmb_peik->setObjectName(u"cmb_peik"_s);
    row->addWidget(cmb_peik, 1);
    BitBtn3 = new QPushButton(u"ثبت"_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    // In a dialog a push button is otherwise an auto-default one, and Enter could press it.
    BitBtn3->setAutoDefault(false);
    row->addWidget(BitBtn3);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setObjectName(u"SpeedButton4"_s);
    SpeedButton4->setText(u"x"_s);
    row->addWidget(SpeedButton4);
    connect(BitBtn3, &QPushButton::clicked, this, &CourierPanel::BitBtn3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &QWidget::hide);
    connect(ed_code_peik, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            cmb_peik->setCode(text.toDouble());
    });
    // This signal also comes when the code box sets the combo, so the text is written back under a
    // blocker to avoid a loop. With no choice the handler leaves the typed text alone.
    connect(cmb_peik, &QComboBox::currentIndexChanged, this, [this] {
        if (!cmb_peik->hasChoice())
            return;
        const QSignalBlocker block(ed_code_peik);
        ed_code_peik->setText(QString::number(cmb_peik->code().toDouble(), 'f', 0));
    });
    hide();
}

void CourierPanel::openFor(qint64 invoice, const QVariant &courier, const QString &auditPlace)
{
    m_invoice = invoice;
    m_place = auditPlace;
    // The list is filled again at each opening, and before setCode, which needs the couriers to be
    // there to select one.
    guardedRun(kFormName, [this] {
        cmb_peik->fill(
            u"select Cust01,Cust02 from bcustomer where Cust15=:role and Cust22=:kind"
            " order by Cust01"_s,
            u"Cust01"_s, u"Cust02"_s,
            {{"role", kindCode(PartyRole::Employee)}, {"kind", kindCode(EmployeeKind::Courier)}});
    });
    cmb_peik->setCode(courier);
    {
        // The box is written directly because the combo's handler does nothing without a choice
        // and is not called when the index stays the same. A null courier therefore clears the
        // code left from the previous invoice.
        const QSignalBlocker block(ed_code_peik);
        ed_code_peik->setText(courier.isNull() ? QString()
                                               : QString::number(courier.toDouble(), 'f', 0));
    }
    show();
}

void CourierPanel::BitBtn3Click()
{
    if (!cmb_peik->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام پيک را انتخاب نمائيد"_s);
        return;
    }
    if (AskYesNo(u"اخطار"_s, u"آيا از تغيير نام پيک اطمينان داريد؟؟"_s) != Desktop::Yes)
        return;
    const double courier = cmb_peik->code().toDouble();
    // On failure the panel stays open with its choice, and neither the audit row nor the signal
    // follows.
    if (!guardedRun(kFormName, [&] {
            changeInvoiceCourier(Tfr_dm::instance().connection(), m_invoice, courier);
        }))
        return;
    auto &dm = Tfr_dm::instance();
    // The invoice number is added to the place given to openFor: for invoice 1520 the entry ends
    // in "/1520".
    dm.InOutUser(dm.UserCode, m_place + u"/"_s + QString::number(m_invoice), u"تصحيح نام پيك"_s);
    emit saved();
    hide();
}
