/*
 * Keeps the register of message drafts, numbered texts that are added, changed and deleted above a
 * grid listing them. RegisterForm drives the work, and the overrides here fill its steps with the
 * draft table's queries from the office store. The picked code ties the steps together: loading a
 * row sets it, clearing the boxes resets it to 0, and saving and deleting act on it.
 */
#include "payroll/draft_sms.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "payroll/office_store.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfr_DraftSMS::Tfr_DraftSMS(QWidget *parent) : RegisterForm(0, Prints::No, parent)
{
    setObjectName(u"fr_DraftSMS"_s);
    setTitle(u"تعريف پيش نويس پيام ها"_s);
    N1->setVisible(false);
    N2->setVisible(false);
    btn_sabt->setText(u"ثبت F2"_s);

    FieldGrid rows(bodyLayout());
    ed_code = rows.edit(u" کد:"_s, u"ed_code"_s);
    ed_code->setReadOnly(true);
    mm_text = namedWidget<QPlainTextEdit>(this, u"mm_text"_s);
    mm_text->setTabChangesFocus(true);
    mm_text->setMaximumHeight(110);
    rows.add(u"متن پيشنويس :"_s, mm_text);
    rows.markRequired();
    setEnterTarget(ed_code, mm_text);

    DBGrid1->setColumns({{u"Draft01"_s, u"کد"_s, 60, StripedGrid::Number},
                         {u"Draft02"_s, u"متن پيش نويس"_s, 320}});
    bodyLayout()->addWidget(DBGrid1, 1);
}

void Tfr_DraftSMS::openList()
{
    DBGrid1->open(Tfr_dm::instance().connection(), u"SELECT * FROM BDraftSMS ORDER BY Draft01"_s);
    // The list is sorted by Draft01, so the last row is the highest code. With an empty list the
    // index passed is -1.
    DBGrid1->selectRow(DBGrid1->rowCount() - 1);
}

void Tfr_DraftSMS::clearBoxes()
{
    m_picked = 0;
    mm_text->clear();
    // This number is only a proposal for display. The save draws its own, and saveRow then puts
    // the code really used into the box.
    ed_code->setText(QString::number(nextDraftCode(Tfr_dm::instance().connection())));
    mm_text->setFocus();
}

void Tfr_DraftSMS::loadRow(const QSqlRecord &row)
{
    m_picked = row.value(u"Draft01"_s).toInt();
    ed_code->setText(row.value(u"Draft01"_s).toString());
    mm_text->setPlainText(row.value(u"Draft02"_s).toString());
}

Refusable Tfr_DraftSMS::saveRow()
{
    // In insert mode saveDraft ignores m_picked, so the 0 left by clearBoxes is never written as a
    // code.
    const DraftSave saved = saveDraft(Tfr_dm::instance().connection(), m_picked,
                                      mm_text->toPlainText(), formMode(Mode));
    if (!saved.refusal)
        ed_code->setText(QString::number(saved.code));
    return saved.refusal;
}

QString Tfr_DraftSMS::rowName() const
{
    return ed_code->text();
}

QString Tfr_DraftSMS::savedMessage() const
{
    return inserting() ? u"اطلاعات با موفقيت ثبت شد"_s : u"تغييرات درخواستي اعمال گرديد"_s;
}

DeleteRequest Tfr_DraftSMS::deleteRequest()
{
    // The code is copied so that the callback keeps the row asked about, even if m_picked changes
    // before it runs.
    const int code = m_picked;
    return {.code = code,
            .remove = [code](const QSqlDatabase &db) { return deleteDraft(db, code); },
            .question = u"آيا رکورد مورد نظر حذف گردد؟"_s};
}

bool Tfr_DraftSMS::removePicked()
{
    if (!RegisterForm::removePicked())
        return false;
    ShowMsg(u"پيام"_s, u"اطلاعات با موفقيت حذف گرديد"_s);
    return true;
}
