#pragma once

#include "core/report/layout.h"

// The printed pay bases: one framed block per row of frxDB_report (the pay-base list's
// rows) with the employee's payroll data, the daily and hourly rates, the additions
// and the deductions (amount + percent); the business name, title, print date (the
// memo Memo_date, which the list fills), time and page above, the footer text of the
// settings below.
report::Layout payBasesLayout();
