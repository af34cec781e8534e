#pragma once

// Every folder makes its tables, forms and other parts known through one function
// of its own (registerCore(), registerSales(), ...), which the program calls at
// start and a test calls for the folders it uses. Nothing registers itself from a
// static object: a static library would drop such an object unless something else
// in its file were used, so a folder's parts are reached from its function.
//
// Each function may be called any number of times and registers once; a folder's
// function first registers the folders it builds on.

// The core's tables (users, menus, settings, years, logs, help pages).
void registerCore();

// The core's units (core/db/core_tables.cpp).
void registerCoreTables();
