/*
 * Implements one form, a title box above a grid, for both the food groups and the units. The
 * TitleRegister value given to the constructor picks the column and is passed on to every
 * register_store call. A row's key travels in m_key: loadRow sets it, clearBoxes empties it, and
 * saveRow and deleteRequest hand it on.
 */
#include "catalog/title_registers.h"

#include "core/dm.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"

#include <QAction>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TitleRegisterForm::TitleRegisterForm(TitleRegister which, int menuCode, const QString &caption,
                                     QWidget *parent)
    : RegisterForm(menuCode, Prints::No, parent), m_which(which)
{
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);
    FieldGrid rows(bodyLayout());
    ed_title = rows.edit(caption, u"ed_title"_s, 100);
    // Column name and heading must belong to the same register as the SQL of titleListSql, since
    // the grid shows the title by its column name.
    const bool groups = which == TitleRegister::FoodGroup;
    DBGrid1->setColumns(
        {{groups ? u"FoodG02"_s : u"Vahed02"_s, groups ? u"عنوان گروه غذايي"_s : u"واحد"_s, 280}});
    DBGrid1->setMinimumHeight(260);
    bodyLayout()->addWidget(DBGrid1, 1);
}

void TitleRegisterForm::openList()
{
    DBGrid1->open(Tfr_dm::instance().connection(), titleListSql(m_which));
}

// Dropping the key with the text keeps a new title from carrying the key of the row loaded before.
void TitleRegisterForm::clearBoxes()
{
    m_key = QVariant();
    ed_title->clear();
    ed_title->setFocus();
}

// Positions 0 and 1 must be the key and the title, as the list selects the table's columns in
// their own order.
void TitleRegisterForm::loadRow(const QSqlRecord &row)
{
    m_key = row.value(0);
    ed_title->setText(row.value(1).toString());
}

// The first check answers without a lock; saveTitle looks again under it for a new title. The text
// is stored trimmed, so " box " becomes "box".
Refusable TitleRegisterForm::saveRow()
{
    const QSqlDatabase db = Tfr_dm::instance().connection();
    if (Refusable refusal = checkTitle(db, m_which, ed_title->text(), formMode(Mode)))
        return refusal;
    return saveTitle(db, m_which, formMode(Mode), m_key, ed_title->text().trimmed());
}

QString TitleRegisterForm::rowName() const
{
    return ed_title->text().trimmed();
}

// The key and register are copied into the lambda, so the delete acts on the row loaded when the
// request was made, even if m_key changes before it runs.
DeleteRequest TitleRegisterForm::deleteRequest()
{
    const QVariant key = m_key;
    const TitleRegister which = m_which;
    DeleteRequest request;
    request.guard = titleGuard(which);
    request.code = key;
    request.remove = [key, which](const QSqlDatabase &db) { return deleteTitle(db, which, key); };
    return request;
}

// The food groups are saved without a message.
QString TitleRegisterForm::savedMessage() const
{
    return {};
}

// Selects the last row, index 4 of 5. The list is in key order, so that is the row with the
// highest key. An empty grid is left alone, as it has no such index.
void TitleRegisterForm::listChanged()
{
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(DBGrid1->rowCount() - 1, 0));
}

Tfr_kalaGroup::Tfr_kalaGroup(QWidget *parent)
    : TitleRegisterForm(TitleRegister::FoodGroup, 113, u"عنوان گروه غذايي :"_s, parent)
{
    setObjectName(u"fr_kalaGroup"_s);
    setTitle(u"تعريف گروه غذايي"_s);
}

// Row 0 is chosen after the base class has shown the form, so that this selection is the one that
// stays.
void Tfr_kalaGroup::FormShow()
{
    setTitle(u"تعريف گروه غذايي"_s);
    TitleRegisterForm::FormShow();
    // The food groups open on their first row; a save moves to the last one.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

Tfr_vahed::Tfr_vahed(QWidget *parent)
    : TitleRegisterForm(TitleRegister::Unit, 111, u"واحد :"_s, parent)
{
    setObjectName(u"fr_vahed"_s);
    setTitle(u"تعريف واحد کالا"_s);
}

void Tfr_vahed::FormShow()
{
    setTitle(u"تعريف واحد کالا"_s);
    TitleRegisterForm::FormShow();
}

// The text follows the mode at the moment of the call, so it has to be asked for before the form
// returns to new.
QString Tfr_vahed::savedMessage() const
{
    return inserting() ? u"اطلاعات با موفقيت ثبت شد"_s : u"اطلاعات با موفقيت ويرايش شد"_s;
}
