#include "core/YesNo.h"

#include "core/desktop.h"

int AskYesNo(const QString &title, const QString &text)
{
    return Desktop::instance().confirm(title, text);
}
