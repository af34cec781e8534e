/*
 * Takes a sales return invoice through entry, saving, cash refund and printing. The lines live in
 * the current user's scratch table, not in the grid: a change is written there first, then
 * refillGrid() redraws the rows and RecalcTotals() sums them again. The header stays in the
 * widgets until current() gathers it for saving or refunding. m_filling is raised while code
 * writes to the widgets, so that their change handlers do not take it for typing. m_number is 0
 * until the document has been saved or loaded, and printing relies on it to find the stored
 * header.
 */
#include "sales/factor_return.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/report/report.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "sales/price_helpers.h"
#include "sales/sale_invoice_store.h"
#include "sales/scratch_lines.h"
#include "core/form_registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kFormName = u"fr_factor_return"_s;
const QString kPlace = u"فاکتور برگشت از فروش"_s;

// The order is shared with the header labels in the constructor and the list of texts in
// refillGrid(); a column moved here has to move in both.
enum Column { CodeColumn, NameColumn, QuantityColumn, PriceColumn, TotalColumn };

QString grouped(double value)
{
    return formatAmount(value);
}

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

// Selects whose scratch lines are read and written, so two users entering returns at once do not
// share lines.
int user()
{
    return Tfr_dm::instance().UserCode;
}

// A push button in a dialog is an auto-default button unless told otherwise, and Enter would then
// press it. Enter is needed for moving through the grid.
QPushButton *lineButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *totalBox(FieldGrid &rows, const QString &caption, const QString &name)
{
    QLineEdit *box = rows.edit(caption, name);
    box->setReadOnly(true);
    box->setText(u"0"_s);
    return box;
}

} // namespace

Tfr_factor_return::Tfr_factor_return(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(kFormName);
    setTitle(u" فاکتور برگشت از فروش               "_s);
    setClientSize(QSize(900, 600));
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto *top = new QHBoxLayout;
    bodyLayout()->addLayout(top);
    auto *partyBox = new QGroupBox(this);
    top->addWidget(partyBox, 3);
    FieldGrid party(partyBox);
    ed_code_cust = party.number(u"نام طرف حساب :"_s, u"ed_code_cust"_s);
    cmb_customer = new CodeCombo(partyBox);
    cmb_customer->setObjectName(u"cmb_customer"_s);
    // Row 0 is the row of the code box, so the code and the name of the party stand side by side,
    // and column 2 takes the spare width.
    party.layout()->addWidget(cmb_customer, 0, 2);
    party.layout()->setColumnStretch(2, 1);
    lbl_address = new QLabel(partyBox);
    lbl_address->setObjectName(u"lbl_address"_s);
    party.add(u"آدرس :"_s, lbl_address);
    lbl_tel = new QLabel(partyBox);
    lbl_tel->setObjectName(u"lbl_tel"_s);
    party.add(u"تلفن :"_s, lbl_tel);
    lbl_mobile = new QLabel(partyBox);
    lbl_mobile->setObjectName(u"lbl_mobile"_s);
    party.add(u"همراه :"_s, lbl_mobile);

    auto *invoiceBox = new QGroupBox(this);
    top->addWidget(invoiceBox, 2);
    FieldGrid invoice(invoiceBox);
    pnl_code = new QLabel(invoiceBox);
    pnl_code->setObjectName(u"pnl_code"_s);
    pnl_code->setFrameShape(QFrame::Panel);
    pnl_code->setFrameShadow(QFrame::Sunken);
    invoice.add(u"شماره فاکتور :"_s, pnl_code);
    ed_date = invoice.date(u"تاريخ فاکتور :"_s, u"ed_date"_s);
    cmb_kind_forosh = new QComboBox(invoiceBox);
    cmb_kind_forosh->setObjectName(u"cmb_kind_forosh"_s);
    // The position of an item is its meaning: LoadSettings() limits the stored setting to 0..2 and
    // AddFoodLine() switches on the index. Item 0 is the menu price, 1 the last price to this
    // customer, 2 the last sale price. New items have to be added in all three places.
    cmb_kind_forosh->addItems(
        {u"قيمت پيش فرض"_s, u"آخرين قيت فروش به اين مشتري"_s, u"آخرين قيمت فروش"_s});
    cmb_kind_forosh->setCurrentIndex(0);
    invoice.add(u"نوع قيمت :"_s, cmb_kind_forosh);

    auto *middle = new QHBoxLayout;
    bodyLayout()->addLayout(middle, 1);
    DBGrid1 = new EditGrid(0, 5, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels(
        {u"کد کالا"_s, u"نام کالا"_s, u"تعداد"_s, u"مبلغ جزء"_s, u"مبلغ کل"_s});
    // A quantity has to be above zero and is refused with a message otherwise; the price column
    // only has to be a number.
    DBGrid1->setNumberColumn(QuantityColumn, {.positive = true, .notPositive = quantityRefusal()});
    DBGrid1->setNumberColumn(PriceColumn);
    DBGrid1->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(24);
    middle->addWidget(DBGrid1, 1);
    auto *lineButtons = new QVBoxLayout;
    middle->addLayout(lineButtons);
    btn_new_row = lineButton(this, u"btn_new_row"_s, u"سطر جديد"_s);
    btn_plus = lineButton(this, u"btn_plus"_s, u"افزايش تعداد"_s);
    btn_min = lineButton(this, u"btn_min"_s, u"کاهش تعداد"_s);
    btn_min->setToolTip(u"Shift+2"_s);
    btn_del_row = lineButton(this, u"btn_del_row"_s, u"حذف سطر"_s);
    btn_del_all = lineButton(this, u"btn_del_all"_s, u"حذف همه"_s);
    for (QPushButton *b : {btn_new_row, btn_plus, btn_min, btn_del_row, btn_del_all})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    connect(btn_new_row, &QPushButton::clicked, this, &Tfr_factor_return::btn_new_rowClick);
    connect(btn_plus, &QPushButton::clicked, this, &Tfr_factor_return::btn_plusClick);
    connect(btn_min, &QPushButton::clicked, this, &Tfr_factor_return::btn_minClick);
    connect(btn_del_row, &QPushButton::clicked, this, &Tfr_factor_return::btn_del_rowClick);
    connect(btn_del_all, &QPushButton::clicked, this, &Tfr_factor_return::btn_del_allClick);
    addCommand(u"act_new_row"_s, QKeySequence(Qt::SHIFT | Qt::Key_N),
               &Tfr_factor_return::btn_new_rowClick);
    addCommand(u"act_plus"_s, QKeySequence(Qt::SHIFT | Qt::Key_1),
               &Tfr_factor_return::btn_plusClick);
    addCommand(u"act_del_row"_s, QKeySequence(Qt::CTRL | Qt::Key_D),
               &Tfr_factor_return::btn_del_rowClick);
    addCommand(u"act_del_all"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
               &Tfr_factor_return::btn_del_allClick);

    auto *bottom = new QHBoxLayout;
    bodyLayout()->addLayout(bottom);
    auto *expBox = new QGroupBox(u"توضيحات فاکتور "_s, this);
    auto *expLayout = new QVBoxLayout(expBox);
    ed_exp = new QLineEdit(expBox);
    ed_exp->setObjectName(u"ed_exp"_s);
    ed_exp->setMaxLength(150);
    expLayout->addWidget(ed_exp);
    expLayout->addStretch();
    bottom->addWidget(expBox, 1);
    auto *totals = new QWidget(this);
    bottom->addWidget(totals);
    FieldGrid sums(totals);
    ed_kol = totalBox(sums, u"مبلغ کل  :"_s, u"ed_kol"_s);
    ed_ezafat = sums.amount(u"مبلغ اضافات :"_s, u"ed_ezafat"_s);
    ed_kosorat = sums.amount(u"مبلغ کسورات :"_s, u"ed_kosorat"_s);
    ed_pardakht = totalBox(sums, u"قابل پرداخت :"_s, u"ed_pardakht"_s);
    ed_naghdi = totalBox(sums, u"مبلغ نقدي پرداخت شده :"_s, u"ed_naghdi"_s);
    for (AmountEdit *box : {ed_ezafat, ed_kosorat}) {
        box->setText(u"0"_s);
        // RecalcTotals() writes both boxes back with digit grouping, which fires this signal
        // again; m_filling ends that round. A cleared box is set to 0 so that the sum has a number
        // to work with.
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString &text) {
            if (m_filling)
                return;
            if (text.isEmpty())
                box->setText(u"0"_s);
            RecalcTotals();
        });
    }

    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s,
                        addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_factor_return::btn_newClick));
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت  F2"_s,
                         addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_factor_return::btn_sabtClick));
    Button1 =
        addButton(u"Button1"_s, u"ثبت و تسويه نقدي"_s,
                  addCommand(u"act_cash"_s, QKeySequence(), &Tfr_factor_return::Button1Click));
    btn_print_a4 = addButton(
        u"btn_print_a4"_s, u"ثبت و چاپ A4"_s,
        addCommand(u"act_print_a4"_s, QKeySequence(), &Tfr_factor_return::btn_print_a4Click));
    btn_print_a5 = addButton(
        u"btn_print_a5"_s, u" ثبت و چاپ A5"_s,
        addCommand(u"act_print_a5"_s, QKeySequence(), &Tfr_factor_return::btn_print_a5Click));
    btn_print_pos = addButton(
        u"btn_print_pos"_s, u"ثبت و چاپ Pos"_s,
        addCommand(u"act_print_pos"_s, QKeySequence(), &Tfr_factor_return::btn_print_posClick));

    // The code box and the combo follow each other. A typed code selects the party here, while an
    // emptied box leaves the present choice alone.
    connect(ed_code_cust, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            cmb_customer->setCode(text.toDouble());
    });
    connect(cmb_customer, &QComboBox::currentIndexChanged, this, [this] {
        if (cmb_customer->hasChoice()) {
            // Without the blocker, writing the code would run the handler of the code box, which
            // sets the combo once more while its own change is still being handled.
            const QSignalBlocker block(ed_code_cust);
            // The code is a double, and the default number format keeps six digits: 1234567 would
            // come out as 1.23457e+06. Format 'f' with no decimals writes it in full.
            ed_code_cust->setText(QString::number(cmb_customer->code().toDouble(), 'f', 0));
        }
        showParty();
    });
    ed_code_cust->installEventFilter(this);
    cmb_customer->installEventFilter(this);
    connect(DBGrid1, &EditGrid::cellTyped, this, &Tfr_factor_return::lineEdited);

    // The list is filled after the handlers are connected, so a party selected by the filling
    // itself also reaches the code box and the address labels.
    guardedRun(kFormName, [this] {
        cmb_customer->fill(u"select Cust01, Cust02 from BCustomer"
                           " left outer join BCustomerGroup on BCustomerGroup.CustG01="
                           "BCustomer.Cust03 order by Cust02"_s,
                           u"Cust01"_s, u"Cust02"_s);
    });
    // Comes last because it sets the price kind and hides a grid column, and both widgets have to
    // exist by then.
    LoadSettings();
}

// Turns the settings row into the form's behaviour: the initial price kind, the default party (0
// for none), whether the item code column is hidden, whether prices are locked, and the cash box
// for refunds. A null number reads as 0, which leaves the column visible and the prices editable.
void Tfr_factor_return::LoadSettings()
{
    auto &dm = Tfr_dm::instance();
    const QSqlRecord row = dm.settingsRow();
    // Clamped to the three items of the combo: a stored 5 selects item 2 and a negative value item
    // 0.
    cmb_kind_forosh->setCurrentIndex(qBound(0, row.value(u"Tanz28"_s).toInt(), 2));
    DefaultParty = row.value(u"Tanz34"_s).toDouble();
    DBGrid1->setColumnHidden(CodeColumn, row.value(u"Tanz26"_s).toInt() == 1);
    m_priceLocked = row.value(u"Tanz32"_s).toInt() == 1;
    const QVariant box = row.value(u"Tanz33"_s);
    // A null setting becomes -1, so that an unset cash box stays distinct from box number 0 when
    // it is handed to refundCashBox().
    RefundCashBox = box.isNull() ? -1 : box.toDouble();
}

// Only insert mode starts an empty invoice here. In the other modes the fields and scratch lines
// stay as LoadInvoice() left them, so Mode has to be set before the form is shown.
void Tfr_factor_return::FormShow()
{
    if (formMode(Mode) == FormMode::Insert) {
        if (DefaultParty != 0) {
            cmb_customer->setCode(DefaultParty);
            ed_code_cust->setText(QString::number(DefaultParty, 'f', 0));
        } else {
            FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        }
        // The party chosen above survives this call, since btn_newClick() clears the lines,
        // amounts and description but not the customer.
        btn_newClick();
    }
    RecalcTotals();
    Tfr_TemplateBig::FormShow();
}

// Takes the party picked in the search form. The code box is written directly as well, because
// choosing the party that is already current fires no change signal from the combo, and a
// half-typed code would remain in the box.
void Tfr_factor_return::receiveChoice(const PartyChoice &choice)
{
    cmb_customer->setCode(choice.code);
    ed_code_cust->setText(QString::number(choice.code, 'f', 0));
}

bool Tfr_factor_return::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ed_code_cust || watched == cmb_customer) &&
        event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // F5 is consumed here, so neither the field nor the base form handles it a second time.
        FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

// The three texts start empty and are written to the labels in every case. With no party chosen,
// no matching row or a failed query, the labels go blank instead of keeping the previous party's
// details.
void Tfr_factor_return::showParty()
{
    QString address, tel, mobile;
    if (cmb_customer->hasChoice()) {
        guardedRun(kFormName, [&] {
            QSqlQuery q = sqlExec(db(),
                                  u"select Cust09, Cust04, Cust07 from BCustomer"
                                  " where Cust01 = :p1"_s,
                                  {{"p1", cmb_customer->code()}});
            if (q.next()) {
                address = q.value(0).toString();
                tel = q.value(1).toString();
                mobile = q.value(2).toString();
            }
        });
    }
    lbl_address->setText(address);
    lbl_tel->setText(tel);
    lbl_mobile->setText(mobile);
}

// Starts the next invoice in insert mode. It runs when the form opens for a new return and again
// after a save or a refund, and leaves the party selected, so several returns of one customer can
// follow each other.
void Tfr_factor_return::btn_newClick()
{
    Mode = formModeText(FormMode::Insert);
    // The number put in pnl_code is only a proposal. The label may show 57 while current() still
    // passes 0, which is how an unsaved document is told from a stored one.
    m_number = 0;
    guardedRun(kFormName,
               [this] { pnl_code->setText(QString::number(proposeReturnNumber(db()))); });
    ed_date->setDate(JalaliToday());
    // The amounts are cleared before the lines are, so a recalculation fired from here would still
    // add up the previous invoice. The one after ClearLines() is the one that counts.
    m_filling = true;
    // The casts give the list a single element type, which the braces of a range-for need when
    // AmountEdit and QLineEdit pointers are mixed.
    for (QLineEdit *box : {static_cast<QLineEdit *>(ed_kosorat),
                           static_cast<QLineEdit *>(ed_ezafat), ed_pardakht, ed_naghdi})
        box->setText(u"0"_s);
    m_filling = false;
    ed_exp->clear();
    ClearLines();
    ed_kol->setText(u"0"_s);
    RecalcTotals();
    DBGrid1->setFocus();
}

// Empties the scratch table and the grid. The flag goes down first, or refillGrid() would draw a
// blank pending row. The totals are left to the callers, which run RecalcTotals() afterwards.
void Tfr_factor_return::ClearLines()
{
    m_pendingRow = false;
    guardedRun(kFormName, [] { ScratchLines(db(), user()).clear(); });
    refillGrid();
}

// Fills the form from a stored return. A failed read or an unknown number gives false before any
// widget is touched. Mode is not changed here; the caller sets it.
bool Tfr_factor_return::LoadInvoice(qint64 number)
{
    SalesReturn ret;
    bool found = false;
    if (!guardedRun(kFormName, [&] { found = loadSalesReturn(db(), number, user(), ret); }) ||
        !found)
        return false;
    m_number = ret.number;
    pnl_code->setText(QString::number(ret.number));
    ed_date->setDate(ret.date);
    cmb_customer->setCode(ret.party);
    ed_code_cust->setText(QString::number(ret.party, 'f', 0));
    // Held up while the amounts arrive one by one: a recalculation after the deductions would
    // combine them with the additions of whatever was shown before.
    m_filling = true;
    ed_kol->setText(grouped(ret.total));
    ed_kosorat->setText(grouped(ret.deductions));
    ed_ezafat->setText(grouped(ret.additions));
    ed_naghdi->setText(grouped(ret.refunded));
    m_filling = false;
    ed_exp->setText(ret.description);
    m_pendingRow = false;
    refillGrid();
    // Fills in the payable amount, which is not set above, and replaces the loaded total by the
    // sum of the scratch lines.
    RecalcTotals();
    return true;
}

// Rebuilds the grid from the scratch table, plus one blank row at the end while a new line is
// waiting for its food. With two stored lines and a pending one there are three rows, and row 2 is
// the blank. Cells are created anew on each call, so item pointers taken before it must not be
// used after it.
void Tfr_factor_return::refillGrid()
{
    QList<ScratchLine> lines;
    guardedRun(kFormName, [&] { lines = ScratchLines(db(), user()).lines(); });
    // Read before setRowCount(), because shrinking the table can move the current cell.
    const int current = DBGrid1->currentRow();
    const int currentColumn = DBGrid1->currentColumn();
    m_filling = true;
    DBGrid1->setRowCount(int(lines.size()) + (m_pendingRow ? 1 : 0));
    for (int row = 0; row < lines.size(); ++row) {
        const ScratchLine &l = lines.at(row);
        const QStringList texts{QString::number(l.item), l.name, QString::number(l.quantity),
                                grouped(l.price), grouped(l.quantity * l.price)};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            // The id of the scratch line travels in the code cell, even when that column is
            // hidden. currentLineId() and lineEdited() find the stored line through it.
            if (column == CodeColumn)
                item->setData(Qt::UserRole, l.id);
            const bool editable = column == QuantityColumn ||
                                  (column == PriceColumn && !m_priceLocked) ||
                                  column == CodeColumn;
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(row, column, item);
        }
    }
    // The pending row carries no id, so it counts as no line. Only its code and quantity can be
    // typed; name and price come with the food. A typed quantity waits in the cell until
    // AddFoodLine() picks it up.
    if (m_pendingRow) {
        const int row = int(lines.size());
        for (int column = 0; column < 5; ++column) {
            auto *item = new QTableWidgetItem;
            if (column != CodeColumn && column != QuantityColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            DBGrid1->setItem(row, column, item);
        }
    }
    m_filling = false;
    // The cursor stays in its column, so Enter in a cell moves on from there.
    const int firstColumn = DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn;
    // The old row is limited to those that are left: after deleting the last of three, the cursor
    // goes from row 2 to row 1, and a grid that had no current row gets row 0. An empty grid is
    // left out because qBound() needs an upper limit that is not below the lower one.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(qBound(0, current, DBGrid1->rowCount() - 1),
                                currentColumn >= 0 ? currentColumn : firstColumn);
}

// Gives 0 when no stored line is current: no row selected, no cell there, or the pending row,
// whose code cell holds no id. Callers treat 0 as nothing to work on.
qint64 Tfr_factor_return::currentLineId() const
{
    const int row = DBGrid1->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : DBGrid1->item(row, CodeColumn);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// Adds up the lines from the scratch table and works out the amount payable. Lines of 500,000 with
// additions of 20,000 and deductions of 50,000 give 470,000. The two typed amounts are read first
// and written back grouped, with m_filling raised because their handlers call this method.
void Tfr_factor_return::RecalcTotals()
{
    double total = 0;
    guardedRun(kFormName, [&] { total = ScratchLines(db(), user()).total(); });
    const double additions = ed_ezafat->amount();
    const double deductions = ed_kosorat->amount();
    m_filling = true;
    ed_kol->setText(grouped(total));
    ed_ezafat->setText(grouped(additions));
    ed_kosorat->setText(grouped(deductions));
    ed_pardakht->setText(grouped(total + additions - deductions));
    m_filling = false;
}

// Puts a food on the current row: an existing line is removed and a new one with its quantity is
// added, while the pending row turns into a stored line. A food that is not found among the menu
// rows with FoodM06=0 adds nothing, although the old line is still removed. The price follows the
// kind chosen in cmb_kind_forosh.
void Tfr_factor_return::AddFoodLine(qint64 food)
{
    QVariant price;
    QString name;
    bool kitchen = false;
    bool forSale = false;
    // Taken before refillGrid() rebuilds the rows, as both describe the line that is being
    // replaced.
    const int row = DBGrid1->currentRow();
    const qint64 id = currentLineId();
    const bool ok = guardedRun(kFormName, [&] {
        QSqlQuery q = sqlExec(db(),
                              u"select FoodM01, FoodM02, FoodM04, FoodM10 from BFoodMenu"
                              " where FoodM06=0 and FoodM01= :para1"_s,
                              {{"para1", food}});
        if (!q.next())
            return;
        forSale = true;
        name = q.value(1).toString();
        kitchen = q.value(3).toInt() == 1;
        switch (cmb_kind_forosh->currentIndex()) {
        case 1:
            price = GetLastCustomerSalePrice(double(food), cmb_customer->code().toDouble());
            break;
        case 2:
            price = GetLastInvoicePrice(int(food), kindCode(InvoiceKind::Sale));
            break;
        default:
            price = q.value(2);
        }
    });
    // Only a failed query ends here, with the old line still in place. A food that was not found
    // leaves ok true and forSale false, and goes on to the removal below.
    if (!ok)
        return;
    ScratchLines lines(db(), user());
    double quantity = 0;
    if (id > 0) {
        // The quantity has to be read before the line is removed. Exchanging the food of a line of
        // 3 keeps the 3.
        if (const std::optional<ScratchLine> l = lines.line(id))
            quantity = l->quantity;
    } else if (m_pendingRow && row >= 0) {
        const QTableWidgetItem *typed = DBGrid1->item(row, QuantityColumn);
        quantity = typed ? typed->text().toDouble() : 0;
    }
    m_pendingRow = false;
    guardedRun(kFormName, [&] {
        if (id > 0)
            lines.remove(id);
        if (!forSale)
            return;
        ScratchLine line;
        line.item = food;
        // An empty quantity cell reads as 0, and a new line then starts with 1.
        line.quantity = quantity == 0 ? 1 : quantity;
        line.price = price.toDouble();
        line.name = name;
        line.kitchen = kitchen;
        lines.add(line);
    });
    refillGrid();
    RecalcTotals();
    // The cursor goes to the quantity of the last row, ready for the number to be typed over.
    if (forSale && DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, QuantityColumn);
}

// Receives a value typed into a cell. A code goes to AddFoodLine() as a change of food; a quantity
// or price is written to the stored line, after which the grid and totals are refreshed so that
// the line total follows.
void Tfr_factor_return::lineEdited(int row, int column)
{
    if (m_filling)
        return;
    const QTableWidgetItem *item = DBGrid1->item(row, column);
    const QTableWidgetItem *codeItem = DBGrid1->item(row, CodeColumn);
    const qint64 id = codeItem ? codeItem->data(Qt::UserRole).toLongLong() : 0;
    if (column == CodeColumn) {
        const qint64 food = item ? item->text().toLongLong() : 0;
        // AddFoodLine() works on the current row, and the cursor may have left the edited cell
        // already.
        DBGrid1->setCurrentCell(row, column);
        AddFoodLine(food);
        return;
    }
    // On the pending row there is no stored line yet, so the typed quantity just stays in its
    // cell.
    if (id == 0 || !item)
        return;
    const double value = RemoveCommas(toLatinDigits(item->text())).toDouble();
    guardedRun(kFormName, [&] {
        ScratchLines lines(db(), user());
        std::optional<ScratchLine> line = lines.line(id);
        if (!line)
            return;
        (column == QuantityColumn ? line->quantity : line->price) = value;
        lines.update(*line);
    });
    refillGrid();
    RecalcTotals();
}

// Steps the quantity of the current line, starting from the stored value and not from the cell's
// text. The cursor keeps its row through refillGrid(), so repeated presses act on the same line.
void Tfr_factor_return::changeQuantity(double step)
{
    const qint64 id = currentLineId();
    if (id == 0)
        return;
    guardedRun(kFormName, [&] {
        ScratchLines lines(db(), user());
        std::optional<ScratchLine> line = lines.line(id);
        // Decreasing stops at 1; below it only a typed quantity goes.
        if (!line || (step < 0 && line->quantity == 1))
            return;
        line->quantity += step;
        lines.update(*line);
    });
    refillGrid();
    RecalcTotals();
}

void Tfr_factor_return::btn_plusClick()
{
    changeQuantity(1);
}

void Tfr_factor_return::btn_minClick()
{
    changeQuantity(-1);
}

void Tfr_factor_return::btn_new_rowClick()
{
    // A flag and not a counter, so pressing the button again before choosing a food still leaves a
    // single blank row.
    m_pendingRow = true;
    refillGrid();
    // The blank row becomes current before the search opens, since AddFoodLine() fills the row the
    // cursor is on. With the code column hidden the cursor goes to the name, where it can be seen.
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1,
                            DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn);
    FormRegistry::open(u"Tfr_search_menu"_s, {this, 0, {}});
}

void Tfr_factor_return::btn_del_rowClick()
{
    const qint64 id = currentLineId();
    // The pending row has no id either, so it gets the same message and stays.
    if (id == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي حذف کردن وجود ندارد"_s);
        return;
    }
    if (AskYesNo(u"پيام"_s, u"آيا رکورد مورد نظر حذف شود؟؟"_s) != Desktop::Yes)
        return;
    guardedRun(kFormName, [&] { ScratchLines(db(), user()).remove(id); });
    refillGrid();
    RecalcTotals();
}

void Tfr_factor_return::btn_del_allClick()
{
    // Starts as true, so a failed read ends in the message below and nothing is deleted.
    bool empty = true;
    guardedRun(kFormName, [&] { empty = ScratchLines(db(), user()).lines().isEmpty(); });
    if (empty) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي حذف کردن وجود ندارد"_s);
        return;
    }
    if (AskYesNo(u"پيام"_s, u"آيا همه رکورد ها حذف شود؟؟"_s) != Desktop::Yes)
        return;
    ClearLines();
    RecalcTotals();
}

// Collects the header from the widgets. The lines are not part of it; saving finds them through
// the user's code. The total is whatever RecalcTotals() last put in ed_kol, so it has to have run
// since the last change to the lines.
SalesReturn Tfr_factor_return::current() const
{
    SalesReturn r;
    r.number = m_number;
    r.date = ed_date->date();
    r.party = cmb_customer->code().toDouble();
    r.deductions = ed_kosorat->amount();
    r.additions = ed_ezafat->amount();
    r.description = ed_exp->text();
    r.refunded = RemoveCommas(ed_naghdi->text()).toDouble();
    r.total = RemoveCommas(ed_kol->text()).toDouble();
    return r;
}

// Stores the header and lines and keeps the number found in r afterwards. With m_number set, a
// further save of the same form, such as a second print, passes that number and not 0.
bool Tfr_factor_return::save()
{
    SalesReturn r = current();
    if (!guardedRun(kFormName, [&] { saveSalesReturn(db(), r, user()); }))
        return false;
    m_number = r.number;
    pnl_code->setText(QString::number(r.number));
    return true;
}

void Tfr_factor_return::btn_sabtClick()
{
    // If the lines cannot be read this stays true and nothing is saved.
    bool empty = true;
    guardedRun(kFormName, [&] { empty = ScratchLines(db(), user()).lines().isEmpty(); });
    if (empty) {
        ShowMsg(u"پيام"_s, u"رکوردي براي ثبت وجود ندارد"_s);
        return;
    }
    if (!cmb_customer->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام طرف حساب را انتخاب نمائيد"_s);
        return;
    }
    if (AskYesNo(u"پيام"_s, u"آيا براي ثبت يا تغيير اين فاکتور اطمينان داريد؟"_s) != Desktop::Yes)
        return;
    // Has to be read now, because btn_newClick() sets Mode to insert. A new return leaves the form
    // open for the next one, whereas an edited one closes it.
    const bool editing = formMode(Mode) == FormMode::Edit;
    if (!save())
        return;
    // Copied before btn_newClick() overwrites the label with the next proposed number.
    const QString number = pnl_code->text();
    auto &dm = Tfr_dm::instance();
    if (!editing) {
        ShowMsg(QString(), u"طي فاکتور شماره   "_s + number + u"  "_s + u" ثبت گرديد"_s);
        dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + number, u"ثبت"_s);
        btn_newClick();
    } else {
        ShowMsg(QString(),
                u"طي فاکتور شماره   "_s + number + u"  "_s + u"تغييرات درخواستي ثبت گرديد"_s);
        dm.InOutUser(dm.UserCode, title().trimmed() + u"/"_s + number, u"ويرايش"_s);
        QDialog::accept();
    }
}

// Refunds the invoice in cash from the cash box. The header is handed straight to
// refundSalesReturn() without going through save(), and on success the form moves on to a new
// invoice.
void Tfr_factor_return::Button1Click()
{
    bool empty = true;
    guardedRun(kFormName, [&] { empty = ScratchLines(db(), user()).lines().isEmpty(); });
    if (empty) {
        ShowMsg(u"پيام"_s, u"غذايي وجود ندارد"_s);
        return;
    }
    if (!cmb_customer->hasChoice()) {
        ShowMsg(u"پيام"_s, u"نام طرف حساب را انتخاب نمائيد"_s);
        return;
    }
    SalesReturn r = current();
    double box = 0;
    QString refusal;
    // Possible refusals are looked up before the question, so nobody is asked to confirm a refund
    // that is already known to be impossible.
    if (!guardedRun(kFormName, [&] {
            box = refundCashBox(db(), RefundCashBox);
            refusal = refundRefusal(db(), r, box);
        }))
        return;
    if (!refusal.isEmpty()) {
        ShowMsg(QString(), refusal);
        return;
    }
    if (AskYesNo(u"پيام"_s, u"آيا مبلغ فاکتور از صندوق کسر شود؟؟"_s) != Desktop::Yes)
        return;
    // The refund can still be refused after the earlier check, since other users may change the
    // data while the question is open. The entry then stays on the screen as it was.
    try {
        if (!guardedRun(kFormName, [&] { refundSalesReturn(db(), r, user(), box); }))
            return;
    } catch (const RefundRefused &e) {
        ShowMsg(QString(), e.message());
        return;
    }
    btn_newClick();
}

// Asks before a cancel throws the entry away. Saving an edited invoice calls QDialog::accept() and
// so does not bring up this question. The scratch lines are left alone here; btn_newClick() clears
// them for the next new return.
void Tfr_factor_return::reject()
{
    if (AskYesNo(QString(), u"آيا از بستن اين فرم مطمئن هستيد ؟(اطلاعات شما ذخيره نمي شود)"_s) ==
        Desktop::Yes)
        QDialog::reject();
}

namespace {

using report::Band;
using report::BandKind;
using report::Layout;
using report::Object;
using report::shapeObject;
using report::textObject;

// A caption and its value side by side, right to left: the caption at `right`.
void captioned(Band &band, const QString &name, double right, double top, double captionWidth,
               double valueWidth, const QString &caption, const QString &value)
{
    // The caption ends at `right` and the value ends where the caption begins. With right 190, a
    // caption of 16 and a value of 25, the caption covers 174 to 190 and the value 149 to 174.
    band.objects.append(textObject(name + u"_caption"_s,
                                   QRectF(right - captionWidth, top, captionWidth, 6), caption));
    band.objects.append(
        textObject(name, QRectF(right - captionWidth - valueWidth, top, valueWidth, 6), value));
}

// One column of the lines' table: its caption, its field and the format of its values.
struct LineColumn {
    // The value is a field expression in square brackets that the report fills in for each row;
    // text columns pass an empty format.
    QString caption, value, format;
    double width;
};

// The column titles and the lines of the table, right to left from `right`; the
// titles get the frame sides `headFrame` and the cells `cellFrame`.
void appendLineTable(Layout &l, const QList<LineColumn> &columns, double right,
                     double headHeight, double rowHeight, int headFrame, int cellFrame)
{
    Band header;
    header.kind = BandKind::ColumnHeader;
    header.height = headHeight;
    Band rows;
    rows.kind = BandKind::MasterData;
    // printReturn() binds its lines to this dataset name, and the band repeats for each of them.
    rows.dataset = u"frxDB_temp"_s;
    rows.height = rowHeight;
    int index = 0;
    for (const LineColumn &c : columns) {
        Object h = textObject(u"head%1"_s.arg(index),
                              QRectF(right - c.width, 0, c.width, headHeight), c.caption, true,
                              Qt::AlignCenter);
        h.frame = headFrame;
        header.objects.append(h);
        Object v = textObject(u"cell%1"_s.arg(index), QRectF(right - c.width, 0, c.width, rowHeight),
                              c.value, false, Qt::AlignCenter);
        v.format = c.format;
        v.frame = cellFrame;
        rows.objects.append(v);
        // Each column starts where the previous one ended. On A4 the left edges are 180, 78, 60,
        // 32 and 0, so the widths have to add up to the starting value of `right`.
        right -= c.width;
        ++index;
    }
    l.bands.append(header);
    l.bands.append(rows);
}

// Serves both A4 and A5, with positions derived from the width. Objects created with an empty
// text, such as memo_Name, mem_kol_horof and mem_pardakht, are filled by printReturn(). It
// addresses objects by name, so renaming one here cuts it off from its value or its visibility
// setting.
Layout paperLayout(double width, report::PaperSize size)
{
    Layout l;
    l.title = u"فاکتور برگشت از فروش"_s;
    l.page.size = size;
    const double w = width;
    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 52;
    Object logo;
    logo.kind = report::ObjectKind::Picture;
    logo.name = u"pic_logo"_s;
    logo.rect = QRectF(0, 0, 25, 20);
    logo.picture = u"[frxDB_Tanzimat.Tanz22]"_s;
    title.objects.append(logo);
    // Leaving 30 free on both sides keeps the heading centred on the page and clear of the logo,
    // which is 25 wide.
    title.objects.append(textObject(u"mem_name"_s, QRectF(30, 0, w - 60, 8),
                                    u"[frxDB_Tanzimat.Tanz02]"_s, true, Qt::AlignCenter));
    title.objects.append(textObject(u"mem_header"_s, QRectF(30, 8, w - 60, 6),
                                    u"[frxDB_Tanzimat.Tanz35]"_s, false, Qt::AlignCenter));
    title.objects.append(textObject(u"mem_title"_s, QRectF(30, 14, w - 60, 7),
                                    u"فاکتور برگشت از فروش"_s, true, Qt::AlignCenter));
    captioned(title, u"mem_num_fact"_s, w, 22, 16, 25, u"شماره : "_s,
              u"[frxDB_sar_fact.SFact01]"_s);
    captioned(title, u"mem_date"_s, w - 45, 22, 14, 22, u" تاريخ : "_s,
              u"[frxDB_sar_fact.SFact03]"_s);
    captioned(title, u"memo6"_s, w - 85, 22, 12, 18, u"ساعت : "_s, u"[Time]"_s);
    captioned(title, u"mem_address"_s, w, 28, 14, w - 60, u"آدرس :"_s,
              u"[frxDB_Tanzimat.Tanz14]"_s);
    captioned(title, u"mem_phone"_s, w, 34, 14, 30, u"تلفن : "_s, u"[frxDB_Tanzimat.Tanz08]"_s);
    captioned(title, u"mem_fax"_s, w - 50, 34, 14, 30, u"نمابر : "_s,
              u"[frxDB_Tanzimat.Tanz09]"_s);
    title.objects.append(textObject(u"mem_customer_caption"_s, QRectF(w - 40, 40, 40, 6),
                                    u"[frxDB_Tanzimat.Tanz36]"_s, true));
    title.objects.append(textObject(u"memo_Name"_s, QRectF(w - 100, 40, 60, 6), QString()));
    captioned(title, u"mem_cust_address"_s, w, 46, 14, w / 2 - 20, u"آدرس : "_s,
              u"[frxDBDataset1.Cust09]"_s);
    captioned(title, u"mem_cust_tel"_s, w / 2 - 10, 46, 12, w / 2 - 20, u"تلفن : "_s,
              u"[frxDBDataset1.Cust04]"_s);
    l.bands.append(title);

    // Columns right to left: line, food, quantity, unit price, total.
    const double line = 10, quantity = 18, price = 28, total = 32;
    // The name takes what the fixed columns leave: 102 of 190 on A4, 40 of 128 on A5.
    const double name = w - line - quantity - price - total;
    appendLineTable(l,
                    {{u"رديف"_s, u"[Line]"_s, QString(), line},
                     {u"نام غذا"_s, u"[frxDB_temp.DTFact10]"_s, QString(), name},
                     {u"تعداد"_s, u"[frxDB_temp.DTFact07]"_s, u"%2.2n"_s, quantity},
                     {u"مبلغ واحد"_s, u"[frxDB_temp.DTFact09]"_s, u"%2.0n"_s, price},
                     {u"مبلغ کل"_s, u"[frxDB_temp.Price_Total]"_s, u"%2.0n"_s, total}},
                    w, 7, 6, report::FrameAll, report::FrameAll);

    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 62;
    // The summary uses the same widths as the table, so the sums stand under their own columns.
    summary.objects.append(textObject(u"mem_sum_caption"_s, QRectF(w - line - name, 0, name, 6),
                                      u"جمع کل :"_s, true));
    Object sumQuantity =
        textObject(u"mem_sum_quantity"_s, QRectF(w - line - name - quantity, 0, quantity, 6),
                   u"[Sum(frxDB_temp.DTFact07)]"_s, false, Qt::AlignCenter);
    sumQuantity.format = u"%2.2n"_s;
    summary.objects.append(sumQuantity);
    Object sumTotal = textObject(u"mem_sum_total"_s, QRectF(0, 0, total, 6),
                                 u"[frxDB_sar_fact.SFact05]"_s, false, Qt::AlignCenter);
    sumTotal.format = u"%2.0n"_s;
    summary.objects.append(sumTotal);
    summary.objects.append(textObject(u"mem_kol_horof"_s, QRectF(0, 7, w, 6), QString()));
    Object additions =
        textObject(u"mem_ezafat"_s, QRectF(0, 14, 40, 6), u"[frxDB_sar_fact.SFact07]"_s);
    additions.format = u"%2.0n"_s;
    summary.objects.append(
        textObject(u"mem_ezafat_caption"_s, QRectF(40, 14, 25, 6), u" اضافات :"_s));
    summary.objects.append(additions);
    Object deductions =
        textObject(u"mem_kosorat"_s, QRectF(0, 20, 40, 6), u"[frxDB_sar_fact.SFact06]"_s);
    deductions.format = u"%2.0n"_s;
    summary.objects.append(
        textObject(u"mem_kosorat_caption"_s, QRectF(40, 20, 25, 6), u"کسورات :"_s));
    summary.objects.append(deductions);
    summary.objects.append(
        textObject(u"mem_pardakht_caption"_s, QRectF(40, 26, 25, 6), u"قابل پرداخت : "_s, true));
    summary.objects.append(textObject(u"mem_pardakht"_s, QRectF(0, 26, 40, 6), QString(), true));
    // The value always begins at 70, whatever the paper width, which leaves a gap of 5 after the
    // captions of the amounts on the left.
    captioned(summary, u"mem_exp"_s, w, 14, 20, w - 90, u"توضيحات : "_s,
              u"[frxDB_sar_fact.SFact08]"_s);
    summary.objects.append(textObject(u"mem_emza_kharid"_s, QRectF(w - 60, 34, 60, 6),
                                      u"[frxDB_Tanzimat.Tanz42]"_s, false, Qt::AlignCenter));
    summary.objects.append(textObject(u"mem_emza_forosh"_s, QRectF(0, 34, 60, 6),
                                      u"[frxDB_Tanzimat.Tanz43]"_s, false, Qt::AlignCenter));
    // The text sits one unit inside its box. printReturn() shows or hides the two together, so
    // they need to stay a pair.
    summary.objects.append(shapeObject(u"shape18"_s, QRectF(0, 42, w, 9)));
    summary.objects.append(textObject(u"mem_exp_last1"_s, QRectF(1, 43, w - 2, 7),
                                      u"[frxDB_Tanzimat.Tanz46]"_s, false, Qt::AlignCenter));
    summary.objects.append(shapeObject(u"shape17"_s, QRectF(0, 52, w, 9)));
    summary.objects.append(textObject(u"mem_exp_last2"_s, QRectF(1, 53, w - 2, 7),
                                      u"[frxDB_Tanzimat.Tanz47]"_s, false, Qt::AlignCenter));
    l.bands.append(summary);
    return l;
}

Layout posLayout()
{
    Layout l;
    l.title = u"فاکتور برگشت از فروش"_s;
    l.page.size = report::PaperSize::Roll;
    l.page.rollWidth = 80;
    l.page.marginLeft = l.page.marginRight = 3;
    l.fontSize = 8;
    // The roll of 80 less the margins of 3 on each side.
    const double w = 74;
    Band title;
    title.kind = BandKind::ReportTitle;
    title.height = 44;
    title.objects.append(
        textObject(u"mem_fish"_s, QRectF(0, 0, w, 5), u"   فيش مشتري"_s, true, Qt::AlignCenter));
    title.objects.append(textObject(u"mem_name"_s, QRectF(0, 5, w, 6),
                                    u"[frxDB_Tanzimat.Tanz02]"_s, true, Qt::AlignCenter));
    Object logo;
    logo.kind = report::ObjectKind::Picture;
    logo.name = u"pic_logo"_s;
    logo.rect = QRectF(w / 2 - 10, 11, 20, 14);
    logo.picture = u"[frxDB_Tanzimat.Tanz22]"_s;
    title.objects.append(logo);
    captioned(title, u"mem_num_fact"_s, w, 26, 12, 24, u"شماره"_s, u"[frxDB_sar_fact.SFact01]"_s);
    captioned(title, u"memo_date"_s, w, 31, 12, 24, u"تاريخ"_s, u"[frxDB_sar_fact.SFact03]"_s);
    // Shares its line with the date: the date takes 38 to 74 and the hour 6 to 36.
    captioned(title, u"memo_hour"_s, 36, 31, 10, 20, u"ساعت"_s, u"[Time]"_s);
    captioned(title, u"mem_customer"_s, w, 37, 20, w - 20, u"نام مشتري : "_s,
              u"[frxDBDataset1.Cust02]"_s);
    l.bands.append(title);
    // The fixed widths 30, 10, 16 and 18 fill the 74 exactly. A wider column has to take its space
    // from another one.
    appendLineTable(l,
                    {{u"شرح"_s, u"[frxDB_temp.DTFact10]"_s, QString(), 30},
                     {u"تعداد"_s, u"[frxDB_temp.DTFact07]"_s, u"%2.2n"_s, 10},
                     {u"مبلغ جزء"_s, u"[frxDB_temp.DTFact09]"_s, u"%2.0n"_s, 16},
                     {u"جمع"_s, u"[frxDB_temp.Price_Total]"_s, u"%2.0n"_s, 18}},
                    w, 5, 5, report::FrameBottom, 0);
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 50;
    const struct {
        QString name, caption, value;
    } sums[] = {{u"mem_sum_total"_s, u"جمع کل "_s, u"[frxDB_sar_fact.SFact05]"_s},
                {u"mem_ezafat"_s, u"اضافات"_s, u"[frxDB_sar_fact.SFact07]"_s},
                {u"mem_kosorat"_s, u"کسوارت"_s, u"[frxDB_sar_fact.SFact06]"_s},
                {u"mem_pardakht"_s, u"پرداختي "_s, QString()}};
    // The four sums stand at 1, 6, 11 and 16, and top leaves the loop at 21. The amount in words
    // and the two boxes are placed from there, ending at 45 within the band's 50, so a fifth sum
    // would still just fit.
    double top = 1;
    for (const auto &s : sums) {
        summary.objects.append(
            textObject(s.name + u"_caption"_s, QRectF(w - 25, top, 25, 5), s.caption, true));
        Object v = textObject(s.name, QRectF(w - 60, top, 35, 5), s.value);
        v.format = u"%2.0n"_s;
        summary.objects.append(v);
        top += 5;
    }
    summary.objects.append(textObject(u"mem_kol_horof"_s, QRectF(0, top, w, 6), QString()));
    summary.objects.append(shapeObject(u"shape4"_s, QRectF(0, top + 7, w, 8)));
    summary.objects.append(textObject(u"mem_exp_last1"_s, QRectF(1, top + 8, w - 2, 6),
                                      u"[frxDB_Tanzimat.Tanz46]"_s, false, Qt::AlignCenter));
    summary.objects.append(shapeObject(u"shape7"_s, QRectF(0, top + 16, w, 8)));
    summary.objects.append(textObject(u"mem_exp_last2"_s, QRectF(1, top + 17, w - 2, 6),
                                      u"[frxDB_Tanzimat.Tanz47]"_s, false, Qt::AlignCenter));
    l.bands.append(summary);
    return l;
}

} // namespace

report::Layout Tfr_factor_return::returnLayout(Paper paper)
{
    switch (paper) {
    case Paper::A4:
        return paperLayout(190, report::PaperSize::A4);
    case Paper::A5:
        return paperLayout(128, report::PaperSize::A5);
    case Paper::Pos:
        break;
    }
    return posLayout();
}

void Tfr_factor_return::designLayout(Paper paper)
{
    report::Report report(kFormName);
    report.setLayout(returnLayout(paper));
    report.design(this);
}

// Saves the return, builds the report from the stored header and the scratch lines, and previews
// it. The header query needs m_number, which save() or LoadInvoice() has set by then.
void Tfr_factor_return::printReturn(Paper paper)
{
    bool empty = true;
    guardedRun(kFormName, [&] { empty = ScratchLines(db(), user()).lines().isEmpty(); });
    if (empty) {
        ShowMsg(u"پيام"_s, u"رکوردي براي ثبت وجود ندارد"_s);
        return;
    }
    // With any other Tag the invoice is printed as loaded, without asking for a party or saving it
    // again.
    if (Tag == 0) {
        if (!cmb_customer->hasChoice()) {
            ShowMsg(u"پيام"_s, u"نام طرف حساب را انتخاب نمائيد"_s);
            return;
        }
        if (!save())
            return;
    }
    report::Report report(kFormName);
    report.setLayout(returnLayout(paper));
    // The report is given a pointer to this model, so it has to live until preview() has returned.
    QSqlQueryModel lines;
    const bool ok = guardedRun(kFormName, [&] {
        // A document is looked up by number and kind together, as the header table also holds
        // other kinds of invoice.
        const SqlParams doc{{"n", m_number}, {"k", kindCode(InvoiceKind::SalesReturn)}};
        QSqlQuery header =
            sqlExec(db(), u"select * from BSarFact where SFact01= :n and SFact02= :k"_s, doc);
        if (header.next())
            report.setRow(u"frxDB_sar_fact"_s, header.record());
        QSqlQuery party = sqlExec(db(), u"select * from BCustomer where Cust01 = :p1"_s,
                                  {{"p1", cmb_customer->code()}});
        if (party.next())
            report.setRow(u"frxDBDataset1"_s, party.record());
        // Price_Total is worked out by the query because the layouts refer to it as a field of the
        // line.
        QSqlQuery rows = sqlExec(db(),
                                 u"select DTFact06, DTFact07, DTFact09, DTFact10,"
                                 " DTFact07 * DTFact09 as Price_Total from BTempDetailFact"
                                 " where UserID = :u order by DTFact01"_s,
                                 {{"u", user()}});
        lines.setQuery(std::move(rows));
    });
    if (!ok)
        return;
    report.setModel(u"frxDB_temp"_s, &lines);
    report.useSettingsRow();
    const QSqlRecord settings = Tfr_dm::instance().settingsRow();
    auto on = [&](const char *column) {
        return settings.value(QLatin1String(column)).toInt() == 1;
    };
    const bool pos = paper == Paper::Pos;
    report.setVisible(u"mem_num_fact"_s, on("Tanz39"));
    // The roll layout has its own names for the date, the hour and the boxes, hence the choice by
    // paper. The signatures exist only in the A4 and A5 layout.
    report.setVisible(pos ? u"memo_date"_s : u"mem_date"_s, on("Tanz40"));
    report.setVisible(pos ? u"memo_hour"_s : u"memo6"_s, on("Tanz41"));
    if (!pos) {
        report.setVisible(u"mem_emza_kharid"_s, on("Tanz44"));
        report.setVisible(u"mem_emza_forosh"_s, on("Tanz45"));
    }
    report.setVisible(u"mem_exp_last1"_s, on("Tanz48"));
    report.setVisible(pos ? u"shape4"_s : u"shape18"_s, on("Tanz48"));
    report.setVisible(u"mem_exp_last2"_s, on("Tanz49"));
    report.setVisible(pos ? u"shape7"_s : u"shape17"_s, on("Tanz49"));
    // The words spell the total of the lines, before additions and deductions. The grouping has to
    // go before the text is converted to a number.
    report.setText(u"mem_kol_horof"_s,
                   NumberToPersianWords(wholeRials(RemoveCommas(ed_kol->text()).toDouble())) +
                       u"ريال"_s);
    // The payable amount is taken from the form, already grouped.
    report.setText(u"mem_pardakht"_s, ed_pardakht->text());
    // The roll layout prints the customer's name from the party row, so only the larger papers
    // need it set here.
    if (!pos)
        report.setText(u"memo_Name"_s, cmb_customer->currentText());
    report.preview(this);
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, kPlace,
                 paper == Paper::A4   ? u"(A4)چاپ فاکتور"_s
                 : paper == Paper::A5 ? u"(A5)چاپ فاکتور"_s
                                      : u"(Pos)چاپ فاکتور"_s);
}

void Tfr_factor_return::btn_print_a4Click()
{
    printReturn(Paper::A4);
}

void Tfr_factor_return::btn_print_a5Click()
{
    printReturn(Paper::A5);
}

void Tfr_factor_return::btn_print_posClick()
{
    printReturn(Paper::Pos);
}
