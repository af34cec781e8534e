/*
 * Lets the user enter or correct the pay base of one employee. The constructor builds the two
 * pages, FormShow() fills the lists, sets the starting values and, for an edit, loads the stored
 * pay base over them. Saving goes the other way: btn_sabtClick() reads the boxes into a PayBase
 * and hands it to savePayBase(), and the form closes only when that succeeds. The combos for
 * state, education and marital state carry their value as the item's position, while employee and
 * workplace are carried as codes.
 */
#include "payroll/Base_Salary.h"

#include "core/amounts.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "payroll/List_Base_Salary.h"
#include "core/form_registry.h"
#include "treasury/money_lookup.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkplaceMenu = 137;
// Serves as the window's title and as the first part of the text given to InOutUser() on saving,
// so a new wording changes both.
const QString kTitle = u"تعريف اطلاعات پايه حقوقي"_s;

// load() and btn_sabtClick() use the item's index as the stored value. The words must therefore
// come in the order of their codes, counted from 0 without gaps.
QComboBox *itemsCombo(QWidget *parent, const QString &name, CodeColumn column)
{
    auto *combo = namedWidget<QComboBox>(parent, name);
    combo->addItems(codeWords(column).values());
    return combo;
}

// For the amount boxes; the percent boxes take payNumberText() without the grouping.
QString amountText(double value)
{
    return GroupDigits(payNumberText(value));
}

// A number box's whole number; an empty box cannot be saved.
int wholeNumber(const QLineEdit *box)
{
    bool ok = false;
    const int value = box->text().toInt(&ok);
    // Fails for an empty box and also for digits beyond the range of int, such as 3000000000. The
    // exception carries the text of the box to the message that btn_sabtClick() shows.
    if (!ok)
        throw PayNumberError{box->text()};
    return value;
}

} // namespace

// Builds the widgets under fixed object names. These are more than labels: a refused save names
// its field, and btn_sabtClick() looks the box up by that name to put the focus there.
Tfr_Base_Salary::Tfr_Base_Salary(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_Base_Salary"_s);
    auto *switches = new QHBoxLayout;
    btn_general = namedWidget<QPushButton>(this, u"btn_general"_s);
    btn_general->setText(u"اطلاعات عمومي"_s);
    btn_rates = namedWidget<QPushButton>(this, u"btn_rates"_s);
    btn_rates->setText(u"نرخ (روزانه-ساعتي) ، اضافات و کسورات"_s);
    for (QPushButton *b : {btn_general, btn_rates}) {
        // Room for the caption in bold, as it shows while its page is shown.
        QFont bold = b->font();
        bold.setBold(true);
        b->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(b->text()) + 24);
        switches->addWidget(b);
    }
    switches->addStretch(1);
    bodyLayout()->addLayout(switches);
    pages = namedWidget<QStackedWidget>(this, u"pages"_s);
    bodyLayout()->addWidget(pages, 1);

    auto *general = namedWidget<QWidget>(pages, u"page_general"_s);
    auto *generalLayout = new QVBoxLayout(general);
    FieldGrid rows(generalLayout);
    auto *employee = new QWidget(general);
    auto *employeeRow = new QHBoxLayout(employee);
    employeeRow->setContentsMargins(0, 0, 0, 0);
    ed_code_p = namedWidget<DigitEdit>(employee, u"ed_code_p"_s);
    ed_code_p->setMaximumWidth(70);
    dcmb_name_cust = namedWidget<CodeCombo>(employee, u"dcmb_name_cust"_s);
    employeeRow->addWidget(ed_code_p);
    employeeRow->addWidget(dcmb_name_cust, 1);
    rows.add(u" نام کارمند :"_s, employee);
    rows.markRequired();
    // Code box and name combo stand for one choice. Code that sets the employee goes through
    // setCodeAndCombo() to keep them alike, and saving reads the combo alone.
    pairCodeAndCombo(ed_code_p, dcmb_name_cust);
    cmb_status = itemsCombo(general, u"cmb_status"_s, CodeColumn::PayBaseState);
    rows.add(u"وضعيت :"_s, cmb_status);
    rows.markRequired();
    // The call also creates the button and hands it back through SpeedButton1, so the connect
    // further down must come after it.
    cmb_job_loc = rows.comboWithButton(u"نام محل کار :"_s, u"cmb_job_loc"_s, u"SpeedButton1"_s,
                                       SpeedButton1);
    cmb_degree = itemsCombo(general, u"cmb_degree"_s, CodeColumn::Education);
    rows.add(u"مدرک تحصيلي :"_s, cmb_degree);
    cmb_tahol = itemsCombo(general, u"cmb_tahol"_s, CodeColumn::MaritalState);
    rows.add(u"وضعيت تاهل :"_s, cmb_tahol);
    ed_personel = rows.number(u"شماره پرسنلي :"_s, u"ed_personel"_s);
    ed_post = rows.edit(u"پست :"_s, u"ed_post"_s, 150);
    ed_bime_no = rows.number(u"شماره بيمه :"_s, u"ed_bime_no"_s);
    ed_bime_history = rows.number(u"سابقه بيمه ( ماه ):"_s, u"ed_bime_history"_s);
    ed_children = rows.number(u"تعداد فرزندان :"_s, u"ed_children"_s);
    generalLayout->addStretch(1);
    // The order in which the pages are added gives their numbers in showPage(): general 0, rates
    // 1.
    pages->addWidget(general);

    auto *ratesPage = namedWidget<QWidget>(pages, u"page_rates"_s);
    auto *ratesLayout = new QVBoxLayout(ratesPage);
    auto *rateBox = new QGroupBox(ratesPage);
    auto *rateGrid = new QGridLayout(rateBox);
    rateGrid->addWidget(new QLabel(u"نرخ روزانـه"_s, rateBox), 0, 1, Qt::AlignCenter);
    rateGrid->addWidget(new QLabel(u"نرخ سـاعتي"_s, rateBox), 0, 2, Qt::AlignCenter);
    // The captions are picked by the same index as the boxes, so they must follow WorkLine's order
    // and there must be WorkLineCount of them.
    const QStringList lines{u"کار عادي :"_s, u"اضافه کار :"_s, u"کسر کار :"_s, u"ماموريت :"_s};
    for (int i = 0; i < WorkLineCount; ++i) {
        // Object names count from 1 and the arrays from 0: index 0 is "ed_rate_day1". The grid row
        // is i + 1 as well, because row 0 holds the two headings.
        const QString n = QString::number(i + 1);
        ed_rate_day[i] = namedWidget<AmountEdit>(rateBox, u"ed_rate_day"_s + n);
        ed_rate_hour[i] = namedWidget<AmountEdit>(rateBox, u"ed_rate_hour"_s + n);
        auto *caption = new QLabel(lines[i], rateBox);
        caption->setBuddy(ed_rate_day[i]);
        rateGrid->addWidget(caption, i + 1, 0);
        rateGrid->addWidget(ed_rate_day[i], i + 1, 1);
        rateGrid->addWidget(ed_rate_hour[i], i + 1, 2);
    }
    ratesLayout->addWidget(rateBox);

    auto *sides = new QHBoxLayout;
    ratesLayout->addLayout(sides);
    auto *deductions = new QGroupBox(u"کسـورات حقـوق"_s, ratesPage);
    auto *dgrid = new QGridLayout(deductions);
    // In Deduction's order, one caption per entry. Each deduction has two parts that are stored
    // separately, a fixed amount and a percentage.
    const QStringList dedCaptions{u"بيمه  :"_s, u"ماليات:"_s, u"بيمه حوادث :"_s,
                                  u"بيمه تکميلي :"_s};
    for (int i = 0; i < DeductionCount; ++i) {
        const QString n = QString::number(i + 1);
        ed_ded[i] = namedWidget<AmountEdit>(deductions, u"ed_ded"_s + n);
        ed_percent[i] = namedWidget<DigitEdit>(deductions, u"ed_percent"_s + n);
        ed_percent[i]->setMaximumWidth(50);
        auto *caption = new QLabel(dedCaptions[i], deductions);
        caption->setBuddy(ed_ded[i]);
        dgrid->addWidget(caption, i, 0);
        dgrid->addWidget(ed_ded[i], i, 1);
        dgrid->addWidget(new QLabel(u"+"_s, deductions), i, 2);
        dgrid->addWidget(ed_percent[i], i, 3);
        dgrid->addWidget(new QLabel(u"%"_s, deductions), i, 4);
    }
    // The empty row below the last deduction takes the spare height, so the lines stay together at
    // the top beside the taller box of additions.
    dgrid->setRowStretch(DeductionCount, 1);
    sides->addWidget(deductions, 1);
    auto *additions = new QGroupBox(u"اضافات حقـوق"_s, ratesPage);
    FieldGrid add(additions);
    // The position ties a caption to base.additions, which load() and btn_sabtClick() index in the
    // same way; reordering the captions alone would put amounts under the wrong name.
    const QStringList addCaptions{u"اضافات :"_s, u"حق مسکن :"_s, u"حق عائله :"_s, u"بن نقدي :"_s,
                                  u"سنوات :"_s};
    for (int i = 0; i < PayBaseAdditionCount; ++i)
        ed_add[i] = add.amount(addCaptions[i], u"ed_add"_s + QString::number(i + 1));
    sides->addWidget(additions, 1);
    ratesLayout->addStretch(1);
    pages->addWidget(ratesPage);

    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_Base_Salary::btn_sabtClick);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);
    N1->setVisible(false);
    N2->setVisible(false);

    // Only the amount boxes get this treatment. The two counts, children and months of insurance,
    // can be left empty, and wholeNumber() then stops the save.
    for (AmountEdit *box : ed_rate_day)
        zeroWhenEmptied(box);
    for (AmountEdit *box : ed_rate_hour)
        zeroWhenEmptied(box);
    for (AmountEdit *box : ed_ded)
        zeroWhenEmptied(box);
    for (AmountEdit *box : ed_add)
        zeroWhenEmptied(box);
    // The last box of each page leads to the save.
    setEnterTarget(ed_children, btn_sabt);
    setEnterTarget(ed_add[PayBaseAdditionCount - 1], btn_sabt);
    // Both widgets of the employee choice are watched, so that F5 opens the picker from either of
    // them; see eventFilter().
    ed_code_p->installEventFilter(this);
    dcmb_name_cust->installEventFilter(this);
    connect(btn_general, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(btn_rates, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_Base_Salary::SpeedButton1Click);
    setClientSize(QSize(620, 470));
}

// Besides switching the page this marks its button. The other button gets an empty style sheet,
// which removes the mark it may still have from before.
void Tfr_Base_Salary::showPage(int page)
{
    pages->setCurrentIndex(page);
    const QString shown = u"color: maroon; font-weight: bold;"_s;
    btn_general->setStyleSheet(page == 0 ? shown : QString());
    btn_rates->setStyleSheet(page == 1 ? shown : QString());
}

// Kept apart from the employee list because it runs again after the workplace form was opened. On
// showing the form it must run before load(), which selects the workplace by its code.
void Tfr_Base_Salary::fillWorkplaces()
{
    guardedRun(objectName(), [this] {
        cmb_job_loc->fill(u"SELECT Job01, Job02 FROM BJobLoc ORDER BY Job01"_s, u"Job01"_s,
                          u"Job02"_s);
    });
}

// Gives a new pay base its starting values, and an edit the values that remain if nothing could be
// loaded. The counts start at 0 because an empty one cannot be saved, while personnel and
// insurance number start empty, which is saved as null.
void Tfr_Base_Salary::reset()
{
    dcmb_name_cust->setCode(QVariant());
    ed_code_p->clear();
    cmb_job_loc->setCode(QVariant());
    ed_personel->clear();
    ed_bime_no->clear();
    ed_post->clear();
    cmb_status->setCurrentIndex(0);
    cmb_degree->setCurrentIndex(0);
    cmb_tahol->setCurrentIndex(0);
    for (int i = 0; i < WorkLineCount; ++i) {
        ed_rate_day[i]->setText(u"0"_s);
        ed_rate_hour[i]->setText(u"0"_s);
    }
    for (int i = 0; i < DeductionCount; ++i) {
        ed_ded[i]->setText(u"0"_s);
        ed_percent[i]->setText(u"0"_s);
    }
    for (AmountEdit *box : ed_add)
        box->setText(u"0"_s);
    ed_children->setText(u"0"_s);
    ed_bime_history->setText(u"0"_s);
}

// The counterpart of the reading in btn_sabtClick(): a field added to one needs its line in the
// other, or an edit would not carry its stored value through. The combos must be filled already,
// since employee and workplace are selected by code.
void Tfr_Base_Salary::load(const PayBase &base)
{
    setCodeAndCombo(ed_code_p, dcmb_name_cust, base.employee);
    // A null number shows as an empty box, which btn_sabtClick() turns back into null, so an
    // untouched field survives an edit unchanged.
    ed_personel->setText(base.personnelNumber.isNull() ? QString()
                                                       : base.personnelNumber.toString());
    ed_bime_no->setText(base.insuranceNumber.isNull() ? QString()
                                                      : base.insuranceNumber.toString());
    ed_bime_history->setText(QString::number(base.insuranceMonths));
    cmb_status->setCurrentIndex(base.status);
    ed_post->setText(base.post);
    cmb_degree->setCurrentIndex(base.education);
    ed_children->setText(QString::number(base.children));
    cmb_tahol->setCurrentIndex(base.marital);
    for (int i = 0; i < WorkLineCount; ++i) {
        ed_rate_day[i]->setText(amountText(base.rates[i].daily));
        ed_rate_hour[i]->setText(amountText(base.rates[i].hourly));
    }
    for (int i = 0; i < PayBaseAdditionCount; ++i)
        ed_add[i]->setText(amountText(base.additions[i]));
    for (int i = 0; i < DeductionCount; ++i) {
        ed_ded[i]->setText(amountText(base.deductions[i].amount));
        ed_percent[i]->setText(payNumberText(base.deductions[i].percent));
    }
    cmb_job_loc->setCode(base.workplace);
}

// The order matters: first the lists, then the starting values, then the stored pay base over
// them. Loading before reset() would lose the values just read.
void Tfr_Base_Salary::FormShow()
{
    setTitle(kTitle);
    showPage(0);
    guardedRun(objectName(), [this] {
        // Offers only the BCustomer rows whose Cust15 is the employee role's code.
        dcmb_name_cust->fill(
            u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 ORDER BY Cust01"_s,
            u"Cust01"_s, u"Cust02"_s, {{"p1", kindCode(PartyRole::Employee)}});
    });
    fillWorkplaces();
    reset();
    if (formMode(Mode) == FormMode::Edit) {
        // Stays empty when no pay base was returned; the form then shows the values from reset().
        std::optional<PayBase> base;
        guardedRun(objectName(),
                   [&] { base = loadPayBase(Tfr_dm::instance().connection(), EditEmployee); });
        if (base)
            load(*base);
    }
    ed_code_p->setFocus();
    Tfr_TemplateSmall::FormShow();
}

// Collects the input, saves it, reports it to InOutUser() and closes the form. Each early return
// leaves the form open with the input as typed, so the user can correct it and save again.
void Tfr_Base_Salary::btn_sabtClick()
{
    // Read once, so that the choice of employee, the save and the messages all follow the same
    // mode. Without a chosen employee the number passed on is 0, in an edit too.
    const FormMode mode = formMode(Mode);
    PayBase base;
    // An edit rewrites the pay base it was opened on, whoever the combo now shows.
    base.employee = !dcmb_name_cust->hasChoice() ? 0
                    : mode == FormMode::Edit     ? EditEmployee
                                                 : dcmb_name_cust->code().toDouble();
    // All conversions stand in one block: the first PayNumberError ends the reading, its message
    // is shown and nothing has been saved yet.
    try {
        // Keeps "not given" apart from 0: an empty box becomes a null QVariant. The value is read
        // as a 64-bit number, so one with more than ten digits still fits.
        const auto optionalNumber = [](const QLineEdit *box) {
            return box->text().isEmpty() ? QVariant() : QVariant(box->text().toLongLong());
        };
        base.personnelNumber = optionalNumber(ed_personel);
        base.insuranceNumber = optionalNumber(ed_bime_no);
        base.insuranceMonths = wholeNumber(ed_bime_history);
        base.status = cmb_status->currentIndex();
        base.post = ed_post->text();
        base.education = cmb_degree->currentIndex();
        base.children = wholeNumber(ed_children);
        base.marital = cmb_tahol->currentIndex();
        for (int i = 0; i < WorkLineCount; ++i)
            base.rates[i] = {payNumber(ed_rate_day[i]->text()),
                             payNumber(ed_rate_hour[i]->text())};
        for (int i = 0; i < PayBaseAdditionCount; ++i)
            base.additions[i] = payNumber(ed_add[i]->text());
        for (int i = 0; i < DeductionCount; ++i)
            base.deductions[i] = {payNumber(ed_ded[i]->text()), payNumber(ed_percent[i]->text())};
    } catch (const PayNumberError &e) {
        ShowMsg(u"پيام"_s, e.message());
        return;
    }
    // The workplace is optional; without a choice base.workplace keeps the value a new PayBase
    // has.
    if (cmb_job_loc->hasChoice())
        base.workplace = cmb_job_loc->code();

    // A save can stop in two ways. guardedRun() returns false when the call itself did not go
    // through, and a filled refusal means that savePayBase() turned the data down and says why and
    // for which field.
    Refusable refusal;
    if (!guardedRun(objectName(),
                    [&] { refusal = savePayBase(Tfr_dm::instance().connection(), base, mode); }))
        return;
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        // The page is switched before the focus is set, as a box on the hidden page could not show
        // it. This takes the refused field to be on the general page; if no widget has the name,
        // the focus is left alone.
        showPage(0);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // Reached only after a successful save, so neither the entry for InOutUser() nor the success
    // message appears for a refused one.
    const bool insert = mode == FormMode::Insert;
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, kTitle + u"/"_s + dcmb_name_cust->currentText(),
                 insert ? u"ثبت"_s : u"ويرايش"_s);
    ShowMsg(u"پيام"_s, insert ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s);
    accept();
}

// The list is filled again after the workplace form so that a workplace added there can be chosen
// at once. This counts on open() returning only when that form is done. Without access neither
// step happens.
void Tfr_Base_Salary::SpeedButton1Click()
{
    if (!checkFormAccess(kWorkplaceMenu))
        return;
    FormRegistry::open(u"Tfr_Job_loc"_s, {this, 0, {}});
    fillWorkplaces();
}

// Receives the employee chosen in the picker that F5 opens, and sets code box and combo together.
void Tfr_Base_Salary::receiveChoice(const PartyChoice &choice)
{
    setCodeAndCombo(ed_code_p, dcmb_name_cust, choice.code);
}

// Returning true ends the key press here, so the box or combo does not also act on F5. Other
// events go on to the base class, whose own handling would be lost without that call.
bool Tfr_Base_Salary::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ed_code_p || watched == dcmb_name_cust) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        openEmployeePicker(this);
        return true;
    }
    return Tfr_TemplateSmall::eventFilter(watched, event);
}
