/*
 * Shows a modal list of keyboard shortcuts read from BShortcut. showFor() must set FormCode before
 * exec(), because FormShow() binds it into the query.
 */
#include "core/shortcut.h"

#include "core/dm.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"

#include <QVBoxLayout>

Tfr_shortcut::Tfr_shortcut(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(QStringLiteral("fr_shortcut"));
    setTitle(QStringLiteral("کليد هاي ميانبر               "));
    // A plain list: no settings pop-up.
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("Title"), QStringLiteral("عنوان"), 260, StripedGrid::Text,
         Qt::AlignCenter},
        {QStringLiteral("Keys"), QStringLiteral("کليد ميانبر"), 120},
    });
    bodyLayout()->addWidget(DBGrid1);
}

void Tfr_shortcut::FormShow()
{
    Tfr_TemplateSmall::FormShow();
    // Rows of FormType 0 appear for every form: code 7 lists types 0 and 7.
    DBGrid1->open(Tfr_dm::instance().connection(),
                  QStringLiteral("select * from BShortcut where FormType=0 or FormType= :para1"),
                  {{"para1", FormCode}});
}

void Tfr_shortcut::showFor(QWidget *owner, int formCode)
{
    // The window can live on the stack because exec() returns only once it is closed.
    Tfr_shortcut list(owner);
    list.FormCode = formCode;
    list.exec();
}
