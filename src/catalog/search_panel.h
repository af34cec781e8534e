#pragma once

class Tfr_TemplateMali;

// The catalog's lists show no dates and print no receipts: the date bar's boxes and
// captions and the receipt commands stay out of sight. Their filters are a
// core/search_panel.h description.
void hideDatesAndReceipts(Tfr_TemplateMali &list);
