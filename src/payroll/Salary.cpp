/*
 * Enters, computes and saves one pay slip. FormShow fills the employee combo, clears the boxes,
 * proposes a number and, for an edit, loads the stored slip. Choosing an employee sets m_rates and
 * fills the additions and deductions from the pay base; after that each change in an input box
 * runs compute, which turns the box texts and m_rates into the amounts shown. The calculate
 * buttons and the save read the rates again first, so a pay base changed in the meantime is taken
 * into account. The save is given the box texts, not the amounts on the screen.
 */
#include "payroll/Salary.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "payroll/pay_base_store.h"
#include "payroll/pay_slip_store.h"
#include "treasury/ledger_helpers.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"اطلاعات حقوقي"_s;
const QString kNoEmployee = u"لطفا نام کارمند را وارد نمائيد"_s;

// Writes a document number without decimals or exponent. The default format of QString::number
// keeps six significant digits and would show 1234567 as 1.23457e+06.
QString numberText(double value)
{
    return QString::number(value, 'f', 0);
}

// Makes a box for a computed figure: the user cannot type in it, but setText still works.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = namedWidget<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

Tfr_Salary::Tfr_Salary(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_Salary"_s);
    const QString hint = u"محاسبه خودکار از نرخ فرم تعريف کارمند"_s;

    FieldGrid top(bodyLayout());
    ed_sanad = top.edit(u"شماره ســـند : "_s, u"ed_sanad"_s);
    ed_sanad->setReadOnly(true);
    ed_date_sanad = top.date(u"تــــاريخ ســـند :"_s, u"ed_date_sanad"_s);
    dcmb_name_cust = top.combo(u"نام کارمند :"_s, u"dcmb_name_cust"_s);
    top.markRequired();
    ed_date_az = top.date(u"از  تــــاريخ :"_s, u"ed_date_az"_s);
    ed_date_ta = top.date(u"تا  تــــاريخ :"_s, u"ed_date_ta"_s);
    ed_exp = top.edit(u"توضيحات : "_s, u"ed_exp"_s, 200);

    auto *work = new QGroupBox(this);
    work->setObjectName(u"gb_work"_s);
    auto *grid = new QGridLayout(work);
    const QStringList heads{u"روز"_s, u"سـاعت"_s, u"جمع کل"_s};
    // Column 0 holds the captions of the work lines, so heading c stands in column c + 1; in the
    // same way row 0 holds the headings and work line i stands in row i + 1.
    for (int c = 0; c < heads.size(); ++c) {
        auto *head = new QLabel(heads[c], work);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, c + 1);
    }
    const QStringList lines{u"کار عادي :"_s, u"اضافه کار :"_s, u"کسر کار :"_s, u"ماموريت :"_s};
    for (int i = 0; i < WorkLineCount; ++i) {
        // Object names count from 1 and the arrays from 0, so ed_day[0] is named ed_day1. The same
        // holds for the additions and deductions below.
        const QString n = QString::number(i + 1);
        grid->addWidget(new QLabel(lines[i], work), i + 1, 0);
        ed_day[i] = namedWidget<DigitEdit>(work, u"ed_day"_s + n);
        ed_time[i] = namedWidget<QLineEdit>(work, u"ed_time"_s + n);
        // The first hour digit may stay blank.
        ed_time[i]->setInputMask(u"09:99"_s);
        ed_time[i]->setLayoutDirection(Qt::LeftToRight);
        ed_sum[i] = readOnlyBox(work, u"ed_sum"_s + n);
        grid->addWidget(ed_day[i], i + 1, 1);
        grid->addWidget(ed_time[i], i + 1, 2);
        grid->addWidget(ed_sum[i], i + 1, 3);
    }
    grid->addWidget(new QLabel(u"جمع مبلغ کارکرد :"_s, work), WorkLineCount + 1, 0, 1, 3,
                    Qt::AlignLeft);
    ed_sum_kar = readOnlyBox(work, u"ed_sum_kar"_s);
    grid->addWidget(ed_sum_kar, WorkLineCount + 1, 3);
    grid->addWidget(new QLabel(u" - کسورات :  "_s, work), WorkLineCount + 2, 0, 1, 3,
                    Qt::AlignLeft);
    ed_kosoorat = namedWidget<DigitEdit>(work, u"ed_kosoorat"_s);
    grid->addWidget(ed_kosoorat, WorkLineCount + 2, 3);
    btn_calc1 = namedWidget<QPushButton>(work, u"btn_calc1"_s);
    btn_calc1->setText(u"محاسبه"_s);
    btn_calc1->setToolTip(hint);
    grid->addWidget(btn_calc1, WorkLineCount + 3, 3);
    bodyLayout()->addWidget(work);

    auto *sides = new QHBoxLayout;
    bodyLayout()->addLayout(sides);
    auto *additions = new QGroupBox(u"اضافات حقـوق"_s, this);
    additions->setObjectName(u"gb_additions"_s);
    FieldGrid add(additions);
    // The order is fixed by the table as well as by the captions: loadSlip reads addition i from
    // column 19 + i, so moving a caption alone would put it on another amount.
    const QStringList addCaptions{u"اضافات :"_s,  u"حق مسکن :"_s, u"حق عائله :"_s,
                                  u"بن نقدي :"_s, u"سنوات :"_s,   u"حق شيفت :"_s};
    for (int i = 0; i < AdditionCount; ++i)
        ed_add[i] = add.amount(addCaptions[i], u"ed_add"_s + QString::number(i + 1));
    sides->addWidget(additions, 1);

    auto *deductions = new QGroupBox(u"کسـورات حقـوق"_s, this);
    deductions->setObjectName(u"gb_deductions"_s);
    auto *dgrid = new QGridLayout(deductions);
    const QStringList dedCaptions{u"بيمه  :"_s, u"ماليات:"_s, u"بيمه حوادث :"_s,
                                  u"بيمه تکميلي :"_s};
    // Each deduction has an amount and a percentage box, and both are passed on as a pair in
    // boxes().
    for (int i = 0; i < DeductionCount; ++i) {
        const QString n = QString::number(i + 1);
        ed_ded[i] = namedWidget<AmountEdit>(deductions, u"ed_ded"_s + n);
        ed_percent[i] = namedWidget<QLineEdit>(deductions, u"ed_percent"_s + n);
        ed_percent[i]->setMaximumWidth(60);
        ed_percent[i]->setLayoutDirection(Qt::LeftToRight);
        auto *caption = new QLabel(dedCaptions[i], deductions);
        caption->setBuddy(ed_ded[i]);
        dgrid->addWidget(caption, i, 0);
        dgrid->addWidget(ed_ded[i], i, 1);
        dgrid->addWidget(new QLabel(u"+"_s, deductions), i, 2);
        dgrid->addWidget(ed_percent[i], i, 3);
        dgrid->addWidget(new QLabel(u"%"_s, deductions), i, 4);
    }
    dgrid->setRowStretch(DeductionCount, 1);
    sides->addWidget(deductions, 1);

    auto *net = new QHBoxLayout;
    auto *netCaption = new QLabel(u"مبلغ پرداختي(حقوق) : "_s, this);
    ed_pay = readOnlyBox(this, u"ed_pay"_s);
    netCaption->setBuddy(ed_pay);
    btn_calc2 = namedWidget<QPushButton>(this, u"btn_calc2"_s);
    btn_calc2->setText(u"محاسبه"_s);
    btn_calc2->setToolTip(hint);
    net->addWidget(netCaption);
    net->addWidget(ed_pay, 1);
    net->addWidget(btn_calc2);
    bodyLayout()->addLayout(net);
    bodyLayout()->addStretch(1);

    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_Salary::btn_sabtClick);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);
    N1->setVisible(false);
    N2->setVisible(false);

    // The time boxes are left out of these loops: their input mask keeps the colon in place, so
    // their text is never empty.
    for (QLineEdit *box : ed_day)
        zeroWhenEmptied(box);
    for (QLineEdit *box : ed_add)
        zeroWhenEmptied(box);
    for (QLineEdit *box : ed_ded)
        zeroWhenEmptied(box);
    for (QLineEdit *box : ed_percent)
        zeroWhenEmptied(box);
    zeroWhenEmptied(ed_kosoorat);

    // The figures follow what is typed; a half-typed number waits for the next key.
    QList<QLineEdit *> inputs{ed_kosoorat};
    inputs << QList<QLineEdit *>(ed_day.begin(), ed_day.end())
           << QList<QLineEdit *>(ed_time.begin(), ed_time.end())
           << QList<QLineEdit *>(ed_add.begin(), ed_add.end())
           << QList<QLineEdit *>(ed_ded.begin(), ed_ded.end())
           << QList<QLineEdit *>(ed_percent.begin(), ed_percent.end());
    for (QLineEdit *box : inputs)
        connect(box, &QLineEdit::textChanged, this, [this] {
            // Without an employee there are no rates to pay by. The quiet call keeps a message
            // from popping up in the middle of typing.
            if (dcmb_name_cust->hasChoice())
                compute(true);
        });
    connect(btn_calc1, &QPushButton::clicked, this, &Tfr_Salary::btn_calcClick);
    connect(btn_calc2, &QPushButton::clicked, this, &Tfr_Salary::btn_calcClick);
    // activated answers a choice by the user and not an index set by code, so loading a stored
    // slip does not replace its additions and deductions with those of the pay base.
    connect(dcmb_name_cust, &QComboBox::activated, this, &Tfr_Salary::dcmb_name_custCloseUp);
    setClientSize(QSize(640, 640));
}

// Brings the boxes to the state of a new slip. The slip's number and date are not touched here;
// FormShow sets them right after.
void Tfr_Salary::reset()
{
    dcmb_name_cust->setEnabled(true);
    // The choice is cleared before the boxes are written, because a setText that changes a box
    // fires textChanged, and that handler computes only while the combo has a choice.
    dcmb_name_cust->setCode(QVariant());
    m_rates.reset();
    for (int i = 0; i < WorkLineCount; ++i) {
        ed_day[i]->setText(u"0"_s);
        ed_time[i]->setText(u"00:00"_s);
        ed_sum[i]->setText(u"0"_s);
    }
    for (QLineEdit *box : ed_add)
        box->setText(u"0"_s);
    for (int i = 0; i < DeductionCount; ++i) {
        ed_ded[i]->setText(u"0"_s);
        ed_percent[i]->setText(u"0"_s);
    }
    ed_kosoorat->setText(u"0"_s);
    ed_sum_kar->setText(u"0"_s);
    ed_pay->setText(u"0"_s);
    ed_date_az->setDate(DateEdit::emptyDate());
    ed_date_ta->setDate(DateEdit::emptyDate());
    ed_exp->clear();
}

// The order matters: the combo must be filled before loadSlip can select the employee, and reset
// must come before loadSlip so that it does not wipe the loaded values.
void Tfr_Salary::FormShow()
{
    setTitle(kTitle);
    guardedRun(objectName(), [this] {
        // Every employee with a pay base, active or not.
        dcmb_name_cust->fill(u"SELECT BBaseSalary.Base01, BCustomer.Cust02 FROM BBaseSalary"
                             " LEFT OUTER JOIN BCustomer ON BBaseSalary.Base01 = BCustomer.Cust01"
                             " ORDER BY BBaseSalary.Base01"_s,
                             u"Base01"_s, u"Cust02"_s);
    });
    reset();
    ed_date_sanad->setDate(JalaliToday());
    // Only a proposal for a new slip. In an edit loadSlip replaces it with the stored number, and
    // after a save the number really taken is shown.
    guardedRun(objectName(), [this] { ed_sanad->setText(numberText(NextMaliNumber())); });
    if (formMode(Mode) == FormMode::Edit)
        loadSlip();
    Tfr_TemplateSmall::FormShow();
}

// Fills the boxes from the stored slip named by EditSlipNumber and EditEmployee. When the reading
// fails or no such slip exists, the boxes keep the values set by reset.
void Tfr_Salary::loadSlip()
{
    // The employee is part of what identifies the slip, so it cannot be changed in an edit.
    dcmb_name_cust->setEnabled(false);
    std::optional<QSqlRecord> slip;
    if (!guardedRun(objectName(),
                    [&] {
                        slip = loadPaySlip(Tfr_dm::instance().connection(), EditSlipNumber,
                                           EditEmployee);
                    }) ||
        !slip)
        return;
    // Builds the column name from its number, padded to two digits: 7 gives Sal07 and 19 gives
    // Sal19.
    const auto number = [&](int n) {
        return payNumberText(slip->value(u"Sal%1"_s.arg(n, 2, 10, QLatin1Char('0'))).toDouble());
    };
    const auto text = [&](int n) {
        return slip->value(u"Sal%1"_s.arg(n, 2, 10, QLatin1Char('0'))).toString();
    };
    ed_sanad->setText(numberText(slip->value(u"Sal01"_s).toDouble()));
    dcmb_name_cust->setCode(slip->value(u"Sal02"_s));
    ed_date_sanad->setDate(text(3));
    ed_date_az->setDate(text(4));
    ed_date_ta->setDate(text(5));
    ed_exp->setText(text(6));
    for (int i = 0; i < WorkLineCount; ++i) {
        ed_day[i]->setText(number(7 + 3 * i));
        ed_time[i]->setText(text(8 + 3 * i));
        ed_sum[i]->setText(GroupDigits(number(9 + 3 * i)));
    }
    for (int i = 0; i < AdditionCount; ++i)
        ed_add[i]->setText(GroupDigits(number(19 + i)));
    // Amount and percentage alternate: deduction 0 is Sal25 and Sal26, deduction 3 is Sal31 and
    // Sal32. The other deductions follow in Sal33 and the net pay in Sal34.
    for (int i = 0; i < DeductionCount; ++i) {
        ed_ded[i]->setText(GroupDigits(number(25 + 2 * i)));
        ed_percent[i]->setText(number(26 + 2 * i));
    }
    ed_kosoorat->setText(number(33));
    ed_pay->setText(groupedPayText(slip->value(u"Sal34"_s).toDouble()));
    // Filling the boxes has already run compute(true) through textChanged, with m_rates still
    // empty from reset. Reading the rates now and computing again gives figures that rest on all
    // the boxes and on the pay base as it is today.
    if (readRates())
        compute(false);
}

void Tfr_Salary::dcmb_name_custCloseUp()
{
    if (!dcmb_name_cust->hasChoice())
        return;
    std::optional<PayBase> base;
    if (!guardedRun(objectName(), [&] {
            base = loadPayBase(Tfr_dm::instance().connection(), dcmb_name_cust->code().toDouble());
        }))
        return;
    // Set before the boxes are filled, because each changed box computes at once and must find the
    // new employee's rates. Without a pay base the rates are emptied, so those of the previous
    // employee are not used.
    m_rates = base ? std::optional<WorkRates>(base->rates) : std::nullopt;
    if (!base)
        return;
    for (int i = 0; i < PayBaseAdditionCount; ++i)
        ed_add[i]->setText(GroupDigits(payNumberText(base->additions[i])));
    // The last addition always starts at zero for a newly chosen employee, so an amount typed for
    // the previous one is not carried over.
    ed_add[AdditionCount - 1]->setText(u"0"_s);
    for (int i = 0; i < DeductionCount; ++i) {
        ed_ded[i]->setText(GroupDigits(payNumberText(base->deductions[i].amount)));
        ed_percent[i]->setText(payNumberText(base->deductions[i].percent));
    }
}

// True means only that the reading went through: m_rates may still be empty, when no employee is
// chosen or the employee has no pay base.
bool Tfr_Salary::readRates()
{
    const double employee = dcmb_name_cust->hasChoice() ? dcmb_name_cust->code().toDouble() : 0;
    return guardedRun(objectName(), [&] {
        // A code of 0 stands for no choice and is answered without a query. If the query throws,
        // the assignment does not happen and m_rates keeps its old value.
        m_rates =
            employee > 0 ? payBaseRates(Tfr_dm::instance().connection(), employee) : std::nullopt;
    });
}

// Collects the box texts unparsed. The computation and the save both start from this, so they see
// the same input.
PaySlipBoxes Tfr_Salary::boxes() const
{
    PaySlipBoxes b;
    // With an input mask, text() drops the blanks while displayText() keeps them, so the time
    // always has its five places: a blank first digit gives " 8:30" and not "8:30".
    for (int i = 0; i < WorkLineCount; ++i)
        b.work[i] = {ed_day[i]->text(), ed_time[i]->displayText()};
    for (int i = 0; i < AdditionCount; ++i)
        b.additions[i] = ed_add[i]->text();
    for (int i = 0; i < DeductionCount; ++i)
        b.deductions[i] = {ed_ded[i]->text(), ed_percent[i]->text()};
    b.otherDeductions = ed_kosoorat->text();
    return b;
}

bool Tfr_Salary::compute(bool quiet)
{
    PaySlipFigures f;
    try {
        // Everything is computed before any box is written, so a PayNumberError leaves the earlier
        // figures standing as a whole.
        f = computePaySlip(boxes(), m_rates);
    } catch (const PayNumberError &e) {
        if (!quiet)
            ShowMsg(u"پيام"_s, e.message());
        return false;
    }
    for (int i = 0; i < WorkLineCount; ++i)
        ed_sum[i]->setText(f.workAmountTexts[i]);
    ed_sum_kar->setText(f.workTotalText);
    ed_pay->setText(f.netText);
    return true;
}

void Tfr_Salary::btn_calcClick()
{
    if (!dcmb_name_cust->hasChoice()) {
        ShowMsg(u"پيام"_s, kNoEmployee);
        dcmb_name_cust->setFocus();
        return;
    }
    // Reads the rates anew, so a pay base changed since the employee was chosen counts. The user
    // asked for this computation, so a bad number is reported.
    if (readRates())
        compute(false);
}

// Saves in steps that each stop with the form still open: an employee must be chosen, the rates
// read, the boxes computed, the save carried out and not refused. Only then is the action logged,
// the number shown and the form closed.
void Tfr_Salary::btn_sabtClick()
{
    if (!dcmb_name_cust->hasChoice()) {
        ShowMsg(u"پيام"_s, kNoEmployee);
        dcmb_name_cust->setFocus();
        return;
    }
    // compute(false) reports a box that is no number before the save is tried, and brings the
    // figures on the screen up to date with the rates just read.
    if (!readRates() || !compute(false))
        return;
    const FormMode mode = formMode(Mode);
    // Filled by position: employee, slip date, start date, end date, description.
    const PaySlipHeader header{dcmb_name_cust->code().toDouble(), ed_date_sanad->date(),
                               ed_date_az->date(), ed_date_ta->date(), ed_exp->text()};
    PaySlipSave saved;
    // The try stands around guardedRun, so a PayNumberError that comes out of it is shown as a
    // message about the input.
    try {
        if (!guardedRun(objectName(), [&] {
                saved = savePaySlip(Tfr_dm::instance().connection(), header, boxes(), mode,
                                    EditSlipNumber);
            }))
            return;
    } catch (const PayNumberError &e) {
        ShowMsg(u"پيام"_s, e.message());
        return;
    }
    if (saved.refusal) {
        ShowMsg(saved.refusal->title, saved.refusal->text);
        // findChild goes by object name, so the field in a refusal must be the name of a box on
        // this form; for an unknown name the focus stays where it is.
        if (auto *box = findChild<QWidget *>(saved.refusal->field))
            box->setFocus();
        return;
    }
    // Must come before the message below, which takes the slip number from this box. The number
    // may differ from the one proposed when the form opened.
    ed_sanad->setText(numberText(saved.number));
    const bool insert = mode == FormMode::Insert;
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, kTitle + u"/"_s + dcmb_name_cust->currentText(),
                 insert ? u"ثبت"_s : u"ويرايش"_s);
    ShowMsg(u"پيام"_s,
            (insert ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s) + u"\n"_s +
                u"سند شماره : "_s + ed_sanad->text());
    accept();
}
