#pragma once

// The shell's forms (see core/register.h); registers the core too. The program
// calls it with the function of every feature folder.
void registerShell();

// The folder's units, each registering its own forms.
void registerBackupForm();
void registerDefinePath();
void registerTanzimat();
void registerTanzimatPrinter();
void registerUsers();       // users.cpp, with the print layouts of the users' forms
void registerTakhsisMenu(); // TakhsisMenu.cpp
void registerInOutUser();   // InOutUser.cpp
void registerYeaeMali();    // yeae_mali.cpp
void registerChangeYear();  // change_year.cpp
void registerAlarmFirst();  // alarm_first.cpp
