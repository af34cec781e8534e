#pragma once

// The shell's forms (see core/register.h); registers the core too. The program
// calls it with the function of every feature folder.
void registerShell();

// The units' own registrations, called by registerShell().
void registerUsers();       // users.cpp, with the print layouts of the users' forms
void registerTakhsisMenu(); // TakhsisMenu.cpp
void registerInOutUser();   // InOutUser.cpp
