/*
 * Calls the six folders' register functions in turn, beginning with the shell's, which also runs
 * registerCore.
 */
#include "shell/program_register.h"

#include "catalog/register.h"
#include "payroll/register.h"
#include "reports/register.h"
#include "sales/register.h"
#include "shell/register.h"
#include "treasury/register.h"

void registerProgram()
{
    registerShell();
    registerSales();
    registerTreasury();
    registerCatalog();
    registerPayroll();
    registerReports();
}
