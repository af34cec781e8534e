/*
 * Lists the cheques drawn on the business's own accounts, ordered by Mali09, with their sum and
 * count. Here the description carries the whole query (rows, order and the source of the totals),
 * so the frame's own search is used and only the totals are overridden. The rows and the totals
 * are two separate statements that receive the same conditions, so chequeBookRows and
 * chequeBookFrom must go on describing the same set of cheques.
 */
#include "reports/rp_check_serial.h"

#include "core/form_registry.h"
#include "reports/cheque_rows.h"
#include "reports/register.h"
#include "treasury/money_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The order is kept apart from the rows because in SQL the conditions must stand before ORDER BY.
// Filters and order name columns with their table, BMali, while the grid uses the bare result
// names.
ReportDescription chequeBookReport()
{
    using F = SearchFilter;
    // One word list serves both the grid and the sheet, so a state reads the same on screen and in
    // the export.
    const CodeWords &states = reportChequeStateWords();
    // The sheet's total column is given by letter: Mali05 is the sixth sheet column, hence 'F',
    // and the letter must follow if columns are added or moved before it.
    return {
        .formName = u"fr_rp_check_serial"_s,
        .title = u"گزارش دسته چک ها               "_s,
        .menuCode = 145,
        .rows = chequeBookRows(),
        .orderBy = u" ORDER BY BMali.Mali09"_s,
        .totalsFrom = chequeBookFrom(),
        .dateColumn = u"BMali.Mali04"_s,
        .filters =
            {
                moneyFilters::onLedger(moneyFilters::amounts()),
                moneyFilters::onLedger(moneyFilters::chequeDates()),
                {F::Digits, u"BMali.Mali08"_s, u"chb_num"_s, u" شماره چک :"_s, {u"ed_num"_s}},
                {F::Lookup,
                 u"BMali.Mali03"_s,
                 u"chb_hesab"_s,
                 u"از حساب بانکي :"_s,
                 {u"ed_code_hesab"_s, u"cmb_bank"_s},
                 {},
                 ReportLookup::BankAccount},
            },
        .columns =
            {
                {u"Mali01"_s, u"سند"_s, 60, false, {}, 21, u"شماره سند"_s},
                {u"Mali04"_s, u"تاريخ"_s, 75, false, {}, 22, u"تاريخ  سند"_s},
                {u"BAcc12"_s, u"حساب پرداخت کننده"_s, 160, false, {}, 50},
                {u"Mali08"_s, u"شماره چک"_s, 90, false, {}, 28},
                {u"Mali09"_s, u"تاريخ چک"_s, 75, false, {}, 22},
                {u"Mali05"_s, u"مبلغ چک"_s, 110, true, {}, 30},
                {u"Mali07"_s, u"وضعيت"_s, 110, false, states, 32},
                {u"Mali10"_s, u"شرح چک"_s, 180, false, {}, 52, u"توضيحات"_s},
            },
        .totals = {{u"ed_sum_kol"_s, u"مجموع مبلغ چک ها :"_s, u"SUM(BMali.Mali05)"_s}},
        .print = {.title = u".:: گزارش دسته چک ها"_s, .landscape = true, .sums = {u"Mali05"_s}},
        .sheet =
            {
                .title = u"گزارش دسته چک ها"_s,
                .sheetName = u"گزارش دسته چک ها"_s,
                .columns =
                    {
                        {u"Mali01"_s, u"شماره سند"_s, 14},
                        {u"Mali04"_s, u"تاريخ سند"_s, 12},
                        {u"BAcc12"_s, u"حساب پرداخت کننده"_s, 25},
                        {u"Mali08"_s, u"شماره چک"_s, 20},
                        {u"Mali09"_s, u"تاريخ چک"_s, 12},
                        {u"Mali05"_s, u"مبلغ چک"_s, 25},
                        {u"Mali07"_s, u"وضعيت"_s, 20, {}, states},
                        {u"Mali10"_s, u"توضيحات"_s, 45},
                    },
                .totalColumns = {'F'},
            },
        .fileStem = u"CheckSerial"_s,
        .openingPreset = ListFrame::Today,
    };
}

} // namespace

Tfr_rp_check_serial::Tfr_rp_check_serial(QWidget *parent) : ReportFrame(chequeBookReport(), parent)
{
    // Starts at "0" so that the label has a value before the first search; the pointer is kept for
    // fillTotals.
    lbl_count = addTotalLabel(u"lbl_count"_s, u"0"_s, u"تعداد :"_s);
}

// Uses the conditions it is given, which hold the bound values too, over the same source that the
// description names in totalsFrom.
void Tfr_rp_check_serial::fillTotals(const ListQuery &where)
{
    // The sum of no cheques has no value: the box stays empty.
    const ChequeTotals totals = chequeTotals(where, chequeBookFrom());
    // Shown as it comes, unlike the paid cheques report, which puts "0" for an empty sum.
    totalBox(u"ed_sum_kol"_s)->setText(totals.sum);
    // The count is a number even when no cheque matches, so the label then reads "0" beside an
    // empty sum box.
    lbl_count->setText(QString::number(totals.count));
}

// Has to be called once before the form can be opened by this name.
void registerChequeBookReport()
{
    FormRegistration(u"Tfr_rp_check_serial"_s, modalForm<Tfr_rp_check_serial>());
}
