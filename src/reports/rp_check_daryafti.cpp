/*
 * Lists received cheques with filters on party, bank, number, dates, state and kind, and shows
 * their sum and their number below the grid. receivedChequesReport() builds the description that
 * the constructor passes to ReportFrame. The constructor then adds the count label, which the
 * description does not cover, and fillTotals() sets both figures for the condition of the current
 * search. Rows and totals both come from the helpers for received cheques, which keeps this form
 * free of SQL joins of its own.
 */
#include "reports/rp_check_daryafti.h"

#include "core/amounts.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "reports/cheque_rows.h"
#include "reports/register.h"
#include "treasury/money_list.h"
#include "treasury/list_print.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The filters come from two sources. Those taken from moneyFilters pass through onLedger(), while
// those written out here name their BMali column in full; a new one written by hand needs that
// prefix too. The bank filter has a single box, without the code field that the party filter has.
// The list of cheque kinds starts with an empty entry, so the first real kind is at index 1.
ReportDescription receivedChequesReport()
{
    using F = SearchFilter;
    // The state column Mali07 is put into words from two tables: the grid uses this one, the
    // workbook codeWords(CodeColumn::ChequeState). A wording changed in one does not reach the
    // other. The words for the cheque kind are shared by the grid and the workbook.
    const CodeWords &states = reportChequeStateWords();
    const CodeWords &kinds = codeWords(CodeColumn::ChequeKind);
    // Designated initialisers have to follow the order in which the members are declared, so a new
    // entry cannot be put just anywhere. The grid and the workbook have twelve columns; paper has
    // ten, leaving out the branch Mali12 and the kind Mali25. The printed widths add up to 258,
    // which is why the page is sideways. In the workbook the amount Mali05 is the ninth column,
    // hence the total letter I; a column added before it changes the letter.
    return {
        .formName = u"fr_rp_check_daryafti"_s,
        .title = u"گزارش چک هاي دريافتي               "_s,
        .menuCode = 146,
        .helpCaption = u"راهنماي کليد هاي ميانبر"_s,
        .rows = receivedChequeRows(),
        .totalsFrom = receivedChequeFrom(),
        .dateColumn = u"BMali.Mali04"_s,
        .filters =
            {
                {F::Lookup,
                 u"BMali.Mali03"_s,
                 u"chb_cust"_s,
                 u"طرف حساب :"_s,
                 {u"ed_code_cust"_s, u"cmb_cust"_s},
                 {},
                 ReportLookup::Party},
                moneyFilters::onLedger(moneyFilters::description()),
                moneyFilters::onLedger(moneyFilters::amounts()),
                {F::Lookup,
                 u"BMali.Mali11"_s,
                 u"chb_bank"_s,
                 u"نام بانک"_s,
                 {u"cmb_bank"_s},
                 {},
                 ReportLookup::Bank},
                moneyFilters::onLedger(moneyFilters::chequeNumber()),
                moneyFilters::onLedger(moneyFilters::chequeDates()),
                {F::Text, u"BMali.Mali19"_s, u"chb_hesab"_s, u"شماره حساب :"_s, {u"ed_hesab"_s}},
                moneyFilters::onLedger(moneyFilters::chequeState()),
                {F::Items,
                 u"BMali.Mali25"_s,
                 u"chb_kind_chek"_s,
                 u"نوع چک :"_s,
                 {u"cmb_kind_chek"_s},
                 {},
                 {},
                 {QString(), u"شخصي"_s, u"متفرقه"_s}},
            },
        .columns =
            {
                {u"Mali01"_s, u"سند"_s, 60, false, {}},
                {u"Mali04"_s, u"تاريخ سند"_s, 75, false, {}},
                {u"Cust02"_s, u"(از) طرف حساب"_s, 140, false, {}},
                {u"Mali08"_s, u"شماره چک"_s, 90, false, {}},
                {u"Mali09"_s, u"تاريخ چک"_s, 75, false, {}},
                {u"Bank02"_s, u"نام بانک"_s, 100, false, {}},
                {u"Mali12"_s, u"شعبه"_s, 80},
                {u"Mali19"_s, u"شماره حساب"_s, 100, false, {}},
                {u"Mali05"_s, u"مبلغ"_s, 110, true, {}},
                {u"Mali07"_s, u"وضعيت"_s, 110, false, states},
                {u"Mali25"_s, u"نوع چک"_s, 60, false, kinds},
                {u"Mali10"_s, u"توضيحات"_s, 160, false, {}},
            },
        .totals = {{u"ed_sum_kol"_s, u"مجموع مبلغ چک ها :"_s, u"SUM(BMali.Mali05)"_s}},
        // The state stands before the amount on paper.
        .print = {.title = u".:: گزارش چک هاي دريافتي"_s,
                  .landscape = true,
                  .sums = {u"Mali05"_s},
                  .columns = {{u"Mali01"_s, u"شماره سند"_s, 0, false, {}, 16},
                              {u"Mali04"_s, u"تاريخ سند"_s, 0, false, {}, 20},
                              {u"Cust02"_s, u"(از) طرف حساب"_s, 0, false, {}, 34},
                              {u"Mali08"_s, u"شماره چک"_s, 0, false, {}, 25},
                              {u"Mali09"_s, u"تاريخ چک"_s, 0, false, {}, 20},
                              {u"Bank02"_s, u"نام بانک"_s, 0, false, {}, 24},
                              {u"Mali19"_s, u"شماره حساب"_s, 0, false, {}, 26},
                              {u"Mali07"_s, u"وضعيت سند"_s, 0, false, {}, 30},
                              {u"Mali05"_s, u"مبلغ"_s, 0, true, {}, 28},
                              {u"Mali10"_s, u"توضيحات"_s, 0, false, {}, 35}},
                  .sumCaption = u"مجموع دريافتي ها :"_s},
        .sheet =
            {
                .title = u"چک هاي دريافتي"_s,
                .sheetName = u"گزارش چک هاي دريافتي"_s,
                .columns =
                    {
                        {u"Mali01"_s, u"شماره سند"_s, 14},
                        {u"Mali04"_s, u"تاريخ سند"_s, 12},
                        {u"Cust02"_s, u"(از) طرف حساب"_s, 25},
                        {u"Mali08"_s, u"شماره چک"_s, 25},
                        {u"Mali09"_s, u"تاريخ چک"_s, 25},
                        {u"Bank02"_s, u"نام بانک"_s, 25},
                        {u"Mali12"_s, u"شعبه"_s, 25},
                        {u"Mali19"_s, u"شماره حساب"_s, 25},
                        {u"Mali05"_s, u"مبلغ"_s, 25},
                        {u"Mali07"_s, u"وضعيت سند"_s, 25, {}, codeWords(CodeColumn::ChequeState)},
                        {u"Mali25"_s, u"نوع چک"_s, 25, {}, kinds},
                        {u"Mali10"_s, u"توضيحات"_s, 45},
                    },
                .totalColumns = {'I'},
            },
        .fileStem = u"Cheque-Daryafti"_s,
        .openingPreset = ListFrame::ThisMonth,
        .designAuditAfter = true,
    };
}

} // namespace

Tfr_rp_check_daryafti::Tfr_rp_check_daryafti(QWidget *parent)
    : ReportFrame(receivedChequesReport(), parent)
{
    // The label is made here because the description's totals hold sums, not counts. It has to
    // exist before the first fillTotals(), which writes to it without a check.
    lbl_count = addTotalLabel(u"lbl_count"_s, u"0"_s, u"تعداد :"_s);
}

// Sum and count come from one call with the same condition and the same FROM part, so they speak
// of the same cheques: three cheques of 100, 200 and 300 give 600 and 3. With no cheque found, the
// count reads 0 beside the empty sum.
void Tfr_rp_check_daryafti::fillTotals(const ListQuery &where)
{
    // The sum of no cheques has no value: the box stays empty.
    const ChequeTotals totals = chequeTotals(where, receivedChequeFrom());
    // The name has to match the entry in the description's totals, from which the box is made.
    totalBox(u"ed_sum_kol"_s)->setText(totals.sum);
    lbl_count->setText(QString::number(totals.count));
}


void registerReceivedChequesReport()
{
    // The string is the name under which the form is asked for, so it has to stay the same even if
    // the class is renamed.
    FormRegistration(u"Tfr_rp_check_daryafti"_s, modalForm<Tfr_rp_check_daryafti>());
}
