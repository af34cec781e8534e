#include "sales/list_factor_return.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "export/Excel.h"
#include "export/list_export.h"
#include "sales/factor_return.h"
#include "core/form_registry.h"
#include "treasury/list_print.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kFormName = u"fr_list_factor_return"_s;

QString groupedOrEmpty(const QVariant &value)
{
    return value.isNull() ? QString() : GroupDigits(QString::number(value.toDouble(), 'f', 0));
}

} // namespace

Tfr_list_factor_return::Tfr_list_factor_return(QWidget *parent) : Tfr_TemplateMali(parent)
{
    setObjectName(kFormName);
    btn_del->setText(u"حذف Ctrl+Del"_s);
    // No receipt here: its button, key and design entry are gone.
    act_resid->setVisible(false);
    act_resid->setEnabled(false);
    N3->setVisible(false);

    DBGrid1->setColumns({{u"SFact01"_s, u"شماره فاکتور"_s, 80, StripedGrid::Number},
                         {u"SFact03"_s, u"تاريخ"_s, 80},
                         {u"Cust02"_s, u"نام طرف حساب"_s, 160},
                         {u"Price_Pardakhti"_s, u"مبلغ پرداختي"_s, 100, StripedGrid::Amount},
                         {u"SFact07"_s, u"اضافات"_s, 80, StripedGrid::Amount},
                         {u"SFact06"_s, u"کسورات"_s, 80, StripedGrid::Amount},
                         {u"SFact05"_s, u"مبلغ کل"_s, 100, StripedGrid::Amount},
                         {u"SFact10"_s, u"مبلغ نقدي"_s, 90, StripedGrid::Amount},
                         {u"SFact08"_s, u"توضيحات"_s, 160}});

    btn_factor_a4 = addButton(u"btn_factor_a4"_s, u"چاپ فاکتور  A4"_s);
    btn_print_a5 = addButton(u"btn_print_a5"_s, u"چاپ فاکتور  A5"_s);
    btn_print_pos = addButton(u"btn_print_pos"_s, u"چاپ فاکتور  Pos"_s);
    connect(btn_factor_a4, &QPushButton::clicked, this, [this] { printReturn(0); });
    connect(btn_print_a5, &QPushButton::clicked, this, [this] { printReturn(1); });
    connect(btn_print_pos, &QPushButton::clicked, this, [this] { printReturn(2); });
    A41 = menuEntry("A41", u"طراحي چاپ فاکتور A4"_s,
                    addCommand(u"act_design_a4"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1),
                               [this] { designReturn(0); }));
    A51 = menuEntry("A51", u"طراحي چاپ فاکتور A5"_s,
                    addCommand(u"act_design_a5"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2),
                               [this] { designReturn(1); }));
    N7 = menuEntry("N7", u"طراحي چاپ فاکتور Pos"_s,
                   addCommand(u"act_design_pos"_s, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3),
                              [this] { designReturn(2); }));
    for (QAction *entry : {A41, A51, N7}) {
        menu_Setting->removeAction(entry);
        menu_Setting->insertAction(N6, entry);
    }

    auto *filters = new QWidget(pnl_search);
    auto *grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    searchLayout()->addWidget(filters, 1);
    int row = 0;
    auto filterRow = [&](const QString &name, const QString &caption,
                         const QList<QWidget *> &boxes) {
        auto *check = namedWidget<QCheckBox>(filters, name);
        check->setText(caption);
        grid->addWidget(check, row / 4 * 1, (row % 4) * 3);
        auto *holder = new QHBoxLayout;
        for (QWidget *b : boxes)
            holder->addWidget(b);
        grid->addLayout(holder, row / 4, (row % 4) * 3 + 1);
        emptyWhenUnticked(check, boxes);
        ++row;
        return check;
    };
    ed_num1 = namedWidget<DigitEdit>(filters, u"ed_num1"_s);
    ed_num2 = namedWidget<DigitEdit>(filters, u"ed_num2"_s);
    chb_num = filterRow(u"chb_num"_s, u"شماره فاکتور :"_s, {ed_num1, ed_num2});
    ed_code_cust = namedWidget<DigitEdit>(filters, u"ed_code_cust"_s);
    ed_code_cust->setMaximumWidth(60);
    cmb_customer = namedWidget<CodeCombo>(filters, u"cmb_customer"_s);
    chb_customer = filterRow(u"chb_customer"_s, u"طرف حساب :"_s, {ed_code_cust, cmb_customer});
    ed_ezafat1 = namedWidget<AmountEdit>(filters, u"ed_ezafat1"_s);
    ed_ezafat2 = namedWidget<AmountEdit>(filters, u"ed_ezafat2"_s);
    chb_ezafat = filterRow(u"chb_ezafat"_s, u"اضافات :"_s, {ed_ezafat1, ed_ezafat2});
    ed_kasr1 = namedWidget<AmountEdit>(filters, u"ed_kasr1"_s);
    ed_kasr2 = namedWidget<AmountEdit>(filters, u"ed_kasr2"_s);
    chb_kosorat = filterRow(u"chb_kosorat"_s, u"کسورات :"_s, {ed_kasr1, ed_kasr2});
    ed_kol1 = namedWidget<AmountEdit>(filters, u"ed_kol1"_s);
    ed_kol2 = namedWidget<AmountEdit>(filters, u"ed_kol2"_s);
    chb_kol = filterRow(u"chb_kol"_s, u"مبلغ کل :"_s, {ed_kol1, ed_kol2});
    ed_par1 = namedWidget<AmountEdit>(filters, u"ed_par1"_s);
    ed_par2 = namedWidget<AmountEdit>(filters, u"ed_par2"_s);
    chb_pardakhti = filterRow(u"chb_pardakhti"_s, u"مبلغ پرداختي :"_s, {ed_par1, ed_par2});
    ed_exp = namedWidget<QLineEdit>(filters, u"ed_exp"_s);
    chb_exp = filterRow(u"chb_exp"_s, u"توضيحات :"_s, {ed_exp});
    connect(ed_code_cust, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            cmb_customer->setCode(text.toDouble());
    });
    connect(cmb_customer, &QComboBox::currentIndexChanged, this, [this] {
        if (!cmb_customer->hasChoice())
            return;
        const QSignalBlocker block(ed_code_cust);
        ed_code_cust->setText(QString::number(cmb_customer->code().toDouble(), 'f', 0));
    });
    ed_code_cust->installEventFilter(this);
    cmb_customer->installEventFilter(this);

    auto *totals = new QHBoxLayout;
    bodyLayout()->addLayout(totals);
    for (auto [target, name, caption] :
         {std::tuple{&ed_kol, u"ed_kol"_s, u"مبلغ کل"_s},
          std::tuple{&ed_kasriat, u"ed_kasriat"_s, u"کسورات"_s},
          std::tuple{&ed_ezafat, u"ed_ezafat"_s, u"اضافات"_s},
          std::tuple{&ed_pardakhti, u"ed_pardakhti"_s, u"مبلغ پرداختي"_s},
          std::tuple{&ed_naghd, u"ed_naghd"_s, u"مبلغ نقدي"_s}}) {
        totals->addWidget(new QLabel(caption + u" :"_s, this));
        *target = namedWidget<QLineEdit>(this, name);
        (*target)->setReadOnly(true);
        totals->addWidget(*target);
    }
    connect(ed_az, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
    connect(ed_ta, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            search();
    });
}

void Tfr_list_factor_return::FormShow()
{
    setTitle(u"ليست فاکتور هاي برگشت از فروش                "_s);
    guardedRun(kFormName, [this] {
        cmb_customer->fill(u"select Cust01, Cust02 from BCustomer order by Cust02"_s, u"Cust01"_s,
                           u"Cust02"_s);
    });
    pnl_search->hide();
    cmb_kind_date->setCurrentIndex(Today);
    cmb_kind_dateCloseUp();
    search();
    enableByRights(MenuCode);
    Tfr_TemplateMali::FormShow();
}

ReturnFilter Tfr_list_factor_return::filter() const
{
    ReturnFilter f;
    f.from = ed_az->date();
    f.to = ed_ta->date();
    if (chb_num->isChecked()) {
        f.numberFrom = numberOrNull(ed_num1);
        f.numberTo = numberOrNull(ed_num2);
    }
    if (chb_customer->isChecked()) {
        f.byParty = true;
        f.party = cmb_customer->code();
    }
    if (chb_ezafat->isChecked()) {
        f.additionsFrom = numberOrNull(ed_ezafat1);
        f.additionsTo = numberOrNull(ed_ezafat2);
    }
    if (chb_kosorat->isChecked()) {
        f.deductionsFrom = numberOrNull(ed_kasr1);
        f.deductionsTo = numberOrNull(ed_kasr2);
    }
    if (chb_kol->isChecked()) {
        f.totalFrom = numberOrNull(ed_kol1);
        f.totalTo = numberOrNull(ed_kol2);
    }
    if (chb_pardakhti->isChecked()) {
        f.payableFrom = numberOrNull(ed_par1);
        f.payableTo = numberOrNull(ed_par2);
    }
    if (chb_exp->isChecked())
        f.description = ed_exp->text();
    return f;
}

void Tfr_list_factor_return::search()
{
    const ReturnFilter f = filter();
    const ReturnQuery q = returnListQuery(f);
    guardedRun(kFormName, [&] { openList(q.sql, q.params); });
    ShowTotals(f);
}

void Tfr_list_factor_return::ShowTotals(const ReturnFilter &f)
{
    const ReturnQuery q = returnTotalsQuery(f);
    QSqlRecord sums;
    guardedRun(kFormName, [&] {
        QSqlQuery query = sqlExec(Tfr_dm::instance().connection(), q.sql, q.params);
        if (query.next())
            sums = query.record();
    });
    ed_kol->setText(groupedOrEmpty(sums.value(u"Price_Factor"_s)));
    ed_kasriat->setText(groupedOrEmpty(sums.value(u"Kasriat"_s)));
    ed_ezafat->setText(groupedOrEmpty(sums.value(u"Ezafat"_s)));
    ed_pardakhti->setText(groupedOrEmpty(sums.value(u"Price_Pardakhti"_s)));
    ed_naghd->setText(groupedOrEmpty(sums.value(u"naghdi"_s)));
}

void Tfr_list_factor_return::receiveChoice(const PartyChoice &choice)
{
    cmb_customer->setCode(choice.code);
    ed_code_cust->setText(QString::number(choice.code, 'f', 0));
}

bool Tfr_list_factor_return::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ed_code_cust || watched == cmb_customer) &&
        event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        return true;
    }
    return Tfr_TemplateMali::eventFilter(watched, event);
}

void Tfr_list_factor_return::newDocument()
{
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 0;
    form->Mode = formModeText(FormMode::Insert);
    form->exec();
    search();
}

void Tfr_list_factor_return::editDocument()
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي ويرايش وجود ندارد"_s);
        return;
    }
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 0;
    form->Mode = formModeText(FormMode::Edit);
    if (!form->LoadInvoice(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong()))
        return;
    form->exec();
    search();
}

void Tfr_list_factor_return::printReturn(int paper)
{
    if (DBGrid1->rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
        return;
    }
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->Tag = 1;
    if (!form->LoadInvoice(DBGrid1->currentRecord().value(u"SFact01"_s).toLongLong()))
        return;
    if (paper == 0)
        form->btn_print_a4Click();
    else if (paper == 1)
        form->btn_print_a5Click();
    else
        form->btn_print_posClick();
}

void Tfr_list_factor_return::designReturn(int paper)
{
    auto form = std::make_unique<Tfr_factor_return>(this);
    form->designLayout(paper == 0   ? Tfr_factor_return::Paper::A4
                       : paper == 1 ? Tfr_factor_return::Paper::A5
                                    : Tfr_factor_return::Paper::Pos);
    form.reset();
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
}

void Tfr_list_factor_return::deleteDocument()
{
    if (!checkDeleteRight(MenuCode))
        return;
    const QSqlRecord row = DBGrid1->isEmpty() ? QSqlRecord() : DBGrid1->currentRecord();
    const QVariant number = row.value(u"SFact01"_s);
    bool withRefund = false;
    guardedDelete({.formName = kFormName,
                   .code = number,
                   .remove =
                       [&](const QSqlDatabase &db) {
                           deleteSalesReturn(db, number.toLongLong(), withRefund);
                           return true;
                       },
                   .question = u"آيا فاکتور انتخابي حذف شود؟؟"_s,
                   .confirmed =
                       [&] {
                           withRefund = row.value(u"SFact10"_s).toDouble() > 0 &&
                                        AskYesNo(u"اخطار حذف"_s,
                                                 u"آيا اطلاعات مربوط به تسويه نقدي نيز حذف شود؟؟"_s) ==
                                            Desktop::Yes;
                       }});
    search();
}

report::Layout Tfr_list_factor_return::printLayout()
{
    return listPrintLayout(u".:: ليست فاکتور هاي برگشت از  فروش"_s,
                           {{u"شماره فاکتور"_s, u"SFact01"_s, 20},
                            {u"تاريخ "_s, u"SFact03"_s, 20},
                            {u"نام طرف حساب"_s, u"Cust02"_s, 30},
                            {u"مبلغ پرداختي"_s, u"Price_Pardakhti"_s, 20, true},
                            {u"اضافات"_s, u"SFact07"_s, 16, true},
                            {u"کسورات"_s, u"SFact06"_s, 16, true},
                            {u"مبلغ کل"_s, u"SFact05"_s, 20, true},
                            {u"مبلغ نقدي"_s, u"SFact10"_s, 18, true},
                            {u"توضيحات"_s, u"SFact08"_s, 18}},
                           {u"مجموع  :"_s,
                            u"Price_Pardakhti"_s,
                            {u"SFact07"_s, u"SFact06"_s, u"SFact05"_s, u"SFact10"_s}},
                           {.period = true});
}

void Tfr_list_factor_return::print()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    report::Report report(kFormName);
    report.setLayout(printLayout());
    report.setModel(u"frxDB_report"_s, DBGrid1->model());
    report.useSettingsRow();
    report.setText(u"Memo_date"_s, JalaliToday());
    report.setText(u"Memo_date1"_s, ed_az->text());
    report.setText(u"Memo_date2"_s, ed_ta->text());
    report.preview(this);
}

void Tfr_list_factor_return::printDesign()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
    report::Report report(kFormName);
    report.setLayout(printLayout());
    report.design(this);
}

void Tfr_list_factor_return::exportToExcel()
{
    const QStringList totals{ed_pardakhti->text(), ed_ezafat->text(), ed_kasriat->text(),
                             ed_kol->text(), ed_naghd->text()};
    exportList({kFormName, title().trimmed(), u"List-Factor-Return"_s}, *DBGrid1->model(),
               [totals](QAbstractItemModel &m, const QString &path) {
                   return ExportReturnedInvoicesToExcel(m, path, totals[0], totals[1], totals[2],
                                                        totals[3], totals[4]);
               });
}

void registerReturnForms()
{
    FormRegistration(u"Tfr_list_factor_return"_s, modalForm<Tfr_list_factor_return>());
}
