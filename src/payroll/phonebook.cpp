/*
 * Shows the phone book and carries one entry between the grid, the boxes and the store. It fills
 * in the hooks of RegisterForm: loadRow spreads a row over the boxes, saveRow gathers them again
 * for savePhoneEntry and hands any refusal back to the base form. The hooks share m_picked, which
 * loadRow sets, clearBoxes zeroes, and saving and deleting use to address the entry. The ticked
 * filters of the search panel become the query in openList, and printing turns the common list
 * layout into one block per entry.
 */
#include "payroll/phonebook.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/keyboard.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "payroll/phone_book_store.h"
#include "core/form_registry.h"
#include "treasury/list_print.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGroupMenu = 108; // the party-group register

} // namespace

Tfr_phonebook::Tfr_phonebook(QWidget *parent) : RegisterForm(MenuCode, Prints::Yes, parent)
{
    setObjectName(u"fr_phonebook"_s);
    setTitle(u"دفترچه تلفن"_s);

    auto *boxes = new QHBoxLayout;
    bodyLayout()->addLayout(boxes);
    auto *rightSide = new QVBoxLayout;
    auto *leftSide = new QVBoxLayout;
    // The right column is added first because a right-to-left layout puts its first item on the
    // right.
    boxes->addLayout(rightSide, 1);
    boxes->addSpacing(24);
    boxes->addLayout(leftSide, 1);

    FieldGrid right(rightSide);
    ed_code = right.edit(u" کد مشتري :"_s, u"ed_code"_s);
    // The store chooses the code, so this box only displays it: the proposed one, the picked
    // entry's, or the one just saved.
    ed_code->setReadOnly(true);
    right.markRequired();
    ed_name = right.edit(u"نام و نام خانوادگي :"_s, u"ed_name"_s, 150);
    right.markRequired();
    cmb_group =
        right.comboWithButton(u"نام گروه :"_s, u"cmb_group"_s, u"SpeedButton1"_s, SpeedButton1);
    right.markRequired();
    ed_tel1 = right.number(u"تلفن : "_s, u"ed_tel1"_s);
    ed_tel2 = right.number(u"تلفن 2 :"_s, u"ed_tel2"_s);
    ed_mobile1 = right.number(u"همراه : "_s, u"ed_mobile1"_s);
    rightSide->addStretch();

    FieldGrid left(leftSide);
    ed_mobile2 = left.number(u"همراه 2 :"_s, u"ed_mobile2"_s);
    ed_fax = left.number(u"نمابر :"_s, u"ed_fax"_s);
    ed_birthday = left.date(u"تاريخ تولد:"_s, u"ed_birthday"_s);
    ed_site = left.edit(u"وب سايت:"_s, u"ed_site"_s, 50);
    ed_email = left.edit(u"پست الکترونيکي:"_s, u"ed_email"_s, 50);
    leftSide->addStretch();
    // Fifteen is the width of the columns Phone05 to Phone08 and Phone12. The limits given to the
    // name, the address, the site and the mail box match their columns in the same way, so a wider
    // box needs a wider column first.
    for (DigitEdit *number : {ed_tel1, ed_tel2, ed_mobile1, ed_mobile2, ed_fax})
        number->setMaxLength(15);
    // Web and mail addresses are typed in Latin letters.
    setLatinInput(ed_site);
    setLatinInput(ed_email);

    FieldGrid bottom(bodyLayout());
    ed_address = bottom.edit(u" آدرس  : "_s, u"ed_address"_s, 500);

    // The search panel, closed at start.
    pnl_search = new QFrame(this);
    pnl_search->setObjectName(u"pnl_search"_s);
    pnl_search->setFrameShape(QFrame::StyledPanel);
    auto *searchRow = new QHBoxLayout(pnl_search);
    auto *close = new QToolButton(pnl_search);
    close->setObjectName(u"SpeedButton2"_s);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, pnl_search, &QWidget::hide);
    searchRow->addWidget(close, 0, Qt::AlignTop);
    auto *filters = new QGridLayout;
    searchRow->addLayout(filters, 1);
    // Puts one filter into the panel. Each filter takes two grid columns, the tick and its box, so
    // the group filter at column 2 lands in grid columns 4 and 5. The caller creates the box
    // because its type differs from filter to filter.
    const auto filter = [&](int row, int column, const QString &caption, const QString &check,
                            QWidget *box, const QString &boxName) {
        auto *tick = namedWidget<QCheckBox>(pnl_search, check);
        tick->setText(caption);
        box->setObjectName(boxName);
        filters->addWidget(tick, row, column * 2);
        filters->addWidget(box, row, column * 2 + 1);
        emptyWhenUnticked(tick, {box});
        return tick;
    };
    ed_s_code = new DigitEdit(pnl_search);
    chb_code = filter(0, 0, u"کد مشتري :"_s, u"chb_code"_s, ed_s_code, u"ed_s_code"_s);
    ed_s_name = new QLineEdit(pnl_search);
    chb_name = filter(0, 1, u"نام و نام خانوادگي :"_s, u"chb_name"_s, ed_s_name, u"ed_s_name"_s);
    cmb_s_group = new CodeCombo(pnl_search);
    cmb_s_group->setMinimumWidth(150);
    chb_group = filter(0, 2, u"نام گروه :"_s, u"chb_group"_s, cmb_s_group, u"cmb_s_group"_s);
    ed_s_tel = new DigitEdit(pnl_search);
    chb_tel = filter(1, 0, u"تلفن :"_s, u"chb_tel"_s, ed_s_tel, u"ed_s_tel"_s);
    ed_s_mobile = new DigitEdit(pnl_search);
    chb_mobile = filter(1, 1, u"همراه :"_s, u"chb_mobile"_s, ed_s_mobile, u"ed_s_mobile"_s);
    // The action has to exist before the button is connected to it; the key and the click then
    // take the same path.
    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_phonebook::btn_searchClick);
    btn_search = new QPushButton(u"جستجو   Ctrl+S  "_s, pnl_search);
    btn_search->setObjectName(u"btn_search"_s);
    btn_search->setAutoDefault(false);
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);
    searchRow->addWidget(btn_search, 0, Qt::AlignBottom);
    pnl_search->hide();
    bodyLayout()->addWidget(pnl_search);
    reserveWidthFor(pnl_search);

    // Hiding the panel leaves its ticks as they are, and openList reads the ticks, not the panel's
    // visibility. A filter therefore stays in force after the panel is closed, until it is
    // unticked and the search is run again.
    act_show_search = addCommand(u"act_show_search"_s, Qt::Key_F3,
                                 [this] { pnl_search->setVisible(!pnl_search->isVisible()); });
    menuEntry("N3", u"جستجو "_s, act_show_search);

    // CustG02 is no column of the phone book: it comes from the join in phoneBookQuery, and the
    // grid depends on that join staying there.
    DBGrid1->setColumns({{u"Phone01"_s, u"کد سيستم"_s, 70, StripedGrid::Number},
                         {u"Phone02"_s, u"نام و نام خانوادگي"_s, 200},
                         {u"CustG02"_s, u"نام گروه"_s, 130},
                         {u"Phone05"_s, u"تلفن"_s, 110},
                         {u"Phone07"_s, u"همراه"_s, 110},
                         {u"Phone10"_s, u"پست الکترونيک"_s, 160}});
    bodyLayout()->addWidget(DBGrid1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_phonebook::SpeedButton1Click);
    setClientSize(QSize(860, 680));
}

void Tfr_phonebook::fillGroups()
{
    for (CodeCombo *combo : {cmb_group, cmb_s_group}) {
        // The choice is remembered by code and not by position, since a group added in between can
        // shift the positions.
        const QVariant chosen = combo->code();
        combo->fill(u"SELECT * FROM BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
        combo->setCode(chosen);
    }
}

void Tfr_phonebook::FormShow()
{
    // The groups are loaded before the base form goes on, so that loadRow can find an entry's
    // group by its code.
    guardedRun(objectName(), [this] { fillGroups(); });
    RegisterForm::FormShow();
}

// An unticked filter stays unset and adds no condition, whereas a ticked one is passed on even
// when its box is empty.
void Tfr_phonebook::openList()
{
    PhoneSearch search;
    const auto text = [](QCheckBox *tick, QLineEdit *box) {
        return tick->isChecked() ? std::optional<QString>(box->text()) : std::nullopt;
    };
    search.code = text(chb_code, ed_s_code);
    search.name = text(chb_name, ed_s_name);
    if (chb_group->isChecked())
        search.group = cmb_s_group->code();
    search.phone = text(chb_tel, ed_s_tel);
    search.mobile = text(chb_mobile, ed_s_mobile);
    const PhoneBookQuery q = phoneBookQuery(search);
    DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params);
    // The query sorts by Phone01, so the last row is the entry with the highest code. An empty
    // list gives row -1 here.
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_phonebook::btn_searchClick()
{
    guardedRun(objectName(), [this] { openList(); });
}

void Tfr_phonebook::clearBoxes()
{
    // Zero stands for no picked entry, so a later save or delete cannot address the one shown
    // before.
    m_picked = 0;
    // The casts give the braced list a single element type; without them the mixed pointers would
    // not compile. The group and the birthday are emptied separately below, as they are not
    // cleared as plain text.
    for (QLineEdit *box :
         {ed_name, static_cast<QLineEdit *>(ed_tel1), static_cast<QLineEdit *>(ed_tel2),
          static_cast<QLineEdit *>(ed_mobile1), static_cast<QLineEdit *>(ed_mobile2),
          static_cast<QLineEdit *>(ed_fax), ed_site, ed_email, ed_address})
        box->clear();
    // Index -1 is no choice at all, so the previous entry's group is not carried over to a new
    // one.
    cmb_group->setCurrentIndex(-1);
    ed_birthday->setDate(DateEdit::emptyDate());
    // The code is asked for again on each clearing, as other stations may have added entries
    // meanwhile. This call can throw DbError, and by then the boxes are already empty.
    ed_code->setText(QString::number(nextPhoneCode(Tfr_dm::instance().connection())));
    ed_name->setFocus();
}

// The query selects whole rows, so the record also holds columns the grid does not show, such as
// the second telephone and the address. The key is kept in m_picked, and the save does not read it
// back from the code box.
void Tfr_phonebook::loadRow(const QSqlRecord &row)
{
    m_picked = row.value(u"Phone01"_s).toInt();
    ed_code->setText(row.value(u"Phone01"_s).toString());
    ed_name->setText(row.value(u"Phone02"_s).toString());
    cmb_group->setCode(row.value(u"Phone04"_s));
    ed_tel1->setText(row.value(u"Phone05"_s).toString());
    ed_tel2->setText(row.value(u"Phone06"_s).toString());
    ed_mobile1->setText(row.value(u"Phone07"_s).toString());
    ed_mobile2->setText(row.value(u"Phone08"_s).toString());
    ed_address->setText(row.value(u"Phone09"_s).toString());
    ed_email->setText(row.value(u"Phone10"_s).toString());
    ed_site->setText(row.value(u"Phone11"_s).toString());
    ed_fax->setText(row.value(u"Phone12"_s).toString());
    // Phone13 is a fixed-width column, so an empty date may come back as spaces; it is trimmed
    // before the test for that reason.
    const QString birthday = row.value(u"Phone13"_s).toString().trimmed();
    ed_birthday->setDate(birthday.isEmpty() ? DateEdit::emptyDate() : birthday);
}

// The code in m_picked counts only in Edit, where it selects the row to rewrite; an insert ignores
// it and draws a new number.
Refusable Tfr_phonebook::saveRow()
{
    PhoneEntry entry;
    entry.code = m_picked;
    entry.name = ed_name->text();
    entry.group = cmb_group->code();
    entry.phone1 = ed_tel1->text();
    entry.phone2 = ed_tel2->text();
    entry.mobile1 = ed_mobile1->text();
    entry.mobile2 = ed_mobile2->text();
    entry.address = ed_address->text();
    entry.email = ed_email->text();
    entry.website = ed_site->text();
    entry.fax = ed_fax->text();
    entry.birthday = ed_birthday->date();
    const PhoneEntrySave saved =
        savePhoneEntry(Tfr_dm::instance().connection(), entry, formMode(Mode));
    // The number saved can differ from the one proposed: if 41 was shown and another station took
    // it first, the entry may be stored as 42. After a refusal the box keeps what it showed.
    if (!saved.refusal)
        ed_code->setText(QString::number(saved.code));
    return saved.refusal;
}

QString Tfr_phonebook::rowName() const
{
    return ed_name->text();
}

// The wording depends on the mode, so it must be asked for before the form leaves inserting.
QString Tfr_phonebook::savedMessage() const
{
    return inserting() ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s;
}

DeleteRequest Tfr_phonebook::deleteRequest()
{
    // The code is copied and captured by value, so the deletion concerns the entry picked now,
    // whatever m_picked holds by the time the function runs.
    const int code = m_picked;
    return {.code = code,
            .remove = [code](const QSqlDatabase &db) { return deletePhoneEntry(db, code); },
            .question = u"آيا رکورد مورد نظر حذف شود؟؟"_s};
}

// Adds the success message to the base form's deletion; when that reports false, nothing is
// announced.
bool Tfr_phonebook::removePicked()
{
    if (!RegisterForm::removePicked())
        return false;
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت حذف شد"_s);
    return true;
}

void Tfr_phonebook::SpeedButton1Click()
{
    if (!checkFormAccess(kGroupMenu))
        return;
    FormRegistry::open(u"Tfr_Customer_Group"_s, {this, 0, {}});
    // The groups may have changed in the register, so both combos are read again; fillGroups keeps
    // what was chosen in each.
    guardedRun(objectName(), [this] { fillGroups(); });
}

report::Layout Tfr_phonebook::printLayout() const
{
    using report::Band;
    using report::BandKind;
    report::Layout layout = listPrintLayout(u".:: اطلاعات دفترچه تلفن"_s, {});
    // Each block carries its own captions, so a header row above them would have no columns to
    // name.
    layout.bands.removeIf([](const Band &b) { return b.kind == BandKind::ColumnHeader; });
    // One block per entry: two pairs of caption and value a line, the address across.
    constexpr double line = 6;
    // The page is split into two halves of 95. After the caption's 30, a value has 65 in a half
    // and 160 when it runs across the whole width.
    constexpr double width = 190;
    constexpr double caption = 30;
    constexpr double half = width / 2;
    // The order is the layout: even positions go to the right half, odd ones to the left. The
    // address must stay last, because the loop recognises it by its position.
    const QList<std::pair<QString, QString>> pairs{
        {u"کدسيستم :"_s, u"Phone01"_s},  {u"نام و نام خانوادگي :"_s, u"Phone02"_s},
        {u"نام گروه :"_s, u"CustG02"_s}, {u"تاريخ تولد :"_s, u"Phone13"_s},
        {u"تلفن 1 :"_s, u"Phone05"_s},   {u"تلفن 2 :"_s, u"Phone06"_s},
        {u"موبايل 1 :"_s, u"Phone07"_s}, {u"موبايل 2 :"_s, u"Phone08"_s},
        {u"نمابر :"_s, u"Phone12"_s},    {u"پست الکترونيک :"_s, u"Phone10"_s},
        {u"سايت :"_s, u"Phone11"_s},     {u"آدرس :"_s, u"Phone09"_s}};
    Band block{BandKind::MasterData, 0, u"frxDB_report"_s, {}};
    const qsizetype lines = pairs.size() / 2 + 1; // the address has a line of its own
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const bool address = i == pairs.size() - 1;
        // For the second telephone, at position 5, the top is 2 + 2 * 6 = 14 and the right edge is
        // 95, so the caption starts at 65 and the value at 0. The address has its top at 2 + 6 * 6
        // = 38, its caption at 160 and its value from 0 to 160.
        const double y = 2 + double(address ? lines - 1 : i / 2) * line;
        const double right = address || i % 2 == 0 ? width : half;
        const double valueWidth = (address ? width : half) - caption;
        block.objects << report::textObject(u"Memo_caption_"_s + pairs[i].second,
                                            {right - caption, y, caption, line}, pairs[i].first,
                                            true)
                      << report::textObject(u"Memo_"_s + pairs[i].second,
                                            {right - caption - valueWidth, y, valueWidth, line},
                                            u"[frxDB_report."_s + pairs[i].second + u"]"_s);
    }
    // Seven lines make a height of 46. The address ends at 44, so the rule drawn at 45 separates
    // the entries without touching the text.
    const double height = 4 + double(lines) * line;
    block.objects << report::lineObject(u"Line_entry"_s, {0, height - 1, width, 0});
    block.height = height;
    // The data band is replaced where it stands, which keeps its place among the layout's other
    // bands.
    for (Band &band : layout.bands)
        if (band.kind == BandKind::MasterData)
            band = block;
    return layout;
}

void Tfr_phonebook::exportToExcel()
{
    exportGrid(u"PhoneBook"_s, [](QAbstractItemModel &m, const QString &path) {
        return ExportPhoneBookToExcel(m, path);
    });
}
