#include "treasury/listBankAcc.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "shell/form_registry.h"
#include "treasury/BankAcc.h"
#include "treasury/Cheque.h"
#include "treasury/register.h"
#include "treasury/treasury_forms.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int menuCode = 104;

// One account per block: its code and name over its details, each after its caption.
report::Layout accountsLayout()
{
    using namespace report;
    Layout layout;
    layout.title = u".:: ليست حسابهاي بانکي"_s;
    const auto text = [](const QString &name, const QRectF &rect, const QString &content,
                         bool bold = false) {
        Object o;
        o.name = name;
        o.rect = rect;
        o.text = content;
        o.bold = bold;
        return o;
    };
    Band header{BandKind::PageHeader, 22, {}, {}};
    Object business = text(u"Memo_business"_s, {0, 0, 190, 8}, u"[frxDB_Tanzimat.Tanz02]"_s, true);
    business.align = Qt::AlignCenter;
    business.fontSize = 13;
    Object title = text(u"Memo_title"_s, {50, 8, 90, 8}, layout.title, true);
    title.align = Qt::AlignCenter;
    header.objects << business << title
                   << text(u"Memo_date_caption"_s, {168, 8, 22, 5}, u" : تاريخ چاپ"_s)
                   << text(u"Memo_date"_s, {146, 8, 22, 5}, {})
                   << text(u"Memo_time"_s, {0, 8, 30, 5}, u"ساعت : [Time]"_s)
                   << text(u"Memo_page"_s, {0, 14, 30, 5}, u"صفحه : [Page]"_s);

    Band rows{BandKind::MasterData, 44, u"frxDB_report"_s, {}};
    Object head = text(u"Memo_account"_s, {0, 0, 190, 7},
                       u"کد حساب بانکي : [BAcc01]      نام حساب بانکي : [BAcc12]"_s, true);
    head.frame = FrameAll;
    head.fill = {FillStyle::Solid, QColor(0xEC, 0xF1, 0xFF), Qt::white};
    rows.objects << head;
    const QList<std::pair<QString, QString>> fields{
        {u"نام بانک :"_s, u"Bank02"_s},      {u"نام شعبه :"_s, u"BAcc03"_s},
        {u"کد شعبه :"_s, u"BAcc04"_s},       {u"شماره حساب :"_s, u"BAcc05"_s},
        {u"موجودي اوليه :"_s, u"BAcc06"_s},  {u"موجودي فعلي :"_s, u"mojoodi"_s},
        {u"نام صاحب حساب :"_s, u"BAcc07"_s}, {u"تلفن :"_s, u"BAcc08"_s},
        {u"فکس :"_s, u"BAcc09"_s},           {u"شماره کارت :"_s, u"BAcc14"_s},
        {u"آدرس :"_s, u"BAcc10"_s},          {u"توضيحات :"_s, u"BAcc11"_s}};
    for (int i = 0; i < fields.size(); ++i) {
        const double right = i % 2 == 0 ? 190 : 95;
        const double top = 8 + (i / 2) * 6;
        rows.objects << text(u"Memo_caption_"_s + fields[i].second, {right - 30, top, 30, 6},
                             fields[i].first, true);
        Object value = text(u"Memo_"_s + fields[i].second, {right - 95, top, 65, 6},
                            u"["_s + fields[i].second + u"]"_s);
        if (fields[i].second == u"BAcc06"_s || fields[i].second == u"mojoodi"_s)
            value.format = u"%2.0n"_s;
        rows.objects << value;
    }
    Band summary{BandKind::Summary, 10, {}, {}};
    Object total = text(u"Memo_total"_s, {0, 2, 190, 7},
                        u"جمع کل موجودي حساب هاي بانکي : [Sum(frxDB_report.mojoodi)]"_s, true);
    total.format = u"%2.0n"_s;
    summary.objects << total;
    Band footer{BandKind::PageFooter, 8, {}, {}};
    Object tanz23 = text(u"Memo_footer"_s, {0, 1, 190, 6}, u"[frxDB_Tanzimat.Tanz23]"_s);
    tanz23.align = Qt::AlignCenter;
    footer.objects << tanz23;
    layout.bands << header << rows << summary << footer;
    return layout;
}

} // namespace

struct Tfr_listBankAcc::Print {
    report::Report report;
    BankAccountFilter filter;
};

Tfr_listBankAcc::Tfr_listBankAcc(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_listBankAcc"_s);
    setTitle(u"ليست حساب هاي بانکي               "_s);
    m_print = std::make_unique<Print>();

    // The search panel: each filter applies while its box is ticked.
    pnl_search = new QFrame(this);
    pnl_search->setObjectName(u"pnl_search"_s);
    pnl_search->setFrameShape(QFrame::StyledPanel);
    auto *filters = new QGridLayout(pnl_search);
    int slot = 0;
    const auto add = [&](QCheckBox *&check, const char *checkName, const QString &caption,
                         auto *box, const char *boxName) {
        check = new QCheckBox(caption, pnl_search);
        check->setObjectName(QString::fromLatin1(checkName));
        box->setObjectName(QString::fromLatin1(boxName));
        filters->addWidget(check, slot / 3, (slot % 3) * 2);
        filters->addWidget(box, slot / 3, (slot % 3) * 2 + 1);
        ++slot;
        return box;
    };
    ed_code =
        add(chb_code, "chb_code", u"  کد حساب بانکي :"_s, new DigitEdit(pnl_search), "ed_code");
    ed_account = add(chb_account, "chb_account", u"  شماره حساب :"_s, new QLineEdit(pnl_search),
                     "ed_account");
    auto *bank = new QWidget(pnl_search);
    auto *bankRow = new QHBoxLayout(bank);
    bankRow->setContentsMargins(0, 0, 0, 0);
    cmb_bank = new CodeCombo(bank);
    SpeedButton1 = new QToolButton(bank);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"..."_s);
    bankRow->addWidget(cmb_bank, 1);
    bankRow->addWidget(SpeedButton1);
    add(chb_bank, "chb_bank", u"  نام بانک  :"_s, bank, "pnl_bank");
    cmb_bank->setObjectName(u"cmb_bank"_s);
    ed_name =
        add(chb_name, "chb_name", u"  نام صاحب حساب :"_s, new QLineEdit(pnl_search), "ed_name");
    ed_shobw = add(chb_shobe, "chb_shobe", u"نام شعبه :"_s, new QLineEdit(pnl_search), "ed_shobw");
    ed_shobe_code = add(chb_shobe_code, "chb_shobe_code", u"  کد شعبه :"_s,
                        new DigitEdit(pnl_search), "ed_shobe_code");
    ed_fax = add(chb_fax, "chb_fax", u"  فکس :"_s, new DigitEdit(pnl_search), "ed_fax");
    ed_tel = add(chb_tel, "chb_tel", u"  تلفن :"_s, new DigitEdit(pnl_search), "ed_tel");
    ed_exp = add(chb_exp, "chb_exp", u"  توضيحات :"_s, new QLineEdit(pnl_search), "ed_exp");
    btn_search = new QPushButton(u"جستجو   Ctrl+S  "_s, pnl_search);
    btn_search->setObjectName(u"btn_search"_s);
    btn_search->setAutoDefault(false);
    SpeedButton2 = new QToolButton(pnl_search);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"×"_s);
    filters->addWidget(btn_search, 3, 4);
    filters->addWidget(SpeedButton2, 3, 5, Qt::AlignLeft);
    bodyLayout()->addWidget(pnl_search);

    // Unticking a filter clears its box.
    const QList<std::pair<QCheckBox *, QWidget *>> pairs{{chb_code, ed_code},
                                                         {chb_account, ed_account},
                                                         {chb_name, ed_name},
                                                         {chb_shobe, ed_shobw},
                                                         {chb_shobe_code, ed_shobe_code},
                                                         {chb_fax, ed_fax},
                                                         {chb_tel, ed_tel},
                                                         {chb_exp, ed_exp},
                                                         {chb_bank, cmb_bank}};
    for (const auto &[check, box] : pairs)
        emptyWhenUnticked(check, {box});

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({{u"BAcc01"_s, u"کد حساب بانکي"_s, 90, StripedGrid::Number},
                         {u"BAcc05"_s, u"شماره حساب"_s, 150},
                         {u"Bank02"_s, u"نام بانک"_s, 130},
                         {u"BAcc07"_s, u"نام صاحب حساب"_s, 170},
                         {u"BAcc03"_s, u"نام شعبه"_s, 120},
                         {u"BAcc04"_s, u"کد شعبه"_s, 80, StripedGrid::Number}});
    bodyLayout()->addWidget(DBGrid1, 1);

    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_listBankAcc::btn_newClick);
    act_edit = addCommand(u"act_edit"_s, Qt::Key_F2, &Tfr_listBankAcc::btn_editClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &Tfr_listBankAcc::btn_printClick);
    act_del = addCommand(u"act_del"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                         &Tfr_listBankAcc::btn_delClick);
    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_listBankAcc::btn_searchClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_edit = addButton(u"btn_edit"_s, u"ويرايش   F2"_s, act_edit);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);
    btn_del = addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s, act_del);
    btn_cheque = addButton(u"btn_cheque"_s, u"تعريف دسته چک"_s);
    connect(btn_cheque, &QPushButton::clicked, this, &Tfr_listBankAcc::btn_chequeClick);
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);

    // The pop-up: search panel (F3) and the help list (Ctrl+F1) besides print design
    // and export.
    act_show_search = new QAction(u"جستجو"_s, this);
    act_show_search->setObjectName(u"act_show_search"_s);
    act_show_search->setShortcut(Qt::Key_F3);
    addAction(act_show_search);
    menu_Setting->insertAction(N4, act_show_search);
    connect(act_show_search, &QAction::triggered, this,
            [this] { pnl_search->setVisible(!pnl_search->isVisible()); });
    connect(SpeedButton2, &QToolButton::clicked, pnl_search, &QWidget::hide);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { openBankPicker(this); });
    cmb_bank->installEventFilter(this);
}

Tfr_listBankAcc::~Tfr_listBankAcc() = default;

void Tfr_listBankAcc::audit(const QString &action, const QString &where) const
{
    Tfr_dm::instance().InOutUser(Tfr_dm::instance().UserCode,
                                 where.isNull() ? title().trimmed() : where, action);
}

void Tfr_listBankAcc::FormShow()
{
    pnl_search->hide();
    guardedRun(objectName(), [this] {
        fillBanks();
        openList({});
    });
    const UserRights &rights = Tfr_dm::instance().Rights;
    btn_cheque->setEnabled(rights[105].access);
    act_del->setEnabled(rights[menuCode].remove);
    act_edit->setEnabled(rights[menuCode].edit);
    act_new->setEnabled(rights[menuCode].insert);
    Tfr_TemplateBig::FormShow();
}

void Tfr_listBankAcc::fillBanks()
{
    const TreasuryList list = qry_bank();
    cmb_bank->fill(list.sql, u"Bank01"_s, u"Bank02"_s, list.params);
}

void Tfr_listBankAcc::receiveChoice(const BankChoice &choice)
{
    cmb_bank->setCode(choice.bank);
}

bool Tfr_listBankAcc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmb_bank && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == u"0"_s) {
        openBankPicker(this);
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void Tfr_listBankAcc::openList(const BankAccountFilter &filter)
{
    m_print->filter = filter;
    const TreasuryList list = BankAccountStore::search(filter);
    DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
}

BankAccountFilter Tfr_listBankAcc::filter() const
{
    BankAccountFilter f;
    const auto text = [](const QCheckBox *check, const QLineEdit *box) {
        return check->isChecked() ? std::optional<QString>(box->text()) : std::nullopt;
    };
    f.code = text(chb_code, ed_code);
    f.number = text(chb_account, ed_account);
    if (chb_bank->isChecked() && cmb_bank->hasChoice())
        f.bank = cmb_bank->code().toInt();
    f.holder = text(chb_name, ed_name);
    f.branch = text(chb_shobe, ed_shobw);
    f.branchCode = text(chb_shobe_code, ed_shobe_code);
    f.fax = text(chb_fax, ed_fax);
    f.tel = text(chb_tel, ed_tel);
    f.description = text(chb_exp, ed_exp);
    return f;
}

void Tfr_listBankAcc::btn_searchClick()
{
    if (!pnl_search->isVisible())
        return;
    audit(u"جستجو"_s);
    guardedRun(objectName(), [this] { openList(filter()); });
}

void Tfr_listBankAcc::btn_newClick()
{
    if (!act_new->isEnabled())
        return;
    Tfr_BankAcc form(this);
    form.Mode = u"Insert"_s;
    form.exec();
    guardedRun(objectName(), [this] { openList(m_print->filter); });
}

void Tfr_listBankAcc::btn_editClick()
{
    if (!act_edit->isEnabled())
        return;
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    Tfr_BankAcc form(this);
    form.loadRow(DBGrid1->currentRecord());
    form.exec();
    guardedRun(objectName(), [this] { openList(m_print->filter); });
}

void Tfr_listBankAcc::btn_chequeClick()
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"حساب بانکي موجود نمي باشد"_s);
        return;
    }
    const QSqlRecord row = DBGrid1->currentRecord();
    Tfr_Cheque books(this);
    books.setAccount(row.value(u"BAcc01"_s).toInt(), row.value(u"BAcc12"_s).toString());
    books.exec();
}

void Tfr_listBankAcc::btn_delClick()
{
    if (!act_del->isEnabled())
        return;
    const QSqlRecord row = DBGrid1->currentRecord();
    const int code = row.value(u"BAcc01"_s).toInt();
    const DeleteResult result = guardedDelete(
        {.formName = objectName(),
         .place = title().trimmed() + u"/"_s + row.value(u"BAcc12"_s).toString(),
         .guard = u"SP_D_Account"_s,
         .code = DBGrid1->rowCount() == 0 ? QVariant() : QVariant(code),
         .kind = kindCode(PartyKind::BankAccount),
         .allowedUses = BankAccountStore::allowedUses,
         .remove = [this, code](const QSqlDatabase &) { return m_store.remove(code); }});
    if (result == DeleteResult::Deleted)
        guardedRun(objectName(), [this] { openList(m_print->filter); });
}

report::Report &Tfr_listBankAcc::listReport()
{
    report::Report &r = m_print->report;
    if (r.layout().bands.isEmpty()) {
        r.setLayout(accountsLayout());
        r.setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    r.useSettingsRow();
    r.setText(u"Memo_date"_s, JalaliToday());
    return r;
}

void Tfr_listBankAcc::btn_printClick()
{
    audit(u"چاپ"_s);
    listReport().preview(this);
}

void Tfr_listBankAcc::printDesign()
{
    listReport().design(this);
    audit(u"طراحي چاپ"_s);
}

void Tfr_listBankAcc::exportToExcel()
{
    exportList({objectName(), title().trimmed(), u"hesabe-banki"_s}, *DBGrid1->model(),
               [](QAbstractItemModel &model, const QString &path) {
                   return ExportBankAccountsToExcel(model, path);
               });
}

void Tfr_listBankAcc::showHelp()
{
    Tfr_shortcut::showFor(this, menuCode);
}

void registerListBankAcc()
{
    FormRegistration(u"Tfr_listBankAcc"_s, modalForm<Tfr_listBankAcc>());
}
