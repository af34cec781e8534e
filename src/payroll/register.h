#pragma once

// The payroll folder's tables and forms (see core/register.h); registers the core
// too.
void registerPayroll();

// The folder's units, each registering its own tables or forms.
void registerPayrollTables();
// The phone book, the notes and the text-message forms.
void registerOfficeForms();
void registerPayBaseList();
void registerPaySlipList();
