#pragma once

#include <QString>

// The shared message box: one confirming button, right to left.
void ShowMsg(const QString &title, const QString &text);
