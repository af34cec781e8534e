/*
 * Enters a receipt of cash from a party into a cash box, and can also show a stored receipt
 * read-only when another form asks for it. The cash box is held twice, as a typed code and as a
 * combo choice, and cmb_sandoghCloseUp() brings the code and the two balance figures into line
 * with the combo. loadRow() ends with that step, and columns() takes the box from the combo, not
 * from the typed code. The view registered at the end reads its own row and runs the same form
 * without a list.
 */
#include "treasury/Dnaghd.h"

#include "core/db/query.h"
#include "core/desktop.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "treasury/outgoing_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_Dnaghd::Tfr_Dnaghd(MoneyList *list, QWidget *parent)
    : MoneyDocumentForm(list, u"دريافت (نقد) - طرف حساب              "_s, parent)
{
    setObjectName(u"fr_Dnaghd"_s);
    FieldGrid rows(bodyLayout());
    addNumberAndDate(rows);
    addParty(rows, u"از طرف حساب :"_s);
    cmb_sandogh = addLookup(rows, u"به صندوق :"_s, MoneyLookup::CashBox, u"cmb_sandogh"_s,
                            u"SpeedButton1"_s, u"ed_code_bed"_s);
    // addLookup() is given this object name for the code field, so the search must come after it
    // and use the same name.
    ed_code_bed = findChild<DigitEdit *>(u"ed_code_bed"_s);
    addAmount(rows, u"مبلغ :"_s, u"lbl_horoof"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);
    lbl_first_mojodi = addFigure(rows, u"موجودي اوليه صندوق :"_s, u"lbl_first_mojodi"_s);
    lbl_now_mojodi = addFigure(rows, u"موجودي فعلي صندوق :"_s, u"lbl_now_mojodi"_s);
    bodyLayout()->addStretch(1);
    addCommands();

    // QComboBox::activated is sent for a user's choice and not for one made by code, which is why
    // loadRow() calls the slot itself.
    connect(cmb_sandogh, &QComboBox::activated, this, &Tfr_Dnaghd::cmb_sandoghCloseUp);
    // textEdited is not sent by setText(), so the slot can rewrite the code without calling itself
    // again. A code typed while the combo has no choice leaves the figures alone.
    connect(ed_code_bed, &QLineEdit::textEdited, this, [this] {
        if (cmb_sandogh->hasChoice())
            cmb_sandoghCloseUp();
    });
}

void Tfr_Dnaghd::cmb_sandoghCloseUp()
{
    if (!cmb_sandogh->hasChoice())
        return;
    ed_code_bed->setText(QString::number(cmb_sandogh->code().toLongLong()));
    showCashBoxFigures(this, cmb_sandogh, lbl_first_mojodi, lbl_now_mojodi);
}

void Tfr_Dnaghd::loadRow(const QSqlRecord &row)
{
    MoneyDocumentForm::loadRow(row);
    setCodeAndCombo(ed_code_bed, cmb_sandogh, row.value(u"Mali02"_s));
    ed_exp->setText(row.value(u"Mali10"_s).toString());
    cmb_sandoghCloseUp();
}

// The figures are reset by hand because cmb_sandoghCloseUp() returns early when no box is chosen
// and would leave the last box's amounts on screen.
void Tfr_Dnaghd::clearDocument()
{
    ed_code_bed->clear();
    cmb_sandogh->setCode(QVariant());
    ed_exp->clear();
    lbl_first_mojodi->setText(u"0"_s);
    lbl_now_mojodi->setText(u"0"_s);
}

Refusable Tfr_Dnaghd::check() const
{
    if (ed_date_sanad->date() == DateEdit::emptyDate())
        return Refusal{u"پيام"_s, u"لطفا تاريخ سند را وارد نمائيد"_s, u"ed_date_sanad"_s};
    if (!cmb_customer->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام طرف حساب را انتخاب نمائيد"_s, u"cmb_customer"_s};
    if (!cmb_sandogh->hasChoice())
        return Refusal{u"پيام"_s, u"لطفا نام صندوق را انتخاب نمائيد"_s, u"cmb_sandogh"_s};
    return std::nullopt;
}

// Mali02 is the side that receives and Mali03 the side that gives: cash from party 12 into box 3
// is stored as Mali02 = 3 and Mali03 = 12. Cash needs no waiting state, so Mali07 is Collected
// from the start.
MaliColumns Tfr_Dnaghd::columns() const
{
    return {{u"Mali02"_s, cmb_sandogh->code().toDouble()},
            {u"Mali03"_s, cmb_customer->code().toDouble()},
            {u"Mali04"_s, ed_date_sanad->date()},
            {u"Mali05"_s, ed_price->amount()},
            {u"Mali06"_s, kindCode(MovementKind::IntoCashBox)},
            {u"Mali07"_s, kindCode(ChequeState::Collected)},
            {u"Mali10"_s, ed_exp->text()},
            {u"Mali21"_s, kindCode(DocumentKind::CashReceived)}};
}

// The kinds of the two sides are fixed for this document, so an edit can change the codes in
// columns() but has no need to write these again. The receipt query in ListDNaghd.cpp filters on
// both columns.
MaliColumns Tfr_Dnaghd::insertOnlyColumns() const
{
    return {{u"Mali23"_s, kindCode(PartyKind::CashBox)},
            {u"Mali24"_s, kindCode(PartyKind::Party)}};
}

// A cash receipt shown from elsewhere (a report's row), without a list behind it: the
// receipt whose document number the request's key gives, to be read and not saved.
void registerDnaghdView()
{
    FormRegistration(u"Tfr_Dnaghd"_s, [](const FormRequest &request) {
        QSqlRecord record;
        // The record is copied out because the query ends with the inner lambda. A failed run
        // returns at once, which keeps it apart from a run that found no row and gets a message
        // below.
        if (!guardedRun(u"fr_Dnaghd"_s, [&] {
                QSqlQuery row =
                    sqlExec(u"SELECT * FROM BMali WHERE Mali01 = :p1 AND Mali21 = :p2"
                            " ORDER BY Mali00 LIMIT 1"_s,
                            {{"p1", request.key.isValid() ? request.key : QVariant(0.0)},
                             {"p2", kindCode(DocumentKind::CashReceived)}});
                if (row.next())
                    record = row.record();
            }))
            return;
        // Another station deleted it since the report was read: nothing to show.
        if (record.isEmpty()) {
            ShowMsg(u"پيام"_s, u"اطلاعاتي وجود ندارد"_s);
            return;
        }
        // The form lives on the stack and exec() blocks until it is closed, so nothing has to
        // delete it. The null list is what marks this use as having no list to go back to.
        Tfr_Dnaghd form(nullptr, request.owner);
        form.Tag = request.tag;
        form.Mode = u"Edit"_s;
        form.loadRow(record);
        form.showOnly();
        form.exec();
    });
}
