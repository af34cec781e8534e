#pragma once

// The helpers most forms use, under the one name the forms include, gathered from
// their topic headers: Jalali dates and date ranges, amounts and their words, the keyboard switch,
// and the ledger and price helpers. The last two live with the folders that own
// their tables (src/treasury, src/sales): including this header links nothing, and
// only a program that calls them links those folders. The core library includes
// the topic headers it needs and never this one, so it depends on no feature
// folder.
#ifdef NARVEK_CORE_LIBRARY
#error "Inside src/core include core/dates.h, core/amounts.h or core/keyboard.h"
#endif

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/keyboard.h"
#include "sales/price_helpers.h"
#include "treasury/ledger_helpers.h"
