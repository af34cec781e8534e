/*
 * Runs the sale invoice screen, from the first line typed to the saved, printed or settled
 * invoice. The lines live in the user's scratch rows in the database: a change is written there
 * first, then reloadLines refills the grid and RecalcTotals works out the amount boxes.
 * LoadInvoice fills the screen for an edit, NewInvoice empties it, and SaveInvoice reads the boxes
 * back into one SaleInvoice for the store. Printing and settling go through the hooks of
 * saleScreenServices(). While m_filling is set, boxes changed by code do not start a
 * recalculation.
 */
#include "sales/factor_forosh.h"

#include "sales/invoice_print.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/shortcut.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "sales/insert_row_code.h"
#include "sales/invoice_numbers.h"
#include "sales/invoice_print.h"
#include "sales/invoice_totals.h"
#include "sales/party_store.h"
#include "sales/price_helpers.h"
#include "sales/register.h"
#include "sales/sale_screen_opener.h"
#include "sales/tasvie_peik_store.h"
#include "core/form_registry.h"
#include "treasury/ledger_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

void registerSaleInvoiceForm()
{
    FormRegistration(u"Tfr_factor_forosh"_s, saleScreenOpener<Tfr_factor_forosh>());
}

// One set of hooks for the whole program, created on the first call. Whoever fills them must keep
// the reference, since a copy would not reach the screens. The callers here test a hook before
// using it, so a command whose hook is unset does nothing.
SaleScreenServices &saleScreenServices()
{
    static SaleScreenServices services;
    return services;
}

namespace {

// The padding belongs to the caption only; SaveInvoice trims the title before it goes into the
// user log.
const QString kTitle = u" فاکتور فروش               "_s;
const QString kMessage = u"پيام"_s;
// The sale kinds' register.
constexpr int kSaleKindsMenuCode = 102;
// The quantity pad takes at most this many digits.
constexpr int kPadDigits = 6;

// The order must match the header labels set in the constructor. The enum is unscoped so that its
// values serve directly as column numbers of the grid.
enum Column { CodeColumn, NameColumn, QuantityColumn, PriceColumn, TotalColumn };

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// For boxes and cells that hold bare digits, such as codes, quantities and courier costs: the
// amount format is applied first, then its commas are taken out, so 1,250 becomes 1250.
QString plain(double value)
{
    return RemoveCommas(invoiceAmountText(value));
}

// Returns a new item without an owner; the grid takes it over in setItem. Taking away the editable
// flag is what keeps names, totals and the codes of stored lines from being typed over.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// The button takes its caption, tooltip and click from the action, so a later change to the action
// shows on the button too.
QToolButton *speedButton(QWidget *parent, QAction *action, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

// Builds the widgets block by block and connects the handlers that work on many boxes at the end.
// RecalcTotals reads nearly every amount box, so a text change must not reach it before all of
// them exist.
Tfr_factor_forosh::Tfr_factor_forosh(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_factor_forosh"_s);
    setTitle(kTitle);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    N1->setVisible(false);
    N2->setVisible(false);
    N5->setText(u"راهنماي کليدهاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    // ---- header ----------------------------------------------------------------
    auto *header = new QHBoxLayout;
    bodyLayout()->addLayout(header);
    auto *right = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    header->addLayout(right, 3);
    header->addLayout(middle, 2);

    FieldGrid first(right);
    pnl_code = new QLabel(this);
    pnl_code->setObjectName(u"pnl_code"_s);
    pnl_code->setFrameShape(QFrame::Panel);
    pnl_code->setFrameShadow(QFrame::Sunken);
    pnl_code->setAlignment(Qt::AlignCenter);
    pnl_code->setMinimumWidth(90);
    first.add(u"شماره فاکتور :"_s, pnl_code);
    ed_date = first.date(u"تاريخ فاکتور :"_s, u"ed_date"_s);
    cmb_kind_forosh = new QComboBox(this);
    cmb_kind_forosh->setObjectName(u"cmb_kind_forosh"_s);
    cmb_kind_forosh->addItems(
        {u"قيمت پيش فرض"_s, u"آخرين قيت فروش به اين مشتري"_s, u"آخرين قيمت فروش"_s});
    first.add(u"نوع قيمت :"_s, cmb_kind_forosh);
    ed_code_cust = first.number(u"نام طرف حساب :"_s, u"ed_code_cust"_s);
    ed_code_cust->setMaximumWidth(90);
    cmb_customer = new CodeCombo(this);
    cmb_customer->setObjectName(u"cmb_customer"_s);
    cmb_customer->setMinimumWidth(220);
    // The combo shares the row that the code box has just opened. rowCount() - 1 means that row
    // only until the next field is added, so this line must directly follow its field; the same
    // holds for the other addWidget calls of this kind.
    first.layout()->addWidget(cmb_customer, first.layout()->rowCount() - 1, 2);
    DBText1 = new QLabel(this);
    DBText1->setObjectName(u"DBText1"_s);
    first.add(u"آدرس :"_s, DBText1);
    first.layout()->addWidget(DBText1, first.layout()->rowCount() - 1, 1, 1, 2);
    DBText2 = new QLabel(this);
    DBText2->setObjectName(u"DBText2"_s);
    first.add(u"تلفن :"_s, DBText2);
    DBText3 = new QLabel(this);
    DBText3->setObjectName(u"DBText3"_s);
    first.add(u"همراه :"_s, DBText3);

    FieldGrid second(middle);
    ed_mande = new QLineEdit(this);
    ed_mande->setObjectName(u"ed_mande"_s);
    ed_mande->setReadOnly(true);
    second.add(u"مانده از قبل :"_s, ed_mande);
    lbl_kind = new QLabel(u"-"_s, this);
    lbl_kind->setObjectName(u"lbl_kind"_s);
    second.layout()->addWidget(lbl_kind, second.layout()->rowCount() - 1, 2);
    ed_nafarat = second.number(u"تعداد نفرات :"_s, u"ed_nafarat"_s);
    ed_nafarat->setMaxLength(4);
    cmb_sales = second.comboWithButton(u"مدل فروش : (Shift+S)"_s, u"cmb_sales"_s,
                                       u"sp_new_sales"_s, sp_new_sales);
    cmb_table = second.combo(u"شماره ميز : (Shift+M)"_s, u"cmb_table"_s);
    ed_exp = second.edit(u"توضيحات :"_s, u"ed_exp"_s, 150);
    pnl_sub_cust = panel(this, u"pnl_sub_cust"_s);
    FieldGrid sub(pnl_sub_cust);
    ed_sub_name = sub.edit(u"نام مشتري : (Shift+C)"_s, u"ed_sub_name"_s, 500);
    middle->addWidget(pnl_sub_cust);
    pnl_sub_cust->hide();
    // Hidden here and used as a flag: SaveInvoice ticks it after an insert, NewInvoice clears it,
    // and btn_sabt_printClick reads it before printing.
    chb_sabt = new QCheckBox(u"ثبت شده"_s, this);
    chb_sabt->setObjectName(u"chb_sabt"_s);
    chb_sabt->hide();

    // ---- lines -----------------------------------------------------------------
    auto *linesRow = new QHBoxLayout;
    bodyLayout()->addLayout(linesRow, 1);
    // The layouts are kept in members because the place... methods further down rearrange them
    // after construction.
    m_linesRow = linesRow;
    m_linesColumn = new QVBoxLayout;
    linesRow->addLayout(m_linesColumn, 1);
    DBGrid1 = new EditGrid(0, 5, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels(
        {u"کد کالا"_s, u"نام کالا"_s, u"تعداد"_s, u"مبلغ جزء"_s, u"مبلغ کل"_s});
    // cellEdited relies on these number checks and writes the typed value to the line without
    // testing it again. Quantity also has its own refusal text, the same one the pad and the code
    // dialog show.
    DBGrid1->setNumberColumn(QuantityColumn, {.positive = true, .notPositive = quantityRefusal()});
    DBGrid1->setNumberColumn(PriceColumn);
    DBGrid1->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(CodeColumn, 80);
    DBGrid1->setColumnWidth(QuantityColumn, 70);
    DBGrid1->setColumnWidth(PriceColumn, 110);
    DBGrid1->setColumnWidth(TotalColumn, 120);
    DBGrid1->setMinimumHeight(220);
    m_linesColumn->addWidget(DBGrid1, 1);
    auto *lineButtons = new QVBoxLayout;
    linesRow->addLayout(lineButtons);
    m_lineButtons = lineButtons;

    QAction *act_new_row = addCommand(u"act_new_row"_s, QKeySequence(Qt::SHIFT | Qt::Key_N),
                                      &Tfr_factor_forosh::btn_new_rowClick);
    QAction *act_new_row_code =
        addCommand(u"act_new_row_code"_s, QKeySequence(Qt::CTRL | Qt::Key_N),
                   &Tfr_factor_forosh::btn_new_row_codeClick);
    QAction *act_plus = addCommand(u"act_plus"_s, QKeySequence(Qt::SHIFT | Qt::Key_1),
                                   &Tfr_factor_forosh::btn_plusClick);
    QAction *act_min = addCommand(u"act_min"_s, QKeySequence(Qt::SHIFT | Qt::Key_2),
                                  &Tfr_factor_forosh::btn_minClick);
    QAction *act_del_row = addCommand(u"act_del_row"_s, QKeySequence(Qt::CTRL | Qt::Key_D),
                                      &Tfr_factor_forosh::btn_del_rowClick);
    QAction *act_del_all = addCommand(u"act_del_all"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                      &Tfr_factor_forosh::btn_del_allClick);
    // A line button only triggers its action, so the button and the shortcut run the same slot.
    const auto lineButton = [&](const QString &name, const QString &caption, QAction *action) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        lineButtons->addWidget(button);
        return button;
    };
    btn_new_row = lineButton(u"btn_new_row"_s, u"سطر جديد"_s, act_new_row);
    btn_new_row_code = lineButton(u"btn_new_row_code"_s, u"جديد-كد غذا"_s, act_new_row_code);
    btn_plus = lineButton(u"btn_plus"_s, u"افزايش تعداد"_s, act_plus);
    btn_min = lineButton(u"btn_min"_s, u"کاهش تعداد"_s, act_min);
    btn_del_row = lineButton(u"btn_del_row"_s, u"حذف سطر"_s, act_del_row);
    btn_del_all = lineButton(u"btn_del_all"_s, u"حذف همه"_s, act_del_all);
    lineButtons->addStretch();

    // The quantity pad.
    pnl_Count = panel(this, u"pnl_Count"_s);
    auto *pad = new QGridLayout(pnl_Count);
    ed_count_row = new DigitEdit(pnl_Count);
    ed_count_row->setObjectName(u"ed_count_row"_s);
    ed_count_row->setMaxLength(kPadDigits);
    // The filter catches a double click in the box, which empties it.
    ed_count_row->installEventFilter(this);
    pad->addWidget(ed_count_row, 0, 0, 1, 3);
    for (int digit = 0; digit <= 9; ++digit) {
        auto *key = new QPushButton(QString::number(digit), pnl_Count);
        key->setObjectName(u"btn_digit%1"_s.arg(digit));
        // Without focus of its own a pad key leaves the cursor in the box, so typing and clicking
        // can be mixed.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::clicked, this, [this, digit] {
            // A click on a full box adds nothing: after six digits the number stays as it is.
            if (ed_count_row->text().size() < kPadDigits)
                ed_count_row->setText(ed_count_row->text() + QString::number(digit));
        });
        // Digits 1 to 9 fill rows 3 to 1 from the bottom up, three to a row, and 0 stands below
        // them. For 7 the row is 1 + 2 / 3 = 1 and the column 2 - 6 % 3 = 2; for 3 they are 1 + 6
        // / 3 = 3 and 2 - 2 % 3 = 0. Column 0 is at the right in a right-to-left form, so 7, 8, 9
        // still read from left to right.
        if (digit == 0)
            pad->addWidget(key, 4, 1);
        else
            pad->addWidget(key, 1 + (9 - digit) / 3, 2 - (digit - 1) % 3);
    }
    auto *countOk = new QPushButton(u"تاييد   F2"_s, pnl_Count);
    countOk->setObjectName(u"btn_count_ok"_s);
    connect(countOk, &QPushButton::clicked, this, &Tfr_factor_forosh::btn_count_okClick);
    auto *countClose = new QPushButton(u"انصراف"_s, pnl_Count);
    countClose->setObjectName(u"btn_count_close"_s);
    connect(countClose, &QPushButton::clicked, pnl_Count, &QWidget::hide);
    pad->addWidget(countOk, 4, 0);
    pad->addWidget(countClose, 4, 2);
    linesRow->addWidget(pnl_Count);
    pnl_Count->hide();

    // ---- amounts ---------------------------------------------------------------
    auto *amounts = new QHBoxLayout;
    bodyLayout()->addLayout(amounts);
    FieldGrid sums(amounts);
    ed_kol = sums.amount(u"جمع ستون ها :"_s, u"ed_kol"_s);
    // Kept for captionTotalsApart, which renames this caption and moves the quantity box.
    // lastCaption() has to be read before another row is added.
    m_sums = sums.layout();
    m_sumCaption = sums.lastCaption();
    ed_count = new QLineEdit(this);
    ed_count->setObjectName(u"ed_count"_s);
    ed_count->setMaximumWidth(60);
    sums.layout()->addWidget(ed_count, sums.layout()->rowCount() - 1, 2);
    chb_darsad = new QCheckBox(u"درصد تخفيف :"_s, this);
    chb_darsad->setObjectName(u"chb_darsad"_s);
    ed_darsad = new DigitEdit(this);
    ed_darsad->setObjectName(u"ed_darsad"_s);
    ed_darsad->setMaxLength(3);
    ed_darsad->setMaximumWidth(60);
    ed_price_darsad = new AmountEdit(this);
    ed_price_darsad->setObjectName(u"ed_price_darsad"_s);
    // The discount's row: the check box stands where a caption would.
    sums.add(QString(), ed_price_darsad);
    sums.lastCaption()->hide();
    const int discountRow = sums.layout()->rowCount() - 1;
    sums.layout()->addWidget(chb_darsad, discountRow, 0);
    sums.layout()->addWidget(ed_darsad, discountRow, 2);
    ed_ezafat = sums.amount(u"مبلغ اضافات :"_s, u"ed_ezafat"_s);
    ed_kosorat = sums.amount(u"مبلغ کسورات :"_s, u"ed_kosorat"_s);

    FieldGrid vat(amounts);
    ed_maliat = new QLineEdit(this);
    ed_maliat->setObjectName(u"ed_maliat"_s);
    ed_maliat->setReadOnly(true);
    vat.add(u"ماليات بر ارزش افزوده :"_s, ed_maliat);
    sp_maliat = new QToolButton(this);
    sp_maliat->setObjectName(u"sp_maliat"_s);
    sp_maliat->setText(u"..."_s);
    vat.layout()->addWidget(sp_maliat, vat.layout()->rowCount() - 1, 2);
    ed_pardakht = vat.amount(u"قابل پرداخت :"_s, u"ed_pardakht"_s);
    ed_mande_factor = vat.amount(u"مانده فاکتور :"_s, u"ed_mande_factor"_s);

    FieldGrid paid(amounts);
    ed_naghd = paid.amount(u"مبلغ نقدي :"_s, u"ed_naghd"_s);
    ed_cheque = paid.amount(u"مبلغ کل چک ها :"_s, u"ed_cheque"_s);
    ed_pos = paid.amount(u"مبلغ کارت خوان :"_s, u"ed_pos"_s);
    // Read-only stops typing but not setText, so the paid boxes still report a change made by
    // code. The casts give the list a single element type.
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(ed_kol), ed_count, static_cast<QLineEdit *>(ed_pardakht),
          static_cast<QLineEdit *>(ed_mande_factor), static_cast<QLineEdit *>(ed_naghd),
          static_cast<QLineEdit *>(ed_cheque), static_cast<QLineEdit *>(ed_pos)})
        box->setReadOnly(true);

    // ---- courier panel, over the header ---------------------------------------------
    pnl_peik = panel(this, u"pnl_peik"_s);
    // The panel is in no layout, so it needs a filled background to cover the header under it, and
    // sp_tahvil_factClick sets its size and place each time it opens.
    pnl_peik->setAutoFillBackground(true);
    auto *peikLayout = new QVBoxLayout(pnl_peik);
    FieldGrid peik(peikLayout);
    ed_code_peik = peik.number(u"نام پيک :"_s, u"ed_code_peik"_s);
    ed_code_peik->setMaximumWidth(80);
    cmb_peik = new CodeCombo(pnl_peik);
    cmb_peik->setObjectName(u"cmb_peik"_s);
    cmb_peik->setMinimumWidth(180);
    peik.layout()->addWidget(cmb_peik, peik.layout()->rowCount() - 1, 2);
    ed_hazine_peik = peik.number(u"هزينه ارسال با پيک :"_s, u"ed_hazine_peik"_s);
    lbl_tasvie = new QLabel(pnl_peik);
    lbl_tasvie->setObjectName(u"lbl_tasvie"_s);
    peikLayout->addWidget(lbl_tasvie);
    auto *note = new QLabel(
        u"براي تغيير محاسبات مالي مربوط به پيک به بخش تنظيمات مراجعه نمائيد ."_s, pnl_peik);
    note->setWordWrap(true);
    peikLayout->addWidget(note);
    // Never ticked by hand, since it stays hidden: btn_peik_okClick and LoadInvoice set it, and
    // invoiceOnScreen saves it as the sent mark.
    chb_send = new QCheckBox(u"ارسال شد."_s, pnl_peik);
    chb_send->setObjectName(u"chb_send"_s);
    chb_send->hide();
    auto *peikButtons = new QHBoxLayout;
    peikLayout->addLayout(peikButtons);
    btn_peik_ok = new QPushButton(u"تاييد   F2"_s, pnl_peik);
    btn_peik_ok->setObjectName(u"btn_peik_ok"_s);
    btn_peik_del = new QPushButton(u"حذف همه"_s, pnl_peik);
    btn_peik_del->setObjectName(u"btn_peik_del"_s);
    peikButtons->addWidget(btn_peik_ok);
    peikButtons->addWidget(btn_peik_del);
    connect(btn_peik_ok, &QPushButton::clicked, this, &Tfr_factor_forosh::btn_peik_okClick);
    connect(btn_peik_del, &QPushButton::clicked, this, &Tfr_factor_forosh::btn_peik_delClick);
    pnl_peik->hide();

    // ---- commands ----------------------------------------------------------------
    QAction *act_new = addCommand(u"act_new"_s, Qt::Key_F4, [this] { NewInvoice(); });
    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_factor_forosh::btn_sabtClick);
    QAction *act_sabt_print =
        addCommand(u"act_sabt_print"_s, Qt::Key_F5, &Tfr_factor_forosh::btn_sabt_printClick);
    QAction *act_sabt_naghdi =
        addCommand(u"act_sabt_naghdi"_s, Qt::Key_F6, &Tfr_factor_forosh::btn_sabt_naghdiClick);
    QAction *act_sabt_kart =
        addCommand(u"act_sabt_kart"_s, Qt::Key_F7, &Tfr_factor_forosh::btn_sabt_kartClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت  F2"_s, act_sabt);
    btn_sabt_print = addButton(u"btn_sabt_print"_s, u"ثبت و چاپ  F5"_s, act_sabt_print);
    btn_sabt_naghdi = addButton(u"btn_sabt_naghdi"_s, u"ثبت و تسويه نقدي  F6"_s, act_sabt_naghdi);
    btn_sabt_kart = addButton(u"btn_sabt_kart"_s, u"ثبت و تسويه (کارتخوان)  F7"_s, act_sabt_kart);

    sp_mali_fact =
        addCommand(u"sp_mali_fact"_s, QKeySequence(), &Tfr_factor_forosh::sp_mali_factClick);
    sp_tahvil_fact = addCommand(u"sp_tahvil_fact"_s, QKeySequence(Qt::CTRL | Qt::Key_T),
                                &Tfr_factor_forosh::sp_tahvil_factClick);
    sp_count = addCommand(u"sp_count"_s, QKeySequence(Qt::CTRL | Qt::Key_C),
                          &Tfr_factor_forosh::sp_countClick);
    // Builds one handler for each print kind. The hook is looked up when the command runs, not
    // now, so it may be set after this screen was built.
    const auto print = [this](SaleScreenServices::Print kind) {
        return [this, kind] {
            if (saleScreenServices().print)
                saleScreenServices().print(*this, kind);
        };
    };
    sp_print_A4 =
        addCommand(u"sp_print_A4"_s, QKeySequence(), print(SaleScreenServices::Print::A4));
    sp_print_A5 = addCommand(u"sp_print_A5"_s, QKeySequence(Qt::CTRL | Qt::Key_2),
                             print(SaleScreenServices::Print::A5));
    sp_print_pos = addCommand(u"sp_print_pos"_s, QKeySequence(Qt::CTRL | Qt::Key_3),
                              print(SaleScreenServices::Print::Pos));
    auto *speed = new QGridLayout;
    m_speedRow = speed;
    bodyLayout()->addLayout(speed);
    const QList<std::tuple<QAction *, QString, QString>> speedButtons{
        {sp_mali_fact, u"sp_mali_fact"_s, u"ثبت فاکتور و امور مالي   Ctrl+A"_s},
        {sp_tahvil_fact, u"sp_tahvil_fact"_s, u"ارسال با پيک  Ctrl+T"_s},
        {sp_count, u"sp_count"_s, u"تعداد کالا   Ctrl+C"_s},
        {sp_print_A4, u"sp_print_A4"_s, u"چاپ فاکتور A4     Ctrl+1"_s},
        {sp_print_A5, u"sp_print_A5"_s, u"چاپ فاکتور A5     Ctrl+2"_s},
        {sp_print_pos, u"sp_print_pos"_s, u"چاپ فاکتور Pos     Ctrl+3"_s}};
    for (const auto &[action, name, hint] : speedButtons) {
        action->setText(hint);
        action->setToolTip(hint);
        // count() is taken before the new button is in the layout, so the buttons land in columns
        // 0, 1, 2 and so on.
        speed->addWidget(speedButton(this, action, name + u"_button"_s), 0, speed->count());
    }
    // The column after the last button takes the spare width and keeps the buttons together.
    speed->setColumnStretch(speed->columnCount(), 1);

    addCommand(u"act_focus_sales"_s, QKeySequence(Qt::SHIFT | Qt::Key_S),
               [this] { cmb_sales->setFocus(); });
    addCommand(u"act_focus_table"_s, QKeySequence(Qt::SHIFT | Qt::Key_M),
               [this] { cmb_table->setFocus(); });
    addCommand(u"act_focus_sub"_s, QKeySequence(Qt::SHIFT | Qt::Key_C), [this] {
        // The name box is out of reach while its panel is hidden, so the shortcut then leaves the
        // focus alone.
        if (pnl_sub_cust->isVisible())
            ed_sub_name->setFocus();
    });

    QAction *newParty = new QAction(u"ورود طرف حساب جديد"_s, this);
    newParty->setObjectName(u"N_new_party"_s);
    connect(newParty, &QAction::triggered, this, [this] {
        if (!checkInsertAccess(109))
            return;
        FormRegistry::open(u"Tfr_customer"_s, {this, 0, {}});
        guardedRun(objectName(), [&] {
            // The choice is noted before the refill and set again after it, so adding a party does
            // not change the party of the invoice being typed.
            const QVariant party = cmb_customer->code();
            cmb_customer->fill(partyListSql(), u"Cust01"_s, u"Cust02"_s);
            cmb_customer->setCode(party);
        });
    });
    QAction *history = new QAction(u"درباره طرف حساب"_s, this);
    history->setObjectName(u"N_about_party"_s);
    connect(history, &QAction::triggered, this, [this] {
        if (checkFormAccess(144))
            FormRegistry::open(u"Tfr_About_Customer"_s,
                               {this, 0, {}, {}, cmb_customer->code()});
    });
    QAction *foodSearch = new QAction(u"جستجوي منو غذايي"_s, this);
    foodSearch->setObjectName(u"N_food_search"_s);
    connect(foodSearch, &QAction::triggered, act_new_row, &QAction::trigger);
    menu_Setting->insertActions(N4, {newParty, history, foodSearch});

    // The till slips' layouts: redesigned in the designer, or put back to the factory copy.
    const QList<std::tuple<QString, QString, PosSlip>> slipEntries{
        {u"N_design_pos1"_s, u"طراحي چاپ Pos1"_s, PosSlip::Bill},
        {u"N_design_pos2"_s, u"طراحي چاپ Pos2"_s, PosSlip::Kitchen},
        {u"N_design_pos3"_s, u"طراحي چاپ Pos3"_s, PosSlip::Copy}};
    const QList<std::tuple<QString, QString, PosSlip>> restoreEntries{
        {u"N_restore_pos1"_s, u"بازگرداني چاپ Pos1"_s, PosSlip::Bill},
        {u"N_restore_pos2"_s, u"بازگرداني چاپ Pos2"_s, PosSlip::Kitchen},
        {u"N_restore_pos3"_s, u"بازگرداني چاپ Pos3"_s, PosSlip::Copy}};
    QList<QAction *> slipActions;
    for (const auto &[name, caption, slip] : slipEntries) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, slip] { designPosSlip(slip, objectName(), this); });
        slipActions << action;
    }
    for (const auto &[name, caption, slip] : restoreEntries) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, slip] { restorePosSlip(slip, objectName()); });
        slipActions << action;
    }
    menu_Setting->insertActions(N4, slipActions);

    // ---- behaviour ---------------------------------------------------------------
    connect(ed_code_cust, &QLineEdit::textEdited, this, [this](const QString &text) {
        cmb_customer->setCode(text.isEmpty() ? QVariant() : QVariant(text.toDouble()));
        showContact(cmb_customer->code().toDouble());
    });
    connect(cmb_customer, &QComboBox::activated, this, &Tfr_factor_forosh::partyChosen);
    connect(ed_code_peik, &QLineEdit::textEdited, this, [this](const QString &text) {
        cmb_peik->setCode(text.isEmpty() ? QVariant() : QVariant(text.toDouble()));
    });
    connect(cmb_peik, &QComboBox::activated, this, &Tfr_factor_forosh::courierChosen);
    // Courier cost has no live recalculation; an empty box becomes 0 here, and btn_peik_okClick
    // brings the amount into the totals.
    connect(ed_hazine_peik, &QLineEdit::editingFinished, this, [this] {
        if (ed_hazine_peik->text().isEmpty())
            ed_hazine_peik->setText(u"0"_s);
    });
    // These are the boxes whose content goes into the totals. The ones for payments and tax are
    // read-only but are listed as well, so that setText from other code also leads to a
    // recalculation.
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(ed_ezafat), static_cast<QLineEdit *>(ed_kosorat),
          static_cast<QLineEdit *>(ed_darsad), static_cast<QLineEdit *>(ed_price_darsad),
          static_cast<QLineEdit *>(ed_naghd), static_cast<QLineEdit *>(ed_cheque),
          static_cast<QLineEdit *>(ed_pos), ed_maliat}) {
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            // LoadInvoice and NewInvoice change many boxes in a row; a recalculation in between
            // would work from a half-filled screen and write its results over values still to be
            // set.
            if (m_filling)
                return;
            if (box->text().isEmpty()) {
                // The signal is blocked because setText would otherwise enter this handler a
                // second time.
                const QSignalBlocker block(box);
                box->setText(u"0"_s);
            }
            RecalcTotals();
        });
    }
    // clicked comes from the user only, so the setChecked calls in LoadInvoice, NewInvoice and
    // ApplyGroupDiscount do not land here.
    connect(chb_darsad, &QCheckBox::clicked, this, [this](bool on) {
        if (formMode(Mode) == FormMode::Insert) {
            if (on) {
                // An amount already entered is kept; only with a zero amount does the tick fetch
                // the percent of the party's group.
                if (ed_price_darsad->amount() == 0)
                    ApplyGroupDiscount(cmb_customer->code().toDouble());
            } else {
                // Both boxes are blocked so that clearing them leads to the one recalculation
                // below instead of one for each box. This happens on a new invoice only; when a
                // stored invoice is edited, its discount figures are left in place for
                // RecalcTotals.
                const QSignalBlocker a(ed_darsad), b(ed_price_darsad);
                ed_darsad->setText(u"0"_s);
                if (!ed_price_darsad->text().isEmpty())
                    ed_price_darsad->setText(u"0"_s);
            }
        }
        RecalcTotals();
    });
    connect(sp_maliat, &QToolButton::clicked, this, &Tfr_factor_forosh::sp_maliatClick);
    connect(sp_new_sales, &QToolButton::clicked, this, [this] {
        if (!checkFormAccess(kSaleKindsMenuCode))
            return;
        FormRegistry::open(u"Tfr_sales"_s, {this, 0, {}});
        guardedRun(objectName(), [&] { fillSaleKinds(); });
        // The first kind defined there is the one this invoice is sold with.
        if (!cmb_sales->hasChoice() && cmb_sales->count() == 1)
            cmb_sales->setCurrentIndex(0);
    });
    ed_exp->installEventFilter(this);
    connect(DBGrid1, &EditGrid::cellTyped, this, [this](int row, int column) {
        if (!m_filling)
            cellEdited(row, column);
    });
    // Enter past the last cell starts a new line.
    connect(DBGrid1, &EditGrid::pastLastCell, this, &Tfr_factor_forosh::appendPendingRow);
    // Also records the current cell, and watches for the user leaving the line at the end that has
    // no code yet. That line stays when it is the only one, since an empty invoice needs a place
    // to type.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int) {
                m_lastRow = row;
                m_lastColumn = column;
                // An empty new line is dropped once the grid leaves it.
                if (m_pending && previousRow == pendingRow() && row != previousRow &&
                    !m_lines.isEmpty()) {
                    const QTableWidgetItem *code = DBGrid1->item(previousRow, CodeColumn);
                    if (!code || code->text().isEmpty())
                        QTimer::singleShot(0, this, &Tfr_factor_forosh::dropPendingRow);
                }
            });
    DBGrid1->installEventFilter(this);
    ed_code_cust->installEventFilter(this);
    cmb_customer->installEventFilter(this);

    setClientSize(QSize(1060, 700));
}

Tfr_factor_forosh::~Tfr_factor_forosh() = default;

// Built afresh on each call for the user who is signed in. m_lines is only a copy of these rows,
// so a write through this object must be followed by reloadLines, or the grid and currentLine go
// on with old data.
ScratchLines Tfr_factor_forosh::lines() const
{
    return ScratchLines(db(), Tfr_dm::instance().UserCode);
}

// ---- showing, settings, new --------------------------------------------------------

void Tfr_factor_forosh::fillLookups()
{
    // Once: a loaded invoice has chosen its party, sale kind, table and courier.
    if (m_lookupsFilled)
        return;
    cmb_customer->fill(partyListSql(), u"Cust01"_s, u"Cust02"_s);
    fillSaleKinds();
    cmb_table->fill(u"SELECT Table01, Table02 FROM BTable ORDER BY Table01"_s, u"Table01"_s,
                    u"Table02"_s);
    // Some variants of the screen leave the courier list for later; then sp_tahvil_factClick fills
    // it when the panel opens, or LoadInvoice when the invoice has a courier.
    if (m_manner.courierListWithScreen)
        fillCourierList();
    // Set last, so a fill that throws is tried again at the next call.
    m_lookupsFilled = true;
}

// Keeps the chosen kind over the refill, because the list is also filled again after the register
// of kinds was open.
void Tfr_factor_forosh::fillSaleKinds()
{
    const QVariant kind = cmb_sales->code();
    cmb_sales->fill(u"SELECT SaleT01, SaleT02 FROM BSaleTitle ORDER BY SaleT01"_s, u"SaleT01"_s,
                    u"SaleT02"_s);
    cmb_sales->setCode(kind);
}

// Couriers are parties with the employee role and the courier kind, so both conditions are needed.
// The flag at the end makes further calls free and is reached only when the fill went through.
void Tfr_factor_forosh::fillCourierList()
{
    if (m_courierListFilled)
        return;
    cmb_peik->fill(
        u"SELECT Cust01, Cust02 FROM BCustomer WHERE Cust15 = :p1 AND Cust22 = :p2"
        " ORDER BY Cust01"_s,
        u"Cust01"_s, u"Cust02"_s,
        {{"p1", kindCode(PartyRole::Employee)}, {"p2", kindCode(EmployeeKind::Courier)}});
    m_courierListFilled = true;
}

void Tfr_factor_forosh::FormShow()
{
    setTitle(kTitle);
    // The lists come before the settings, because LoadSettings selects the default sale kind in a
    // list that must already have its entries. If either fails, the steps that need them are
    // skipped, but the form still opens.
    const bool ready = guardedRun(objectName(), [&] {
        fillLookups();
        LoadSettings();
    });
    // Told before a line is typed, not at the save; the "+" beside the list defines one
    // without closing the screen.
    if (ready && cmb_sales->count() == 0)
        ShowMsg(kMessage, u"لطفا مدل فروش را تعيين نمائيد"_s);
    if (ready && formMode(Mode) == FormMode::Insert) {
        if (DefaultParty != 0) {
            // The party is chosen before NewInvoice runs, since NewInvoice keeps it and shows its
            // balance.
            cmb_customer->setCode(DefaultParty);
            partyChosen();
        } else {
            FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        }
        TaxPercent = 0;
        TaxFixed = 0;
        NewInvoice();
    } else if (ready) {
        // Refills the grid because LoadSettings has just set the price lock, and reloadLines
        // applies that lock only when it creates the cells.
        reloadLines();
    }
    guardedRun(objectName(), [&] {
        ShowPartyBalance(cmb_customer->code().toDouble());
        RecalcTotals();
    });
    Tfr_TemplateBig::FormShow();
    DBGrid1->setFocus();
}

void Tfr_factor_forosh::LoadSettings()
{
    const Tfr_dm &dm = Tfr_dm::instance();
    const bool insert = formMode(Mode) == FormMode::Insert;
    // A value outside the list is pulled to its nearest end, so 5 gives entry 2 and -1 gives entry
    // 0. priceOf works with these same three positions.
    cmb_kind_forosh->setCurrentIndex(qBound(0, dm.setting(u"Tanz28"_s).toInt(), 2));
    DefaultParty = dm.setting(u"Tanz34"_s).toDouble();
    DBGrid1->setColumnHidden(CodeColumn, dm.setting(u"Tanz26"_s).toInt() == 1);
    // Stored as a property of the grid and read by reloadLines, so it takes effect at the next
    // refill only.
    DBGrid1->setProperty("priceLocked", dm.setting(u"Tanz32"_s).toInt() == 1);
    // The default kind is for new invoices; an invoice being edited keeps its own. A null setting
    // leaves the list as it is.
    if (insert && !dm.setting(u"Tanz50"_s).isNull())
        cmb_sales->setCode(dm.setting(u"Tanz50"_s).toInt());
    m_autoCourier = dm.setting(u"Tanz60"_s).toInt() == 1;
    lbl_tasvie->setText(m_autoCourier ? u"نحوه تسويه با پيک بصورت اتومات انجام مي گيرد"_s
                                      : u"نحوه تسويه با پيک را هنگام بازگشت پيک تعيين نمائيد"_s);
    // The general delivery cost is a starting value for new invoices. sp_tahvil_factClick replaces
    // it when the party has its own cost.
    if (insert)
        ed_hazine_peik->setText(plain(dm.setting(u"Tanz57"_s).toDouble()));
}

// Empties the screen for the next invoice and switches Mode to Insert. The party, the sale kind
// and the courier are left alone, so they carry over to the next invoice. The lines are cleared
// after the boxes, and the totals are worked out last from the empty lines.
void Tfr_factor_forosh::NewInvoice()
{
    guardedRun(objectName(), [&] {
        Mode = formModeText(FormMode::Insert);
        // Only a proposal: SaveInvoice puts the number returned by the store in this label.
        pnl_code->setText(QString::number(proposeInvoiceNumber(db(), InvoiceKind::Sale)));
        ed_date->setDate(JalaliToday());
        {
            // The inner block ends the filling state before the lines and totals are handled.
            const QScopedValueRollback filling(m_filling, true);
            for (QLineEdit *box :
                 {static_cast<QLineEdit *>(ed_kosorat), static_cast<QLineEdit *>(ed_ezafat),
                  static_cast<QLineEdit *>(ed_naghd), ed_count,
                  static_cast<QLineEdit *>(ed_price_darsad), static_cast<QLineEdit *>(ed_cheque),
                  static_cast<QLineEdit *>(ed_pos), ed_maliat,
                  static_cast<QLineEdit *>(ed_pardakht), static_cast<QLineEdit *>(ed_kol),
                  static_cast<QLineEdit *>(ed_mande_factor), static_cast<QLineEdit *>(ed_darsad)})
                box->setText(u"0"_s);
            ed_exp->clear();
            ed_nafarat->clear();
            ed_sub_name->clear();
            cmb_table->setCode({});
            chb_sabt->setChecked(false);
            chb_darsad->setChecked(false);
        }
        TaxPercent = 0;
        TaxFixed = 0;
        CourierSettledAmount = 0;
        ClearLines();
        const double party = cmb_customer->code().toDouble();
        ShowPartyBalance(party);
        showSubCustomer(party);
        pnl_Count->hide();
        RecalcTotals();
    });
    DBGrid1->setFocus();
    // A hidden code column cannot be typed into, so the cursor starts in the name column, where a
    // key press opens the food search.
    DBGrid1->setCurrentCell(0, DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn);
}

void Tfr_factor_forosh::ClearLines()
{
    // Deletes the rows of this user in the database, not just those in the grid. The reload then
    // leaves the one empty line for typing.
    lines().clear();
    reloadLines();
}

// ---- loading ------------------------------------------------------------------------

bool Tfr_factor_forosh::LoadInvoice(qint64 number)
{
    // Reads the invoice and fills the lists first, since setCode below can only select entries
    // that are there. A failed read or an unknown number returns false before any box has been
    // touched.
    std::optional<SaleInvoice> inv;
    if (!guardedRun(objectName(),
                    [&] {
                        inv = SaleInvoiceStore(db(), Tfr_dm::instance().UserCode).load(number);
                        fillLookups();
                        // The invoice's courier must be in the list to stay on it.
                        if (inv && !inv->courier.isNull())
                            fillCourierList();
                    }) ||
        !inv)
        return false;
    const QScopedValueRollback filling(m_filling, true);
    pnl_code->setText(QString::number(inv->number));
    ed_date->setDate(inv->date);
    cmb_customer->setCode(inv->party);
    // A missing party gives an empty box rather than a 0, which would look like a code.
    ed_code_cust->setText(inv->party.isNull() ? QString() : plain(inv->party.toDouble()));
    showContact(inv->party.toDouble());
    setAmountBox(ed_kol, inv->total);
    setAmountBox(ed_kosorat, inv->deductions);
    setAmountBox(ed_ezafat, inv->additions);
    setAmountBox(ed_naghd, inv->paidCash);
    setAmountBox(ed_cheque, inv->paidCheque);
    setAmountBox(ed_pos, inv->paidCard);
    setAmountBox(ed_price_darsad, inv->discount);
    ed_exp->setText(inv->description);
    cmb_sales->setCode(inv->saleKind);
    cmb_peik->setCode(inv->courier);
    ed_code_peik->setText(inv->courier.isNull() ? QString() : plain(inv->courier.toDouble()));
    chb_send->setChecked(inv->sent);
    // An empty percent text marks a discount given as a plain amount, and invoiceOnScreen writes
    // it back the same way. A stored 10 ticks the box and shows 10; an empty text unticks it and
    // shows 0.
    const bool percent = !inv->discountPercent.isEmpty();
    chb_darsad->setChecked(percent);
    ed_darsad->setText(percent ? inv->discountPercent : u"0"_s);
    ed_nafarat->setText(inv->guests);
    // Here the stored invoice decides whether the panel shows, not the flag of the party: an
    // invoice saved without a sub-customer opens without the panel.
    pnl_sub_cust->setVisible(inv->subCustomer.has_value());
    ed_sub_name->setText(inv->subCustomer.value_or(QString()));
    cmb_table->setCode(inv->table);
    ed_hazine_peik->setText(plain(inv->courierCost));
    setAmountBox(ed_maliat, inv->vat);
    TaxPercent = inv->taxPercent;
    TaxFixed = inv->taxFixed;
    m_filling = false;
    guardedRun(objectName(), [&] {
        // Comes after the tax terms and boxes are in place, because RecalcTotals reads them and
        // writes payable, balance and tax from them.
        reloadLines();
        RecalcTotals();
    });
    return true;
}

// ---- party, courier ----------------------------------------------------------------

void Tfr_factor_forosh::partyChosen()
{
    // A typed code that matches no party leaves the list without a choice; balance, discount and
    // totals then stay as they were.
    if (!cmb_customer->hasChoice())
        return;
    const double party = cmb_customer->code().toDouble();
    ed_code_cust->setText(plain(party));
    guardedRun(objectName(), [&] {
        showContact(party);
        ShowPartyBalance(party);
        // An invoice being edited keeps the discount it was saved with, even when its party is
        // chosen again.
        if (formMode(Mode) == FormMode::Insert)
            ApplyGroupDiscount(party);
        showSubCustomer(party);
        RecalcTotals();
    });
}

// A code that is not found, such as the 0 that an empty choice gives, blanks the three labels
// instead of leaving the data of the previous party.
void Tfr_factor_forosh::showContact(double party)
{
    QSqlQuery q =
        sqlExec(db(), u"SELECT Cust09, Cust04, Cust07 FROM BCustomer WHERE Cust01 = :p1"_s,
                {{"p1", party}});
    const bool found = q.next();
    DBText1->setText(found ? q.value(0).toString() : QString());
    DBText2->setText(found ? q.value(1).toString() : QString());
    DBText3->setText(found ? q.value(2).toString() : QString());
}

// A party that is not found yields a null, which counts as 0 and hides the panel.
void Tfr_factor_forosh::showSubCustomer(double party)
{
    const bool takesOne =
        sqlValue(db(), u"SELECT Cust31 FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", party}})
            .toInt() == 1;
    pnl_sub_cust->setVisible(takesOne);
}

void Tfr_factor_forosh::ShowPartyBalance(double party)
{
    // The sign tells the side: above zero the party owes, below zero it is owed. The box shows the
    // bare amount and the label the side, so -500 appears as 500 with the creditor label.
    double balance = GetRemainAmount(party, JalaliToday(), kindCode(PartyKind::Party));
    if (balance > 0) {
        lbl_kind->setText(u"بدهکار"_s);
    } else if (balance < 0) {
        lbl_kind->setText(u"بستانکار"_s);
        balance = -balance;
    } else {
        lbl_kind->setText(u"-"_s);
    }
    ed_mande->setText(invoiceAmountText(balance));
}

// Sets the percent without recalculating, so the callers run RecalcTotals afterwards. No value
// from the group clears both the percent and the tick, which also removes what the previous
// party's group gave.
void Tfr_factor_forosh::ApplyGroupDiscount(double party)
{
    const std::optional<double> percent = partyGroupDiscount(db(), party);
    const QSignalBlocker block(ed_darsad);
    ed_darsad->setText(percent ? plain(*percent) : u"0"_s);
    chb_darsad->setChecked(percent.has_value());
}

void Tfr_factor_forosh::receiveChoice(const PartyChoice &choice)
{
    // setCode does not raise activated, the signal that follows a choice by hand, so partyChosen
    // has to be called here.
    cmb_customer->setCode(choice.code);
    partyChosen();
}

void Tfr_factor_forosh::courierChosen()
{
    ed_code_peik->setText(cmb_peik->hasChoice() ? plain(cmb_peik->code().toDouble()) : QString());
}

// The command works as a switch: a second call closes the panel. On opening, the courier list is
// filled if that has not happened yet, and a failure keeps the panel shut.
void Tfr_factor_forosh::sp_tahvil_factClick()
{
    if (pnl_peik->isVisible()) {
        pnl_peik->hide();
        return;
    }
    if (!m_courierListFilled && !guardedRun(objectName(), [&] { fillCourierList(); }))
        return;
    // An edited invoice keeps the delivery cost it was saved with. On a new one the party's own
    // cost replaces the general one, but only if it is not 0.
    if (formMode(Mode) != FormMode::Edit) {
        guardedRun(objectName(), [&] {
            const double charge =
                sqlValue(db(), u"SELECT Cust18 FROM BCustomer WHERE Cust01 = :p1"_s,
                         {{"p1", cmb_customer->code()}})
                    .toDouble();
            if (charge != 0)
                ed_hazine_peik->setText(plain(charge));
        });
    }
    pnl_peik->adjustSize();
    // The panel is placed by its right edge, 40 pixels inside the form: with a form 1060 wide and
    // a panel 300 wide it starts at 720. The size must be adjusted first, as the calculation uses
    // its width.
    pnl_peik->move(width() - 40 - pnl_peik->width(), m_manner.courierPanelTop);
    pnl_peik->raise();
    pnl_peik->show();
    cmb_peik->setFocus();
}

void Tfr_factor_forosh::btn_peik_okClick()
{
    pnl_peik->hide();
    // A courier on the invoice counts as sent, and confirming without one takes the mark away.
    chb_send->setChecked(cmb_peik->hasChoice());
    guardedRun(objectName(), [&] { RecalcTotals(); });
}

void Tfr_factor_forosh::btn_peik_delClick()
{
    cmb_peik->setCode({});
    ed_code_peik->clear();
    ed_hazine_peik->setText(u"0"_s);
    pnl_peik->hide();
}

// ---- totals -------------------------------------------------------------------------

void Tfr_factor_forosh::setAmountBox(QLineEdit *box, double value)
{
    // RecalcTotals writes boxes whose change starts RecalcTotals, so without the blocker it would
    // call itself through them.
    const QSignalBlocker block(box);
    box->setText(invoiceAmountText(value));
}

// Gathers the scratch sums, the boxes and the tax terms into one InvoiceAmounts, lets
// computeInvoiceTotals do the arithmetic and writes the results back with signals blocked. The
// line sums come from the database, so a line must be written there before this is called.
// Discount and tax boxes are both input and output: what is typed there is read first and then
// replaced by the computed figure.
void Tfr_factor_forosh::RecalcTotals()
{
    if (ed_darsad->text().isEmpty() && chb_darsad->isChecked()) {
        const QSignalBlocker block(ed_darsad);
        ed_darsad->setText(u"0"_s);
    }
    const ScratchLines scratch = lines();
    InvoiceAmounts a;
    a.linesTotal = scratch.total();
    a.linesQuantity = scratch.quantity();
    a.discountIsPercent = chb_darsad->isChecked();
    a.discountPercent = invoiceAmountValue(ed_darsad->text());
    a.discountAmount = invoiceAmountValue(ed_price_darsad->text());
    a.additions = invoiceAmountValue(ed_ezafat->text());
    a.deductions = invoiceAmountValue(ed_kosorat->text());
    a.taxPercent = TaxPercent;
    a.taxFixed = TaxFixed;
    // The courier stays on the screen for the next invoice, whose payable is still 0
    // until it has a line: an empty invoice owes no delivery.
    a.courierChosen = cmb_peik->hasChoice() && a.linesQuantity != 0;
    a.courierCost = invoiceAmountValue(ed_hazine_peik->text());
    a.paidCash = invoiceAmountValue(ed_naghd->text());
    a.paidCheque = invoiceAmountValue(ed_cheque->text());
    a.paidCard = invoiceAmountValue(ed_pos->text());
    a.courierSettled = CourierSettledAmount;
    const InvoiceTotals t = computeInvoiceTotals(a);
    setAmountBox(ed_kol, t.total);
    {
        const QSignalBlocker block(ed_count);
        ed_count->setText(plain(t.quantity));
    }
    setAmountBox(ed_pardakht, t.payable);
    setAmountBox(ed_price_darsad, t.discount);
    setAmountBox(ed_mande_factor, t.balance);
    setAmountBox(ed_maliat, t.vat);
}

void Tfr_factor_forosh::sp_maliatClick()
{
    Tfr_factor_maliat dialog(this);
    // The tax is figured on the lines after the discount: a total of 1000 with a discount of 100
    // gives a base of 900.
    dialog.BaseAmount =
        invoiceAmountValue(ed_kol->text()) - invoiceAmountValue(ed_price_darsad->text());
    dialog.exec();
}

VatTerms Tfr_factor_forosh::vatTerms() const
{
    return {TaxPercent, TaxFixed, invoiceAmountValue(ed_maliat->text())};
}

void Tfr_factor_forosh::receiveChoice(const VatTerms &terms)
{
    // The terms are stored before the recalculation, which works from them and may write the tax
    // box again.
    TaxPercent = terms.percent;
    TaxFixed = terms.fixed;
    setAmountBox(ed_maliat, terms.amount);
    guardedRun(objectName(), [&] { RecalcTotals(); });
}

// ---- lines --------------------------------------------------------------------------

int Tfr_factor_forosh::pendingRow() const
{
    // The empty line always follows the stored ones, so its row equals their count: with three
    // lines it is row 3. Without such a line the answer is -1, which matches no grid row.
    return m_pending ? int(m_lines.size()) : -1;
}

// Copies the scratch rows into m_lines and rebuilds the cells from them, so row n of the grid is
// entry n of m_lines. A given row is made current if it still exists, in the quantity column
// unless another is named. Without a valid row, the first cell is chosen only when the grid has no
// current cell.
void Tfr_factor_forosh::reloadLines(int currentRow, int currentColumn)
{
    m_lines = lines().lines();
    // With no lines the grid keeps one empty line to type a code into.
    m_pending = m_lines.isEmpty();
    const bool priceLocked = DBGrid1->property("priceLocked").toBool();
    const QScopedValueRollback filling(m_filling, true);
    // One row more than the stored lines when an empty line is to be shown.
    DBGrid1->setRowCount(int(m_lines.size()) + (m_pending ? 1 : 0));
    for (int row = 0; row < m_lines.size(); ++row) {
        const ScratchLine &line = m_lines.at(row);
        DBGrid1->setItem(row, CodeColumn, cell(QString::number(line.item), false));
        DBGrid1->setItem(row, NameColumn, cell(line.name, false));
        DBGrid1->setItem(row, QuantityColumn, cell(plain(line.quantity), true));
        // The price can be typed only while it is not locked; the total is derived from quantity
        // and price and never typed.
        DBGrid1->setItem(row, PriceColumn, cell(invoiceAmountText(line.price), !priceLocked));
        DBGrid1->setItem(row, TotalColumn,
                         cell(invoiceAmountText(line.quantity * line.price), false));
    }
    if (m_pending) {
        const int row = pendingRow();
        DBGrid1->setItem(row, CodeColumn, cell(QString(), true));
        // Until a code is known the other cells have no line behind them, so they refuse typing.
        for (int column : {NameColumn, QuantityColumn, PriceColumn, TotalColumn})
            DBGrid1->setItem(row, column, cell(QString(), false));
    }
    if (currentRow >= 0 && currentRow < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(currentRow, currentColumn < 0 ? QuantityColumn : currentColumn);
    else if (DBGrid1->currentRow() < 0 && DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn);
}

void Tfr_factor_forosh::appendPendingRow()
{
    if (m_pending) {
        DBGrid1->setCurrentCell(pendingRow(), CodeColumn);
        return;
    }
    // Set before pendingRow() is called, which would return -1 otherwise.
    m_pending = true;
    const QScopedValueRollback filling(m_filling, true);
    const int row = pendingRow();
    DBGrid1->setRowCount(row + 1);
    DBGrid1->setItem(row, CodeColumn, cell(QString(), true));
    for (int column : {NameColumn, QuantityColumn, PriceColumn, TotalColumn})
        DBGrid1->setItem(row, column, cell(QString(), false));
    DBGrid1->setCurrentCell(row, DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn);
}

void Tfr_factor_forosh::dropPendingRow()
{
    if (!m_pending || m_lines.isEmpty())
        return;
    const QTableWidgetItem *code = DBGrid1->item(pendingRow(), CodeColumn);
    // A typed code is kept while the user is on its line, because cellEdited may still be about to
    // turn it into a food.
    if (code && !code->text().isEmpty() && DBGrid1->currentRow() == pendingRow())
        return;
    m_pending = false;
    const QScopedValueRollback filling(m_filling, true);
    DBGrid1->setRowCount(int(m_lines.size()));
}

void Tfr_factor_forosh::placeLineButtonsAbove(const QList<QPushButton *> &order)
{
    // Takes over the old button column, which is deleted when the method ends. It must leave its
    // parent layout first, or the parent would still point to it. Deleting a layout does not
    // delete its widgets, so the buttons live on in the new bar.
    const std::unique_ptr<QBoxLayout> column(m_lineButtons);
    m_linesRow->removeItem(column.get());
    auto *bar = new QHBoxLayout;
    m_lineButtons = bar;
    for (QPushButton *button : order)
        bar->addWidget(button);
    bar->addStretch();
    m_linesColumn->insertLayout(0, bar);
}

void Tfr_factor_forosh::placeBesideLines(QWidget *pane)
{
    // Right to left: the first widget of the row stands at the right.
    m_linesRow->insertWidget(0, pane);
}

void Tfr_factor_forosh::letQuantityPadFloat()
{
    // Outside the layout the pad no longer takes width from the grid; it then lies over other
    // widgets and needs a filled background.
    m_linesRow->removeWidget(pnl_Count);
    pnl_Count->setAutoFillBackground(true);
}

// Takes the buttons out in their present order and lays them out again, perRow to a row. With
// perRow 3 the fifth button, index 4, goes to row 1, column 1. perRow must be above zero, as it
// divides the index.
void Tfr_factor_forosh::placeSpeedButtonsInRows(int perRow)
{
    QList<QWidget *> buttons;
    for (std::unique_ptr<QLayoutItem> item(m_speedRow->takeAt(0)); item;
         item.reset(m_speedRow->takeAt(0)))
        if (item->widget())
            buttons << item->widget();
    for (int i = 0; i < buttons.size(); ++i)
        m_speedRow->addWidget(buttons.at(i), i / perRow, i % perRow);
    // The spare width moves to the first column after the buttons, and the stretch given in the
    // constructor is taken away.
    for (int column = 0; column < m_speedRow->columnCount(); ++column)
        m_speedRow->setColumnStretch(column, column == perRow ? 1 : 0);
}

void Tfr_factor_forosh::captionTotalsApart(const QString &totalCaption,
                                           const QString &quantityCaption)
{
    m_sumCaption->setText(totalCaption);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // The position is read before the box is removed, since afterwards the layout no longer knows
    // it. The new caption takes that cell and the box moves one column on.
    m_sums->getItemPosition(m_sums->indexOf(ed_count), &row, &column, &rowSpan, &columnSpan);
    m_sums->removeWidget(ed_count);
    auto *caption = new QLabel(quantityCaption, this);
    caption->setObjectName(u"lbl_count"_s);
    caption->setBuddy(ed_count);
    m_sums->addWidget(caption, row, column);
    m_sums->addWidget(ed_count, row, column + 1);
}

bool Tfr_factor_forosh::currentLine(ScratchLine &line) const
{
    const int row = DBGrid1->currentRow();
    // The empty line at the end has a row number equal to the count of stored lines, so it is not
    // a current line. AddFoodLineWithQuantity uses this to tell adding from replacing.
    if (row < 0 || row >= m_lines.size())
        return false;
    line = m_lines.at(row);
    return true;
}

double Tfr_factor_forosh::priceOf(qint64 food, double menuPrice) const
{
    // The positions are those of the price kinds listed in the constructor: 1 is the last price to
    // this customer, 2 the last sale price, and the rest is the menu price.
    switch (cmb_kind_forosh->currentIndex()) {
    case 1:
        return GetLastCustomerSalePrice(double(food), cmb_customer->code().toDouble());
    case 2:
        return GetLastInvoicePrice(int(food), kindCode(InvoiceKind::Sale));
    default:
        return menuPrice;
    }
}

// Puts a food on the current line, or adds a line when the cursor is on the empty one. A replaced
// line keeps its id, so the store updates that row with the new food, name and price. A quantity
// of 0 means that none was given.
void Tfr_factor_forosh::AddFoodLineWithQuantity(qint64 food, double quantity)
{
    guardedRun(objectName(), [&] {
        QSqlQuery q = sqlExec(db(),
                              u"SELECT FoodM01, FoodM02, FoodM04, FoodM10 FROM BFoodMenu"
                              " WHERE FoodM06 = 0 AND FoodM01 = :p1"_s,
                              {{"p1", food}});
        ScratchLine line;
        const bool existing = currentLine(line);
        if (!q.next()) {
            // Not a food, or not for sale: the line goes.
            if (existing)
                lines().remove(line.id);
            reloadLines();
            RecalcTotals();
            return;
        }
        line.item = q.value(0).toLongLong();
        line.name = q.value(1).toString();
        line.price = priceOf(line.item, q.value(2).toDouble());
        line.kitchen = q.value(3).toInt() == 1;
        // A given quantity wins. Without one, a replaced line keeps its own and a new line gets 1,
        // so a line of 4 stays at 4 when its food is changed.
        if (quantity > 0 || !existing)
            line.quantity = quantity > 0 ? quantity : 1;
        int row = DBGrid1->currentRow();
        if (existing) {
            lines().update(line);
        } else {
            lines().add(line);
            // m_lines has not been reloaded yet, so its size is the row of a line added at the
            // end: with two lines before, that is row 2.
            row = int(m_lines.size());
        }
        reloadLines(row, QuantityColumn);
        RecalcTotals();
    });
    DBGrid1->setFocus();
}

void Tfr_factor_forosh::AddFoodLine(qint64 food)
{
    AddFoodLineWithQuantity(food, 0);
}

void Tfr_factor_forosh::receiveChoice(const FoodChoice &choice)
{
    AddFoodLine(choice.food);
}

// A typed code completes the empty line, while a typed quantity or price goes straight into the
// stored line. In both cases the database is written first and the grid then rebuilt from it.
void Tfr_factor_forosh::cellEdited(int row, int column)
{
    if (row == pendingRow() && column == CodeColumn) {
        const QString code = DBGrid1->item(row, column)->text().trimmed();
        if (code.isEmpty())
            return;
        // After the editor has closed: completing the line refills the grid.
        QTimer::singleShot(0, this, [this, code] {
            // The cursor may have moved since the code was typed. It must stand on the empty line
            // again, or AddFoodLine would replace the food of a stored line.
            DBGrid1->setCurrentCell(pendingRow(), CodeColumn);
            // The code may be typed in Persian digits, so these are turned into Latin ones before
            // the conversion.
            AddFoodLine(toLatinDigits(code).toLongLong());
        });
        return;
    }
    if (row < 0 || row >= m_lines.size())
        return;
    ScratchLine line = m_lines.at(row);
    const double value = invoiceAmountValue(DBGrid1->item(row, column)->text());
    // The grid has refused a quantity or a price that is not a number above zero.
    if (column == QuantityColumn) {
        line.quantity = value;
    } else if (column == PriceColumn) {
        line.price = value;
    } else {
        return;
    }
    guardedRun(objectName(), [&] {
        lines().update(line);
        // The grid tells of a typed cell once its editor has closed.
        reloadLines(row, column);
        RecalcTotals();
    });
}

void Tfr_factor_forosh::btn_new_rowClick()
{
    // Moves to the empty line first, so that a food chosen in the search is added instead of
    // replacing the current one.
    appendPendingRow();
    FormRegistry::open(u"Tfr_search_menu"_s, {this, 0, {}});
}

void Tfr_factor_forosh::btn_new_row_codeClick()
{
    Tfr_insert_row_code dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString code = dialog.ed_code->text().trimmed();
    const QString count = dialog.ed_count->text().trimmed();
    // Confirming with both boxes empty counts as no entry and closes without a message.
    if (code.isEmpty() && count.isEmpty())
        return;
    guardedRun(objectName(), [&] {
        const QVariant food =
            sqlValue(db(), u"SELECT FoodM01 FROM BFoodMenu WHERE FoodM11 = :p1"_s, {{"p1", code}});
        if (food.isNull()) {
            ShowMsg(kMessage, u"كد ورودي اشتباه مي باشد"_s);
            return;
        }
        // An empty count means 1. Text that is no whole number converts to 0 and is refused below.
        const qint64 quantity = count.isEmpty() ? 1 : count.toLongLong();
        if (quantity <= 0) {
            ShowMsg(kMessage, quantityRefusal());
            return;
        }
        appendPendingRow();
        AddFoodLineWithQuantity(food.toLongLong(), double(quantity));
    });
}

void Tfr_factor_forosh::changeQuantity(double delta)
{
    ScratchLine line;
    if (!currentLine(line) || line.item == 0)
        return;
    // A quantity never goes below 1 by the minus command.
    if (delta < 0 && line.quantity + delta < 1)
        return;
    line.quantity += delta;
    // The cell is noted before the reload so the command can be repeated on the same line.
    const int row = DBGrid1->currentRow();
    const int column = DBGrid1->currentColumn();
    guardedRun(objectName(), [&] {
        lines().update(line);
        reloadLines(row, column);
        RecalcTotals();
    });
}

void Tfr_factor_forosh::btn_plusClick()
{
    changeQuantity(1);
}

void Tfr_factor_forosh::btn_minClick()
{
    changeQuantity(-1);
}

void Tfr_factor_forosh::btn_del_rowClick()
{
    ScratchLine line;
    if (m_lines.isEmpty()) {
        ShowMsg(kMessage, u"اطلاعاتي براي حذف کردن وجود ندارد"_s);
        return;
    }
    if (AskYesNo(kMessage, u"آيا رکورد مورد نظر حذف شود؟؟"_s) != Desktop::Yes ||
        !currentLine(line))
        return;
    const int row = DBGrid1->currentRow();
    guardedRun(objectName(), [&] {
        lines().remove(line.id);
        // m_lines still has the old count here, so its size less 2 is the last row after the
        // removal. With three lines, deleting row 2 moves to row 1, and deleting row 0 stays at 0.
        // With a single line the result is -1, and reloadLines picks the cell itself.
        reloadLines(qMin(row, int(m_lines.size()) - 2), DBGrid1->currentColumn());
        RecalcTotals();
    });
}

void Tfr_factor_forosh::btn_del_allClick()
{
    if (m_lines.isEmpty()) {
        ShowMsg(kMessage, u"اطلاعاتي براي حذف کردن وجود ندارد"_s);
        return;
    }
    if (AskYesNo(kMessage, u"آيا همه رکورد ها حذف شود؟؟"_s) != Desktop::Yes)
        return;
    guardedRun(objectName(), [&] {
        ClearLines();
        RecalcTotals();
    });
}

// A second call closes the pad. The box starts empty, so the digits typed are the new quantity and
// not added to an old one.
void Tfr_factor_forosh::sp_countClick()
{
    if (pnl_Count->isVisible()) {
        pnl_Count->hide();
        return;
    }
    ed_count_row->clear();
    if (m_manner.padHidesCourierPanel)
        pnl_peik->hide();
    pnl_Count->show();
    ed_count_row->setFocus();
}

void Tfr_factor_forosh::btn_count_okClick()
{
    const QString text = ed_count_row->text().trimmed();
    if (text.isEmpty()) {
        ShowMsg(kMessage, u"عدد را وارد نمائيد"_s);
        ed_count_row->setFocus();
        return;
    }
    const qint64 quantity = text.toLongLong();
    if (quantity <= 0) {
        ShowMsg(kMessage, quantityRefusal());
        ed_count_row->setFocus();
        return;
    }
    ScratchLine line;
    // With the cursor on the empty line there is nothing to change, and the pad just closes.
    if (currentLine(line) && line.item != 0) {
        line.quantity = double(quantity);
        const int row = DBGrid1->currentRow();
        guardedRun(objectName(), [&] {
            lines().update(line);
            reloadLines(row, QuantityColumn);
            RecalcTotals();
        });
    }
    pnl_Count->hide();
    DBGrid1->setFocus();
}

// ---- saving ---------------------------------------------------------------------------

qint64 Tfr_factor_forosh::invoiceNumber() const
{
    return pnl_code->text().toLongLong();
}

// Collects the screen into the record that the store checks and saves. The amounts are the figures
// shown in the boxes, so RecalcTotals has to run first, as SaveInvoice does. Cashier and cash box
// come from the data module.
SaleInvoice Tfr_factor_forosh::invoiceOnScreen() const
{
    const Tfr_dm &dm = Tfr_dm::instance();
    SaleInvoice inv;
    inv.number = invoiceNumber();
    inv.date = ed_date->date();
    inv.party = cmb_customer->code();
    inv.saleKind = cmb_sales->code();
    inv.total = invoiceAmountValue(ed_kol->text());
    inv.deductions = invoiceAmountValue(ed_kosorat->text());
    inv.additions = invoiceAmountValue(ed_ezafat->text());
    inv.discount = invoiceAmountValue(ed_price_darsad->text());
    inv.discountPercent = chb_darsad->isChecked() ? ed_darsad->text() : QString();
    inv.vat = invoiceAmountValue(ed_maliat->text());
    inv.taxPercent = TaxPercent;
    inv.taxFixed = TaxFixed;
    inv.payable = invoiceAmountValue(ed_pardakht->text());
    inv.description = ed_exp->text();
    inv.paidCash = invoiceAmountValue(ed_naghd->text());
    inv.paidCheque = invoiceAmountValue(ed_cheque->text());
    inv.paidCard = invoiceAmountValue(ed_pos->text());
    inv.courier = cmb_peik->code();
    inv.courierCost = invoiceAmountValue(ed_hazine_peik->text());
    inv.courierSettled = CourierSettledAmount;
    inv.sent = chb_send->isChecked();
    inv.guests = ed_nafarat->text();
    // isHidden rather than isVisible: the latter is also false while the whole form is not on
    // screen, and the name would then be lost.
    if (!pnl_sub_cust->isHidden())
        inv.subCustomer = ed_sub_name->text();
    inv.table = cmb_table->code();
    inv.cashier = dm.CashierCode;
    inv.cashBox = dm.CashBoxCode;
    return inv;
}

// Finishes the cell being typed, works out the totals, asks the store for refusals and only then
// saves. It returns true only after a successful save, and the commands that print, settle or
// start a new invoice depend on that. A false leaves the typed data on the screen.
bool Tfr_factor_forosh::SaveInvoice()
{
    // The cell being typed in counts: its line is written before the totals.
    if (QWidget *editor = QApplication::focusWidget();
        editor && DBGrid1->viewport()->isAncestorOf(editor))
        DBGrid1->setFocus();
    QCoreApplication::sendPostedEvents();
    // Lets the delayed handling of the typed cell run now. User input is held back, so no second
    // command can start in the middle of the save.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    auto &dm = Tfr_dm::instance();
    const FormMode mode = formMode(Mode);
    SaleInvoiceStore store(db(), dm.UserCode);
    bool courierSettled = false;
    // The settlement hook is given to the store only when the settings ask for it and the service
    // is there. The flag is set after the service has returned, so a settlement that throws is not
    // reported as done.
    if (m_autoCourier && saleScreenServices().courierSettlement)
        store.courierSettlement = [&courierSettled](const QSqlDatabase &db, Numbers &numbers,
                                                    const CourierHandOver &invoice) {
            saleScreenServices().courierSettlement(db, numbers, invoice);
            courierSettled = true;
        };
    QStringList refusals;
    SaleInvoice inv;
    if (!guardedRun(objectName(), [&] {
            RecalcTotals();
            inv = invoiceOnScreen();
            refusals = store.refusals(inv, mode);
        }))
        return false;
    // Each reason is shown, so the user can put them all right before the next try.
    for (const QString &refusal : refusals)
        ShowMsg(kMessage, refusal);
    if (!refusals.isEmpty())
        return false;
    qint64 number = 0;
    try {
        if (!guardedRun(objectName(), [&] { number = store.save(inv, mode); }))
            return false;
    } catch (const CourierSettlementRefused &refused) {
        // The settlement refused before writing; the invoice was rolled back with it.
        ShowMsg(kMessage, refused.message());
        return false;
    }
    pnl_code->setText(QString::number(number));
    dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + QString::number(number),
                 mode == FormMode::Edit ? u"ويرايش"_s : u"ثبت"_s);
    if (courierSettled)
        ShowMsg(kMessage, courierSettlementSavedText());
    // From here on the invoice exists, so saving it again while it is still on the screen must
    // change it and not insert a second one.
    if (mode == FormMode::Insert) {
        chb_sabt->setChecked(true);
        Mode = formModeText(FormMode::Edit);
    }
    return true;
}

void Tfr_factor_forosh::btn_sabtClick()
{
    if (SaveInvoice())
        NewInvoice();
}

void Tfr_factor_forosh::btn_sabt_printClick()
{
    if (!SaveInvoice())
        return;
    // The slip has to be printed before NewInvoice, which gives the screen a new number and
    // empties its lines.
    if (chb_sabt->isChecked() && saleScreenServices().print)
        saleScreenServices().print(*this, SaleScreenServices::Print::Pos);
    NewInvoice();
}

void Tfr_factor_forosh::btn_sabt_naghdiClick()
{
    // The screen does not save here itself: the hook gets the screen and a flag, false for cash
    // and true for the card terminal.
    if (saleScreenServices().settleAtOnce)
        saleScreenServices().settleAtOnce(*this, false);
}

void Tfr_factor_forosh::btn_sabt_kartClick()
{
    if (saleScreenServices().settleAtOnce)
        saleScreenServices().settleAtOnce(*this, true);
}

void Tfr_factor_forosh::sp_mali_factClick()
{
    // The settlement opens only for an invoice that has been saved, with its final number on the
    // screen.
    if (!SaveInvoice())
        return;
    if (saleScreenServices().openSettlement)
        saleScreenServices().openSettlement(*this);
    NewInvoice();
}

// ---- keys, closing ------------------------------------------------------------------

void Tfr_factor_forosh::showHelp()
{
    Tfr_shortcut::showFor(this, 135);
}

// Handles keys and clicks that must act before the watched widget sees them. Returning true ends
// the event here; the rest goes to the base form. The key pointer is read only after the event
// type has been tested, since other events are no key events.
bool Tfr_factor_forosh::eventFilter(QObject *watched, QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool partyBox = watched == ed_code_cust || watched == cmb_customer;
    // F5 in the party boxes looks a party up; it does not save.
    if (partyBox && event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_F5) {
        // Accepting the override tells Qt to deliver F5 as an ordinary key press, which the next
        // branch takes, instead of running the save and print shortcut.
        event->accept();
        return true;
    }
    if (partyBox && event->type() == QEvent::KeyPress && key->key() == Qt::Key_F5) {
        FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        return true;
    }
    // A party selected by its code alone gets its balance and discount when the focus leaves the
    // list.
    if (partyBox && event->type() == QEvent::FocusOut && watched == cmb_customer)
        partyChosen();
    if (watched == ed_exp && event->type() == QEvent::KeyPress &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
         key->key() == Qt::Key_Tab)) {
        btn_sabt->setFocus();
        return true;
    }
    if (watched == ed_count_row && event->type() == QEvent::MouseButtonDblClick) {
        ed_count_row->clear();
        return true;
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int column = DBGrid1->currentColumn();
        const int row = DBGrid1->currentRow();
        // Down on the last row asks for a new line. The name column is left out, as keys there
        // lead to the food search.
        if (key->key() == Qt::Key_Down && row == DBGrid1->rowCount() - 1 && column != NameColumn &&
            key->modifiers() == Qt::NoModifier) {
            appendPendingRow();
            return true;
        }
        // These keys move, edit or confirm and keep their usual meaning in the name column. Other
        // keys pressed without Ctrl or Alt open the search, since a food name is chosen and not
        // typed.
        static const QList<int> keep{Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Backtab,
                                     Qt::Key_Return,    Qt::Key_Enter, Qt::Key_Shift,
                                     Qt::Key_Control,   Qt::Key_Alt,   Qt::Key_Escape,
                                     Qt::Key_Left,      Qt::Key_Up,    Qt::Key_Right};
        if (column == NameColumn && !keep.contains(key->key()) &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            FormRegistry::open(u"Tfr_search_menu"_s, {this, 0, {}});
            return true;
        }
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void Tfr_factor_forosh::reject()
{
    // The flag is set before the base class closes the form, so a close event or a second reject
    // that follows passes without asking again.
    if (m_closing ||
        AskYesNo(QString(), u"آيا از بستن اين فرم مطمئن هستيد ؟(اطلاعات شما ذخيره نمي شود)"_s) ==
            Desktop::Yes) {
        m_closing = true;
        Tfr_TemplateBig::reject();
    }
}

void Tfr_factor_forosh::closeEvent(QCloseEvent *event)
{
    // The window's own close box is off; closing goes through the close command.
    if (!m_closing) {
        event->ignore();
        // reject() asks the question and closes the form itself on a yes, so the event that came
        // in is refused either way.
        reject();
        return;
    }
    Tfr_TemplateBig::closeEvent(event);
}
