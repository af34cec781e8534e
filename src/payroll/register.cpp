/*
 * Registers the core first and then the payroll's tables and forms, once only, however often it is
 * called.
 */
#include "payroll/register.h"

#include "core/register.h"

#include <QtGlobal>

void registerPayroll()
{
    static const bool registered = [] {
        registerCore();
        registerPayrollTables();
        registerOfficeForms();
        registerPayBaseList();
        registerPaySlipList();
        return true;
    }();
    Q_UNUSED(registered);
}
