#pragma once

#include <QString>

// The shared confirm dialog: 6 for yes, 7 for no, 2 when closed by Esc or the
// close box.
int AskYesNo(const QString &title, const QString &text);
