/*
 * Shows the fiscal years in a grid above which a year can be added or its description changed, and
 * makes a double-clicked year the default. Mode steers saving: opening the form and the new
 * command set Insert with a proposed year, while a click on a row loads it and sets Edit. The
 * database work is left to the functions of year_store; those that throw DbError run inside
 * guardedRun, whereas CreateYear reports its result as an outcome that createYear turns into
 * messages. The grid is read again after each save or change of default that was carried out.
 */
#include "shell/yeae_mali.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/wait.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "shell/year_store.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Message = u"پيام"_s;

} // namespace

Tfr_yeae_mali::Tfr_yeae_mali(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_yeae_mali"_s);
    // The trailing spaces belong to the caption only; btn_sabtClick trims them before using the
    // title in the audit text.
    setTitle(u" تعريف سال مالي              "_s);
    // The pop-up offers only the help entry, which has nothing to show here.
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    FieldGrid rows(bodyLayout());
    ed_code = rows.number(u"سال مالي :"_s, u"ed_code"_s);
    ed_code->setMaxLength(4);
    rows.markRequired();
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 100);

    DBGrid1 = new StripedGrid(this);
    // Year03 is stored as 0 or 1 and shown in words through codeWords; the row colour below still
    // tests the stored number.
    DBGrid1->setColumns({
        {u"Year01"_s, u"سال مالي"_s, 90, StripedGrid::Number},
        {u"Year02"_s, u"توضيحات"_s, 200},
        {u"Year03"_s, u"پيش فرض"_s, 70, StripedGrid::Text, {}, codeWords(CodeColumn::DefaultYear)},
    });
    // The default year stands out in money green.
    DBGrid1->setRowColour([](const QSqlRecord &row) {
        return row.value(u"Year03"_s).toInt() == 1 ? QColor(0xc0, 0xdc, 0xc0) : QColor();
    });
    bodyLayout()->addWidget(DBGrid1, 1);
    connect(DBGrid1, &StripedGrid::clicked, this,
            [this](const QModelIndex &index) { DBGrid1CellClick(index.row()); });
    connect(DBGrid1, &StripedGrid::doubleClicked, this,
            [this](const QModelIndex &index) { DBGrid1DblClick(index.row()); });

    act_sabt = addCommand(u"act_sabt"_s, Qt::Key_F2, &Tfr_yeae_mali::btn_sabtClick);
    act_new = addCommand(u"act_new"_s, Qt::Key_F4, &Tfr_yeae_mali::btn_newClick);
    addButton(u"btn_sabt"_s, u"ثبت    F2"_s, act_sabt);
    addButton(u"btn_new"_s, u"جديد   F4"_s, act_new);
}

void Tfr_yeae_mali::FormShow()
{
    // The list is opened first, then the boxes are put into Insert, so the form starts with a
    // proposed year and not with a row left from an earlier Edit.
    openGrid();
    btn_newClick();
    Tfr_TemplateSmall::FormShow();
}

void Tfr_yeae_mali::done(int result)
{
    DBGrid1->close();
    Tfr_TemplateSmall::done(result);
}

void Tfr_yeae_mali::openGrid()
{
    guardedRun(objectName(),
               [this] { DBGrid1->open(Tfr_dm::instance().connection(), Tfr_dm::qry_year()); });
}

void Tfr_yeae_mali::btn_newClick()
{
    // Also the way out of Edit: the year box, locked by a click on the grid, becomes writable
    // again.
    Mode = formModeText(FormMode::Insert);
    ed_code->setReadOnly(false);
    ed_code->clear();
    ed_exp->clear();
    int next = 1;
    // With 1403 as the largest listed year the box gets 1404, and with an empty list 1. If the
    // query fails the box stays empty, so the initial value of next is not offered as a proposal.
    if (guardedRun(objectName(), [&] { next = ProposeNextYear(); }))
        ed_code->setText(QString::number(next));
    ed_code->setFocus();
}

void Tfr_yeae_mali::DBGrid1CellClick(int row)
{
    const QSqlRecord record = DBGrid1->record(row);
    if (record.isEmpty())
        return;
    Mode = formModeText(FormMode::Edit);
    ed_code->setText(record.value(u"Year01"_s).toString());
    // The year is the key the update looks for, and it names the year's database, so in Edit only
    // the description can be changed.
    ed_code->setReadOnly(true);
    ed_exp->setText(record.value(u"Year02"_s).toString());
}

void Tfr_yeae_mali::btn_sabtClick()
{
    if (!checkSaveRight(MenuCode, Mode))
        return;
    if (ed_code->text().isEmpty()) {
        ShowMsg(Message, u"لطفا سال مالي را وارد نمائيد"_s);
        ed_code->setFocus();
        return;
    }
    const int year = ed_code->text().toInt();
    // An empty description is replaced by the standard words and the year, such as 1404, and
    // written back to the box so the user sees what is being saved.
    const QString description = yearDescription(year, ed_exp->text());
    ed_exp->setText(description);
    const QString place = title().trimmed() + u'/' + QString::number(year);
    Tfr_dm &dm = Tfr_dm::instance();
    // Edit touches the description in the current database only. The audit row is written after
    // the update has gone through, and the form stays in Edit on the same year.
    if (formMode(Mode) == FormMode::Edit) {
        if (!guardedRun(objectName(), [&] { saveYearDescription(year, description); }))
            return;
        dm.InOutUser(dm.UserCode, place, u"ويرايش"_s);
        openGrid();
        return;
    }
    // Refuses a year the current database lists already. A year that is not listed but whose
    // database exists gets past this check and is dealt with by CreateYear.
    bool listed = false;
    if (!guardedRun(objectName(), [&] { listed = yearListed(year); }))
        return;
    if (listed) {
        ShowMsg(Message, u"سال مالي وارد شده تکراري مي باشد"_s);
        ed_code->setFocus();
        return;
    }
    const bool created = createYear(year, description);
    if (created)
        dm.InOutUser(dm.UserCode, place, u"ثبت"_s);
    // Read again after a failure too, but the boxes are cleared only on success, so the typed year
    // and description remain for another try.
    openGrid();
    if (created)
        btn_newClick();
}

bool Tfr_yeae_mali::createYear(int year, const QString &description)
{
    YearCreation made;
    {
        // The inner block ends the life of the wait window before a message is shown. CreateYear
        // reports 10, 70, 80 and 100 through the callback on a full run; a year whose database was
        // already whole starts at 80.
        WaitForm wait;
        made = CreateYear(year, description, [&wait](int share) { wait.set(share); });
    }
    Tfr_dm &dm = Tfr_dm::instance();
    switch (made.outcome) {
    case YearCreation::DatabaseExists:
        // Another year's data may be in it: never replaced from here.
        ShowMsg(u"خطا"_s,
                u"بانک اطلاعاتي %1 از قبل وجود دارد؛ سال مالي ايجاد نشد"_s.arg(made.database));
        ed_code->setFocus();
        return false;
    case YearCreation::Failed:
        if (made.kept)
            // Its documents are there: saving the year again finishes its listing.
            ShowMsg(u"خطا"_s, u"ايجاد سال جديد با شکست مواجه شد\nبانک اطلاعاتي %1 از قبل"
                              " وجود داشت و با اسناد آن دست نخورده ماند؛ با ثبت دوباره سال"
                              " مالي، سال در فهرست سال ها مي آيد"_s.arg(made.database));
        else
            ShowMsg(u"خطا"_s, u"ايجاد سال جديد با شکست مواجه شد"_s);
        // The message gives no technical reason; the cause goes to the log.
        dm.Log(objectName(), made.error);
        return false;
    case YearCreation::Created:
        break;
    }
    ShowMsg(Message, u"سال مــالي جديد ايجـــاد شد"_s);
    // These are other years' databases that did not take the new row. The year itself stands, so
    // each one is reported and the result is still true.
    for (const QString &failure : made.copyFailures)
        Desktop::instance().error(failure);
    return true;
}

void Tfr_yeae_mali::DBGrid1DblClick(int row)
{
    const QSqlRecord record = DBGrid1->record(row);
    if (record.isEmpty())
        return;
    // The default year is a change to every year's list.
    if (!checkSaveRight(MenuCode, FormMode::Edit))
        return;
    if (AskYesNo(u"تاييد"_s, u"آيا از تغيير سال مالي پيش فرض اطمينان داريد؟؟"_s) != Desktop::Yes)
        return;
    const int year = record.value(u"Year01"_s).toInt();
    DefaultYearChange change;
    // Three results are told apart: the year's own database could not be opened and nothing was
    // changed, every database was updated, or some were not. Each database has its own
    // transaction, so a failure in one leaves the others with the new default.
    if (guardedRun(objectName(), [&] { change = SetDefaultYear(year); })) {
        if (!change.found)
            ShowMsg(Message, u"پايگاه داده مورد نظر وجود ندارد"_s);
        else if (change.failures.isEmpty())
            ShowMsg(Message, u"سال مالي پيش فرض با موفقيت تغيير کرد"_s);
        else
            ShowMsg(u"خطا"_s, u"سال مالي پيش فرض در اين بانک هاي اطلاعاتي تغيير نکرد:\n"_s +
                                  change.failures.join(u'\n'));
    }
    openGrid();
}

void registerYeaeMali()
{
    FormRegistration(u"Tfr_yeae_mali"_s, modalForm<Tfr_yeae_mali>());
}
