/*
 * Edits one raw-material card. btn_newClick empties the boxes for an insert, loadRow fills them
 * from a list row for an edit, and record() gathers them for btn_sabtClick, which checks and then
 * saves. Mode ties these together: FormShow uses it to choose between a fresh card and a locked
 * code, and saving uses it to tell an insert from an edit. It must therefore be set to edit before
 * the form is shown, or FormShow wipes whatever loadRow put in.
 */
#include "catalog/Kala.h"

#include "catalog/register.h"
#include "catalog/register_store.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/titlebar.h"
#include "core/form_registry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// These codes are passed to checkFormAccess before the unit or warehouse register is opened from
// the card.
constexpr int kUnitMenu = 111;
constexpr int kWarehouseMenu = 112;

// A stock box: a number with an optional fraction, "0" again when emptied.
QLineEdit *stockBox(FieldGrid &rows, const QString &caption, const QString &name)
{
    QLineEdit *box = rows.edit(caption, name, 15);
    // Typing can give "12", "12.5" or ".5", but no sign and no second point. The validator limits
    // typing only; setText bypasses it.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*\\.?[0-9]*"_s), box));
    box->setText(u"0"_s);
    // Setting "0" fires textChanged again, but with a text that is not empty, so the handler stops
    // after one round.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        if (text.isEmpty())
            box->setText(u"0"_s);
    });
    return box;
}

} // namespace

Tfr_Kala::Tfr_Kala(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_Kala"_s);
    setTitle(u"تعريف مواد اوليه"_s);
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"کد کالا :"_s, u"ed_code"_s);
    ed_name = rows.edit(u"نام کالا :"_s, u"ed_name"_s, 150);
    cmb_vahed =
        rows.comboWithButton(u"واحد کالا :"_s, u"cmb_vahed"_s, u"SpeedButton2"_s, SpeedButton2);
    cmb_anbar =
        rows.comboWithButton(u"نام انبار :"_s, u"cmb_anbar"_s, u"SpeedButton1"_s, SpeedButton1);
    ed_price = rows.amount(u"قيمت خريد :"_s, u"ed_price"_s);
    ed_price->setText(u"0"_s);
    connect(ed_price, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            ed_price->setText(u"0"_s);
    });
    ed_mojoodi = stockBox(rows, u"موجودي اول دوره :"_s, u"ed_mojoodi"_s);
    ed_hadeaghal = stockBox(rows, u"حداقل موجودي :"_s, u"ed_hadeaghal"_s);
    ed_hadeaksar = stockBox(rows, u"حداکثر موجودي :"_s, u"ed_hadeaksar"_s);
    ed_date_sabt = rows.date(u"تاريخ ثبت :"_s, u"ed_date_sabt"_s);
    ed_date_engheza = rows.date(u"تاريخ انقضاء :"_s, u"ed_date_engheza"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 300);
    bodyLayout()->addStretch();

    QAction *act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_Kala::btn_newClick);
    QAction *act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_Kala::btn_sabtClick);
    btn_new = addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
    btn_sabt = addButton(u"btn_sabt"_s, u"ثبت   F2"_s, act_sabt);

    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { openRegister(kUnitMenu, u"Tfr_vahed"_s, cmb_vahed); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { openRegister(kWarehouseMenu, u"Tfr_anbar"_s, cmb_anbar); });

    // The lists are filled during construction so that the combos have their entries before
    // loadRow or btn_newClick sets a code.
    guardedRun(u"fr_Kala"_s, [this] {
        fillUnits();
        fillWarehouses();
    });
}

void Tfr_Kala::fillUnits()
{
    cmb_vahed->fill(titleListSql(TitleRegister::Unit), u"Vahed01"_s, u"Vahed02"_s);
}

void Tfr_Kala::fillWarehouses()
{
    cmb_anbar->fill(anbarListSql(), u"Anbar01"_s, u"Anbar02"_s);
}

void Tfr_Kala::openRegister(int menuCode, const QString &form, CodeCombo *combo)
{
    if (!checkFormAccess(menuCode))
        return;
    // The choice is remembered before the register opens, since the list is refilled afterwards
    // and the code has to be set again.
    const QVariant chosen = combo->code();
    FormRegistry::open(form, FormRequest{this});
    guardedRun(u"fr_Kala"_s, [&] {
        // Any combo other than cmb_vahed is taken for the warehouse one, so a third register would
        // need its own case here.
        combo == cmb_vahed ? fillUnits() : fillWarehouses();
        combo->setCode(chosen);
    });
}

void Tfr_Kala::FormShow()
{
    setTitle(u"تعريف مواد اوليه"_s);
    if (formMode(Mode) == FormMode::Insert) {
        btn_newClick();
    } else {
        // The code is locked during an edit, so the save goes out under the code that was loaded.
        ed_code->setReadOnly(true);
        ed_name->setFocus();
    }
    Tfr_TemplateSmall::FormShow();
}

void Tfr_Kala::btn_newClick()
{
    // Pressing the new button during an edit turns the form into an insert, and the next save adds
    // a card instead of changing the loaded one.
    Mode = formModeText(FormMode::Insert);
    ed_code->setReadOnly(false);
    ed_code->clear();
    ed_name->clear();
    ed_price->setText(u"0"_s);
    // Clearing triggers the handler from stockBox, so these boxes end up showing "0", not empty.
    for (QLineEdit *box : {ed_mojoodi, ed_hadeaghal, ed_hadeaksar})
        box->clear();
    ed_date_sabt->setDate(JalaliToday());
    ed_date_engheza->setDate(JalaliToday());
    ed_exp->clear();
    cmb_vahed->setCode({});
    cmb_anbar->setCode({});
    // If no code can be proposed, the code box stays empty and the rest of the cleared card can
    // still be filled in.
    guardedRun(u"fr_Kala"_s,
               [this] { ed_code->setNumber(proposeKalaCode(Tfr_dm::instance().connection())); });
    ed_code->setFocus();
}

void Tfr_Kala::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Kala01"_s).toString());
    ed_name->setText(row.value(u"Kala02"_s).toString());
    cmb_vahed->setCode(row.value(u"Kala03"_s));
    cmb_anbar->setCode(row.value(u"Kala04"_s));
    ed_price->setAmount(row.value(u"Kala05"_s).toDouble());
    // Fifteen digits keep 1234567.5 as it is; the default of six would show 1.23457e+06 and save
    // that rounded value again.
    ed_mojoodi->setText(QString::number(row.value(u"Kala06"_s).toDouble(), 'g', 15));
    // Kala07 is the maximum and Kala08 the minimum, the reverse of the order of the boxes on the
    // form.
    ed_hadeaksar->setText(QString::number(row.value(u"Kala07"_s).toDouble(), 'g', 15));
    ed_hadeaghal->setText(QString::number(row.value(u"Kala08"_s).toDouble(), 'g', 15));
    ed_date_sabt->setDate(row.value(u"Kala09"_s).toString());
    ed_date_engheza->setDate(row.value(u"Kala10"_s).toString());
    ed_exp->setText(row.value(u"Kala11"_s).toString());
}

KalaRecord Tfr_Kala::record() const
{
    KalaRecord r;
    r.code = ed_code->number();
    r.name = ed_name->text().trimmed();
    r.unit = cmb_vahed->code();
    r.warehouse = cmb_anbar->code();
    r.price = ed_price->amount();
    r.opening = ed_mojoodi->text().toDouble();
    r.maximum = ed_hadeaksar->text().toDouble();
    r.minimum = ed_hadeaghal->text().toDouble();
    r.registered = ed_date_sabt->date();
    r.expires = ed_date_engheza->date();
    r.description = ed_exp->text();
    return r;
}

void Tfr_Kala::btn_sabtClick()
{
    // Mode and boxes are read once, so the check and the save work on the same values. The local
    // copy also matters later, because btn_newClick writes to Mode.
    const FormMode mode = formMode(Mode);
    const KalaRecord r = record();
    const QSqlDatabase db = Tfr_dm::instance().connection();
    Refusable refusal;
    if (!guardedRun(u"fr_Kala"_s, [&] {
            // Whether a code was typed is passed separately, since the record holds the code only
            // as a number.
            refusal = checkKala(db, r, mode, !ed_code->text().isEmpty());
            if (!refusal)
                refusal = saveKala(db, r, mode);
        }))
        return;
    // A refusal can come from the check or from the save itself. A run that failed has already
    // returned above, so only a refusal with its own text gets here.
    if (refusal) {
        ShowMsg(refusal->title, refusal->text);
        // The refusal names its box by object name, so the names given in the constructor must
        // match those the store uses. An unknown name only leaves the focus where it is.
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    auto &dm = Tfr_dm::instance();
    // Put together before btn_newClick replaces the code, so the log entry names the material just
    // saved.
    const QString place = title().trimmed() + u"/"_s + ed_code->text();
    if (mode == FormMode::Insert) {
        dm.InOutUser(dm.UserCode, place, u"ثبت"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ثبت شد"_s);
        btn_newClick();
    } else {
        dm.InOutUser(dm.UserCode, place, u"ويرايش"_s);
        ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت ويرايش شد"_s);
        accept();
    }
}
