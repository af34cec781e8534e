/*
 * Adds two action buttons to ListFrame and keeps the returned pointers public, so derived reports
 * can reach them.
 */
#include "core/TemplateReport.h"

#include <QPushButton>

Tfr_TemplateReport::Tfr_TemplateReport(QWidget *parent) : ListFrame(parent)
{
    setObjectName(QStringLiteral("fr_TemplateReport"));
    btn_print =
        addButton(QStringLiteral("btn_print"), QStringLiteral("چاپ گزارش  Ctrl+P"), act_print);
    btn_excel =
        addButton(QStringLiteral("btn_excel"), QStringLiteral("خروجي اکسل  Ctrl+ E"), act_excel);
}
