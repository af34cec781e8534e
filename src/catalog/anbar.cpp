/*
 * Edits the warehouse register on top of RegisterForm, filling in the steps that the base form
 * leaves to each register. A grid row is put into the boxes by loadRow(), a fresh entry is
 * prepared by clearBoxes(), and saveRow() gathers the boxes through record(), checks them and
 * stores them. The storekeeper is shown twice, as a code box and as a combo, and the two are kept
 * in step by signals; the combo is the one that is saved. Its list has to be filled before a row's
 * storekeeper can be shown by name.
 */
#include "catalog/anbar.h"

#include "catalog/register_store.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"
#include "treasury/list_print.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMenuCode = 112;
constexpr int kPartyMenu = 109;

} // namespace

Tfr_anbar::Tfr_anbar(QWidget *parent) : RegisterForm(kMenuCode, Prints::Yes, parent)
{
    setObjectName(u"fr_anbar"_s);
    setTitle(u"تعريف انبار"_s);
    setClientSize(QSize(640, 520));
    N2->setVisible(false);
    N5->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد انبار :"_s, u"ed_code"_s);
    ed_anbar_name = rows.edit(u"نام انبار :"_s, u"ed_anbar_name"_s, 100);
    ed_code_p = new DigitEdit(this);
    ed_code_p->setObjectName(u"ed_code_p"_s);
    ed_code_p->setMaximumWidth(80);
    // The code box is passed in so that it shares the storekeeper's row with the combo and its
    // button.
    cmb_name = rows.comboWithButton(u"نام انبار دار :"_s, u"cmb_name"_s, u"SpeedButton1"_s,
                                    SpeedButton1, ed_code_p);
    ed_tel = rows.number(u"تلفن :"_s, u"ed_tel"_s);
    ed_tel->setMaxLength(15);
    ed_address = rows.edit(u"آدرس :"_s, u"ed_address"_s, 300);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 300);
    DBGrid1->setColumns({{u"Anbar01"_s, u"کد انبار"_s, 70, StripedGrid::Number},
                         {u"Anbar02"_s, u"نام انبار"_s, 140},
                         {u"Cust02"_s, u"نام انباردار"_s, 140},
                         {u"Anbar04"_s, u"تلفن "_s, 100},
                         {u"Anbar05"_s, u"آدرس"_s, 160}});
    DBGrid1->setMinimumHeight(220);
    bodyLayout()->addWidget(DBGrid1, 1);

    // The code box and the combo choose the same storekeeper.
    connect(ed_code_p, &QLineEdit::editingFinished, this, [this] {
        // An empty box leaves the combo's choice as it is, and record() reads the combo.
        if (!ed_code_p->text().isEmpty())
            cmb_name->setCode(double(ed_code_p->number()));
    });
    // activated fires on the user's own choice and not when setCode() changes the combo, so the
    // two handlers do not call each other in a loop.
    connect(cmb_name, &QComboBox::activated, this, [this] {
        if (cmb_name->hasChoice())
            ed_code_p->setText(QString::number(cmb_name->code().toLongLong()));
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (!checkInsertAccess(kPartyMenu))
            return;
        // The choice is remembered because the list is filled again after the party form closes,
        // which brings in a storekeeper added there; the earlier choice is then put back.
        const QVariant chosen = cmb_name->code();
        FormRegistry::open(u"Tfr_customer"_s, FormRequest{this});
        fillStorekeepers();
        cmb_name->setCode(chosen);
    });
}

void Tfr_anbar::FormShow()
{
    setTitle(u"تعريف انبار"_s);
    // Filled before the base form's own show step, so the combo has its names by the time that
    // step runs.
    fillStorekeepers();
    RegisterForm::FormShow();
}

void Tfr_anbar::listChanged()
{
    // Puts the cursor on the last row: with 5 rows that is index 4. An empty list has no row to
    // select.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(DBGrid1->rowCount() - 1, 0));
}

void Tfr_anbar::fillStorekeepers()
{
    guardedRun(objectName(), [this] {
        cmb_name->fill(storekeeperListSql(), u"Cust01"_s, u"Cust02"_s, storekeeperListParams());
    });
}

void Tfr_anbar::openList()
{
    DBGrid1->open(Tfr_dm::instance().connection(), anbarListSql());
}

void Tfr_anbar::clearBoxes()
{
    for (QLineEdit *box :
         {static_cast<QLineEdit *>(ed_code), ed_anbar_name, static_cast<QLineEdit *>(ed_code_p),
          static_cast<QLineEdit *>(ed_tel), ed_address, ed_exp})
        box->clear();
    cmb_name->setCode({});
    // loadRow() locks the code box, so a new entry has to unlock it; the proposed code can then be
    // overtyped.
    ed_code->setReadOnly(false);
    ed_code->setNumber(proposeAnbarCode(Tfr_dm::instance().connection()));
    ed_code->setFocus();
}

void Tfr_anbar::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Anbar01"_s).toString());
    // The code is the table's primary key, so it cannot be changed while an existing warehouse is
    // edited.
    ed_code->setReadOnly(true);
    ed_anbar_name->setText(row.value(u"Anbar02"_s).toString());
    const QVariant keeper = row.value(u"Anbar03"_s);
    // A warehouse without a storekeeper gets an empty code box instead of a 0, which would read as
    // a party code.
    ed_code_p->setText(keeper.isNull() ? QString() : QString::number(keeper.toLongLong()));
    cmb_name->setCode(keeper);
    ed_tel->setText(row.value(u"Anbar04"_s).toString());
    ed_address->setText(row.value(u"Anbar05"_s).toString());
    ed_exp->setText(row.value(u"Anbar06"_s).toString());
}

AnbarRecord Tfr_anbar::record() const
{
    AnbarRecord r;
    r.code = int(ed_code->number());
    r.name = ed_anbar_name->text().trimmed();
    r.storekeeper = cmb_name->code();
    r.telephone = ed_tel->text();
    r.address = ed_address->text();
    r.description = ed_exp->text();
    return r;
}

Refusable Tfr_anbar::saveRow()
{
    const QSqlDatabase db = Tfr_dm::instance().connection();
    const AnbarRecord r = record();
    // The last argument tells the check whether a code was typed at all, which the number in the
    // record alone does not show. A refusal is returned before anything is stored.
    if (Refusable refusal = checkAnbar(db, r, formMode(Mode), !ed_code->text().isEmpty()))
        return refusal;
    return saveAnbar(db, r, formMode(Mode));
}

QString Tfr_anbar::rowName() const
{
    return ed_anbar_name->text().trimmed();
}

QString Tfr_anbar::savedMessage() const
{
    return inserting() ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s;
}

DeleteRequest Tfr_anbar::deleteRequest()
{
    const int code = int(ed_code->number());
    DeleteRequest request;
    request.guard = u"SP_D_Anbar"_s;
    request.code = code;
    // The code is captured by value, so the deletion acts on the warehouse that was asked about
    // even if the boxes change before it runs.
    request.remove = [code](const QSqlDatabase &db) { return deleteAnbar(db, code); };
    return request;
}

report::Layout Tfr_anbar::printLayout() const
{
    return listCardLayout(u".:: ليست انبارها"_s,
                          {{u"کد انبار :"_s, u"Anbar01"_s},
                           {u"نام انبار :"_s, u"Anbar02"_s},
                           {u"نام انباردار :"_s, u"Cust02"_s},
                           {u"تلفن :"_s, u"Anbar04"_s},
                           {u"آدرس:"_s, u"Anbar05"_s, true},
                           {u"توضيحات :"_s, u"Anbar06"_s, true}});
}
