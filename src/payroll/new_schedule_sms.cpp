/*
 * Composes a scheduled text message and stores it as one row per recipient. The chosen radio
 * button decides which boxes work and which store function runs: one number or a whole group is
 * saved once and closes the form, while chosen entries are added one by one with the form left
 * open. All three ways share the same terms, read from the boxes at the moment of saving. Rows
 * added singly are remembered by key, and the grid shows just those.
 */
#include "payroll/new_schedule_sms.h"

#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_NewScheduleSMS::Tfr_NewScheduleSMS(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_NewScheduleSMS"_s);
    setTitle(u"زمانبندي پيام کوتاه"_s);
    N1->setVisible(false);
    N2->setVisible(false);
    N4->setVisible(false);

    FieldGrid top(bodyLayout());
    ed_date = top.date(u"تاريـخ زمانبندي :"_s, u"ed_date"_s);
    top.markRequired();
    chb_flash = top.check(u"پيام بصورت فلش ارسال شود."_s, u"chb_flash"_s);
    chb_balance = top.check(u"ارسال مانده(علامت اختصاري= * )"_s, u"chb_balance"_s);

    // The three ways of choosing recipients, each line with its own boxes.
    m_lines = new QButtonGroup(this);
    auto *lines = new QGridLayout;
    bodyLayout()->addLayout(lines);
    // Each radio button takes a whole row across the three columns, with its boxes on the row
    // below. Membership in m_lines makes the choice exclusive and sends every click to radioClick.
    const auto line = [&](int row, const QString &caption, const QString &name) {
        auto *radio = namedWidget<QRadioButton>(this, name);
        radio->setText(caption);
        m_lines->addButton(radio);
        lines->addWidget(radio, row, 0, 1, 3);
        return radio;
    };
    const auto boxCaption = [&](int row, const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        lines->addWidget(label, row, 0);
        lines->addWidget(box, row, 1);
    };
    rb_number = line(0, u"ارسال پيام براي تک شماره :"_s, u"rb_number"_s);
    cmb_phone = namedWidget<CodeCombo>(this, u"cmb_phone"_s);
    boxCaption(1, u"نام طرف حساب :"_s, cmb_phone);
    ed_number = namedWidget<DigitEdit>(this, u"ed_number"_s);
    ed_number->setMaxLength(50);
    lines->addWidget(ed_number, 1, 2);
    rb_group = line(2, u"ارسال پيام براي يـک گــروه :"_s, u"rb_group"_s);
    cmb_group = namedWidget<CodeCombo>(this, u"cmb_group"_s);
    lines->addWidget(cmb_group, 3, 1);
    rb_select = line(4, u"ارسال پيام براي مشتريان بصورت انتخابي :"_s, u"rb_select"_s);
    cmb_select = namedWidget<CodeCombo>(this, u"cmb_select"_s);
    boxCaption(5, u"نام طرف حساب  :"_s, cmb_select);
    btn_add = namedWidget<QPushButton>(this, u"btn_add"_s);
    btn_add->setText(u"اضافه و ثبت "_s);
    btn_add->setAutoDefault(false);
    lines->addWidget(btn_add, 5, 2);
    lines->setColumnStretch(1, 1);
    btn_sabt = namedWidget<QPushButton>(this, u"btn_sabt"_s);
    btn_sabt->setText(u"ثبت"_s);
    btn_sabt->setAutoDefault(false);
    lines->addWidget(btn_sabt, 6, 2);

    FieldGrid text(bodyLayout());
    mm_text = namedWidget<QPlainTextEdit>(this, u"mm_text"_s);
    mm_text->setTabChangesFocus(true);
    mm_text->setMaximumHeight(90);
    text.add(u"متن پيــام :"_s, mm_text);
    text.markRequired();
    ed_count = text.edit(u"تعداد کاراکتـــر :"_s, u"ed_count"_s);
    ed_count->setReadOnly(true);
    ed_reg_date = text.date(u"تاريخ ثبت :"_s, u"ed_reg_date"_s);

    DBGrid1 = namedWidget<StripedGrid>(this, u"DBGrid1"_s);
    DBGrid1->setColumns({{u"Sch04"_s, u"شماره موبايل"_s, 160},
                         {u"Sch08"_s, u"کد طرف حساب"_s, 120, StripedGrid::Number}});
    bodyLayout()->addWidget(DBGrid1, 1);

    btn_del_row = addButton(u"btn_del_row"_s, u"حذف سطر"_s);
    btn_draft = addButton(u"btn_draft"_s, u"استفاده از پيش نويس ها"_s);

    connect(m_lines, &QButtonGroup::buttonClicked, this, &Tfr_NewScheduleSMS::radioClick);
    connect(cmb_phone, &QComboBox::activated, this, &Tfr_NewScheduleSMS::cmb_phoneChoose);
    connect(btn_sabt, &QPushButton::clicked, this, &Tfr_NewScheduleSMS::btn_sabtClick);
    connect(btn_add, &QPushButton::clicked, this, &Tfr_NewScheduleSMS::btn_addClick);
    connect(btn_del_row, &QPushButton::clicked, this, &Tfr_NewScheduleSMS::btn_del_rowClick);
    connect(btn_draft, &QPushButton::clicked, this, &Tfr_NewScheduleSMS::btn_draftClick);
    connect(mm_text, &QPlainTextEdit::textChanged, this, &Tfr_NewScheduleSMS::mm_textChange);
    // A registration date that is no date keeps the focus until it is mended.
    connect(ed_reg_date, &DateEdit::dateChecked, this, [this](bool valid) {
        // The zero timer delays setFocus until the event now being handled is over, so a focus
        // move already under way cannot undo it. With the box as context, the call is dropped if
        // the box is destroyed first.
        if (!valid)
            QTimer::singleShot(0, ed_reg_date, [this] { ed_reg_date->setFocus(); });
    });

    // No line is chosen at first, so none of their boxes works yet.
    for (QWidget *box :
         QList<QWidget *>{cmb_phone, ed_number, cmb_group, cmb_select, btn_add, btn_sabt})
        box->setEnabled(false);
    // No textChanged has fired yet, so the counter is filled by hand and starts at 0 instead of
    // blank.
    mm_textChange();
    setClientSize(QSize(520, 640));
}

void Tfr_NewScheduleSMS::FormShow()
{
    ed_reg_date->setDate(JalaliToday());
    ed_date->setDate(DateEdit::emptyDate());
    guardedRun(objectName(), [this] {
        // The two phone-book combos hold the same entries in different order, by code here and by
        // name in cmb_select. All three fills share one guard, so a failure in one skips those
        // after it.
        cmb_phone->fill(u"SELECT * FROM BPhoneBook ORDER BY Phone01"_s, u"Phone01"_s,
                        u"Phone02"_s);
        cmb_group->fill(u"SELECT * FROM BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
        cmb_select->fill(u"SELECT * FROM BPhoneBook ORDER BY Phone02"_s, u"Phone01"_s,
                         u"Phone02"_s);
    });
    showAdded();
    Tfr_TemplateSmall::FormShow();
}

void Tfr_NewScheduleSMS::radioClick()
{
    // The boxes are emptied on every click, even on the line already chosen, so a recipient from
    // one line never stays behind in another. Setting the index from code does not emit activated,
    // so cmb_phoneChoose is not run by this.
    ed_number->clear();
    for (CodeCombo *combo : {cmb_phone, cmb_group, cmb_select})
        combo->setCurrentIndex(-1);
    const bool number = rb_number->isChecked();
    const bool group = rb_group->isChecked();
    const bool select = rb_select->isChecked();
    // Choosing the group line, for example, enables cmb_group and btn_sabt and leaves the other
    // four disabled. The two save buttons are never enabled together: btn_add belongs to the
    // selection line, btn_sabt to the other two.
    cmb_phone->setEnabled(number);
    ed_number->setEnabled(number);
    cmb_group->setEnabled(group);
    cmb_select->setEnabled(select);
    btn_add->setEnabled(select);
    btn_sabt->setEnabled(number || group);
}

void Tfr_NewScheduleSMS::cmb_phoneChoose()
{
    if (!cmb_phone->hasChoice())
        return;
    guardedRun(objectName(), [this] {
        // An entry without a mobile empties the box, and scheduleForNumber then refuses the blank
        // number. The text can still be changed by hand, and the save uses what the box holds.
        ed_number->setText(entryMobile(Tfr_dm::instance().connection(), cmb_phone->code()));
    });
}

void Tfr_NewScheduleSMS::mm_textChange()
{
    ed_count->setText(QString::number(smsCharacterCount(mm_text->toPlainText())));
}

ScheduleTerms Tfr_NewScheduleSMS::terms() const
{
    // The values are matched by position: registration date, due date, text, flash, balance. Both
    // dates are strings, so swapping them would compile and silently store each in the other's
    // column.
    return {ed_reg_date->date(), ed_date->date(), mm_text->toPlainText(), chb_flash->isChecked(),
            chb_balance->isChecked()};
}

bool Tfr_NewScheduleSMS::tellRefusal(const ScheduleSave &saved)
{
    // Returns true when a refusal was shown, which tells the caller to stop. False means the save
    // went through.
    if (!saved.refusal)
        return false;
    ShowMsg(saved.refusal->title, saved.refusal->text);
    return true;
}

void Tfr_NewScheduleSMS::btn_sabtClick()
{
    // The selection line is saved by btn_addClick, and with no line chosen there is no recipient
    // to save for.
    if (!rb_number->isChecked() && !rb_group->isChecked())
        return;
    ScheduleSave saved;
    const QSqlDatabase db = Tfr_dm::instance().connection();
    // A false result means the save did not complete, so `saved` holds nothing to report and the
    // form stays open with its contents. A refusal is different: the call succeeds and the reason
    // comes back in `saved`.
    if (!guardedRun(objectName(), [&] {
            saved = rb_number->isChecked()
                        ? scheduleForNumber(db, terms(), cmb_phone->code(), ed_number->text())
                        : scheduleForGroup(db, terms(), cmb_group->code());
        }))
        return;
    if (tellRefusal(saved))
        return;
    // The balance goes only where the text has a "*" to take it.
    chb_balance->setChecked(saved.balance);
    if (rb_number->isChecked()) {
        ShowMsg(QString(), u"اطلاعات با موفقيت ثبت شد"_s);
    } else {
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
        // In a group of 12 entries of which 3 have no mobile, 9 rows are written and this second
        // message reports 3.
        if (saved.skipped > 0)
            ShowMsg(u"پيام"_s,
                    u"%1 مورد از اين گروه شماره موبايل ندارد و ثبت نشد"_s.arg(saved.skipped));
    }
    accept();
}

void Tfr_NewScheduleSMS::btn_addClick()
{
    if (!rb_select->isChecked())
        return;
    ScheduleSave saved;
    if (!guardedRun(objectName(), [&] {
            saved = scheduleForEntry(Tfr_dm::instance().connection(), terms(), cmb_select->code());
        }))
        return;
    if (tellRefusal(saved))
        return;
    // Shows what was stored: the tick disappears when the text has no place for the balance. It
    // then stays off for the next entry unless ticked again.
    chb_balance->setChecked(saved.balance);
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title(), u"ثبت"_s);
    // The new key must be in the list before showAdded runs, or the row just saved would be
    // missing from the grid.
    m_added.append(saved.row);
    showAdded();
}

void Tfr_NewScheduleSMS::showAdded()
{
    // The first condition is there to match no row, so an empty m_added gives an empty grid and
    // every key can follow with OR. With keys 12 and 15 the query asks for Sch01 < 0 OR Sch01 = 12
    // OR Sch01 = 15, the two keys being bound as parameters.
    ListQuery q{u"SELECT * FROM BScheduleSMS WHERE Sch01 < 0"_s, {}};
    for (qint64 row : std::as_const(m_added))
        q.sql += u" OR Sch01 = "_s + q.bind(row);
    guardedRun(objectName(),
               [&] { DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params); });
}

void Tfr_NewScheduleSMS::btn_del_rowClick()
{
    if (DBGrid1->rowCount() == 0 || !DBGrid1->currentIndex().isValid())
        return;
    // Read as 64 bits, the width in which the store returns the key and m_added keeps it.
    const qint64 row = DBGrid1->currentRecord().value(u"Sch01"_s).toLongLong();
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .code = row,
                       .remove = [row](const QSqlDatabase &db) { return deleteSchedule(db, row); },
                       .question = u"رکورد مورد نظر حذف گردد؟"_s});
    if (result != DeleteResult::Deleted)
        return;
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت حذف گرديد"_s);
    // The grid starts over, as when the form opened.
    m_added.clear();
    showAdded();
}

void Tfr_NewScheduleSMS::btn_draftClick()
{
    Tfr_SearchDraftSMS picker(this);
    picker.exec();
}

void Tfr_NewScheduleSMS::receiveChoice(const DraftChoice &choice)
{
    // The draft replaces whatever was typed instead of being added to it. The change fires
    // textChanged, so the character count follows by itself.
    mm_text->setPlainText(choice.text);
}
