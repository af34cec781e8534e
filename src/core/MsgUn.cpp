#include "core/MsgUn.h"

#include "core/desktop.h"

void ShowMsg(const QString &title, const QString &text)
{
    Desktop::instance().message(title, text);
}
