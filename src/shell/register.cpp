#include "shell/register.h"

#include "core/register.h"

#include <QtGlobal>

void registerShell()
{
    // The shell's forms register here, one call per unit, as they come.
    static const bool registered = [] {
        registerCore();
        registerBackupForm();
        registerDefinePath();
        registerTanzimat();
        registerTanzimatPrinter();
        registerUsers();
        registerTakhsisMenu();
        registerInOutUser();
        registerYeaeMali();
        registerChangeYear();
        registerAlarmFirst();
        return true;
    }();
    Q_UNUSED(registered);
}
