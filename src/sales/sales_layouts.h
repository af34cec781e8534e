#pragma once

namespace report {
struct Layout;
}

// The A4 lists the sales registers print: the sale kinds over the dataset frxDB_report,
// and the parties over frxDB_report with Memo_date and Memo_count filled by the form.
report::Layout saleKindsLayout();
report::Layout partiesLayout();
