#pragma once

// The payroll folder's tables and forms (see core/register.h); registers the core
// too.
void registerPayroll();

// The folder's units, each registering its own tables or forms.
void registerPayrollTables();
void registerPayBaseList();
void registerPaySlipList();
