/*
 * Shows the order history of one party, reading the database only. The party is picked by code or
 * by name, and two signal handlers keep the code box and the combo in step. The combo holds the
 * choice that both the contact labels and the search read. Contact data follows every change of
 * choice made through these handlers, while the group, the order dates, the count and the two
 * grids are filled only by btn_searchClick. A choice can also come from outside through
 * receiveChoice.
 */
#include "sales/about_customer.h"

#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "core/form_registry.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void registerPartyHistoryForm()
{
    // A request's key is a party (the sales screen's invoice party): the history opens
    // on it, searched at once.
    FormRegistration(u"Tfr_About_Customer"_s, [](const FormRequest &request) {
        // The form lives on the stack and exec() blocks until it closes, so it is destroyed when
        // the handler returns. The choice and the search run before exec(), so the window appears
        // already filled; a null key leaves it empty for the user to choose.
        Tfr_About_Customer form(request.owner);
        if (!request.key.isNull()) {
            form.receiveChoice({request.key.toDouble()});
            form.btn_searchClick();
        }
        form.exec();
    });
}

namespace {

// The dash stands in for a value until a search writes one. The new label gets its parent when the
// row is added to the layout.
QLabel *valueLabel(FieldGrid &rows, const QString &caption, const QString &name)
{
    auto *label = new QLabel(u"-"_s);
    label->setObjectName(name);
    rows.add(caption, label);
    return label;
}

// The stretch of 1 gives each group an equal share of the row it is added to.
StripedGrid *groupedGrid(QWidget *form, QBoxLayout *into, const QString &caption,
                         const QString &name)
{
    auto *box = new QGroupBox(caption, form);
    auto *layout = new QVBoxLayout(box);
    auto *grid = new StripedGrid(box);
    grid->setObjectName(name);
    layout->addWidget(grid);
    into->addWidget(box, 1);
    return grid;
}

} // namespace

Tfr_About_Customer::Tfr_About_Customer(QWidget *parent) : Tfr_TemplateBig(parent)
{
    setObjectName(u"fr_About_Customer"_s);
    auto *top = new QHBoxLayout;
    bodyLayout()->addLayout(top);
    auto *right = new QVBoxLayout;
    auto *left = new QVBoxLayout;
    top->addLayout(right, 1);
    top->addLayout(left, 1);
    FieldGrid party(right);
    ed_code_cust = party.number(u"کد و نام مشتري :"_s, u"ed_code_cust"_s);
    cmb_cust = new CodeCombo(this);
    cmb_cust->setObjectName(u"cmb_cust"_s);
    // The combo goes into column 2 of the last row, so this must run before the next row is added.
    party.layout()->addWidget(cmb_cust, party.layout()->rowCount() - 1, 2);
    DBText1 = valueLabel(party, u"تلفن :"_s, u"DBText1"_s);
    DBText2 = valueLabel(party, u"همراه :"_s, u"DBText2"_s);
    DBText3 = valueLabel(party, u"آدرس :"_s, u"DBText3"_s);
    // Contact labels start blank, not with a dash, to match what showContact leaves when no party
    // is chosen.
    for (QLabel *l : {DBText1, DBText2, DBText3})
        l->clear();
    right->addStretch();
    FieldGrid facts(left);
    lbl_Group = valueLabel(facts, u"نام گروه مشتري :"_s, u"lbl_Group"_s);
    lbl_first_Date = valueLabel(facts, u"تاريخ اولين سفارش :"_s, u"lbl_first_Date"_s);
    lbl_last_Date = valueLabel(facts, u"تاريخ آخرين سفارش :"_s, u"lbl_last_Date"_s);
    lbl_count = valueLabel(facts, u"تعداد دفعات سفارش :"_s, u"lbl_count"_s);
    left->addStretch();

    auto *grids = new QHBoxLayout;
    bodyLayout()->addLayout(grids, 1);
    DBGrid2 = groupedGrid(this, grids, u"فاکتور هاي مرتبط با اين مشتري "_s, u"DBGrid2"_s);
    DBGrid2->setColumns({{u"SFact01"_s, u"شماره فاکتور"_s, 90, StripedGrid::Number},
                         {u"SFact03"_s, u"تاريخ"_s, 90},
                         {u"SFact05"_s, u"مبلغ فاکتور"_s, 120, StripedGrid::Amount}});
    DBGrid1 = groupedGrid(this, grids, u"غذا هاي سفارش داده شده توسط اين مشتري"_s, u"DBGrid1"_s);
    DBGrid1->setColumns({{u"DFact06"_s, u"کد غذا"_s, 70, StripedGrid::Number},
                         {u"DFact10"_s, u"نام غذا"_s, 160},
                         {u"DFact09"_s, u"مبلغ جزء"_s, 110, StripedGrid::Amount}});

    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &Tfr_About_Customer::btn_searchClick);
    btn_search = addButton(u"btn_search"_s, u"دريافت اطلاعات  Ctrl+S"_s, act_search);

    // The code box selects its party in the combo; the combo's party fills the box.
    connect(ed_code_cust, &QLineEdit::textChanged, this, [this](const QString &text) {
        cmb_cust->setCode(text.isEmpty() ? QVariant() : QVariant(text.toDouble()));
        showContact();
    });
    // activated comes only from the user's own choice, so setCode in the handler above does not
    // come back here.
    connect(cmb_cust, &QComboBox::activated, this, [this] {
        // Without the blocker the new text would set the combo again through textChanged. Blocking
        // it also skips that handler's showContact, hence the direct call below.
        const QSignalBlocker block(ed_code_cust);
        // Format 'f' with no decimals keeps long codes whole: 1234567 stays "1234567", where the
        // default format would give "1.23457e+06".
        ed_code_cust->setText(QString::number(cmb_cust->code().toDouble(), 'f', 0));
        showContact();
    });
    ed_code_cust->installEventFilter(this);
    cmb_cust->installEventFilter(this);
    cmb_cust->fill(partyListSql(), u"Cust01"_s, u"Cust02"_s);
    N1->setVisible(false);
    N2->setVisible(false);
    setClientSize(QSize(900, 600));
}

void Tfr_About_Customer::FormShow()
{
    setTitle(u"درباره مشتري"_s);
    Tfr_TemplateBig::FormShow();
}

void Tfr_About_Customer::showContact()
{
    const QVariant code = cmb_cust->code();
    QSqlQuery q = sqlExec(u"SELECT Cust04, Cust07, Cust09 FROM BCustomer WHERE Cust01 = :p1"_s,
                          {{"p1", code}});
    // A null code counts as not found whatever the query returned. All three labels are rewritten
    // either way, so no contact data of the previous party remains.
    const bool found = !code.isNull() && q.next();
    DBText1->setText(found ? q.value(0).toString() : QString());
    DBText2->setText(found ? q.value(1).toString() : QString());
    DBText3->setText(found ? q.value(2).toString() : QString());
}

void Tfr_About_Customer::btn_searchClick()
{
    if (!cmb_cust->hasChoice()) {
        ShowMsg(u"پيام"_s, u"لطفا نام مشتري را انتخاب نمائيد"_s);
        cmb_cust->setFocus();
        return;
    }
    const QSqlDatabase db = Tfr_dm::instance().connection();
    const double code = cmb_cust->code().toDouble();
    // The party's group code is read first because partyHistory takes it as an argument.
    const QVariant group =
        sqlValue(db, u"SELECT Cust03 FROM BCustomer WHERE Cust01 = :p1"_s, {{"p1", code}});
    const PartyHistory h = partyHistory(db, code, group);
    lbl_Group->setText(h.group);
    lbl_first_Date->setText(h.firstDate);
    lbl_last_Date->setText(h.lastDate);
    DBGrid2->open(db, partyInvoicesSql(), {{"p1", code}});
    DBGrid1->open(db, partyFoodsSql(), {{"p1", code}});
    // The count is the number of rows in the invoices grid, so it must follow that grid's open().
    lbl_count->setText(QString::number(DBGrid2->rowCount()));
}

void Tfr_About_Customer::receiveChoice(const PartyChoice &choice)
{
    cmb_cust->setCode(choice.code);
    // When the text differs, textChanged sets the same code on the combo again and refreshes the
    // contact labels; no separate showContact is needed.
    ed_code_cust->setText(QString::number(choice.code, 'f', 0));
}

bool Tfr_About_Customer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ed_code_cust || watched == cmb_cust) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // F5 in the code box or the combo opens the party search with this form as its owner.
        // Returning true keeps the key from the box itself.
        FormRegistry::open(u"Tfr_searchCust"_s, {this, 0, {}});
        return true;
    }
    return Tfr_TemplateBig::eventFilter(watched, event);
}
