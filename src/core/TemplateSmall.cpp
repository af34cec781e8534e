#include "core/TemplateSmall.h"

#include "core/dm.h"
#include "core/widgets/titlebar.h"

Tfr_TemplateSmall::Tfr_TemplateSmall(QWidget *parent)
    : FormFrame(QSize(434, 563), QStringLiteral("Image2"), parent)
{
    setObjectName(QStringLiteral("fr_TemplateSmall"));
}

void Tfr_TemplateSmall::FormShow()
{
    // Read fresh on every showing, so a change in the settings shows on the next form.
    // A stored text that is not a colour leaves the designed colour.
    const QColor color = Tfr_dm::instance().titleColor();
    if (color.isValid())
        Panel1->setColor(color);
}
