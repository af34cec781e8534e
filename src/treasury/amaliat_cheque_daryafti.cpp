/*
 * Shows one list of cheques per operation and carries out the chosen operation on the list's
 * current row. The checked radio button decides everything else: which boxes are visible, the grid
 * columns, the filter, the print layout and the ChequeCycle call made on confirming. Every change
 * of mode, date or search box ends in search(), which builds a filter from the boxes, opens the
 * grid and totals it. search() does nothing until FormShow sets m_shown, and the same flag mutes
 * it while two dates are set together. A confirmed operation, done or refused, lists again so that
 * the grid shows the cheque's new state.
 */
#include "treasury/amaliat_cheque_daryafti.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/listframe.h"
#include "core/report/report.h"
#include "core/search_panel.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "treasury/cheque_cycle.h"
#include "treasury/list_print.h"
#include "treasury/register.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One code serves both the rights check in FormShow and the shortcut help in showHelp.
constexpr int menuCode = 127;

// Ledger numbers travel as doubles. Format 'f' with no decimals keeps them whole: 1234567 prints
// as "1234567", where the default format would give "1.23457e+06".
QString plainNumber(double number)
{
    return QString::number(number, 'f', 0);
}

QString savedUnder(double number)
{
    return u"طي سند شماره   "_s + plainNumber(number) + u"  "_s + u" ثبت گرديد"_s;
}

// Leaving a box, as opposed to the focus passing to a pop-up or another window.
bool left(QEvent *event)
{
    // The cast to QFocusEvent below is valid only once the type is known to be FocusOut.
    if (event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Opening a combo's own drop-down list also takes its focus, and listing again at that moment
    // would be too early. Tab, a mouse click elsewhere and the other reasons count as leaving.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Builds the print from the shared list layout, then adjusts its heading. The field names have to
// be columns of the grid's query, since listReport() binds the grid's model to this layout.
report::Layout printLayout(bool paid)
{
    const ListPrintTotal total{u"جمع کل : "_s, u"Mali05"_s};
    // Paid cheques need five columns and fit an upright page: their widths add up to 175. The
    // received modes print ten columns adding up to 265, hence landscape. A new or wider column
    // has to stay within the page width used below.
    report::Layout layout = paid ? listPrintLayout({},
                                                   {{u"صاحب چک"_s, u"Cust02"_s, 45},
                                                    {u"نام حساب بانکي"_s, u"BAcc12"_s, 45},
                                                    {u"شماره چک"_s, u"Mali08"_s, 30},
                                                    {u"مبلغ"_s, u"Mali05"_s, 30, true},
                                                    {u"تاريخ چک"_s, u"Mali09"_s, 25}},
                                                   total)
                                 : listPrintLayout({},
                                                   {{u"سند"_s, u"Mali01"_s, 16},
                                                    {u"صاحب چک"_s, u"Cust02"_s, 38},
                                                    {u"تاريخ سند"_s, u"Mali04"_s, 22},
                                                    {u"شماره چک"_s, u"Mali08"_s, 25},
                                                    {u"تاريخ چک"_s, u"Mali09"_s, 22},
                                                    {u"نام بانک"_s, u"Bank02"_s, 28},
                                                    {u"شعبه"_s, u"Mali12"_s, 24},
                                                    {u"شماره حساب"_s, u"Mali19"_s, 28},
                                                    {u"مبلغ"_s, u"Mali05"_s, 26, true},
                                                    {u"توضيحات"_s, u"Mali10"_s, 36}},
                                                   total, {.landscape = true});
    // The title is the long caption of a mode: it takes the room between the date
    // and the time.
    const double page = paid ? 190 : 277;
    // The title is centred by its left edge: (190 - 110) / 2 = 40 for the paid print, so it spans
    // 40 to 150; (277 - 180) / 2 = 48.5 for the landscape one.
    const double titleWidth = paid ? 110 : 180;
    // The heading objects are found by name, so an object renamed in the shared layout would
    // silently keep its default place and text.
    for (report::Band &band : layout.bands)
        for (report::Object &o : band.objects)
            if (o.name == u"Memo_title"_s)
                o.rect = QRectF((page - titleWidth) / 2, 8, titleWidth, 8);
            else if (o.name == u"Memo_date_caption"_s)
                o.text = u" : تاريخ "_s;
    return layout;
}

} // namespace

// Builds the boxes first, then the commands, then the connections; the two calls at the end need
// all of them. No list is read here, because the combos are filled and the first search is made in
// FormShow.
Tfr_amaliat_cheque_daryafti::Tfr_amaliat_cheque_daryafti(QWidget *parent)
    : Tfr_TemplateBig(parent),
      m_paidPrint(std::make_unique<report::Report>(u"fr_amaliat_cheque_daryafti"_s)),
      m_receivedPrint(std::make_unique<report::Report>(u"fr_amaliat_cheque_daryafti"_s))
{
    setObjectName(u"fr_amaliat_cheque_daryafti"_s);
    setTitle(u"عمليات مربوط به چک ها               "_s);
    setClientSize(QSize(960, 600));

    // The modes on the right, the boxes they use beside them.
    auto *top = new QHBoxLayout;
    auto *modeBox = new QWidget(this);
    modeBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *modes = new QVBoxLayout(modeBox);
    modes->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default, so exactly one mode stays checked and mode() has a
    // single answer.
    auto *group = new QButtonGroup(this);
    // The caption given here is also the printed title of the mode's list (see listReport), so
    // rewording a button rewords the print.
    const auto modeButton = [&](const QString &name, const QString &caption) {
        auto *button = namedWidget<QRadioButton>(this, name);
        button->setText(caption);
        group->addButton(button);
        modes->addWidget(button);
        // clicked comes from the user alone, unlike toggled. The setChecked below therefore does
        // not reach modeClick while most of the boxes are still null.
        connect(button, &QRadioButton::clicked, this, &Tfr_amaliat_cheque_daryafti::modeClick);
        return button;
    };
    rb_p = modeButton(u"rb_p"_s, u"ليست چک هاي پرداختي جهت اعلام وصول"_s);
    rb_d_naghd = modeButton(u"rb_d_naghd"_s, u"ليست چک هاي دريافتي جهت وصول نقدي"_s);
    rb_d_hesab = modeButton(u"rb_d_hesab"_s, u"ليست چک هاي دريافتي جهت  به حساب خواباندن"_s);
    rb_d_vosol = modeButton(u"rb_d_vosol"_s, u"ليست چک هاي به حساب خوابانده شده جهت اعلام وصول"_s);
    rb_bargasht =
        modeButton(u"rb_bargasht"_s, u"ليست چک هاي دريافتي وصول نشده و خرج شده جهت اعلام برگشت"_s);
    rb_p->setChecked(true);
    top->addWidget(modeBox, 0, Qt::AlignTop);

    auto *boxes = new QGridLayout;
    const auto caption = [this](const QString &text, QWidget *buddy, const QString &name = {}) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setBuddy(buddy);
        return label;
    };
    cmb_p_kind = namedWidget<QComboBox>(this, u"cmb_p_kind"_s);
    // filter() reads this box by position: index 1 means expense. Reordering the items would swap
    // the two lists.
    cmb_p_kind->addItems({u"طرف حساب"_s, u"هزينه"_s});
    boxes->addWidget(cmb_p_kind, 0, 1);
    cmb_sandogh = namedWidget<CodeCombo>(this, u"cmb_sandogh"_s);
    cmb_sandogh->setMinimumWidth(200);
    lbl_sandogh = caption(u"انتخاب نام صندوق : "_s, cmb_sandogh, u"lbl_sandogh"_s);
    boxes->addWidget(lbl_sandogh, 1, 0);
    boxes->addWidget(cmb_sandogh, 1, 1);
    cmb_bank_acc = namedWidget<CodeCombo>(this, u"cmb_bank_acc"_s);
    cmb_bank_acc->setMinimumWidth(200);
    lbl_bank = caption(u"انتخاب نام بانک : "_s, cmb_bank_acc, u"lbl_bank"_s);
    // While ticked, the chosen bank account narrows the list. It has no caption of its own because
    // it stands beside the bank box.
    chb_bank_acc = namedWidget<QCheckBox>(this, u"chb_bank_acc"_s);
    boxes->addWidget(lbl_bank, 2, 0);
    boxes->addWidget(cmb_bank_acc, 2, 1);
    boxes->addWidget(chb_bank_acc, 2, 2);
    ed_date_sanad = namedWidget<DateEdit>(this, u"ed_date_sanad"_s);
    boxes->addWidget(caption(u"تــــاريخ ســـند :"_s, ed_date_sanad), 3, 0);
    boxes->addWidget(ed_date_sanad, 3, 1, Qt::AlignRight);
    auto *boxesBox = new QWidget(this);
    boxesBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    boxesBox->setLayout(boxes);
    boxes->setContentsMargins(0, 0, 0, 0);
    top->addWidget(boxesBox, 0, Qt::AlignTop);
    top->addStretch();
    bodyLayout()->addLayout(top);

    // The due dates and the search.
    auto *filters = new QHBoxLayout;
    chb_data = namedWidget<QCheckBox>(this, u"chb_data"_s);
    chb_data->setText(u"انتخاب چک از تاريخ : "_s);
    ma_az = namedWidget<DateEdit>(this, u"ma_az"_s);
    cmb_kind_date = namedWidget<QComboBox>(this, u"cmb_kind_date"_s);
    // The items are in the order of ListFrame's presets, so the combo's index can be handed to
    // presetRange as it is.
    cmb_kind_date->addItems(ListFrame::presetNames());
    ma_ta = namedWidget<DateEdit>(this, u"ma_ta"_s);
    sp_all_date = namedWidget<QToolButton>(this, u"sp_all_date"_s);
    sp_all_date->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    sp_all_date->setAutoRaise(true);
    filters->addWidget(chb_data);
    filters->addWidget(ma_az);
    filters->addWidget(cmb_kind_date);
    filters->addWidget(caption(u"تا تاريخ : "_s, ma_ta));
    filters->addWidget(ma_ta);
    filters->addWidget(sp_all_date);
    filters->addSpacing(24);
    // One search filter is made of three boxes, fetched from the panel by position: what to search
    // by, the text, and the date. The conditions themselves are composed by the panel, in
    // filter().
    m_search = new SearchPanel({chequeSearchFilter()}, {}, this, 1);
    cmb_kind = m_search->box<QComboBox>(u"cmb_kind"_s, 0);
    ed_search = m_search->box<QLineEdit>(u"cmb_kind"_s, 1);
    mask_data = m_search->box<DateEdit>(u"cmb_kind"_s, 2);
    btn_search = namedWidget<QPushButton>(this, u"btn_search"_s);
    btn_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btn_search->setToolTip(u"جستجو  F3"_s);
    // An auto-default button in a dialog is pressed by Enter; turning this off keeps Enter in the
    // boxes from starting a search.
    btn_search->setAutoDefault(false);
    filters->addWidget(m_search);
    filters->addWidget(btn_search);
    filters->addStretch();
    bodyLayout()->addLayout(filters);

    DBGrid1 = namedWidget<StripedGrid>(this, u"DBGrid1"_s);
    bodyLayout()->addWidget(DBGrid1, 1);

    auto *totals = new QHBoxLayout;
    const auto readOnly = [&](const QString &name) {
        auto *box = namedWidget<QLineEdit>(this, name);
        box->setReadOnly(true);
        box->setText(u"0"_s);
        return box;
    };
    ed_kol = readOnly(u"ed_kol"_s);
    ed_count = readOnly(u"ed_count"_s);
    ed_count->setMaximumWidth(80);
    ed_kol->setMaximumWidth(160);
    totals->addStretch();
    totals->addWidget(caption(u"تعداد : "_s, ed_count));
    totals->addWidget(ed_count);
    totals->addWidget(caption(u"جمـع :"_s, ed_kol));
    totals->addWidget(ed_kol);
    bodyLayout()->addLayout(totals);

    // Button and shortcut share one action, so disabling act_ok for want of rights in FormShow
    // stops F2 as well as the button.
    act_ok = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_amaliat_cheque_daryafti::btn_okClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &Tfr_amaliat_cheque_daryafti::btn_printClick);
    act_f3 = addCommand(u"act_f3"_s, Qt::Key_F3, [this] { cmb_kind->setFocus(); });
    btn_ok = addButton(u"btn_ok"_s, u"وصول چک پرداختي  F2"_s, act_ok);
    btn_print = addButton(u"btn_print"_s, u" چاپ  Ctrl+P   "_s, act_print);

    N2->setVisible(false);
    N5->setText(u"راهنماي کليدهاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    connect(btn_search, &QPushButton::clicked, this, &Tfr_amaliat_cheque_daryafti::search);
    connect(chb_data, &QCheckBox::clicked, this, &Tfr_amaliat_cheque_daryafti::search);
    connect(chb_bank_acc, &QCheckBox::clicked, this, &Tfr_amaliat_cheque_daryafti::search);
    // textChanged also fires when code sets the date, not only on typing. That is why
    // cmb_kind_dateCloseUp mutes search() while it fills both boxes.
    connect(ma_az, &QLineEdit::textChanged, this, &Tfr_amaliat_cheque_daryafti::search);
    connect(ma_ta, &QLineEdit::textChanged, this, &Tfr_amaliat_cheque_daryafti::search);
    connect(cmb_p_kind, &QComboBox::activated, this, &Tfr_amaliat_cheque_daryafti::search);
    connect(cmb_bank_acc, &QComboBox::activated, this, [this] {
        // Without the tick the account does not narrow the list, so choosing another one needs no
        // new query.
        if (chb_bank_acc->isChecked())
            search();
    });
    connect(cmb_kind_date, &QComboBox::activated, this,
            &Tfr_amaliat_cheque_daryafti::cmb_kind_dateCloseUp);
    connect(sp_all_date, &QToolButton::clicked, this,
            &Tfr_amaliat_cheque_daryafti::sp_all_dateClick);
    connect(mask_data, &DateEdit::dateChecked, this, [this] {
        // A checked but empty date is no search condition; the list is left as it is.
        if (mask_data->date() != DateEdit::emptyDate())
            search();
    });
    // The casts give the list one element type. These boxes also list again when the focus leaves
    // them, which eventFilter handles.
    for (QWidget *box : {static_cast<QWidget *>(cmb_p_kind), static_cast<QWidget *>(cmb_bank_acc),
                         static_cast<QWidget *>(cmb_kind_date), static_cast<QWidget *>(ed_search)})
        box->installEventFilter(this);

    // Has to come last: it uses the labels, the combos and btn_ok, and setGridColumns uses
    // DBGrid1.
    showModeControls();
    setGridColumns();
}

// Defined here and not in the header because the unique_ptr members need the complete
// report::Report to delete it, and the header only declares that class.
Tfr_amaliat_cheque_daryafti::~Tfr_amaliat_cheque_daryafti() = default;

// Fills the combos before the first search. Setting m_shown comes between the two: earlier there
// is nothing to filter by, later the first search would return at once.
void Tfr_amaliat_cheque_daryafti::FormShow()
{
    ed_date_sanad->setDate(JalaliToday());
    // The outcome is not examined: if a list cannot be read, the form still opens with that box
    // unfilled, and btn_okClick refuses the operations that need a choice from it.
    guardedRun(objectName(), [this] {
        const TreasuryList boxes = qry_sandogh();
        cmb_sandogh->fill(boxes.sql, u"Acct01"_s, u"Acct02"_s, boxes.params);
        const TreasuryList accounts = qry_bank_acc();
        cmb_bank_acc->fill(accounts.sql, u"BAcc01"_s, u"BAcc12"_s, accounts.params);
    });
    m_shown = true;
    // Opens on the paid cheques to parties due today.
    cmb_kind_date->setCurrentIndex(ListFrame::Today);
    // setCurrentIndex does not emit activated, so the preset has to be applied by hand. This also
    // makes the opening search.
    cmb_kind_dateCloseUp();
    // Performing an operation counts as inserting, so a user without that right can still list and
    // print.
    enableByRights(menuCode, {.insert = act_ok});
    Tfr_TemplateBig::FormShow();
}

// Lists again when the focus leaves one of the watched boxes. The event is only observed and goes
// on to the base class.
bool Tfr_amaliat_cheque_daryafti::eventFilter(QObject *watched, QEvent *event)
{
    if (left(event)) {
        if (watched == cmb_p_kind)
            search();
        else if (watched == cmb_bank_acc && chb_bank_acc->isChecked())
            search();
        else if (watched == cmb_kind_date)
            cmb_kind_dateCloseUp();
        else if (watched == ed_search && !ed_search->text().isEmpty())
            search();
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

// Translates the checked button into the operation. The paid mode is the fallback and is not
// tested by name.
ChequeOperation Tfr_amaliat_cheque_daryafti::mode() const
{
    if (rb_d_naghd->isChecked())
        return ChequeOperation::CollectInCash;
    if (rb_d_hesab->isChecked())
        return ChequeOperation::Lodge;
    if (rb_d_vosol->isChecked())
        return ChequeOperation::CollectThroughBank;
    if (rb_bargasht->isChecked())
        return ChequeOperation::Bounce;
    return ChequeOperation::CollectPaid;
}

// The button counterpart of mode(), wanted for its caption; it falls back to the same mode, so the
// two agree.
QRadioButton *Tfr_amaliat_cheque_daryafti::checkedMode() const
{
    for (QRadioButton *b : {rb_p, rb_d_naghd, rb_d_hesab, rb_d_vosol, rb_bargasht})
        if (b->isChecked())
            return b;
    return rb_p;
}

void Tfr_amaliat_cheque_daryafti::modeClick()
{
    showModeControls();
    search();
}

// Shows just the boxes the mode uses. Collecting in cash needs a cash box; lodging needs a bank
// account as its destination; the paid and lodged lists can be narrowed by one. Bouncing uses
// neither.
void Tfr_amaliat_cheque_daryafti::showModeControls()
{
    const ChequeOperation m = mode();
    const bool paid = m == ChequeOperation::CollectPaid;
    const bool bank =
        paid || m == ChequeOperation::Lodge || m == ChequeOperation::CollectThroughBank;
    cmb_p_kind->setVisible(paid);
    lbl_sandogh->setVisible(m == ChequeOperation::CollectInCash);
    cmb_sandogh->setVisible(m == ChequeOperation::CollectInCash);
    lbl_bank->setVisible(bank);
    cmb_bank_acc->setVisible(bank);
    // Hidden when lodging, because there the bank account is where the cheque goes and not a
    // condition of the list.
    chb_bank_acc->setVisible(paid || m == ChequeOperation::CollectThroughBank);
    static const QMap<ChequeOperation, QString> captions{
        {ChequeOperation::CollectPaid, u"وصول چک پرداختي  F2"_s},
        {ChequeOperation::CollectInCash, u"وصول نقدي  F2"_s},
        {ChequeOperation::Lodge, u"به حساب خواباندن  F2"_s},
        {ChequeOperation::CollectThroughBank, u"واريز به حساب  F2"_s},
        {ChequeOperation::Bounce, u"برگشت چک  F2"_s}};
    btn_ok->setText(captions.value(m));
}

// Gives five columns for paid cheques (owner, account, due date, number, amount) and seven for the
// other modes, which drop the account and add bank, branch and account number.
void Tfr_amaliat_cheque_daryafti::setGridColumns()
{
    QList<StripedGrid::Column> columns;
    if (mode() == ChequeOperation::CollectPaid)
        columns = {{u"Cust02"_s, u"صاحب چک"_s, 150}, {u"BAcc12"_s, u"نام حساب بانکي"_s, 250}};
    else
        columns = {{u"Cust02"_s, u"صاحب چک"_s, 150}};
    columns << StripedGrid::Column{u"Mali09"_s, u"تاريخ چک"_s, 90}
            << StripedGrid::Column{u"Mali08"_s, u"شماره چک"_s, 110};
    if (mode() != ChequeOperation::CollectPaid)
        columns << StripedGrid::Column{u"Bank02"_s, u"نام بانک"_s, 110}
                << StripedGrid::Column{u"Mali12"_s, u"شعبه"_s, 90}
                << StripedGrid::Column{u"Mali19"_s, u"شماره حساب"_s, 110};
    columns << StripedGrid::Column{u"Mali05"_s, u"مبلغ"_s, 120, StripedGrid::Amount};
    DBGrid1->setColumns(columns);
}

// Collects the boxes into one filter without changing anything. It may read the database for the
// first cash box, so its caller search() evaluates it inside guardedRun.
ChequeOperationFilter Tfr_amaliat_cheque_daryafti::filter() const
{
    ChequeOperationFilter f;
    f.operation = mode();
    // Set in every mode from the box's last value, even while cmb_p_kind is hidden.
    f.expense = cmb_p_kind->currentIndex() == 1;
    // The cash box last chosen, or the first one.
    f.cashBox = cmb_sandogh->hasChoice()
                    ? cmb_sandogh->code().toDouble()
                    : ChequeCycle(Tfr_dm::instance().connection()).firstCashBox();
    // Lodge is left out on purpose: its account is the target of the operation, and filtering by
    // it would tie the list to the destination.
    const bool bankFilter = f.operation == ChequeOperation::CollectPaid ||
                            f.operation == ChequeOperation::CollectThroughBank;
    if (bankFilter && chb_bank_acc->isChecked() && cmb_bank_acc->hasChoice())
        f.bankAccount = cmb_bank_acc->code().toDouble();
    f.dueDates = chb_data->isChecked();
    f.dueFrom = ma_az->date();
    f.dueTo = ma_ta->date();
    m_search->addConditions(f.search);
    return f;
}

// Reads the list for the current mode and filters, selects the first row and refreshes the totals.
// An empty list selects nothing and shows zero for both.
void Tfr_amaliat_cheque_daryafti::search()
{
    if (!m_shown)
        return;
    // The columns follow the mode, so they are set before the new query fills the grid.
    setGridColumns();
    guardedRun(objectName(), [this] {
        const TreasuryList list = chequeOperationList(filter());
        DBGrid1->open(Tfr_dm::instance().connection(), list.sql, list.params);
    });
    // The operation acts on the current row: the first, until another is chosen.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    // Summed from the grid's rows and not by a second query, so amount and count describe the same
    // rows the user sees.
    double sum = 0;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        sum += DBGrid1->value(row, u"Mali05"_s).toDouble();
    ed_kol->setText(formatAmount(sum));
    ed_count->setText(QString::number(DBGrid1->rowCount()));
}

// Turns the chosen preset into the two due dates, ticks the date condition and lists once.
void Tfr_amaliat_cheque_daryafti::cmb_kind_dateCloseUp()
{
    const auto [from, to] = ListFrame::presetRange(cmb_kind_date->currentIndex());
    // A preset without a range leaves the dates and the list untouched.
    if (from.isNull())
        return;
    // One list for the two dates.
    const bool shown = std::exchange(m_shown, false);
    ma_az->setDate(from);
    ma_ta->setDate(to);
    // setChecked does not emit clicked, so ticking the box starts no extra search.
    chb_data->setChecked(true);
    // Puts back the earlier value instead of true, so a call made before the form is shown does
    // not unmute search().
    m_shown = shown;
    search();
}

void Tfr_amaliat_cheque_daryafti::sp_all_dateClick()
{
    // As in FormShow, setting the index alone triggers nothing; the call below applies it.
    cmb_kind_date->setCurrentIndex(ListFrame::AllTime);
    cmb_kind_dateCloseUp();
}

void Tfr_amaliat_cheque_daryafti::audit(const QString &place, const QString &action) const
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, action);
}

// Checks the row, the boxes the mode needs and the date, asks for confirmation, and only then lets
// ChequeCycle change anything. An error ends here; a refusal is shown and the list read again;
// success is audited, announced and listed again.
void Tfr_amaliat_cheque_daryafti::btn_okClick()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    if (DBGrid1->rowCount() == 0 || row.isEmpty()) {
        ShowMsg(u"پيام"_s, u"ركوردي براي ويرايش  وجود ندارد"_s);
        return;
    }
    const ChequeOperation m = mode();
    // The list falls back on the first cash box when none is chosen, but the operation does not:
    // money is booked only to a box the user picked.
    if (m == ChequeOperation::CollectInCash && !cmb_sandogh->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام صندوق را وارد نمائيد."_s);
        cmb_sandogh->setFocus();
        return;
    }
    if (m == ChequeOperation::Lodge && !cmb_bank_acc->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام حساب بانکي را وارد نمائيد"_s);
        cmb_bank_acc->setFocus();
        return;
    }
    // A row under a date that is no date would drop out of every period.
    const QString date = ed_date_sanad->date();
    if (date == DateEdit::emptyDate()) {
        ShowMsg(u"پيام"_s, u"تاريخ را وارد نمائيد"_s);
        ed_date_sanad->setFocus();
        return;
    }
    // The date is demanded in every mode, although lodge() is the one call that does not take it.
    if (!CheckJalaliDate(date)) {
        ed_date_sanad->setFocus();
        return;
    }
    if (AskYesNo(QString(), u"آيا از ثبت يا تغيير اين سند اطمينان داريد؟"_s) != Desktop::Yes)
        return;

    const double cheque = row.value(u"Mali01"_s).toDouble();
    // Noted before the operation, since the audit text of a bounce depends on the state the cheque
    // had: a cheque passed on is recorded differently from one still held.
    const bool passedOn = row.value(u"Mali07"_s).toInt() == kindCode(ChequeState::PassedOn);
    ChequeCycle cycle(Tfr_dm::instance().connection());
    ChequeResult result;
    const bool ran = guardedRun(objectName(), [&] {
        switch (m) {
        case ChequeOperation::CollectPaid:
            result = cycle.collectPaid(cheque, date);
            break;
        case ChequeOperation::CollectInCash:
            result = cycle.collectInCash(cheque, cmb_sandogh->code().toDouble(), date);
            break;
        case ChequeOperation::Lodge:
            result = cycle.lodge(cheque, cmb_bank_acc->code().toDouble());
            break;
        case ChequeOperation::CollectThroughBank:
            result = cycle.collectThroughBank(cheque, date);
            break;
        case ChequeOperation::Bounce:
            result = cycle.bounce(cheque, date);
            break;
        }
    });
    // After an error the result was never filled in, so it must not be read as a refusal or a
    // success.
    if (!ran)
        return;
    if (!result.done()) {
        // Another station moved the cheque since the list was read.
        ShowMsg(result.refusal->title, result.refusal->text);
        search();
        return;
    }
    // The title is padded with spaces for display; trimmed, it heads the audit place, as in
    // "title\25" for number 25.
    const QString where = title().trimmed() + u"\\"_s;
    // Collecting a paid cheque and lodging are audited under the cheque's own number. The other
    // three are audited under result.number, which the user is also told as the document number.
    switch (m) {
    case ChequeOperation::CollectPaid:
        audit(where + plainNumber(cheque), u"وصول چک"_s);
        ShowMsg(u"پيام"_s, u"عمليات با موفقيت انجام شد"_s);
        break;
    case ChequeOperation::CollectInCash:
        audit(where + plainNumber(result.number), u"وصول نقدي چک"_s);
        ShowMsg(QString(), savedUnder(result.number));
        break;
    case ChequeOperation::Lodge:
        audit(where + plainNumber(cheque), u"به حساب خواباندن"_s);
        ShowMsg(QString(), u" چک به حساب  "_s + cmb_bank_acc->currentText() + u" خوابانده شد"_s);
        break;
    case ChequeOperation::CollectThroughBank:
        audit(where + plainNumber(result.number), u"واريز به بانک"_s);
        ShowMsg(QString(), savedUnder(result.number));
        break;
    case ChequeOperation::Bounce:
        audit(where + plainNumber(result.number), passedOn ? u"چک خرج شده"_s : u"برگشت چک"_s);
        ShowMsg(QString(), savedUnder(result.number));
        break;
    }
    search();
}

// Prepares the report of the current mode for preview or design. Paid and received lists keep
// separate reports because their layouts differ; the four received modes share one, so the title
// is set afresh each time.
report::Report &Tfr_amaliat_cheque_daryafti::listReport()
{
    const bool paid = mode() == ChequeOperation::CollectPaid;
    report::Report &r = paid ? *m_paidPrint : *m_receivedPrint;
    // A layout without bands marks a report not yet prepared. Layout and model are set once; later
    // calls renew just the settings, title and date.
    if (r.layout().bands.isEmpty()) {
        r.setLayout(printLayout(paid));
        r.setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    r.useSettingsRow();
    r.setText(u"Memo_title"_s, u"  .:: "_s + checkedMode()->text());
    r.setText(u"Memo_date"_s, JalaliToday());
    return r;
}

void Tfr_amaliat_cheque_daryafti::btn_printClick()
{
    listReport().preview(this);
    // The audit line is written whatever the user did in the preview, as its outcome is not
    // examined.
    audit(title().trimmed(), u"چاپ"_s);
}

void Tfr_amaliat_cheque_daryafti::printDesign()
{
    listReport().design(this);
}

void Tfr_amaliat_cheque_daryafti::showHelp()
{
    Tfr_shortcut::showFor(this, menuCode);
}

void registerAmaliatChequeDaryafti()
{
    FormRegistration(u"Tfr_amaliat_cheque_daryafti"_s, modalForm<Tfr_amaliat_cheque_daryafti>());
}
