/*
 * Decides how the amount of one invoice is divided between a courier and the cash box, and saves
 * that decision. FormShow relies on InvoiceNumber, Amount and the courier fields being set
 * already; it fills the head labels and preselects a mode from the settings row. The chosen radio
 * button enables or disables the split boxes through modeClick, and while they are enabled
 * linkedEdit recalculates the other two from the one that changed. m_linking is the shared flag
 * that keeps those programmatic writes from starting another calculation. btn_sabtClick gathers
 * everything into a CourierSettlement, has it checked, and closes the form only after a successful
 * save.
 */
#include "sales/tasvie_peik.h"

#include "core/amounts.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "sales/tasvie_peik_store.h"
#include "core/form_registry.h"
#include "core/settings_store.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kFormName = u"fr_tasvie_peik"_s;

// The label starts without text; the caller keeps the returned pointer so that FormShow can fill
// it each time the form is shown.
QLabel *info(FieldGrid &rows, const QString &caption, const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    rows.add(caption, label);
    return label;
}

QString grouped(double value)
{
    return formatAmount(value);
}

} // namespace

Tfr_tasvie_peik::Tfr_tasvie_peik(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(kFormName);
    setClientSize(QSize(480, 470));
    N2->setVisible(false);

    FieldGrid head(bodyLayout());
    lbl_number = info(head, u"شماره فاکتور :"_s, u"lbl_number"_s);
    lbl_amount = info(head, u"مبلغ قابل پرداخت  :"_s, u"lbl_amount"_s);
    // The label pointers are taken by reference, so the call itself assigns the member fields.
    // Both labels share one holder because a row of the grid takes a single widget; the second
    // label takes the spare width.
    auto pair = [&](const QString &caption, QLabel *&first, const QString &firstName,
                    QLabel *&second, const QString &secondName) {
        auto *holder = new QWidget(this);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        first = new QLabel(holder);
        first->setObjectName(firstName);
        second = new QLabel(holder);
        second->setObjectName(secondName);
        row->addWidget(first);
        row->addWidget(second, 1);
        head.add(caption, holder);
    };
    pair(u"پيک :"_s, lbl_peik_code, u"lbl_peik_code"_s, lbl_peik_name, u"lbl_peik_name"_s);
    pair(u"صندوق :"_s, lbl_cashier, u"lbl_cashier"_s, lbl_cash_code, u"lbl_cash_code"_s);

    pnl_msg =
        new QLabel(u"اطلاعاتي براي تسويه با پيک ، براي فاکتور مورد نظر ثبت نشده است"_s, this);
    pnl_msg->setObjectName(u"pnl_msg"_s);
    pnl_msg->setWordWrap(true);
    pnl_msg->setAlignment(Qt::AlignCenter);
    pnl_msg->setStyleSheet(u"QLabel { background: #FFF4CC; color: #8A1F11; padding: 6px; }"_s);
    bodyLayout()->addWidget(pnl_msg);

    auto *modes = new QGroupBox(this);
    auto *modeLayout = new QVBoxLayout(modes);
    rb_sandogh = new QRadioButton(u"برگشت کل مبلغ فاکتور توسط پيک به صندوق"_s, modes);
    rb_sandogh->setObjectName(u"rb_sandogh"_s);
    rb_peik = new QRadioButton(u"کل مبلغ فاکتور متعلق به پيک مي باشد."_s, modes);
    rb_peik->setObjectName(u"rb_peik"_s);
    rb_peik_sandogh = new QRadioButton(u"برگشت مبلغي از فاکتور توسط پيک به صندوق "_s, modes);
    rb_peik_sandogh->setObjectName(u"rb_peik_sandogh"_s);
    // toggled fires both for the button switched off and for the one switched on, so only the
    // latter calls modeClick. It also fires on setChecked, which FormShow depends on to enable the
    // boxes.
    for (QRadioButton *rb : {rb_sandogh, rb_peik, rb_peik_sandogh}) {
        modeLayout->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modeClick();
        });
    }
    auto *split = new QWidget(modes);
    modeLayout->addWidget(split);
    FieldGrid splitRows(split);
    ed_peik_amount = splitRows.amount(u"مبلغ متعلق به پيک"_s, u"ed_peik_amount"_s);
    // lastCaption has to be read right after each row is added, before the next row replaces it.
    // Captions and boxes go into the same list so that they are enabled and disabled together.
    m_splitBoxes << splitRows.lastCaption();
    ed_darsad = splitRows.edit(u"%"_s, u"ed_darsad"_s);
    // Digits only, as the other two; a percent worked out from an amount may show
    // decimals, which the box keeps.
    ed_darsad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*\\.?[0-9]*"_s), ed_darsad));
    m_splitBoxes << splitRows.lastCaption();
    ed_sandogh_amount = splitRows.amount(u"مبلغ متعلق به صندوق"_s, u"ed_sandogh_amount"_s);
    m_splitBoxes << splitRows.lastCaption() << ed_peik_amount << ed_darsad << ed_sandogh_amount;
    bodyLayout()->addWidget(modes);
    // textChanged also reports setText, so the default percent set in FormShow fills both amounts
    // just as typing would. The same property is why linkedEdit needs its guard.
    for (QLineEdit *box : {static_cast<QLineEdit *>(ed_peik_amount), ed_darsad,
                           static_cast<QLineEdit *>(ed_sandogh_amount)})
        connect(box, &QLineEdit::textChanged, this, [this, box] { linkedEdit(box); });

    FieldGrid bottom(bodyLayout());
    ed_exp = bottom.edit(u"توضيحات :"_s, u"ed_exp"_s, 200);
    bodyLayout()->addStretch();

    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s,
                         addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_tasvie_peik::btn_sabtClick));
    // No mode is checked yet, and modeClick runs only when one becomes checked, so the initial
    // disabled state is set here.
    for (QWidget *w : m_splitBoxes)
        w->setEnabled(false);
}

void Tfr_tasvie_peik::FormShow()
{
    setTitle(u" نحوه تسويه با پيک"_s + QString(15, u' '));
    auto &dm = Tfr_dm::instance();
    lbl_number->setText(QString::number(InvoiceNumber));
    lbl_amount->setText(grouped(Amount));
    // Format 'f' with no decimals keeps a long code whole; the default format would show 1234567
    // as 1.23457e+06.
    lbl_peik_code->setText(QString::number(CourierCode, 'f', 0));
    lbl_peik_name->setText(CourierName);
    lbl_cashier->setText(dm.CashierName);
    lbl_cash_code->setText(QString::number(dm.CashBoxCode));
    // With the flag raised, clearing leaves all three boxes truly empty; otherwise linkedEdit
    // would put 0 into an enabled box and recalculate the others.
    m_linking = true;
    for (QLineEdit *box : {static_cast<QLineEdit *>(ed_peik_amount), ed_darsad,
                           static_cast<QLineEdit *>(ed_sandogh_amount)})
        box->clear();
    m_linking = false;
    const QSqlRecord settings = dm.settingsRow();
    const QVariant mode = settings.value(u"Tanz58"_s);
    // A null setting, or a value outside 0 to 2, changes no radio button here.
    if (!mode.isNull()) {
        switch (mode.toInt()) {
        case 0:
            rb_sandogh->setChecked(true);
            break;
        case 1:
            rb_peik->setChecked(true);
            break;
        case 2: {
            // The mode must be checked before the percent is set: checking it enables the boxes,
            // and linkedEdit ignores a disabled box. A null percent leaves the cleared boxes
            // empty, since no text changes.
            rb_peik_sandogh->setChecked(true);
            const QVariant percent = settings.value(u"Tanz59"_s);
            ed_darsad->setText(percent.isNull() ? QString() : percentText(percent.toDouble()));
            break;
        }
        default:
            break;
        }
    }
    Tfr_TemplateSmall::FormShow();
}

void Tfr_tasvie_peik::modeClick()
{
    const bool split = rb_peik_sandogh->isChecked();
    for (QWidget *w : m_splitBoxes)
        w->setEnabled(split);
}

void Tfr_tasvie_peik::linkedEdit(QLineEdit *changed)
{
    // Two cases are left alone: writes made by this method or by FormShow's clearing, and changes
    // to a box that is disabled because another mode is chosen.
    if (m_linking || !changed->isEnabled())
        return;
    // Raised before the first setText below, since each one emits textChanged at once and would
    // re-enter this method.
    m_linking = true;
    // An emptied box becomes 0, so deleting the text of one box still gives a full split in all
    // three.
    if (changed->text().isEmpty())
        changed->setText(u"0"_s);
    // The changed box is the source and Amount the whole to divide. A percent of just "." passes
    // the validator but converts to 0.
    CourierSplit s;
    if (changed == ed_darsad)
        s = splitByPercent(Amount, ed_darsad->text().toDouble());
    else if (changed == ed_peik_amount)
        s = splitByCourierAmount(Amount, ed_peik_amount->amount());
    else
        s = splitByCashBoxAmount(Amount, ed_sandogh_amount->amount());
    // The source box is never rewritten with its own result, which would reformat the text and
    // move the cursor while the user is typing.
    if (changed != ed_darsad)
        ed_darsad->setText(percentText(s.percent));
    if (changed != ed_peik_amount)
        ed_peik_amount->setText(grouped(s.courierAmount));
    if (changed != ed_sandogh_amount)
        ed_sandogh_amount->setText(grouped(s.cashBoxAmount));
    m_linking = false;
}

void Tfr_tasvie_peik::btn_sabtClick()
{
    CourierSettlement s;
    s.invoice = InvoiceNumber;
    s.amount = Amount;
    s.courier = CourierCode;
    s.cashBox = Tfr_dm::instance().CashBoxCode;
    // The value -1 stands for no mode chosen, which can happen when the settings gave no default
    // and the user picked none.
    s.mode = rb_sandogh->isChecked()        ? kindCode(CourierMode::ToCashBox)
             : rb_peik->isChecked()         ? kindCode(CourierMode::AllToCourier)
             : rb_peik_sandogh->isChecked() ? kindCode(CourierMode::PercentToCourier)
                                            : -1;
    // Texts are tested rather than amounts, so a typed 0 counts as filled in while an empty box
    // does not. This is worked out in every mode, including those where the boxes are disabled.
    s.splitComplete = !ed_peik_amount->text().isEmpty() && !ed_darsad->text().isEmpty() &&
                      !ed_sandogh_amount->text().isEmpty();
    s.courierAmount = ed_peik_amount->amount();
    s.cashBoxAmount = ed_sandogh_amount->amount();
    s.description = ed_exp->text();
    // An empty string means the settlement may be saved; otherwise the text is shown as the reason
    // and the form stays open with its entries.
    const QString refusal = courierSettlementRefusal(s);
    if (!refusal.isEmpty()) {
        ShowMsg(u"پيام"_s, refusal);
        return;
    }
    // When the save does not succeed the form stays open and the entries are kept, so the user can
    // try again; the success message and accept are reached only after it went through.
    if (!guardedRun(kFormName, [&] { saveCourierSettlement(Tfr_dm::instance().connection(), s); }))
        return;
    ShowMsg(u"پيام"_s, courierSettlementSavedText());
    accept();
}
