/*
 * Lists the cheques and transfers paid out of the bank accounts, with their sum and count. The
 * description gives the frame its filters, grid, paper and spreadsheet columns but no SQL:
 * runSearch has the statement built with the filters inside it, keeps it in m_rows and opens the
 * grid on it. fillTotals then wraps that kept statement, so the totals cover just the rows listed,
 * and it depends on runSearch having filled m_rows first.
 */
#include "reports/rp_check_pardakhti.h"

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

// Sets no rows, orderBy or totalsFrom, because the statement comes from runSearch. The column
// names here (Bes, Bed, Mali05 and so on) must therefore match the names that paidChequeRows gives
// its result columns.
ReportDescription paidChequesReport()
{
    using F = SearchFilter;
    // These words serve the grid's state column; the sheet takes its own from codeWords, so a
    // change to one list does not by itself reach the other.
    const CodeWords &states = reportChequeStateWords();
    // Designated initialisers must keep the order in which ReportDescription declares its fields,
    // or this does not compile. In the sheet the total column is a letter: Mali05 is the seventh
    // column, hence 'G', and a column added before it moves the letter to 'H'.
    return {
        .formName = u"fr_rp_check_pardakhti"_s,
        .title = u"گزارش چک هاي پرداختي               "_s,
        .menuCode = 147,
        .dateColumn = u"BMali.Mali04"_s,
        .filters =
            {
                {F::Lookup,
                 u"BMali.Mali03"_s,
                 u"chb_az_hesab"_s,
                 u"از حساب بانکي :"_s,
                 {u"ed_code_hesab"_s, u"cmb_hesab"_s},
                 {},
                 ReportLookup::BankAccount},
                moneyFilters::onLedger(moneyFilters::description()),
                moneyFilters::onLedger(moneyFilters::amounts()),
                moneyFilters::onLedger(moneyFilters::chequeNumber()),
                moneyFilters::onLedger(moneyFilters::chequeDates()),
                moneyFilters::onLedger(moneyFilters::chequeState()),
            },
        .columns =
            {
                {u"Mali01"_s, u"سند"_s, 60},
                {u"Mali04"_s, u"تاريخ سند"_s, 75},
                {u"Bes"_s, u"حساب پرداخت کننده"_s, 140},
                {u"Bed"_s, u"دريافت کننده"_s, 140},
                {u"Mali08"_s, u"شماره چک"_s, 90},
                {u"Mali09"_s, u"تاريخ چک"_s, 75},
                {u"Mali05"_s, u"مبلغ"_s, 110, true},
                {u"Mali07"_s, u"وضعيت سند"_s, 110, false, states},
                {u"Mali10"_s, u"شرح"_s, 160},
            },
        // Added up from the rows the grid shows.
        .totals = {{u"ed_sum_kol"_s, u"مجموع مبلغ چک ها :"_s}},
        .print = {.title = u".:: گزارش چک هاي پرداختي"_s,
                  .landscape = true,
                  .sums = {u"Mali05"_s},
                  // The state stands before the amount on paper.
                  .columns = {{u"Mali01"_s, u"شماره سند"_s, 0, false, {}, 21},
                              {u"Mali04"_s, u"تاريخ سند"_s, 0, false, {}, 20},
                              {u"Bes"_s, u"حساب پرداخت کننده"_s, 0, false, {}, 40},
                              {u"Bed"_s, u"دريافت کننده"_s, 0, false, {}, 40},
                              {u"Mali08"_s, u"شماره چک"_s, 0, false, {}, 25},
                              {u"Mali09"_s, u"تاريخ چک"_s, 0, false, {}, 20},
                              {u"Mali07"_s, u"وضعيت سند"_s, 0, false, {}, 30},
                              {u"Mali05"_s, u"مبلغ"_s, 0, true, {}, 28},
                              {u"Mali10"_s, u"توضيحات"_s, 0, false, {}, 40}},
                  .sumCaption = u"مجموع دريافتي ها :"_s},
        .sheet =
            {
                .title = u"چک هاي پرداختي"_s,
                .sheetName = u"گزارش چک هاي پرداختي"_s,
                .columns =
                    {
                        {u"Mali01"_s, u"شماره سند"_s, 15},
                        {u"Mali04"_s, u"تاريخ سند"_s, 12},
                        {u"Bes"_s, u"پرداخت کننده"_s, 25},
                        {u"Bed"_s, u"دريافت کننده"_s, 25},
                        {u"Mali08"_s, u"شماره چک"_s, 15},
                        {u"Mali09"_s, u"تاريخ چک"_s, 12},
                        {u"Mali05"_s, u"مبلغ"_s, 25},
                        {u"Mali07"_s, u"وضعيت سند"_s, 20, {}, codeWords(CodeColumn::ChequeState)},
                        {u"Mali10"_s, u"توضيحات"_s, 45},
                    },
                .totalColumns = {'G'},
                .dateAlignment = ExportDescription::DateAlignment::Left,
            },
        .fileStem = u"Cheque-Pardakhti"_s,
        .openingPreset = ListFrame::ThisMonth,
        .designAuditAfter = true,
    };
}

} // namespace

Tfr_rp_check_pardakhti::Tfr_rp_check_pardakhti(QWidget *parent)
    : ReportFrame(paidChequesReport(), parent)
{
    // The count is no entry of the description's totals, so its label is added by hand and kept
    // for fillTotals to write.
    lbl_count = addTotalLabel(u"lbl_count"_s, u"0"_s, u"تعداد :"_s);
}

// Replaces the frame's way of running a search, as the conditions have to go inside the statement
// and cannot be added at its end.
void Tfr_rp_check_pardakhti::runSearch(const ListQuery &where)
{
    // The ready-made conditions are left aside; addConditions writes them anew into the part that
    // paidChequeRows passes to the callback.
    Q_UNUSED(where);
    // The period and the ticked filters narrow the one pass over the ledger.
    m_rows = paidChequeRows([this](ListQuery &part) { addConditions(part); });
    // The text and its bound values travel together, and m_rows is set before the grid opens so
    // that the totals can use the same pair.
    openList(m_rows.sql, m_rows.params);
}

void Tfr_rp_check_pardakhti::fillTotals(const ListQuery &where)
{
    // The conditions are already within m_rows.sql; adding them again outside would name BMali
    // columns that the derived table t does not expose.
    Q_UNUSED(where);
    // The sum of the rows the grid shows, counted with them by one statement over the
    // grid's own; "0" when there is none.
    ListQuery values;
    // The wrapped statement still holds its placeholders, so it needs the same values in the same
    // order.
    values.params = m_rows.params;
    // The condition 1 = 1 holds for each row, so t is summed and counted whole.
    const ChequeTotals totals =
        chequeTotals(values, u" FROM ("_s + m_rows.sql + u") t WHERE 1 = 1"_s);
    // The sum arrives as text, and an empty text means there were no rows to add.
    totalBox(u"ed_sum_kol"_s)->setText(totals.sum.isEmpty() ? u"0"_s : totals.sum);
    lbl_count->setText(QString::number(totals.count));
}


// Nothing is registered at load time; the form can be opened by its name only after this function
// has been called.
void registerPaidChequesReport()
{
    FormRegistration(u"Tfr_rp_check_pardakhti"_s, modalForm<Tfr_rp_check_pardakhti>());
}
