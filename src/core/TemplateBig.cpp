/*
 * Passes the wide forms' size and image name to FormFrame.
 */
#include "core/TemplateBig.h"

Tfr_TemplateBig::Tfr_TemplateBig(QWidget *parent)
    : FormFrame(QSize(884, 562), QStringLiteral("Image4"), parent)
{
    setObjectName(QStringLiteral("fr_TemplateBig"));
}
