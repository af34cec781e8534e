/*
 * Sets up the ledger of a single party. The searching and the choice of party are left to
 * LedgerReport; this code supplies the columns, texts and export layout, and the options that make
 * the general ledger a party ledger with whole numbers.
 */
#include "reports/rp_gardesh_customer.h"

#include "core/form_registry.h"
#include "core/kinds.h"
#include "reports/register.h"

using namespace Qt::StringLiterals;

// Static, as it runs while the base class is still being constructed.
ReportDescription Tfr_rp_gardesh_customer::describe()
{
    ReportDescription d;
    d.formName = u"fr_rp_gardesh_customer"_s;
    d.title = u"گزارش دفتر معين طرف حساب"_s;
    d.menuCode = 143;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    d.dateColumn = u"Mali04"_s;
    // The ledger needs a party before it can list anything, so opening the form does not start a
    // search.
    d.searchAtOpening = false;
    // The grid reads the TRep columns: debit in TRep03, credit in TRep04 and the balance in
    // TRep05.
    d.columns = {
        {u"TRep01"_s, u"شماره سند"_s, 80, false, {}, 18},
        {u"TRep02"_s, u"تاريخ"_s, 85, false, {}, 20, u"تاريخ "_s},
        {u"TRep07"_s, u"شرح"_s, 230, false, {}, 56},
        {u"TRep03"_s, u"مبلغ بدهکار"_s, 110, true, {}, 23},
        {u"TRep04"_s, u"مبلغ بستاتکار"_s, 110, true, {}, 23, u"مبلغ بستانکار"_s},
        {u"TRep05"_s, u"مانده"_s, 110, true, {}, 23, u"مبلغ مانده"_s},
        {u"TRep06"_s, u"تشخيص"_s, 70, false, {}, 15, u"ت"_s},
    };
    // Only the balance has a box; it has no SQL expression here, so its value has to come from the
    // base class.
    d.totals = {{u"ed_sum_mande"_s, u"مانده حساب :"_s}};
    d.print = {u".:: گزارش دفتر معين طرف حساب"_s};
    d.sheet = {.title = u"دفتر معين"_s,
               .sheetName = u"دفتر معين"_s,
               .columns = {{u"TRep01"_s, u"شماره سند"_s, 14},
                           {u"TRep02"_s, u"تاريخ سند"_s, 12},
                           {u"TRep07"_s, u"شرح"_s, 50},
                           {u"TRep03"_s, u"مبلغ بدهکار"_s, 25},
                           {u"TRep04"_s, u"مبلغ بستانکار"_s, 25},
                           {u"TRep05"_s, u"مبلغ مانده"_s, 25},
                           {u"TRep06"_s, u"تشخيص"_s, 10}}};
    d.fileStem = u"DaftarMoeen"_s;
    return d;
}

// The kind and the lookup must both mean a party, or the name chosen would be matched against rows
// of another kind. noChoice is the message asking for a party.
Tfr_rp_gardesh_customer::Tfr_rp_gardesh_customer(QWidget *parent)
    : LedgerReport(describe(),
                   {.kind = kindCode(PartyKind::Party),
                    .wholeNumbers = true,
                    .label = u"نام طرف حساب :"_s,
                    .lookup = ReportLookup::Party,
                    .noChoice = u"لطفا نام طرف حساب را وارد نمائيد"_s,
                    .picker = true},
                   parent)
{
}

// Makes the form known by its name, and so must run before anything asks for it.
void registerPartyLedgerReport()
{
    FormRegistration(u"Tfr_rp_gardesh_customer"_s, modalForm<Tfr_rp_gardesh_customer>());
}
