#pragma once

// The helpers most forms use, under the one name the forms include, gathered from
// their topic headers: Jalali dates and date ranges, amounts and their words and the
// keyboard switch. It gathers only core: the ledger helpers (treasury/ledger_helpers.h)
// and the price helpers (sales/price_helpers.h) live with the folders that own their
// tables and are included by the forms that call them. The core library includes the
// topic headers it needs and never this one.
#ifdef NARVEK_CORE_LIBRARY
#error "Inside src/core include core/dates.h, core/amounts.h or core/keyboard.h"
#endif

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/keyboard.h"
