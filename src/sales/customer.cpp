/*
 * Edits one party record in a form that works in two modes, held in Mode. btn_newClick blanks the
 * form for a new party, and loadParty fills it from a record and turns it to editing. Saving goes
 * the other way: party() gathers the boxes into a record, checkParty looks at it, and saveParty
 * writes it or refuses. Afterwards an insert starts the next blank record, while an edit closes
 * the form. The photo is kept as bytes in m_photo, and the label only displays them.
 */
#include "sales/customer.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/keyboard.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "treasury/treasury_forms.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerCustomerForm()
{
    FormRegistration(u"Tfr_customer"_s, modalForm<Tfr_customer>());
}

namespace {

constexpr int kPartyMenu = 109;
// The menu entry whose access SpeedButton2Click checks before it opens the groups form.
constexpr int kGroupMenu = 108;

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    return b;
}

// A button in the column to the left of the last row's box.
void besideLastRow(FieldGrid &rows, QWidget *button)
{
    QGridLayout *grid = rows.layout();
    // Works on whichever row is last at the time, so it must be called straight after that row is
    // added.
    grid->addWidget(button, grid->rowCount() - 1, 2);
}

} // namespace

// The order matters: widgets first, then the connections, then the lists and the starting state,
// so that the handlers already react to the starting values.
Tfr_customer::Tfr_customer(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_customer"_s);
    auto *columns = new QHBoxLayout;
    bodyLayout()->addLayout(columns);
    auto *right = new QVBoxLayout;
    auto *left = new QVBoxLayout;
    columns->addLayout(right, 1);
    columns->addLayout(left, 1);

    FieldGrid main(right);
    ed_code = main.number(u"کد طرف حساب :"_s, u"ed_code"_s);
    ed_name = main.edit(u"نام طرف حساب :"_s, u"ed_name"_s, 150);
    cmb_group = main.combo(u"نام گروه :"_s, u"cmb_group"_s);
    SpeedButton2 = toolButton(this, u"SpeedButton2"_s, u"+"_s);
    besideLastRow(main, SpeedButton2);
    cmb_kind = new QComboBox(this);
    // The position in this list is the stored role: party() saves the index and loadParty sets it
    // back. The items must stay in the order of the PartyRole codes.
    cmb_kind->addItems({u"خريدار"_s, u"فروشنده"_s, u"انباردار"_s, u"کارمند"_s, u"صندوقدار"_s});
    main.add(u"نوع طرف حساب :"_s, cmb_kind)->setObjectName(u"cmb_kind"_s);
    cmb_kind_p = new QComboBox(this);
    // As with the role, the index is what is stored as the kind of employee, so the order is part
    // of the data.
    cmb_kind_p->addItems({u"پرسنل"_s, u"پيک"_s});
    cmb_kind_p->setObjectName(u"cmb_kind_p"_s);
    // Caption and combo share one widget, so cmb_kindCloseUp can show or hide them together.
    pnl_kind = new QWidget(this);
    pnl_kind->setObjectName(u"pnl_kind"_s);
    {
        auto *kindRow = new QHBoxLayout(pnl_kind);
        kindRow->setContentsMargins(0, 0, 0, 0);
        auto *caption = new QLabel(u"نوع کارمند :"_s, pnl_kind);
        caption->setBuddy(cmb_kind_p);
        cmb_kind_p->setParent(pnl_kind);
        kindRow->addWidget(caption);
        kindRow->addWidget(cmb_kind_p, 1);
    }
    main.add(QString(), pnl_kind);
    ed_mande = main.amount(u"مانده ريالي اول دوره :"_s, u"ed_mande"_s);
    cmb_mande = new QComboBox(this);
    // The index is the side saved with the opening balance, and it is compared with the
    // BalanceSide codes, so this order is fixed too.
    cmb_mande->addItems({u"بي حساب"_s, u"بدهکار"_s, u"بستانکار"_s});
    main.add(QString(), cmb_mande)->setObjectName(u"cmb_mande"_s);
    ed_hazine = main.amount(u"هزينه پيک :"_s, u"ed_hazine"_s);
    SpeedButton5 = toolButton(this, u"SpeedButton5"_s, u"…"_s);
    SpeedButton5->setToolTip(u"هزينه پيش فرض"_s);
    besideLastRow(main, SpeedButton5);
    ed_tel1 = main.number(u"تلفن 1 :"_s, u"ed_tel1"_s);
    ed_tel2 = main.number(u"تلفن 2 :"_s, u"ed_tel2"_s);
    ed_mobile1 = main.number(u"همراه 1 :"_s, u"ed_mobile1"_s);
    ed_mobile2 = main.number(u"همراه 2 :"_s, u"ed_mobile2"_s);
    ed_email = main.edit(u"پست الکترونيک :"_s, u"ed_email"_s, 50);
    setLatinInput(ed_email);
    ed_address = main.edit(u"آدرس :"_s, u"ed_address"_s, 500);
    ed_date_birth = main.date(u"تاريخ تولد :"_s, u"ed_date_birth"_s);
    ed_date_sabt = main.date(u"تاريخ ثبت :"_s, u"ed_date_sabt"_s);
    ed_company = main.edit(u"نام شرکت / موسسه :"_s, u"ed_company"_s, 100);
    ed_exp = main.edit(u"توضيحات :"_s, u"ed_exp"_s, 300);
    chb_SubCust = main.check(u"داراي زير مجموعه "_s, u"chb_SubCust"_s);
    for (auto *edit : {ed_tel1, ed_tel2, ed_mobile1, ed_mobile2})
        edit->setMaxLength(15);
    right->addStretch();

    FieldGrid other(left);
    ed_account_num = other.edit(u"شماره حساب :"_s, u"ed_account_num"_s, 50);
    keepLatinDigits(ed_account_num);
    cmb_bank = other.combo(u"نام بانک :"_s, u"cmb_bank"_s);
    // Lets eventFilter catch F5 in the bank box, which opens the bank picker.
    cmb_bank->installEventFilter(this);
    SpeedButton1 = toolButton(this, u"SpeedButton1"_s, u"+"_s);
    besideLastRow(other, SpeedButton1);
    ed_saheb_hesab = other.edit(u"نام صاحب حساب :"_s, u"ed_saheb_hesab"_s, 150);
    cmb_customer_moaref = other.combo(u"نام معرف :"_s, u"cmb_customer_moaref"_s);
    ed_porsant = other.amount(u"پورسانت :"_s, u"ed_porsant"_s);
    other.layout()->addWidget(new QLabel(u"درصد از فروش"_s, this), other.layout()->rowCount() - 1,
                              2);

    gb_karmand = new QGroupBox(u"اطلاعات  کارمند"_s, this);
    gb_karmand->setObjectName(u"gb_karmand"_s);
    left->addWidget(gb_karmand);
    FieldGrid staff(gb_karmand);
    ed_id = staff.edit(u"شماره شناسنامه :"_s, u"ed_id"_s, 15);
    keepLatinDigits(ed_id);
    ed_father = staff.edit(u"نام پدر :"_s, u"ed_father"_s, 100);
    ed_code_melli = staff.edit(u"کد ملي :"_s, u"ed_code_melli"_s, 15);
    ed_date_start = staff.date(u"تاريخ شروع به کار :"_s, u"ed_date_start"_s);
    ed_semat = staff.edit(u"سمت :"_s, u"ed_semat"_s, 100);
    ed_zemanat = staff.edit(u"ضمانت نامه :"_s, u"ed_zemanat"_s, 150);

    gb_picture = new QGroupBox(u"تصوير کارمند "_s, this);
    gb_picture->setObjectName(u"gb_picture"_s);
    left->addWidget(gb_picture);
    auto *pictureRow = new QHBoxLayout(gb_picture);
    Img_Cust = new QLabel(u"90 * 90"_s, gb_picture);
    Img_Cust->setObjectName(u"Img_Cust"_s);
    Img_Cust->setFixedSize(90, 90);
    Img_Cust->setFrameShape(QFrame::Box);
    Img_Cust->setAlignment(Qt::AlignCenter);
    // A picture of any size is stretched to the fixed 90 by 90 label; the stored bytes are not
    // changed by this.
    Img_Cust->setScaledContents(true);
    pictureRow->addWidget(Img_Cust);
    SpeedButton3 = toolButton(gb_picture, u"SpeedButton3"_s, u"انتخاب"_s);
    SpeedButton4 = toolButton(gb_picture, u"SpeedButton4"_s, u"حذف"_s);
    pictureRow->addWidget(SpeedButton3);
    pictureRow->addWidget(SpeedButton4);
    pictureRow->addStretch();
    left->addStretch();

    QAction *act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_customer::btn_newClick);
    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_customer::btn_sabtClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);

    // currentIndexChanged also comes when code sets the index, so the employee parts follow a
    // loaded record as well as the user's choice.
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &Tfr_customer::cmb_kindCloseUp);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_customer::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfr_customer::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tfr_customer::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tfr_customer::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tfr_customer::SpeedButton5Click);
    // An emptied amount box reads "0", and typing over that "0" replaces it; an
    // opening balance of 0 has no side.
    for (AmountEdit *amount : {ed_mande, ed_hazine, ed_porsant}) {
        // Each branch that rewrites the text calls this handler again, and the second call settles
        // it. Emptying ed_mande sets "0", which comes back and resets the side. Typing 5 after
        // that gives "05", which is rewritten from its value 5 and then matches no branch. A
        // single "0" is never rewritten, so there is no endless loop.
        connect(amount, &QLineEdit::textChanged, this, [this, amount](const QString &text) {
            if (text.isEmpty())
                amount->setText(u"0"_s);
            else if (text.size() > 1 && text.startsWith(u'0'))
                amount->setAmount(amount->amount()); // typing over the "0"
            else if (amount == ed_mande && text == u"0"_s)
                cmb_mande->setCurrentIndex(kindCode(BalanceSide::None));
        });
    }
    N1->setVisible(false);
    N2->setVisible(false);

    fillGroups();
    fillBanks();
    // An empty argument is a null code, which lists every party as a possible referrer.
    openReferrers({});
    cmb_mande->setCurrentIndex(kindCode(BalanceSide::None));
    cmb_kind->setCurrentIndex(-1);
    cmb_kind_p->setCurrentIndex(-1);
    // Called directly so that the employee parts are right even if setting the index to -1 changed
    // nothing and sent no signal.
    cmb_kindCloseUp();
    setClientSize(QSize(860, 600));
}

void Tfr_customer::fillGroups()
{
    // The choice is kept by code, not by position, because groups added meanwhile can shift the
    // rows. SpeedButton2Click relies on this after the groups form closes.
    const QVariant chosen = cmb_group->code();
    cmb_group->fill(u"select * from BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
    cmb_group->setCode(chosen);
}

void Tfr_customer::fillBanks()
{
    // Keeps the chosen bank by its code across the refill, in the same way as fillGroups.
    const QVariant chosen = cmb_bank->code();
    cmb_bank->fill(u"select * from BBank"_s, u"Bank01"_s, u"Bank02"_s);
    cmb_bank->setCode(chosen);
}

// While a party is being edited its own code is passed, so it is not offered as its own referrer.
void Tfr_customer::openReferrers(const QVariant &except)
{
    if (except.isNull())
        cmb_customer_moaref->fill(u"Select * from BCustomer"_s, u"Cust01"_s, u"Cust02"_s);
    else
        cmb_customer_moaref->fill(u"Select * from BCustomer where Cust01 <> :p1"_s, u"Cust01"_s,
                                  u"Cust02"_s, {{"p1", except}});
}

void Tfr_customer::FormShow()
{
    setTitle(u"تعريف مشتري"_s);
    // Only insert mode is blanked here. loadParty sets the mode to edit, so a record loaded before
    // the form is shown survives this call.
    if (formMode(Mode) == FormMode::Insert)
        btn_newClick();
    else
        ed_code->setReadOnly(true);
    Tfr_TemplateBig::FormShow();
}

void Tfr_customer::btn_newClick()
{
    // Resets every part of the form for a new record. It runs when the form opens for insertion,
    // on F4 and after each saved insert.
    Mode = formModeText(FormMode::Insert);
    openReferrers({});
    // Line edits whose parent is a combo box are passed over; the combos are reset by index below.
    // Clearing an amount box makes its handler put "0" back.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(edit->parent()))
            edit->clear();
    ed_mande->setText(u"0"_s);
    ed_hazine->setText(u"0"_s);
    ed_porsant->setText(u"0"_s);
    // Dates are set after the loop, which also clears line edits found inside other widgets. The
    // registration date starts at today, the other two empty.
    ed_date_start->setDate(DateEdit::emptyDate());
    ed_date_birth->setDate(DateEdit::emptyDate());
    ed_date_sabt->setDate(JalaliToday());
    cmb_group->setCurrentIndex(-1);
    cmb_bank->setCurrentIndex(-1);
    cmb_customer_moaref->setCurrentIndex(-1);
    cmb_kind->setCurrentIndex(-1);
    cmb_kind_p->setCurrentIndex(-1);
    cmb_mande->setCurrentIndex(kindCode(BalanceSide::None));
    // Drops the previous party's photo; otherwise it would be saved with the new one.
    SpeedButton4Click();
    chb_SubCust->setChecked(false);
    cmb_kindCloseUp();
    ed_code->setReadOnly(false);
    // Only a proposal: the box has just been made writable, so another code can be typed over it.
    ed_code->setText(QString::number(proposePartyCode(Tfr_dm::instance().connection()), 'f', 0));
    ed_code->setFocus();
}

void Tfr_customer::cmb_kindCloseUp()
{
    // With no role chosen the index is -1 and the party is not treated as an employee. The kind
    // row is hidden, but the staff group is only disabled, and no values are cleared here.
    const bool employee = cmb_kind->currentIndex() == kindCode(PartyRole::Employee);
    pnl_kind->setVisible(employee);
    gb_karmand->setEnabled(employee);
}

// Fills the form from a record and puts it in edit mode; the form is expected to be loaded before
// it is shown, so that FormShow does not blank it.
void Tfr_customer::loadParty(const PartyRecord &p)
{
    Mode = formModeText(FormMode::Edit);
    // Must come before the referrer is selected further down, since refilling the list replaces
    // the rows it is chosen from.
    openReferrers(p.code);
    ed_code->setText(QString::number(p.code, 'f', 0));
    ed_name->setText(p.name);
    cmb_group->setCode(p.group);
    ed_tel1->setText(p.tel1);
    ed_tel2->setText(p.tel2);
    ed_mobile1->setText(p.mobile1);
    ed_mobile2->setText(p.mobile2);
    ed_address->setText(p.address);
    ed_email->setText(p.email);
    // The amount goes first because its handler resets the side to None when the text becomes "0".
    // The stored side, set next, then has the last word.
    ed_mande->setAmount(p.opening);
    cmb_mande->setCurrentIndex(p.side);
    // The bytes are kept as they came, so saving without touching the photo hands the same bytes
    // back.
    m_photo = p.photo;
    showPhoto();
    cmb_kind->setCurrentIndex(p.role);
    ed_date_birth->setDate(p.birthDate);
    ed_company->setText(p.company);
    ed_hazine->setAmount(p.courierCost);
    // The staff boxes are loaded only for an employee, the one role for which their group is
    // enabled.
    if (p.role == kindCode(PartyRole::Employee)) {
        ed_father->setText(p.father);
        ed_id->setText(p.idNumber);
        ed_code_melli->setText(p.nationalCode);
        cmb_kind_p->setCurrentIndex(p.employeeKind);
        ed_date_start->setDate(p.startDate);
        ed_semat->setText(p.position);
        ed_zemanat->setText(p.guarantee);
    }
    // Needed when the role equals the index already set, because the combo then sends no change
    // signal.
    cmb_kindCloseUp();
    ed_account_num->setText(p.accountNumber);
    cmb_bank->setCode(p.bank);
    ed_saheb_hesab->setText(p.accountHolder);
    ed_date_sabt->setDate(p.registered);
    ed_exp->setText(p.description);
    chb_SubCust->setChecked(p.subCustomers);
    // Without a referrer the commission is shown as 0, matching party(), which saves 0 in that
    // case.
    if (p.referrer.isNull()) {
        cmb_customer_moaref->setCurrentIndex(-1);
        ed_porsant->setText(u"0"_s);
    } else {
        cmb_customer_moaref->setCode(p.referrer);
        ed_porsant->setAmount(p.commission);
    }
    // The code identifies the record being edited, so it cannot be retyped here; btn_newClick
    // makes the box writable again.
    ed_code->setReadOnly(true);
}

// Only reads the form and judges nothing: missing choices and empty boxes go into the record for
// checkParty to look at.
PartyRecord Tfr_customer::party() const
{
    PartyRecord p;
    // An empty code box becomes 0.
    p.code = ed_code->text().isEmpty() ? 0 : ed_code->text().toDouble();
    p.name = ed_name->text();
    p.group = cmb_group->code();
    p.tel1 = ed_tel1->text();
    p.tel2 = ed_tel2->text();
    p.mobile1 = ed_mobile1->text();
    p.mobile2 = ed_mobile2->text();
    p.address = ed_address->text();
    p.email = ed_email->text();
    p.opening = ed_mande->amount();
    // A combo without a choice has index -1, which is raised to 0 for the side. The role and the
    // kind of employee below keep their -1.
    p.side = qMax(0, cmb_mande->currentIndex());
    p.photo = m_photo;
    p.role = cmb_kind->currentIndex();
    p.birthDate = ed_date_birth->date();
    p.company = ed_company->text();
    p.courierCost = ed_hazine->amount();
    p.father = ed_father->text();
    p.idNumber = ed_id->text();
    p.nationalCode = ed_code_melli->text();
    p.employeeKind = cmb_kind_p->currentIndex();
    p.startDate = ed_date_start->date();
    p.position = ed_semat->text();
    p.guarantee = ed_zemanat->text();
    p.accountNumber = ed_account_num->text();
    p.bank = cmb_bank->code();
    p.accountHolder = ed_saheb_hesab->text();
    p.registered = ed_date_sabt->date();
    p.description = ed_exp->text();
    p.subCustomers = chb_SubCust->isChecked();
    p.referrer = cmb_customer_moaref->code();
    // A commission belongs to a referrer: with 5 typed in the box but no referrer chosen, 0 is
    // saved.
    p.commission = p.referrer.isNull() ? 0 : ed_porsant->amount();
    return p;
}

// Saves in two steps that can each refuse. checkParty is given only the record, while saveParty
// also has the connection. Both answer with a message and a control name, and an empty message
// means to go on.
void Tfr_customer::btn_sabtClick()
{
    const PartyRecord p = party();
    const PartyCheck check = checkParty(p);
    if (!check.message.isEmpty()) {
        ShowMsg(u"پيام"_s, check.message);
        // The control is found by its object name, so the names set in the constructor must match
        // those the checks return. An unknown name just leaves the focus where it was.
        if (auto *control = findChild<QWidget *>(check.control))
            control->setFocus();
        return;
    }
    const FormMode mode = formMode(Mode);
    const QSqlDatabase db = Tfr_dm::instance().connection();
    PartyCheck refusal;
    // False means the work failed: nothing is logged and the form stays open with what was typed.
    if (!guardedRun(u"fr_customer"_s, [&] { refusal = saveParty(db, p, mode, JalaliToday()); }))
        return;
    if (!refusal.message.isEmpty()) {
        ShowMsg(u"پيام"_s, refusal.message);
        if (auto *control = findChild<QWidget *>(refusal.control))
            control->setFocus();
        return;
    }
    auto &dm = Tfr_dm::instance();
    // Built before btn_newClick puts the next proposed code in the box. For party 57 the audit
    // place ends in "/57".
    const QString place = u"تعريف مشتري"_s + u"/"_s + ed_code->text();
    if (mode == FormMode::Insert) {
        dm.InOutUser(dm.UserCode, place, u"ثبت"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
        // After an insert the form stays open, blank and with a new code, so several parties can
        // be entered in a row.
        btn_newClick();
    } else {
        dm.InOutUser(dm.UserCode, place, u"ويرايش"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ويرايش شد"_s);
        accept();
    }
}

// Takes the bank sent back by a picker; only the selection changes, the list is not refilled.
void Tfr_customer::receiveChoice(const BankChoice &choice)
{
    cmb_bank->setCode(choice.bank);
}

void Tfr_customer::cmb_bankKeyDown()
{
    openBankPicker(this);
}

void Tfr_customer::SpeedButton1Click()
{
    // The bank list is read again only when the call returns true.
    if (openBankRegister(this))
        fillBanks();
}

void Tfr_customer::SpeedButton2Click()
{
    // Without access to the groups menu entry the form is not opened, and the list stays as it is.
    if (!checkFormAccess(kGroupMenu))
        return;
    FormRegistry::open(u"Tfr_Customer_Group"_s, {this, 0, {}});
    fillGroups();
}

void Tfr_customer::SpeedButton3Click()
{
    const QString path =
        Desktop::instance().openFileName(QString(), QString(), u"Bitmap Files (*.bmp)"_s);
    if (path.isEmpty())
        return;
    // The file is decoded before m_photo is touched, so a cancelled dialog or an unreadable file
    // leaves the current photo in place.
    const QImage image(path);
    if (image.isNull())
        return;
    // The buffer writes straight into m_photo, which is emptied first so that no old bytes remain.
    // The image is encoded again as BMP, so the record holds that and not a copy of the file.
    QBuffer buffer(&m_photo);
    m_photo.clear();
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    showPhoto();
}

void Tfr_customer::SpeedButton4Click()
{
    m_photo.clear();
    showPhoto();
}

void Tfr_customer::showPhoto()
{
    QPixmap picture;
    // Empty bytes and bytes that do not decode both end in the size caption. The bytes themselves
    // are not changed here, so a picture that cannot be shown is still saved as it was.
    if (!m_photo.isEmpty() && picture.loadFromData(m_photo)) {
        Img_Cust->setPixmap(picture);
    } else {
        Img_Cust->setPixmap(QPixmap());
        Img_Cust->setText(u"90 * 90"_s);
    }
}

void Tfr_customer::SpeedButton5Click()
{
    // Copies the default courier cost from the settings into the box. It replaces what was typed
    // and reaches the party only when the form is saved.
    ed_hazine->setAmount(Tfr_dm::instance().setting(u"Tanz57"_s).toDouble());
}

bool Tfr_customer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmb_bank && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        cmb_bankKeyDown();
        // The key is used up here, so the combo does not handle F5 as well.
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}
