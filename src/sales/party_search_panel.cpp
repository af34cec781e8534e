/*
 * Describes the search criteria for parties as a table of filters over the Cust columns and hands
 * it to the generic SearchPanel, which the constructor then asks for the finished check boxes and
 * inputs. The check-box name is the key between the two halves: the string in a filter entry must
 * be the one the constructor looks up. The group combos get their rows through a fill hook that
 * reads BCustomerGroup. After construction, an opener can pin the kind criterion to one role with
 * presetKind().
 */
#include "sales/party_search_panel.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// What the group combos list.
enum class PartyPanelLookup { Group = 1 };

QList<SearchFilter> partyFilters()
{
    using F = SearchFilter;
    // Built apart from the other entries because its item list is set after construction; it goes
    // in last, so it ends the left-hand side.
    SearchFilter kind{F::Items, u"Cust15"_s, u"chb_kind"_s, u"نوع طرف حساب :"_s, {u"cmb_kind"_s}};
    // The items stand for the role codes 0 to 4, in order; none is chosen at first.
    kind.items = {u"خريدار"_s, u"فروشنده"_s, u"انباردار"_s, u"کارمند"_s, u"صندوقدار"_s};
    kind.noChoiceAtStart = true;
    // Row by row, two to a row: the first six criteria down the right side, the rest
    // down the left.
    return {
        {F::NumberRange,
         u"Cust01"_s,
         u"chb_code"_s,
         u"از کد :"_s,
         {u"ed_code1"_s, u"ed_code2"_s},
         u"تا :"_s},
        {F::DateRange,
         u"Cust16"_s,
         u"chb_date_birth"_s,
         u"تاريخ تولد از :"_s,
         {u"ed_date_birth1"_s, u"ed_date_birth2"_s},
         u"تا تاريخ :"_s},
        {F::LookupRange,
         u"Cust03"_s,
         u"chb_group"_s,
         u"از گروه :"_s,
         {u"cmb_group1"_s, u"cmb_group2"_s},
         u"تا گروه :"_s,
         FilterLookup(PartyPanelLookup::Group)},
        {F::DateRange,
         u"Cust29"_s,
         u"chb_date_sabt"_s,
         u"تاريخ ثبت از :"_s,
         {u"ed_date_sabt1"_s, u"ed_date_sabt2"_s},
         u"تا تاريخ :"_s},
        {F::AmountRange,
         u"Cust11"_s,
         u"chb_mande"_s,
         u"مانده از :"_s,
         {u"ed_mande1"_s, u"ed_mande2"_s},
         u"تا :"_s},
        {F::Text, u"Cust30"_s, u"chb_exp"_s, u"  توضيحات :"_s, {u"ed_exp"_s}},
        {F::Text, u"Cust02"_s, u"chb_name"_s, u"نام و نام خانوادگي :"_s, {u"ed_name"_s}},
        {F::Digits, u"Cust07"_s, u"chb_mobile"_s, u"همراه :"_s, {u"ed_mobile"_s}},
        {F::Text, u"Cust09"_s, u"chb_address"_s, u"آدرس :"_s, {u"ed_adress"_s}},
        {F::Digits, u"Cust04"_s, u"chb_tel"_s, u"تلفن :"_s, {u"ed_tel"_s}},
        {F::AmountRange,
         u"Cust18"_s,
         u"chb_hazine"_s,
         u"هزينه پيک از :"_s,
         {u"ed_hazine1"_s, u"ed_hazine2"_s},
         u"تا :"_s},
        kind,
    };
}

SearchPanelHooks partyHooks()
{
    // The lookup argument is ignored because Group is the only value of PartyPanelLookup, so both
    // ends of the range get the same rows. A second lookup value would need a branch here.
    return {.fill = [](CodeCombo *combo, FilterLookup) {
        combo->fill(u"select * from BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
    }};
}

} // namespace

PartySearchPanel::PartySearchPanel(QWidget *parent)
    : SearchPanel(partyFilters(), partyHooks(), parent)
{
    setObjectName(u"pnl_search"_s);
    // The members are shortcuts to widgets the base class holds under the names in partyFilters().
    // Index 0 is the "from" input of a range and 1 the "to" input. The type given to box() has to
    // suit the filter's kind, for example AmountEdit for an AmountRange.
    chb_code = check(u"chb_code"_s);
    ed_code1 = box<DigitEdit>(u"chb_code"_s, 0);
    ed_code2 = box<DigitEdit>(u"chb_code"_s, 1);
    chb_group = check(u"chb_group"_s);
    cmb_group1 = box<CodeCombo>(u"chb_group"_s, 0);
    cmb_group2 = box<CodeCombo>(u"chb_group"_s, 1);
    chb_mande = check(u"chb_mande"_s);
    ed_mande1 = box<AmountEdit>(u"chb_mande"_s, 0);
    ed_mande2 = box<AmountEdit>(u"chb_mande"_s, 1);
    chb_name = check(u"chb_name"_s);
    ed_name = box<QLineEdit>(u"chb_name"_s);
    chb_address = check(u"chb_address"_s);
    ed_adress = box<QLineEdit>(u"chb_address"_s);
    chb_hazine = check(u"chb_hazine"_s);
    ed_hazine1 = box<AmountEdit>(u"chb_hazine"_s, 0);
    ed_hazine2 = box<AmountEdit>(u"chb_hazine"_s, 1);
    chb_date_birth = check(u"chb_date_birth"_s);
    ed_date_birth1 = box<DateEdit>(u"chb_date_birth"_s, 0);
    ed_date_birth2 = box<DateEdit>(u"chb_date_birth"_s, 1);
    chb_date_sabt = check(u"chb_date_sabt"_s);
    ed_date_sabt1 = box<DateEdit>(u"chb_date_sabt"_s, 0);
    ed_date_sabt2 = box<DateEdit>(u"chb_date_sabt"_s, 1);
    chb_exp = check(u"chb_exp"_s);
    ed_exp = box<QLineEdit>(u"chb_exp"_s);
    chb_mobile = check(u"chb_mobile"_s);
    ed_mobile = box<DigitEdit>(u"chb_mobile"_s);
    chb_tel = check(u"chb_tel"_s);
    ed_tel = box<DigitEdit>(u"chb_tel"_s);
    chb_kind = check(u"chb_kind"_s);
    cmb_kind = box<QComboBox>(u"chb_kind"_s);
}

void PartySearchPanel::presetKind(int kind)
{
    chb_kind->setChecked(true);
    // The combo index doubles as the role code, so a `kind` of 1 selects the second item. Both
    // boxes are locked afterwards, since a user who could untick the check box would clear the
    // preset.
    cmb_kind->setCurrentIndex(kind);
    chb_kind->setEnabled(false);
    cmb_kind->setEnabled(false);
}
