/*
 * Enters, changes, pays and prints purchase invoices and purchase returns, one class serving both
 * through m_kind. The lines being edited live in the user's scratch rows in the database; m_lines
 * is the copy read by reloadLines(), and the grid is drawn from that copy. A change to a line is
 * therefore written to the scratch rows first, then reloaded, which also recalculates the totals.
 * The header stays in the boxes until invoiceOnScreen() gathers it for savePurchase(). m_filling
 * is raised while code writes to boxes or cells, so that their change signals do not start another
 * calculation.
 */
#include "catalog/factor_kharid.h"

#include "catalog/purchase_print.h"
#include "catalog/purchase_store.h"
#include "catalog/register.h"
#include "catalog/register_store.h"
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
#include "sales/invoice_numbers.h"
#include "sales/invoice_totals.h"
#include "sales/party_store.h"
#include "sales/price_helpers.h"
#include "core/form_registry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kPurchaseTitle = u"فاکتور خريد"_s;
const QString kReturnTitle = u"فاکتور برگشت از خريد"_s;

// The order is the grid's column order. The header labels, the column count of 7 and the cells set
// in reloadLines() follow it, so a new column has to be added in all of them.
enum Column {
    CodeColumn,
    NameColumn,
    WarehouseColumn,
    QuantityColumn,
    UnitColumn,
    PriceColumn,
    TotalColumn
};

QSqlDatabase db()
{
    return Tfr_dm::instance().connection();
}

QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // The flag is removed per cell, which is how one column can be editable on a stored line and
    // closed on the empty last one.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString nameOf(const QString &sql, const std::optional<int> &code)
{
    // A line without a code gets an empty name and no query is run.
    return code ? sqlValue(db(), sql, {{"p1", *code}}).toString() : QString();
}

// A warehouse or unit cell: its name shown, its code kept beside it.
QTableWidgetItem *codedCell(const QString &sql, const std::optional<int> &code)
{
    QTableWidgetItem *item = cell(nameOf(sql, code), true);
    // cellEdited() and LineDelegate read the code from this role; the text alone could not tell
    // apart two entries of the same name.
    item->setData(Qt::UserRole, code ? QVariant(*code) : QVariant());
    return item;
}

const QString kWarehouseName = u"SELECT Anbar02 FROM BAnbar WHERE Anbar01 = :p1"_s;
const QString kUnitName = u"SELECT Vahed02 FROM BVahed WHERE Vahed01 = :p1"_s;

// The line cells: a warehouse or a unit is chosen from its list, the other cells are
// typed.
class LineDelegate final : public QStyledItemDelegate {
public:
    LineDelegate(Tfr_factor_kharid *form, const QString &formName)
        : QStyledItemDelegate(form), m_form(form), m_formName(formName)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != WarehouseColumn && index.column() != UnitColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // The combo is made and filled each time a cell is opened, so it lists the warehouses or
        // units as they are at that moment.
        auto *combo = new CodeCombo(parent);
        const bool warehouse = index.column() == WarehouseColumn;
        combo->setObjectName(warehouse ? u"cmb_anbar"_s : u"cmb_vahed"_s);
        guardedRun(m_formName, [&] {
            if (warehouse)
                combo->fill(anbarListSql(), u"Anbar01"_s, u"Anbar02"_s);
            else
                combo->fill(titleListSql(TitleRegister::Unit), u"Vahed01"_s, u"Vahed02"_s);
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The combo is set from the code kept in the cell. The plain editors of the other columns
        // are loaded by the base class.
        if (auto *combo = qobject_cast<CodeCombo *>(editor))
            combo->setCode(index.data(Qt::UserRole));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // Name and code are written to the cell in one call, so that the cell does not end up
        // showing one warehouse while holding the code of another.
        auto *combo = qobject_cast<CodeCombo *>(editor);
        if (!combo) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Nothing chosen keeps what the line has.
        if (combo->hasChoice())
            model->setItemData(index, {{Qt::DisplayRole, combo->currentText()},
                                       {Qt::EditRole, combo->currentText()},
                                       {Qt::UserRole, combo->code()}});
    }

    // The name cell of the line in hand carries the button that looks a material up.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The cell is drawn first and the button over it; in the opposite order the cell's
        // background would cover the button.
        QStyledItemDelegate::paint(painter, option, index);
        if (!hasEllipsis(index))
            return;
        QStyleOptionButton button;
        button.rect = ellipsisRect(option);
        button.text = u"..."_s;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QWidget *grid = m_form->DBGrid1;
        grid->style()->drawControl(QStyle::CE_PushButton, &button, painter, grid);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // A mouse release on the button opens the picker and is consumed here. A release elsewhere
        // in the cell takes its normal course.
        if (hasEllipsis(index) && event->type() == QEvent::MouseButtonRelease &&
            ellipsisRect(option).contains(
                static_cast<QMouseEvent *>(event)->position().toPoint())) {
            m_form->openPicker();
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    static QRect ellipsisRect(const QStyleOptionViewItem &option)
    {
        // Painting and hit testing both use this rectangle, so the button reacts exactly where it
        // is drawn. For a cell 100 wide starting at 0, the inner area runs from 1 to 98: the
        // button covers 77 to 98 in a left-to-right layout and 1 to 22 in a right-to-left one. A
        // cell narrower than the button gives it its whole inner width.
        const QRect cell = option.rect.adjusted(1, 1, -1, -1);
        const int width = qMin(22, cell.width());
        return option.direction == Qt::RightToLeft
                   ? QRect(cell.left(), cell.top(), width, cell.height())
                   : QRect(cell.right() - width + 1, cell.top(), width, cell.height());
    }

private:
    bool hasEllipsis(const QModelIndex &index) const
    {
        return index.column() == NameColumn && index.row() == m_form->DBGrid1->currentRow();
    }

    Tfr_factor_kharid *m_form;
    QString m_formName;
};

} // namespace

namespace {

// Tag: the invoice to open, 0 for a new one; a negative one is the list's print.
template <class Form> FormOpener purchaseOpener()
{
    // A tag of 57 loads invoice 57 and shows the form, -57 loads the same invoice and goes
    // straight to its print without showing the form, and 0 shows an empty new invoice.
    return [](const FormRequest &request) {
        auto form = std::make_unique<Form>(request.owner);
        const qint64 number = qAbs(request.tag);
        if (number != 0) {
            // An invoice that cannot be loaded opens no form at all.
            if (!form->LoadInvoice(number))
                return;
            // FormShow() goes by this mode. Left on insert, it would call NewInvoice() and clear
            // the lines that were just loaded.
            form->Mode = formModeText(FormMode::Edit);
        }
        if (request.tag < 0)
            form->btn_print_factClick();
        else
            form->exec();
    };
}

} // namespace

void registerPurchaseForm()
{
    // Tfr_Search_kala::receivers() lists both forms under these same names, so a renamed form has
    // to be changed there too or the picker's choice no longer reaches it.
    FormRegistration(u"Tfr_factor_kharid"_s, purchaseOpener<Tfr_factor_kharid>());
    FormRegistration(u"Tfr_factor_kharid_Bargasht"_s,
                     purchaseOpener<Tfr_factor_kharid_Bargasht>());
}

Tfr_factor_kharid_Bargasht::Tfr_factor_kharid_Bargasht(QWidget *parent)
    : Tfr_factor_kharid(InvoiceKind::PurchaseReturn, parent)
{
}

Tfr_factor_kharid::Tfr_factor_kharid(QWidget *parent)
    : Tfr_factor_kharid(InvoiceKind::Purchase, parent)
{
}

// Both public constructors end here. The kind selects the title and the form name, which is also
// the name that errors and the printed invoice go by, and it removes the boxes a return does not
// use.
Tfr_factor_kharid::Tfr_factor_kharid(InvoiceKind kind, QWidget *parent)
    : Tfr_TemplateBig(parent), m_kind(kind)
{
    const bool purchase = kind == InvoiceKind::Purchase;
    m_formName = purchase ? u"fr_factor_kharid"_s : u"fr_factor_kharid_Bargasht"_s;
    m_title = (purchase ? kPurchaseTitle : kReturnTitle) + QString(17, u' ');
    setObjectName(m_formName);
    setTitle(m_title);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    N2->setVisible(false);
    N1->setText(u"طراحي چاپ"_s);
    N5->setText(u"راهنماي کليدهاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));

    auto *header = new QHBoxLayout;
    bodyLayout()->addLayout(header);
    auto *invoiceBox = new QGroupBox(u"اطلاعات فاکتور"_s, this);
    auto *partyBox = new QGroupBox(u"  اطلاعات طرف حساب "_s, this);
    header->addWidget(invoiceBox, 2);
    header->addWidget(partyBox, 3);

    FieldGrid facts(new QVBoxLayout(invoiceBox));
    // The number is a label because the user does not type it. It is also where the form keeps the
    // number: saving and printing read it back from this text.
    pnl_code = new QLabel(this);
    pnl_code->setObjectName(u"pnl_code"_s);
    pnl_code->setFrameShape(QFrame::Panel);
    pnl_code->setFrameShadow(QFrame::Sunken);
    pnl_code->setAlignment(Qt::AlignCenter);
    facts.add(u"شماره فاکتور :"_s, pnl_code);
    ed_date = facts.date(u"تاريخ فاکتور :"_s, u"ed_date"_s);
    cmb_kind_kharid = facts.combo(u"نوع قيمت :"_s, u"cmb_kind_kharid"_s);
    // The position of an entry is its meaning: AddGoodsLine() switches on the index and
    // LoadSettings() sets it from a setting, so the order must stay as it is.
    cmb_kind_kharid->addItems(
        {u"قيمت پيش فرض"_s, u"آخرين قيت خريد از اين مشتري"_s, u"آخرين قيمت خريد"_s});
    ed_exp = facts.edit(u"توضيحات :"_s, u"ed_exp"_s, 150);

    FieldGrid party(new QVBoxLayout(partyBox));
    cmb_customer = new CodeCombo(this);
    cmb_customer->setObjectName(u"cmb_customer"_s);
    cmb_customer->setMinimumWidth(220);
    party.add(u"نام طرف حساب :"_s, cmb_customer);
    DBText1 = new QLabel(this);
    DBText1->setObjectName(u"DBText1"_s);
    party.add(u"آدرس :"_s, DBText1);
    DBText2 = new QLabel(this);
    DBText2->setObjectName(u"DBText2"_s);
    party.add(u"تلفن :"_s, DBText2);
    DBText3 = new QLabel(this);
    DBText3->setObjectName(u"DBText3"_s);
    party.add(u"همراه :"_s, DBText3);

    DBGrid1 = new EditGrid(0, 7, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setHorizontalHeaderLabels({u"کد کالا"_s, u"نام کالا"_s, u"انبار"_s, u"تعداد"_s,
                                        u"واحد"_s, u"مبلغ جزء"_s, u"مبلغ کل"_s});
    DBGrid1->setNumberColumn(QuantityColumn);
    DBGrid1->setNumberColumn(PriceColumn);
    DBGrid1->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(220);
    DBGrid1->setItemDelegate(new LineDelegate(this, m_formName));
    // Enter and Tab move on as the purchase lines do.
    DBGrid1->setMoveOn([this](int row, int column) { moveOn(row, column); });
    DBGrid1->installEventFilter(this);
    bodyLayout()->addWidget(DBGrid1, 1);

    auto *amounts = new QHBoxLayout;
    bodyLayout()->addLayout(amounts);
    FieldGrid left(amounts);
    FieldGrid right(amounts);
    ed_kol = left.amount(u"مبلغ کل  :"_s, u"ed_kol"_s);
    ed_kol->setReadOnly(true);
    ed_darsad = left.number(u"درصد تخفيف :"_s, u"ed_darsad"_s);
    ed_darsad->setMaxLength(3);
    ed_price_darsad = new AmountEdit(this);
    ed_price_darsad->setObjectName(u"ed_price_darsad"_s);
    ed_price_darsad->setReadOnly(true);
    // Goes into the third column of the row that was added last, beside the percentage it is
    // calculated from.
    left.layout()->addWidget(ed_price_darsad, left.layout()->rowCount() - 1, 2);
    ed_ezafat = left.amount(u"مبلغ اضافات :"_s, u"ed_ezafat"_s);
    ed_kosorat = left.amount(u"مبلغ کسورات :"_s, u"ed_kosorat"_s);
    ed_maliat = right.edit(u"ماليات بر ارزش افزوده :"_s, u"ed_maliat"_s, 30);
    ed_maliat->setReadOnly(true);
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton3->setText(u"..."_s);
    right.layout()->addWidget(SpeedButton3, right.layout()->rowCount() - 1, 2);
    ed_pardakht = right.amount(u"قابل پرداخت :"_s, u"ed_pardakht"_s);
    ed_pardakht->setReadOnly(true);
    ed_naghdi = right.amount(u"مبلغ نقدي پرداخت شده :"_s, u"ed_naghdi"_s);
    ed_naghdi->setReadOnly(true);

    QAction *act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_factor_kharid::NewInvoice);
    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_factor_kharid::btn_sabtClick);
    QAction *act_cash =
        addCommand(u"act_cash"_s, QKeySequence(), &Tfr_factor_kharid::Button1Click);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت  F2"_s, act_sabt);
    Button1 = addButton(u"Button1"_s, u"تسويه نقدي"_s, act_cash);
    QAction *act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                                    &Tfr_factor_kharid::btn_printClick);
    btn_print = addButton(u"btn_print"_s, u"ثبت و چاپ Ctrl+P"_s, act_print);
    btn_print_fact = addButton(u"btn_print_fact"_s, QString());
    btn_print_fact->hide();
    connect(btn_print_fact, &QPushButton::clicked, this, &Tfr_factor_kharid::btn_print_factClick);
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    connect(SpeedButton3, &QToolButton::clicked, this, &Tfr_factor_kharid::SpeedButton3Click);
    // Follows the index and not the user's click, so the address and telephones also change when a
    // party arrives from code.
    connect(cmb_customer, &QComboBox::currentIndexChanged, this, [this] { showContact(); });
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(ed_darsad), static_cast<QLineEdit *>(ed_ezafat),
          static_cast<QLineEdit *>(ed_kosorat)})
        connect(box, &QLineEdit::textChanged, this, [this] {
            // RecalcTotals() itself writes a 0 into these boxes when they are empty; without the
            // flag that write would start the calculation again.
            if (!m_filling)
                guardedRun(m_formName, [this] { RecalcTotals(); });
        });
    connect(DBGrid1, &EditGrid::cellTyped, this, [this](int row, int column) {
        // Cells filled by reloadLines() are not the user's typing and must not be stored back as
        // edits.
        if (!m_filling)
            cellEdited(row, column);
    });
    // The look-up button follows the line in hand.
    connect(DBGrid1, &QTableWidget::currentCellChanged, DBGrid1->viewport(),
            qOverload<>(&QWidget::update));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == NameColumn)
            openPicker();
    });
    // A return has no discount, no VAT and no cash payment.
    if (!purchase) {
        // Each box is hidden along with its caption, which is found through the label's buddy. The
        // boxes still exist and are still read on saving.
        for (QWidget *box : std::initializer_list<QWidget *>{ed_darsad, ed_price_darsad, ed_maliat,
                                                             SpeedButton3, ed_naghdi}) {
            box->hide();
            for (QLabel *caption : findChildren<QLabel *>())
                if (caption->buddy() == box)
                    caption->hide();
        }
        act_cash->setVisible(false);
    }
    setClientSize(QSize(1000, 640));
}

Tfr_factor_kharid::~Tfr_factor_kharid() = default;

ScratchLines Tfr_factor_kharid::lines() const
{
    // Built anew on each call from the shared connection and the current user, so the form holds
    // no state of its own about the stored rows apart from m_lines.
    return ScratchLines(db(), Tfr_dm::instance().UserCode);
}

void Tfr_factor_kharid::fillLookups()
{
    // LoadInvoice() fills the list before the form is shown. Without this test FormShow() would
    // fill it a second time, after the supplier has already been chosen.
    if (m_lookupsFilled)
        return;
    cmb_customer->fill(partyListSql(), u"Cust01"_s, u"Cust02"_s);
    // Set after the fill, so a fill that fails with an exception is tried again on the next call.
    m_lookupsFilled = true;
}

void Tfr_factor_kharid::FormShow()
{
    setTitle(m_title);
    guardedRun(m_formName, [this] {
        fillLookups();
        // Comes before the lines are drawn, because the hidden code column and the price lock
        // decide where the cursor goes and which cells can be edited.
        LoadSettings();
    });
    if (formMode(Mode) == FormMode::Insert) {
        NewInvoice();
        // A default party of 0 counts as none, and the party search opens at once so that the user
        // starts by choosing one.
        if (DefaultParty != 0)
            cmb_customer->setCode(DefaultParty);
        else
            FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
    } else {
        // A loaded invoice had its cells built before LoadSettings() ran, so they are built again
        // here to take on the price lock.
        guardedRun(m_formName, [this] { reloadLines(); });
    }
    cmb_kind_kharid->setFocus();
    Tfr_TemplateBig::FormShow();
}

void Tfr_factor_kharid::LoadSettings()
{
    const Tfr_dm &dm = Tfr_dm::instance();
    // Keeps the index within the three price kinds: a setting of 5 gives 2, and a missing one
    // gives 0.
    cmb_kind_kharid->setCurrentIndex(qBound(0, dm.setting(u"Tanz27"_s).toInt(), 2));
    DefaultParty = dm.setting(u"Tanz34"_s).toDouble();
    DBGrid1->setColumnHidden(CodeColumn, dm.setting(u"Tanz26"_s).toInt() == 1);
    // Kept as a property on the grid, where reloadLines() reads it for the price cells and
    // leaveCell() for the cursor's path.
    DBGrid1->setProperty("priceLocked", dm.setting(u"Tanz31"_s).toInt() == 1);
    const QVariant box = dm.setting(u"Tanz33"_s);
    // A missing or empty setting becomes -1, so that it stays distinct from a stored 0 when
    // paymentCashBox() receives it.
    PaymentCashBox = box.isNull() || box.toString().isEmpty() ? -1 : box.toDouble();
}

void Tfr_factor_kharid::ProposeNumber()
{
    // The number is a proposal until the invoice is stored; after saving, the label takes the
    // number that savePurchase() returned.
    pnl_code->setText(QString::number(proposeInvoiceNumber(db(), m_kind)));
}

void Tfr_factor_kharid::ClearLines()
{
    // Empties the user's scratch rows and not a stored invoice, then redraws the grid, which
    // leaves the one empty line.
    lines().clear();
    reloadLines();
}

void Tfr_factor_kharid::NewInvoice()
{
    guardedRun(m_formName, [this] {
        Mode = formModeText(FormMode::Insert);
        ProposeNumber();
        ed_date->setDate(JalaliToday());
        {
            // The boxes are reset one after another; with the flag up, the totals are not
            // calculated from a mixture of old and new amounts.
            const QScopedValueRollback filling(m_filling, true);
            for (QLineEdit *box :
                 std::initializer_list<QLineEdit *>{ed_kosorat, ed_ezafat, ed_pardakht, ed_naghdi,
                                                    ed_kol, ed_darsad, ed_price_darsad, ed_maliat})
                box->setText(u"0"_s);
            ed_exp->clear();
        }
        // The VAT terms are cleared before the lines, because reloading the lines recalculates the
        // totals with whatever terms are set. The supplier in the combo is left as it was.
        TaxPercent = 0;
        TaxFixed = 0;
        ClearLines();
        RecalcTotals();
        DBGrid1->setCurrentCell(0, firstColumn());
    });
}

// Returns false both when reading fails and when no such invoice is found, and in either case the
// boxes are untouched.
bool Tfr_factor_kharid::LoadInvoice(qint64 number)
{
    std::optional<PurchaseInvoice> invoice;
    if (!guardedRun(
            m_formName,
            [&] {
                invoice = loadPurchase(db(), number, m_kind, Tfr_dm::instance().UserCode);
                // The supplier's code is set further down, so the combo needs its list by then.
                fillLookups();
            }) ||
        !invoice)
        return false;
    // Stays raised to the end of the method, so setting a discount or an addition does not
    // calculate totals from a half-filled header.
    const QScopedValueRollback filling(m_filling, true);
    pnl_code->setText(QString::number(invoice->number));
    ed_date->setDate(invoice->date);
    cmb_customer->setCode(invoice->supplier);
    ed_kosorat->setText(invoiceAmountText(invoice->deductions));
    ed_ezafat->setText(invoiceAmountText(invoice->additions));
    ed_exp->setText(invoice->description);
    ed_naghdi->setText(invoiceAmountText(invoice->cashPaid));
    ed_darsad->setText(invoice->discountPercent);
    ed_maliat->setText(invoiceAmountText(invoice->vat));
    TaxPercent = invoice->taxPercent;
    TaxFixed = invoice->taxFixed;
    // Comes last: it calculates the totals from the discount, the additions, the deductions and
    // the VAT terms set above.
    guardedRun(m_formName, [this] { reloadLines(); });
    return true;
}

void Tfr_factor_kharid::showContact()
{
    const QVariant party = cmb_customer->code();
    guardedRun(m_formName, [&] {
        QSqlQuery q =
            sqlExec(db(), u"SELECT Cust09, Cust04, Cust07 FROM BCustomer WHERE Cust01 = :p1"_s,
                    {{"p1", party}});
        // With no party chosen the three labels are emptied, the same as for a party that is not
        // found.
        const bool found = !party.isNull() && q.next();
        DBText1->setText(found ? q.value(0).toString() : QString());
        DBText2->setText(found ? q.value(1).toString() : QString());
        DBText3->setText(found ? q.value(2).toString() : QString());
    });
}

// ---- lines --------------------------------------------------------------------------

void Tfr_factor_kharid::reloadLines()
{
    // Rebuilding the rows can move the cursor, so its place is noted first and restored at the
    // end.
    const int row = DBGrid1->currentRow();
    const int column = DBGrid1->currentColumn();
    // Read from the database each time. The row numbers of the grid and the indexes of m_lines
    // match from here until the next change, and the editing methods depend on that.
    m_lines = lines().lines();
    const bool priceLocked = DBGrid1->property("priceLocked").toBool();
    const QScopedValueRollback filling(m_filling, true);
    // One empty line at the end takes the next material.
    DBGrid1->setRowCount(int(m_lines.size()) + 1);
    for (int r = 0; r < m_lines.size(); ++r) {
        const ScratchLine &line = m_lines.at(r);
        DBGrid1->setItem(r, CodeColumn, cell(QString::number(line.item), true));
        DBGrid1->setItem(r, NameColumn, cell(line.name, false));
        DBGrid1->setItem(r, WarehouseColumn, codedCell(kWarehouseName, line.warehouse));
        DBGrid1->setItem(r, QuantityColumn, cell(invoiceAmountText(line.quantity), true));
        DBGrid1->setItem(r, UnitColumn, codedCell(kUnitName, line.unit));
        DBGrid1->setItem(r, PriceColumn, cell(invoiceAmountText(line.price), !priceLocked));
        DBGrid1->setItem(r, TotalColumn,
                         cell(invoiceAmountText(line.quantity * line.price), false));
    }
    const int last = int(m_lines.size());
    // Only the code can be typed on the empty line; its other cells are closed until a material
    // has made it a stored line.
    DBGrid1->setItem(last, CodeColumn, cell(QString(), true));
    for (int c = NameColumn; c <= TotalColumn; ++c)
        DBGrid1->setItem(last, c, cell(QString(), false));
    // The row is held within the grid: with 3 lines left, a cursor that stood on row 5 moves to
    // row 3, the empty line. A row of -1 means there was no cursor to restore.
    if (row >= 0)
        DBGrid1->setCurrentCell(qMin(row, last), qMax(column, 0));
    RecalcTotals();
}

void Tfr_factor_kharid::AddGoodsLine(qint64 material)
{
    guardedRun(m_formName, [&] {
        const int row = DBGrid1->currentRow();
        // On a stored line the material is replaced; on the empty line, or with no current row, a
        // new line is added.
        const bool existing = row >= 0 && row < m_lines.size();
        QSqlQuery q =
            sqlExec(db(), u"SELECT Kala02, Kala03, Kala04, Kala05 FROM BKala WHERE Kala01 = :p1"_s,
                    {{"p1", material}});
        if (!q.next()) {
            // An unknown code is emptied again.
            reloadLines();
            return;
        }
        // Starting from the existing line keeps its identity and its quantity; warehouse, unit,
        // price and name are taken anew for the new material.
        ScratchLine line = existing ? m_lines.at(row) : ScratchLine{};
        line.warehouse = q.value(2).isNull() ? std::nullopt : std::optional(q.value(2).toInt());
        line.item = material;
        // A new line starts with a quantity of 1, while a replaced material keeps the quantity
        // already entered.
        if (line.quantity == 0)
            line.quantity = 1;
        line.unit = q.value(1).isNull() ? std::nullopt : std::optional(q.value(1).toInt());
        switch (cmb_kind_kharid->currentIndex()) {
        case 1:
            line.price = GetLastCustomerBuyPrice(int(material), cmb_customer->code().toInt());
            break;
        case 2:
            // Asks for purchase prices on the return form as well, since a return is priced from
            // what was paid.
            line.price = GetLastInvoicePrice(int(material), int(InvoiceKind::Purchase));
            break;
        default:
            // The default price is the one kept with the material, Kala05, and it also serves when
            // the combo has no selection.
            line.price = q.value(3).toDouble();
        }
        line.name = q.value(0).toString();
        if (existing)
            lines().update(line);
        else
            lines().add(line);
        // Worked out before the reload, while m_lines still has its old length: with 2 lines
        // stored, the new one is expected at row 2. The cursor then goes to its quantity.
        const int target = existing ? row : int(m_lines.size());
        reloadLines();
        DBGrid1->setCurrentCell(target, QuantityColumn);
    });
}

void Tfr_factor_kharid::cellEdited(int row, int column)
{
    const QString text = DBGrid1->item(row, column)->text().trimmed();
    if (column == CodeColumn) {
        bool ok = false;
        const qint64 code = text.toLongLong(&ok);
        // AddGoodsLine() works on the current row, and the cursor may have moved on by the time
        // the edit arrives, so it is put back on the edited line first.
        DBGrid1->setCurrentCell(row, column);
        if (ok)
            AddGoodsLine(code);
        else
            guardedRun(m_formName, [this] { reloadLines(); });
        return;
    }
    // Apart from the code, a cell of the empty line has no stored line behind it to change.
    if (row >= m_lines.size())
        return;
    ScratchLine line = m_lines.at(row);
    // The code that setModelData() left in the cell. It has a meaning for warehouse and unit cells
    // alone.
    const QVariant code = DBGrid1->item(row, column)->data(Qt::UserRole);
    // The grid has refused a quantity or a price that is not a number above zero.
    if (column == QuantityColumn)
        line.quantity = text.isEmpty() ? 1 : invoiceAmountValue(text);
    else if (column == PriceColumn)
        line.price = invoiceAmountValue(text);
    else if (column == WarehouseColumn)
        line.warehouse = code.isNull() ? std::nullopt : std::optional(code.toInt());
    else if (column == UnitColumn)
        line.unit = code.isNull() ? std::nullopt : std::optional(code.toInt());
    else
        return;
    guardedRun(m_formName, [&] {
        // The stored line is changed first and the grid is rebuilt from it, which brings the line
        // total and the invoice totals up to date together.
        lines().update(line);
        reloadLines();
    });
}

int Tfr_factor_kharid::firstColumn() const
{
    // With the code column hidden by its setting, a line starts at the name, where a key press
    // opens the picker.
    return DBGrid1->isColumnHidden(CodeColumn) ? NameColumn : CodeColumn;
}

// Leaving a cell of a stored line: from the quantity to the unit price when it may be
// changed, and from the last cell typed to a fresh line. True when it placed the cursor.
bool Tfr_factor_kharid::leaveCell(int row, int column)
{
    // The empty last line is not handled here, so moveOn() walks through it cell by cell.
    if (row < 0 || row >= m_lines.size())
        return false;
    // A locked price is skipped: from the quantity the cursor then goes straight to the empty
    // line.
    if (column == QuantityColumn && !DBGrid1->property("priceLocked").toBool()) {
        DBGrid1->setCurrentCell(row, PriceColumn);
        return true;
    }
    if (column != QuantityColumn && column != PriceColumn)
        return false;
    // The last line of the grid is always the empty one that takes the next material.
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, firstColumn());
    return true;
}

void Tfr_factor_kharid::moveOn(int row, int column)
{
    if (leaveCell(row, column))
        return;
    // Steps to the next visible column. After the total, column 6, there is none left, so the
    // cursor goes to the first column of the row below; in the last row it stays where it is.
    int next = column + 1;
    while (next <= TotalColumn && DBGrid1->isColumnHidden(next))
        ++next;
    if (next <= TotalColumn)
        DBGrid1->setCurrentCell(row, next);
    else if (row + 1 < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(row + 1, firstColumn());
}

bool Tfr_factor_kharid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int column = DBGrid1->currentColumn();
        // In the name column a key looks the material up; moving and leaving keys
        // keep their meaning, and so do the form's keyed commands.
        static const QList<int> keep{Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Backtab,
                                     Qt::Key_Return,    Qt::Key_Enter, Qt::Key_Shift,
                                     Qt::Key_Control,   Qt::Key_Alt,   Qt::Key_Escape,
                                     Qt::Key_Left,      Qt::Key_Up,    Qt::Key_Right};
        // The name cell is not editable, so an ordinary key there opens the picker and is
        // consumed. Combinations with Ctrl or Alt pass through, which keeps commands such as
        // Ctrl+P working.
        if (column == NameColumn && !keep.contains(key->key()) &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            openPicker();
            return true;
        }
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}

void Tfr_factor_kharid::openPicker()
{
    // The choice does not come back as a result of this call; the picker hands it to
    // receiveChoice() while it is still open.
    FormRegistry::open(u"Tfr_Search_kala"_s, {this, 0, {}});
}

void Tfr_factor_kharid::receiveChoice(const KalaChoice &choice)
{
    AddGoodsLine(choice.code);
}

void Tfr_factor_kharid::receiveChoice(const PartyChoice &choice)
{
    // Changing the combo's index also refreshes the contact labels through showContact().
    cmb_customer->setCode(choice.code);
}

// ---- totals -------------------------------------------------------------------------

void Tfr_factor_kharid::RecalcTotals()
{
    // The boxes written below include ones whose change starts this same calculation.
    const QScopedValueRollback filling(m_filling, true);
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{ed_darsad, ed_ezafat, ed_kosorat})
        if (box->text().isEmpty())
            box->setText(u"0"_s);
    // The sum is taken from the scratch rows and not from the grid's cells, so a line must be
    // stored before this is called.
    const PurchaseTotals t =
        purchaseTotals(lines().total(), invoiceAmountValue(ed_darsad->text()), ed_ezafat->amount(),
                       ed_kosorat->amount(), TaxPercent, TaxFixed);
    ed_kol->setText(invoiceAmountText(t.total));
    ed_price_darsad->setText(invoiceAmountText(t.discount));
    ed_maliat->setText(invoiceAmountText(t.vat));
    ed_pardakht->setText(invoiceAmountText(t.payable));
}

void Tfr_factor_kharid::SpeedButton3Click()
{
    Tfr_factor_maliat dialog(this);
    // The base is the total after discount and before additions and deductions: a total of
    // 1,000,000 with a discount of 50,000 gives 950,000.
    dialog.BaseAmount =
        invoiceAmountValue(ed_kol->text()) - invoiceAmountValue(ed_price_darsad->text());
    dialog.exec();
}

VatTerms Tfr_factor_kharid::vatTerms() const
{
    return {TaxPercent, TaxFixed, invoiceAmountValue(ed_maliat->text())};
}

void Tfr_factor_kharid::receiveChoice(const VatTerms &terms)
{
    // The terms are kept and not just the resulting amount, so the VAT is worked out again
    // whenever the lines or the discount change.
    TaxPercent = terms.percent;
    TaxFixed = terms.fixed;
    guardedRun(m_formName, [this] { RecalcTotals(); });
}

// ---- save and payment ---------------------------------------------------------------

PurchaseInvoice Tfr_factor_kharid::invoiceOnScreen() const
{
    // Carries the header alone. The lines are not in it: savePurchase() is given the user's code,
    // under which the scratch rows are kept.
    PurchaseInvoice invoice{m_kind};
    invoice.number = pnl_code->text().toLongLong();
    invoice.date = ed_date->date();
    invoice.supplier = cmb_customer->code();
    invoice.total = ed_kol->amount();
    invoice.deductions = ed_kosorat->amount();
    invoice.additions = ed_ezafat->amount();
    invoice.description = ed_exp->text();
    invoice.cashPaid = ed_naghdi->amount();
    invoice.discountPercent = ed_darsad->text();
    invoice.discount = ed_price_darsad->amount();
    invoice.vat = invoiceAmountValue(ed_maliat->text());
    invoice.taxPercent = TaxPercent;
    invoice.taxFixed = TaxFixed;
    return invoice;
}

bool Tfr_factor_kharid::checkBeforeSave()
{
    // Goes by the stored lines, so the empty line at the end of the grid does not count as one.
    if (m_lines.isEmpty()) {
        ShowMsg(u"پيام"_s, u"رکوردي براي ثبت وجود ندارد"_s);
        return false;
    }
    if (cmb_customer->code().isNull()) {
        ShowMsg(u"پيام"_s, u"نام طرف حساب را انتخاب نمائيد"_s);
        return false;
    }
    return true;
}

bool Tfr_factor_kharid::SaveInvoice()
{
    qint64 number = 0;
    if (!guardedRun(m_formName, [&] {
            number =
                savePurchase(db(), invoiceOnScreen(), formMode(Mode), Tfr_dm::instance().UserCode);
        }))
        return false;
    // The stored number can differ from the proposed one, and later printing and messages use the
    // label, so it is replaced here. After a failure the label keeps the old number.
    pnl_code->setText(QString::number(number));
    return true;
}

// Ends a successful save: a new invoice gives way to the next empty one, while an edited invoice
// closes the form.
void Tfr_factor_kharid::afterSave(qint64 number)
{
    auto &dm = Tfr_dm::instance();
    // The title is trimmed because the constructor pads it with spaces; invoice 57 is entered as
    // the title, a slash and 57.
    const QString place = title().trimmed() + u"/"_s + QString::number(number);
    if (formMode(Mode) == FormMode::Insert) {
        ShowMsg(QString(),
                u"طي فاکتور شماره   "_s + QString::number(number) + u"  "_s + u" ثبت گرديد"_s);
        // Comes before NewInvoice(), but the number is a parameter in any case, because
        // NewInvoice() puts the next proposal in the label.
        dm.InOutUser(dm.UserCode, place, u"ثبت"_s);
        NewInvoice();
    } else {
        ShowMsg(QString(), u"طي فاکتور شماره   "_s + QString::number(number) + u"  "_s +
                               u"تغييرات درخواستي ثبت گرديد"_s);
        dm.InOutUser(dm.UserCode, place, u"ويرايش"_s);
        accept();
    }
}

void Tfr_factor_kharid::btn_sabtClick()
{
    // The checks run first, and a failed check or save leaves the form as it was, with its lines
    // still there to correct.
    if (!checkBeforeSave() || !SaveInvoice())
        return;
    afterSave(pnl_code->text().toLongLong());
}

void Tfr_factor_kharid::Button1Click()
{
    if (m_lines.isEmpty()) {
        ShowMsg(u"پيام"_s, u"کالايي وجود ندارد"_s);
        return;
    }
    // The two boxes are compared as texts. They are equal when the whole payable amount is already
    // recorded as paid, and also when both are 0.
    if (ed_pardakht->text() == ed_naghdi->text()) {
        ShowMsg(QString(), u"مبلغ نقدي پرداخت شده مخالف صفر مي باشد"_s);
        return;
    }
    const double payable = ed_pardakht->amount();
    std::optional<double> box;
    std::optional<double> shortfall;
    if (!guardedRun(m_formName, [&] {
            box = paymentCashBox(db(), PaymentCashBox);
            // An empty result means the box holds enough. With no cash box found, the shortfall is
            // set to 0, so the next test stops the payment and reports a balance of 0; past that
            // test, box has a value.
            shortfall = box ? cashBoxShortfall(db(), *box, payable, JalaliToday())
                            : std::optional<double>(0);
        }))
        return;
    if (shortfall) {
        ShowMsg(QString(), u"موجودي کافي نمي باشد"_s + u"\n"_s + u"موجودي :  "_s +
                               invoiceAmountText(*shortfall));
        return;
    }
    if (AskYesNo(u"پيام"_s, u"آيا مبلغ فاکتور از صندوق کسر شود؟؟"_s) != Desktop::Yes)
        return;
    if (cmb_customer->code().isNull()) {
        ShowMsg(u"پيام"_s, u"نام طرف حساب را انتخاب نمائيد"_s);
        return;
    }
    // The invoice and its payment are stored together: a payment never stands
    // without the invoice it pays, nor an invoice marked paid without its payment.
    PurchaseInvoice invoice = invoiceOnScreen();
    // The payment covers the whole payable amount. It is set in the local copy, so a failed save
    // leaves the box on the form unchanged.
    invoice.cashPaid = payable;
    qint64 number = 0;
    if (!guardedRun(m_formName, [&] {
            // The balance can change between the first check and the save, while the question is
            // on the screen. The exception is caught inside the guarded call so that it reaches
            // the user as a shortage with its balance and not as a database error.
            try {
                number = savePurchase(db(), invoice, formMode(Mode), Tfr_dm::instance().UserCode,
                                      CashPayment{*box, payable});
            } catch (const CashShortfall &e) {
                shortfall = e.balance();
            }
        }))
        return;
    if (shortfall) {
        ShowMsg(QString(), u"موجودي کافي نمي باشد"_s + u"\n"_s + u"موجودي :  "_s +
                               invoiceAmountText(*shortfall));
        return;
    }
    // Reached after both invoice and payment are stored; until then the screen keeps its old
    // number and cash amount.
    pnl_code->setText(QString::number(number));
    ed_naghdi->setText(ed_pardakht->text());
    afterSave(number);
}

// ---- print ------------------------------------------------------------------------

void Tfr_factor_kharid::btn_printClick()
{
    // Unlike the plain save, this does not go through afterSave(), so no save message appears and
    // the form is not emptied before the print.
    if (!checkBeforeSave() || !SaveInvoice())
        return;
    // The form stays on the stored invoice: a later save changes it.
    Mode = formModeText(FormMode::Edit);
    btn_print_factClick();
}

void Tfr_factor_kharid::btn_print_factClick()
{
    PurchasePrint print;
    if (!guardedRun(m_formName, [&] {
            // The invoice is read again from the database by its number, so it has to be stored
            // before this is called. The payable amount is the one part taken from the screen.
            print =
                purchaseInvoicePrint(db(), pnl_code->text().toLongLong(), m_kind,
                                     Tfr_dm::instance().UserCode, ed_pardakht->text(), m_formName);
        }))
        return;
    // Previewed outside the guarded call, once the report has been built; a failure has already
    // returned above.
    print.report->preview(this);
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, m_title, u"چاپ فاکتور"_s);
}

void Tfr_factor_kharid::printDesign()
{
    designPurchaseInvoice(m_formName, this);
    auto &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, title().trimmed(), u"طراحي چاپ فاکتور"_s);
}

void Tfr_factor_kharid::showHelp()
{
    Tfr_shortcut::showFor(this, kHelpCode);
}

void Tfr_factor_kharid::reject()
{
    // Asks before closing without a save. A finished edit closes through accept() and is not asked
    // about.
    if (AskYesNo(QString(), u"آيا از بستن اين فرم مطمئن هستيد ؟(اطلاعات شما ذخيره نمي شود)"_s) ==
        Desktop::Yes)
        Tfr_TemplateBig::reject();
}
