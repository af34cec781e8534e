/*
 * Settles one sales invoice by cash, cheque or card terminal, and lists, edits, deletes and prints
 * the rows posted for it. The invoice's number, kind, party, payable and date are read here but
 * not set, so they must be filled before the form is shown. Three radio buttons choose a page, and
 * checkPage turns that page into a Payment, which SettlementStore checks against the balance and
 * writes. Mode and m_editedRow decide between a new row and a rewritten one, and btn_newClick
 * resets both. After a successful save or delete the grid, the balance and the sums are read
 * again; closing the form writes the sums into the invoice header.
 */
#include "sales/tasvie.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/row_change.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/report/layout.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "treasury/list_print.h"
#include "treasury/treasury_forms.h"
#include "treasury/treasury_lists.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The kinds of the invoice's rows as this form names them; the courier's cash is cash.
const CodeWords &rowKindWords()
{
    static const CodeWords words{
        {kindCode(DocumentKind::CashReceived), u"نقدي"_s},
        {kindCode(DocumentKind::CourierSettlement), u"نقدي"_s},
        {kindCode(DocumentKind::ChequeReceived), u"چک"_s},
        {kindCode(DocumentKind::CardTerminalReceipt), u"پايانه فروشگاهي"_s}};
    return words;
}

// The largest amount whose words are written under its box.
constexpr double kWordsLimit = 999999999999999.0;

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(120);
    return l;
}

QLabel *wordsLabel(const QString &name, QWidget *parent)
{
    auto *l = valueLabel(name, parent);
    l->setWordWrap(true);
    l->setStyleSheet(u"color: #800000;"_s);
    return l;
}

// An amount box that shows "0" when emptied and its amount in words below it.
void wireAmount(AmountEdit *edit, QLabel *words)
{
    // textChanged also fires when code sets the text, so loading a row from the grid writes its
    // words as well. Zero is shown as the digit and not put into words.
    QObject::connect(edit, &QLineEdit::textChanged, words, [edit, words] {
        const double amount = edit->amount();
        if (amount < kWordsLimit)
            words->setText(amount == 0 ? u"0"_s : NumberToPersianWords(wholeRials(amount)));
    });
    // The "0" is put back only when the user leaves the box or presses Enter; doing it on every
    // change would get in the way while a new amount is typed.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        if (edit->text().isEmpty())
            edit->setText(u"0"_s);
    });
}

// The rows' list with the invoice above and the three sums below.
report::Layout settlementLayout()
{
    report::Layout l = listPrintLayout(u".:: اطلاعات تسويه فاکتور"_s,
                                       {{u"نوع"_s, u"Mali21"_s, 30},
                                        {u"شماره سند"_s, u"Mali01"_s, 22},
                                        {u"تاريخ"_s, u"Mali04"_s, 24},
                                        {u"مبلغ"_s, u"Mali05"_s, 30, true},
                                        {u"توضيحات"_s, u"Mali10"_s, 72}},
                                       {QString(), u"Mali05"_s});
    report::Band invoice{report::BandKind::ReportTitle, 9, {}, {}};
    // The four boxes fill the band without a gap: 160 to 190, 120 to 160, 85 to 120 and 0 to 85.
    // Memo_num and Memo_name start empty and are filled by name in settlementReport, so the names
    // must match there.
    invoice.objects = {
        report::textObject(u"Memo_num_caption"_s, {160, 1, 30, 7}, u"شماره فاکتور :"_s, true),
        report::textObject(u"Memo_num"_s, {120, 1, 40, 7}, QString()),
        report::textObject(u"Memo_name_caption"_s, {85, 1, 35, 7}, u"نام طرف حساب :"_s, true),
        report::textObject(u"Memo_name"_s, {0, 1, 85, 7}, QString())};
    report::Band sums{report::BandKind::Summary, 24, {}, {}};
    // Three lines, each 7 high, start at 2, 9 and 16; the last ends at 23, inside the band's
    // height of 24. A fourth line needs a higher band.
    sums.objects = {report::textObject(u"Memo_naghd_caption"_s, {150, 2, 40, 7}, u"مجموع مبلغ نقدي :"_s),
                    report::textObject(u"Memo_naghd"_s, {110, 2, 40, 7}, QString(), true),
                    report::textObject(u"Memo_check_caption"_s, {150, 9, 40, 7}, u"مجموع مبلغ چک :"_s),
                    report::textObject(u"Memo_check"_s, {110, 9, 40, 7}, QString(), true),
                    report::textObject(u"Memo_pos_caption"_s, {150, 16, 40, 7}, u"مجموع مبلغ پايانه :"_s),
                    report::textObject(u"Memo_pos"_s, {110, 16, 40, 7}, QString(), true)};
    // After the page header, before the column titles; the sums after the total.
    l.bands.insert(1, invoice);
    // Inserting at size - 1 puts the sums just ahead of the last band, however many bands
    // listPrintLayout has made.
    l.bands.insert(l.bands.size() - 1, sums);
    return l;
}

} // namespace

Tfr_tasvie::Tfr_tasvie(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_tasvie"_s);
    setTitle(u"اطلاعات تسويه فاکتور فروش"_s + QString(16, u' '));
    N2->setVisible(false);
    N5->setVisible(false);
    Mode = formModeText(FormMode::Insert);

    // The invoice: date, party, balance and the three sums.
    auto *head = new QGridLayout;
    lbl_date = valueLabel(u"lbl_date"_s, this);
    lbl_name = valueLabel(u"lbl_name"_s, this);
    lbl_mande = valueLabel(u"lbl_mande"_s, this);
    lbl_mande->setStyleSheet(u"background-color: #A6CAF0; font-weight: bold;"_s);
    lbl_PNaghd = valueLabel(u"lbl_PNaghd"_s, this);
    lbl_PCheque = valueLabel(u"lbl_PCheque"_s, this);
    lbl_PPos = valueLabel(u"lbl_PPos"_s, this);
    const QList<QPair<QString, QLabel *>> heads{
        {u"تاريخ سند : "_s, lbl_date},     {u"مجموع مبلغ نقدي :"_s, lbl_PNaghd},
        {u"نام طرف حساب   :"_s, lbl_name}, {u"مجموع مبلغ چک ها :"_s, lbl_PCheque},
        {u"مانده فاکتور : "_s, lbl_mande}, {u"مجموع مبلغ پايانه :"_s, lbl_PPos}};
    // Two captions with their values go on each row. For i = 3, the cheque sum, the row is 1, the
    // caption is in column 2 and the value in column 3.
    for (int i = 0; i < heads.size(); ++i) {
        head->addWidget(new QLabel(heads[i].first, this), i / 2, (i % 2) * 2);
        head->addWidget(heads[i].second, i / 2, (i % 2) * 2 + 1);
    }
    head->setColumnStretch(1, 1);
    // Column 4 holds nothing; its stretch takes two thirds of the spare width, so the values stay
    // close to their captions.
    head->setColumnStretch(4, 2);
    bodyLayout()->addLayout(head);

    auto *middle = new QHBoxLayout;
    auto *kinds = new QGroupBox(u" نوع تسويه "_s, this);
    kinds->setObjectName(u"grp_kind"_s);
    auto *kindsLayout = new QVBoxLayout(kinds);
    rb_naghd = new QRadioButton(u"نقدي  F9"_s, kinds);
    rb_naghd->setObjectName(u"rb_naghd"_s);
    rb_cheque = new QRadioButton(u"چک  F10"_s, kinds);
    rb_cheque->setObjectName(u"rb_cheque"_s);
    rb_pos = new QRadioButton(u"پايانه فروشگاهي-کارت خوان  F11"_s, kinds);
    rb_pos->setObjectName(u"rb_pos"_s);
    for (QRadioButton *rb : {rb_naghd, rb_cheque, rb_pos})
        kindsLayout->addWidget(rb);
    kindsLayout->addStretch();
    // Agrees with CashPage, which FormShow opens. checkPage goes by the radio buttons while
    // btn_newClick goes by the page shown, so the two must match at all times.
    rb_naghd->setChecked(true);
    middle->addWidget(kinds);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *card = new QWidget(PageControl1);
    card->setObjectName(u"TabSheet_pos"_s);
    FieldGrid cardRows(card);
    cmb_payane_pos = cardRows.comboWithButton(u" نام پايانه pos : "_s, u"cmb_payane_pos"_s,
                                              u"SpeedButton3"_s, SpeedButton3);
    cmb_bank_pos = cardRows.comboWithButton(u" نام بانک :"_s, u"cmb_bank_pos"_s, u"SpeedButton2"_s,
                                            SpeedButton2);
    ed_price_pos = cardRows.amount(u"مبلغ :"_s, u"ed_price_pos"_s);
    lbl_price_pos = wordsLabel(u"lbl_price_pos"_s, card);
    cardRows.add(QString(), lbl_price_pos);
    ed_fish_pos = cardRows.number(u"شماره فيش :"_s, u"ed_fish_pos"_s);
    ed_exp_pos = cardRows.edit(u"توضيحات : "_s, u"ed_exp_pos"_s, 200);
    // This box is never shown. It carries the branch of a clicked card row (Mali12) over to
    // p.branch, so that saving the edit hands the value on instead of losing it.
    ed_shobe_pos = new QLineEdit(card);
    ed_shobe_pos->setObjectName(u"ed_shobe_pos"_s);
    ed_shobe_pos->hide();

    auto *cheque = new QWidget(PageControl1);
    cheque->setObjectName(u"TabSheet_cheque"_s);
    FieldGrid chequeRows(cheque);
    ed_date_cheque = chequeRows.date(u"تاريخ چک :"_s, u"ed_date_cheque"_s);
    cmb_bank_cheque = chequeRows.comboWithButton(u" نام بانک :"_s, u"cmb_bank_cheque"_s,
                                                 u"SpeedButton1"_s, SpeedButton1);
    ed_shobe_cheque = chequeRows.edit(u" نام شعبه :"_s, u"ed_shobe_cheque"_s, 100);
    ed_hesab_cheque = chequeRows.edit(u"شماره حساب : "_s, u"ed_hesab_cheque"_s, 100);
    keepLatinDigits(ed_hesab_cheque);
    ed_price_cheque = chequeRows.amount(u"مبلغ :"_s, u"ed_price_cheque"_s);
    lbl_horof_cheque = wordsLabel(u"lbl_horof_cheque"_s, cheque);
    chequeRows.add(QString(), lbl_horof_cheque);
    ed_num_cheque = chequeRows.number(u"شماره چک :"_s, u"ed_num_cheque"_s);
    ed_exp_cheque = chequeRows.edit(u"شرح چک : "_s, u"ed_exp_cheque"_s, 200);
    // Radio buttons exclude each other within one parent. With a parent of their own, these two
    // leave the choice of cash, cheque or card alone.
    auto *whose = new QWidget(cheque);
    auto *whoseRow = new QHBoxLayout(whose);
    whoseRow->setContentsMargins(0, 0, 0, 0);
    rb_shakhsi = new QRadioButton(u"شخصي"_s, whose);
    rb_shakhsi->setObjectName(u"rb_shakhsi"_s);
    rb_other = new QRadioButton(u"متفرقه"_s, whose);
    rb_other->setObjectName(u"rb_other"_s);
    whoseRow->addWidget(rb_shakhsi);
    whoseRow->addWidget(rb_other);
    whoseRow->addStretch();
    chequeRows.add(QString(), whose);

    auto *cash = new QWidget(PageControl1);
    cash->setObjectName(u"TabSheet_naghd"_s);
    FieldGrid cashRows(cash);
    cmb_sandogh = cashRows.comboWithButton(u"نام صندوق : "_s, u"cmb_sandogh"_s, u"SpeedButton4"_s,
                                           SpeedButton4);
    ed_price_naghd = cashRows.amount(u"مبلغ :"_s, u"ed_price_naghd"_s);
    lbl_horof_naghd = wordsLabel(u"lbl_horof_naghd"_s, cash);
    cashRows.add(QString(), lbl_horof_naghd);
    ed_exp_naghd = cashRows.edit(u"توضيحات : "_s, u"ed_exp_naghd"_s, 200);

    // Each page goes in at the index equal to its Page value, because showPage and currentPage
    // turn one straight into the other. A page at another index would be taken for a different
    // kind of payment.
    PageControl1->insertWidget(CardPage, card);
    PageControl1->insertWidget(ChequePage, cheque);
    PageControl1->insertWidget(CashPage, cash);
    // The panel is as tall as the page shown, not as the tallest one, so the payments
    // below keep the room a short page leaves.
    const auto fitPage = [this](int shown) {
        // A stacked widget takes its height from all its pages, but a page whose vertical policy
        // is Ignored counts as having no height, which leaves the shown page to decide.
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                                   i == shown ? QSizePolicy::Preferred
                                                              : QSizePolicy::Ignored);
    };
    connect(PageControl1, &QStackedWidget::currentChanged, this, fitPage);
    // The first insertWidget has already made a page current, before the signal was connected, so
    // the first fit is done by hand.
    fitPage(PageControl1->currentIndex());
    middle->addWidget(PageControl1, 1);
    bodyLayout()->addLayout(middle);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({{u"Mali21"_s, u"نوع"_s, 120, StripedGrid::Text, {}, rowKindWords()},
                         {u"Mali01"_s, u"شماره سند"_s, 80, StripedGrid::Number},
                         {u"Mali04"_s, u"تاريخ"_s, 90},
                         {u"Mali05"_s, u"مبلغ"_s, 110, StripedGrid::Amount},
                         {u"Mali10"_s, u"توضيحات"_s, 330}});
    bodyLayout()->addWidget(DBGrid1, 1);

    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s,
                        addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_tasvie::btn_newClick));
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت  F2"_s,
                         addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_tasvie::btn_sabtClick));
    btn_del =
        addButton(u"btn_del"_s, u"حذف Ctrl+Del"_s,
                  addCommand(u"act_del"_s, Qt::CTRL | Qt::Key_Delete, &Tfr_tasvie::btn_delClick));
    btn_print =
        addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s,
                  addCommand(u"act_print"_s, Qt::CTRL | Qt::Key_P, &Tfr_tasvie::btn_printClick));
    // The keys use click() and not setChecked(), since only click() emits clicked, the signal that
    // shows and empties the page.
    addCommand(u"act_naghd"_s, Qt::Key_F9, [this] { rb_naghd->click(); });
    addCommand(u"act_cheque"_s, Qt::Key_F10, [this] { rb_cheque->click(); });
    addCommand(u"act_pos"_s, Qt::Key_F11, [this] { rb_pos->click(); });

    connect(rb_naghd, &QRadioButton::clicked, this, &Tfr_tasvie::rb_naghdClick);
    connect(rb_cheque, &QRadioButton::clicked, this, &Tfr_tasvie::rb_chequeClick);
    connect(rb_pos, &QRadioButton::clicked, this, &Tfr_tasvie::rb_posClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfr_tasvie::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfr_tasvie::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tfr_tasvie::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tfr_tasvie::SpeedButton4Click);
    connect(DBGrid1, &QAbstractItemView::clicked, this, &Tfr_tasvie::DBGrid1CellClick);
    wireAmount(ed_price_naghd, lbl_horof_naghd);
    wireAmount(ed_price_cheque, lbl_horof_cheque);
    wireAmount(ed_price_pos, lbl_price_pos);
    // Enter in a description goes to the save button.
    for (QLineEdit *e : {ed_exp_naghd, ed_exp_cheque, ed_exp_pos})
        connect(e, &QLineEdit::returnPressed, btn_sabt, [this] { btn_sabt->setFocus(); });
}

Tfr_tasvie::~Tfr_tasvie() = default;

SettlementStore Tfr_tasvie::store() const
{
    // Built anew for each call, so it follows the form's current fields. The word enum is needed
    // because the form's own member InvoiceKind hides the type of that name.
    return SettlementStore(
        {InvoiceNumber, static_cast<enum InvoiceKind>(InvoiceKind), PartyCode, Payable});
}

QString Tfr_tasvie::place() const
{
    // title() is used with its trailing blanks here, while the print entries trim it.
    return title() + u"/"_s + u"فاکتور فروش شماره  "_s + QString::number(InvoiceNumber);
}

void Tfr_tasvie::FormShow()
{
    // The page is chosen first because btn_newClick below empties only the page that is shown.
    showPage(CashPage);
    // Shows the balance handed to the form and runs no query, so the head of the form is filled
    // even if the reads that follow fail.
    ShowSettlementHeader();
    guardedRun(objectName(), [this] {
        LoadSettlementRows();
        ShowSettlementSums();
        fillLists();
    });
    // Runs after fillLists, so that the cash box is chosen from a list that is already filled.
    btn_newClick();
    cmb_sandogh->setCode(Tfr_dm::instance().CashBoxCode);
    cmb_sandogh->setFocus();
    Tfr_TemplateBig::FormShow();
}

void Tfr_tasvie::fillLists()
{
    // The four choices are kept and put back because this also runs after a register was opened
    // from a half-filled page; filling the lists alone could lose what the user had chosen.
    const QVariant box = cmb_sandogh->code();
    const QVariant chequeBank = cmb_bank_cheque->code();
    const QVariant terminal = cmb_payane_pos->code();
    const QVariant cardBank = cmb_bank_pos->code();
    const TreasuryList boxes = qry_sandogh();
    cmb_sandogh->fill(boxes.sql, u"Acct01"_s, u"Acct02"_s, boxes.params);
    const TreasuryList banks = qry_bank();
    cmb_bank_cheque->fill(banks.sql, u"Bank01"_s, u"Bank02"_s, banks.params);
    cmb_bank_pos->fill(banks.sql, u"Bank01"_s, u"Bank02"_s, banks.params);
    const TreasuryList terminals = qry_pos();
    // The terminals are keyed by Pos02, the value that goes into terminalAccount on a save and is
    // looked up again from Mali02 when a row is clicked.
    cmb_payane_pos->fill(terminals.sql, u"Pos02"_s, u"Pos06"_s, terminals.params);
    cmb_sandogh->setCode(box);
    cmb_bank_cheque->setCode(chequeBank);
    cmb_payane_pos->setCode(terminal);
    cmb_bank_pos->setCode(cardBank);
}

void Tfr_tasvie::ShowSettlementHeader()
{
    lbl_date->setText(DocumentDate);
    lbl_name->setText(PartyName);
    lbl_mande->setText(formatAmount(OpeningBalance));
}

void Tfr_tasvie::LoadSettlementRows()
{
    DBGrid1->open(Tfr_dm::instance().connection(), SettlementStore::rowsSql(),
                  {{"p1", InvoiceNumber}, {"p2", InvoiceKind}});
}

void Tfr_tasvie::ShowSettlementSums()
{
    // The courier's own share is part of the paid total but has no label. With 1,000,000 payable,
    // 400,000 cash, 200,000 by cheque, 100,000 by card and a share of 50,000, the labels add up to
    // 700,000 while the balance is 250,000 and not 300,000.
    const SettlementSums s = store().sums();
    lbl_PNaghd->setText(formatAmount(s.cash));
    lbl_PCheque->setText(formatAmount(s.cheque));
    lbl_PPos->setText(formatAmount(s.card));
}

void Tfr_tasvie::ShowSettlementBalance()
{
    // Replaces the opening balance in the same label with one worked out from the stored rows.
    lbl_mande->setText(formatAmount(store().balance()));
}

Tfr_tasvie::Page Tfr_tasvie::currentPage() const
{
    return Page(PageControl1->currentIndex());
}

void Tfr_tasvie::showPage(Page page)
{
    PageControl1->setCurrentIndex(page);
}

void Tfr_tasvie::ClearSettlementPage(Page page)
{
    switch (page) {
    case CardPage:
        cmb_payane_pos->setCode(QVariant());
        cmb_bank_pos->setCode(QVariant());
        ed_fish_pos->clear();
        ed_shobe_pos->clear();
        ed_exp_pos->clear();
        ed_price_pos->setText(u"0"_s);
        // The box emits no textChanged when it already reads "0", so the words are set here as
        // well; the other two pages do the same.
        lbl_price_pos->setText(u"0"_s);
        break;
    case ChequePage:
        ed_date_cheque->setDate(DateEdit::emptyDate());
        cmb_bank_cheque->setCode(QVariant());
        ed_shobe_cheque->clear();
        ed_hesab_cheque->clear();
        ed_num_cheque->clear();
        ed_exp_cheque->clear();
        ed_price_cheque->setText(u"0"_s);
        // A new cheque counts as a third party's until the user says otherwise, the same default
        // as in Payment.
        rb_other->setChecked(true);
        lbl_horof_cheque->setText(u"0"_s);
        break;
    case CashPage:
        // The cash box goes back to the default one and not to empty, unlike the bank and terminal
        // choices.
        cmb_sandogh->setCode(Tfr_dm::instance().CashBoxCode);
        ed_price_naghd->setText(u"0"_s);
        ed_exp_naghd->clear();
        lbl_horof_naghd->setText(u"0"_s);
        break;
    }
}

void Tfr_tasvie::rb_naghdClick()
{
    // Changing the kind empties the page but leaves Mode and m_editedRow alone. If a row is being
    // edited, the next save therefore rewrites that same row as the new kind; only New or another
    // click on the grid ends the edit. This holds for all three buttons.
    showPage(CashPage);
    ClearSettlementPage(CashPage);
}

void Tfr_tasvie::rb_chequeClick()
{
    showPage(ChequePage);
    ClearSettlementPage(ChequePage);
}

void Tfr_tasvie::rb_posClick()
{
    showPage(CardPage);
    ClearSettlementPage(CardPage);
}

void Tfr_tasvie::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    m_editedRow.reset();
    // The pages not shown may keep old text; each is emptied when its radio button is clicked.
    ClearSettlementPage(currentPage());
}

void Tfr_tasvie::DBGrid1CellClick()
{
    const QSqlRecord row = DBGrid1->currentRecord();
    if (row.isEmpty())
        return;
    // The courier's settlement is the courier settlement's to change: a click on its
    // row starts no edit here.
    if (!SettlementStore::isEditable(row)) {
        // Ends any edit begun before, so that a save after this click cannot rewrite the row
        // clicked earlier.
        btn_newClick();
        return;
    }
    Mode = formModeText(FormMode::Edit);
    m_editedRow = row.value(u"Mali00"_s).toLongLong();
    const auto amount = [&row] { return formatAmount(row.value(u"Mali05"_s).toDouble()); };
    switch (DocumentKind(row.value(u"Mali21"_s).toInt())) {
    case DocumentKind::CashReceived:
        // The click shows the page and empties it, so it has to come before the boxes are filled.
        // It is skipped when the button is already on, as every box of the page is set below.
        if (!rb_naghd->isChecked())
            rb_naghd->click();
        cmb_sandogh->setCode(row.value(u"Mali02"_s).toInt());
        ed_price_naghd->setText(amount());
        ed_exp_naghd->setText(row.value(u"Mali10"_s).toString());
        break;
    case DocumentKind::ChequeReceived:
        if (!rb_cheque->isChecked())
            rb_cheque->click();
        ed_price_cheque->setText(amount());
        ed_num_cheque->setText(row.value(u"Mali08"_s).toString());
        ed_date_cheque->setDate(row.value(u"Mali09"_s).toString());
        ed_exp_cheque->setText(row.value(u"Mali10"_s).toString());
        // Handed over as it is stored, without toInt(), which would turn a missing bank into code
        // 0.
        cmb_bank_cheque->setCode(row.value(u"Mali11"_s));
        ed_shobe_cheque->setText(row.value(u"Mali12"_s).toString());
        if (row.value(u"Mali25"_s).toInt() == kindCode(ChequeKind::Personal))
            rb_shakhsi->setChecked(true);
        else if (row.value(u"Mali25"_s).toInt() == kindCode(ChequeKind::ThirdParty))
            rb_other->setChecked(true);
        ed_hesab_cheque->setText(row.value(u"Mali19"_s).toString());
        break;
    // isEditable has let through only cash, cheque and card rows, so what remains here is a card
    // receipt.
    default:
        if (!rb_pos->isChecked())
            rb_pos->click();
        cmb_payane_pos->setCode(row.value(u"Mali02"_s).toInt());
        ed_price_pos->setText(amount());
        ed_exp_pos->setText(row.value(u"Mali10"_s).toString());
        // May hold no bank, as settleByCard posts one only when it was chosen. Saving the row from
        // this page then asks for a bank first.
        cmb_bank_pos->setCode(row.value(u"Mali11"_s));
        ed_shobe_pos->setText(row.value(u"Mali12"_s).toString());
        ed_fish_pos->setText(row.value(u"Mali13"_s).toString());
        break;
    }
}

// Fills p from the page of the checked radio button and stops at the first thing missing, with the
// focus on that box. Fields of the other kinds keep their defaults. False means that nothing may
// be saved.
bool Tfr_tasvie::checkPage(Payment &p)
{
    const auto refuse = [](const QString &text, QWidget *focus) {
        ShowMsg(u"پيام"_s, text);
        focus->setFocus();
        return false;
    };
    // Every payment entered here is dated as the invoice, edited ones included; a cheque's own
    // date goes into dueDate.
    p.date = DocumentDate;
    AmountEdit *amount = nullptr;
    if (rb_cheque->isChecked()) {
        p.kind = DocumentKind::ChequeReceived;
        if (!cmb_bank_cheque->hasChoice())
            return refuse(u"لطفا نام بانک را انتخاب نمائيد"_s, cmb_bank_cheque);
        if (ed_price_cheque->amount() == 0)
            return refuse(u"لطفا مبلغ چک را وارد نمائيد"_s, ed_price_cheque);
        if (ed_num_cheque->text().isEmpty())
            return refuse(u"لطفا شماره چک را وارد نمائيد"_s, ed_num_cheque);
        if (!CheckJalaliDate(ed_date_cheque->date())) {
            ed_date_cheque->setFocus();
            return false;
        }
        amount = ed_price_cheque;
        p.bank = cmb_bank_cheque->code().toInt();
        p.chequeNumber = ed_num_cheque->text();
        p.dueDate = ed_date_cheque->date();
        p.branch = ed_shobe_cheque->text();
        p.account = ed_hesab_cheque->text();
        p.chequeKind = rb_shakhsi->isChecked() ? ChequeKind::Personal : ChequeKind::ThirdParty;
        p.note = ed_exp_cheque->text();
    } else if (rb_pos->isChecked()) {
        p.kind = DocumentKind::CardTerminalReceipt;
        if (!cmb_payane_pos->hasChoice())
            return refuse(u"لطفا نام دستگاه پايانه را انتخاب نمائيد"_s, cmb_payane_pos);
        if (!cmb_bank_pos->hasChoice())
            return refuse(u"لطفا نام بانک را انتخاب نمائيد"_s, cmb_bank_pos);
        if (ed_price_pos->amount() == 0)
            return refuse(u"لطفا مبلغ را وارد نمائيد"_s, ed_price_pos);
        if (ed_fish_pos->text().isEmpty())
            return refuse(u"شماره فيش را وارد نمائيد"_s, ed_fish_pos);
        amount = ed_price_pos;
        p.terminalAccount = cmb_payane_pos->code().toInt();
        p.bank = cmb_bank_pos->code().toInt();
        p.branch = ed_shobe_pos->text();
        p.voucher = ed_fish_pos->text();
        p.note = ed_exp_pos->text();
    } else {
        p.kind = DocumentKind::CashReceived;
        if (ed_price_naghd->amount() == 0)
            return refuse(u"لطفا مبلغ را وارد نمائيد"_s, ed_price_naghd);
        if (!cmb_sandogh->hasChoice())
            return refuse(u"لطفا صندوق را انتخاب نمائيد"_s, cmb_sandogh);
        amount = ed_price_naghd;
        p.cashBox = cmb_sandogh->code().toInt();
        p.note = ed_exp_naghd->text();
    }
    p.amount = amount->amount();
    PaymentCheck checked = PaymentCheck::Accepted;
    // An edited row gives its old amount back first. With 1,000,000 payable and 800,000 paid,
    // 300,000 of it by the edited row, that row may grow to 200,000 + 300,000 = 500,000, while a
    // new payment may take 200,000 at most.
    if (!guardedRun(objectName(), [&] { checked = store().check(p.amount, m_editedRow); }))
        return false;
    // Only an amount that is too large is reported here. The other refusals pass on to save(),
    // which checks again, and btn_sabtClick reports them.
    if (checked == PaymentCheck::AboveBalance) {
        ShowMsg(QString(), u"مبلغ بيشتر از مانده فاکتور است و امکان ثبت وجود ندارد"_s);
        amount->setFocus();
        return false;
    }
    return true;
}

void Tfr_tasvie::btn_sabtClick()
{
    const bool editing = formMode(Mode) == FormMode::Edit && m_editedRow;
    const QString fullyPaid = u"مانده فاکتور صفر است و امکان ثبت وجود ندارد"_s;
    PaymentCheck checked = PaymentCheck::Accepted;
    if (!editing) {
        // An amount of 0 cannot exceed the balance, so this asks only whether anything is left to
        // pay, before the user is made to complete the page. Edits skip it, because a row of a
        // fully paid invoice can still be corrected.
        if (!guardedRun(objectName(), [&] { checked = store().check(0); }))
            return;
        if (checked == PaymentCheck::FullyPaid) {
            ShowMsg(QString(), fullyPaid);
            return;
        }
    }
    Payment payment;
    if (!checkPage(payment))
        return;
    if (!guardedRun(objectName(), [&] {
            // save() repeats the check inside its transaction, so its answer replaces the earlier
            // one. A null row asks for a new payment.
            checked = store().save(payment, editing ? m_editedRow : std::nullopt);
        }))
        return;
    // Another station deleted the row, or paid in between.
    if (checked == PaymentCheck::NotEditable) {
        // The exception is built only for its text and is not thrown. The grid is then reloaded
        // and the edit ended, since m_editedRow no longer names a row that can be changed.
        ShowMsg(u"پيام"_s, RowGone(RowGone::Edit).userText());
        guardedRun(objectName(), [this] { LoadSettlementRows(); });
        btn_newClick();
        return;
    }
    if (checked != PaymentCheck::Accepted) {
        ShowMsg(QString(), checked == PaymentCheck::FullyPaid
                               ? fullyPaid
                               : u"مبلغ بيشتر از مانده فاکتور است و امکان ثبت وجود ندارد"_s);
        // The page and the edit stay as they are, so the user can lower the amount and save again.
        return;
    }
    auto &dm = Tfr_dm::instance();
    ShowMsg(u"پيام"_s, editing ? u"اطلاعات با موفقيت ويرايش شد"_s : u"اطلاعات با موفقيت ثبت شد"_s);
    dm.InOutUser(dm.UserCode, place(), editing ? u"ويرايش"_s : u"ثبت"_s);
    // The payment is stored by now. A failed reload is kept apart from the save, and btn_newClick
    // runs either way, so the page does not stay filled with a payment that is already posted.
    guardedRun(objectName(), [this] {
        LoadSettlementRows();
        ShowSettlementBalance();
        ShowSettlementSums();
    });
    btn_newClick();
}

void Tfr_tasvie::btn_delClick()
{
    // Only a row loaded by a click can be deleted; a highlighted row alone is not enough.
    if (formMode(Mode) != FormMode::Edit || !m_editedRow)
        return;
    const qint64 row = *m_editedRow;
    const bool empty = DBGrid1->rowCount() == 0;
    const DeleteResult result =
        guardedDelete({.formName = objectName(),
                       .place = place(),
                       .code = empty ? QVariant() : QVariant(row),
                       .remove = [&](const QSqlDatabase &db) { return store().remove(db, row); },
                       .question = u"آيا از حذف اين سند اطمينان داريد؟"_s});
    // A row another station removed meanwhile is told by the delete; the grid then
    // shows what is left.
    if (empty || (result != DeleteResult::Deleted && result != DeleteResult::NothingToDelete))
        return;
    // Runs after NothingToDelete too, so that the row leaves the grid and btn_newClick ends its
    // edit, though only a real delete gets the success message. After any other result the page
    // stays loaded.
    guardedRun(objectName(), [this] {
        LoadSettlementRows();
        ShowSettlementBalance();
        ShowSettlementSums();
    });
    if (result == DeleteResult::Deleted)
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت حذف گرديد"_s);
    btn_newClick();
}

report::Report &Tfr_tasvie::settlementReport()
{
    // The layout and the model are set once and kept with the form. The model is the grid's own,
    // so the report prints the rows the grid holds.
    if (!m_report) {
        m_report = std::make_unique<report::Report>(objectName());
        m_report->setLayout(settlementLayout());
        m_report->setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    // From here on everything is set again at each call, because the sums change with every
    // payment. They are taken from the labels, so the paper shows the same figures as the screen.
    m_report->useSettingsRow();
    m_report->setText(u"Memo_date"_s, JalaliToday());
    m_report->setText(u"Memo_num"_s, QString::number(InvoiceNumber));
    m_report->setText(u"Memo_name"_s, lbl_name->text());
    m_report->setText(u"Memo_naghd"_s, lbl_PNaghd->text());
    m_report->setText(u"Memo_check"_s, lbl_PCheque->text());
    m_report->setText(u"Memo_pos"_s, lbl_PPos->text());
    return *m_report;
}

void Tfr_tasvie::btn_printClick()
{
    auto &dm = Tfr_dm::instance();
    // Logged before the preview opens, so the entry is there whether or not anything is printed
    // from it.
    dm.InOutUser(dm.UserCode, title().trimmed(), u"چاپ"_s);
    settlementReport().preview(this);
}

void Tfr_tasvie::printDesign()
{
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ"_s);
    settlementReport().design(this);
}

void Tfr_tasvie::SpeedButton4Click()
{
    // The lists are read again only when the register reports true; fillLists keeps what was
    // already chosen on the pages.
    if (openCashBoxRegister(this))
        guardedRun(objectName(), [this] { fillLists(); });
}

void Tfr_tasvie::SpeedButton1Click()
{
    if (openBankRegister(this))
        guardedRun(objectName(), [this] { fillLists(); });
}

void Tfr_tasvie::SpeedButton2Click()
{
    // Both bank boxes draw on the same register, and fillLists fills the two from one query, so
    // one handler serves both buttons.
    SpeedButton1Click();
}

void Tfr_tasvie::SpeedButton3Click()
{
    if (openPosRegister(this))
        guardedRun(objectName(), [this] { fillLists(); });
}

void Tfr_tasvie::done(int result)
{
    // The header's paid figures follow the rows; when they cannot be written the form
    // stays open, so nothing shown here is lost.
    if (!guardedRun(objectName(), [this] { store().writePaidSums(); }))
        return;
    // The sums are written whatever the result is, since each payment was stored when it was saved
    // and closing the form does not undo it. One write on closing covers all the rows changed
    // while the form was open.
    Tfr_TemplateBig::done(result);
}
