/*
 * Finds message drafts as the user types and passes one draft's text on. An edit of either box
 * runs a fresh query and refills the one grid, so the list follows the box changed last and not
 * the two together. Confirming, by F2, the button or the grid itself, reads the chosen row, hands
 * its text over and closes the form as accepted.
 */
#include "payroll/search_draft_sms.h"

#include "core/dm.h"
#include "core/form_commands.h"
#include "core/picker.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_SearchDraftSMS::Tfr_SearchDraftSMS(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_SearchDraftSMS"_s);
    setTitle(u"جستجوي پيش نويس ها"_s);
    N1->setVisible(false);
    N2->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_text = rows.edit(u"قسمتي از متن پيش نويس :"_s, u"ed_text"_s);
    ed_code = rows.number(u" کد پيش نويس :"_s, u"ed_code"_s);
    DBGrid1 = namedWidget<StripedGrid>(this, u"DBGrid1"_s);
    // Draft02 is also the field btn_okClick() reads from the grid's record, so the two uses must
    // keep one name.
    DBGrid1->setColumns(
        {{u"Draft01"_s, u"کد"_s, 60, StripedGrid::Number}, {u"Draft02"_s, u"متن"_s, 300}});
    bodyLayout()->addWidget(DBGrid1, 1);

    act_ok = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_SearchDraftSMS::btn_okClick);
    btn_ok = addButton(u"btn_ok"_s, u"تاييد F2"_s, act_ok);
    connect(ed_text, &QLineEdit::textChanged, this, &Tfr_SearchDraftSMS::ed_textChange);
    connect(ed_code, &QLineEdit::textChanged, this, &Tfr_SearchDraftSMS::ed_codeChange);
    connect(DBGrid1, &StripedGrid::doubleClicked, this, &Tfr_SearchDraftSMS::btn_okClick);
    connect(DBGrid1, &StripedGrid::activated, this, &Tfr_SearchDraftSMS::btn_okClick);
}

void Tfr_SearchDraftSMS::FormShow()
{
    ed_text->setFocus();
    // Taking the focus changes no text and so sends no signal; this call gives the grid its first
    // rows.
    ed_textChange();
    Tfr_TemplateSmall::FormShow();
}

void Tfr_SearchDraftSMS::ed_textChange()
{
    const ListQuery q = draftsHolding(ed_text->text());
    guardedRun(objectName(),
               [&] { DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params); });
}

void Tfr_SearchDraftSMS::ed_codeChange()
{
    const ListQuery q = draftsCodedFrom(ed_code->text());
    guardedRun(objectName(),
               [&] { DBGrid1->open(Tfr_dm::instance().connection(), q.sql, q.params); });
}

void Tfr_SearchDraftSMS::btn_okClick()
{
    // An empty result hands an empty text.
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current row the first one stands in, so F2 straight after typing can confirm the top
    // match.
    const QString text =
        DBGrid1->record(current.isValid() ? current.row() : 0).value(u"Draft02"_s).toString();
    handChoice(QStringList{u"Tfr_NewScheduleSMS"_s}, DraftChoice{text}, HandTo::FirstOpen);
    accept();
}
