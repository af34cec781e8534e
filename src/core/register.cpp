/*
 * A static's initializer runs registerCoreTables() on the first call only.
 */
#include "core/register.h"

#include <QtGlobal>

void registerCore()
{
    static const bool registered = [] {
        registerCoreTables();
        return true;
    }();
    Q_UNUSED(registered);
}
