/*
 * Proposes codes for card terminals and writes or deletes their BDevicePos rows. A save checks the
 * typed fields first, then inserts or updates inside saveUnderFreshNumber(). What the user can
 * mend comes back as a Refusal naming the box to focus, and an empty result means the row was
 * written.
 */
#include "treasury/pos_store.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/dm.h"

using namespace Qt::StringLiterals;

PosStore::PosStore() : m_db(Tfr_dm::instance().connection()) {}

int PosStore::proposeCode() const
{
    return int(proposeNumber(m_db, NumberSeries::codes(u"BDevicePos"_s, u"Pos01"_s)));
}

Refusable PosStore::save(const Terminal &terminal, bool inserting) const
{
    // Tests whether a code was given, not its value: a code of 0 passes.
    if (!terminal.code)
        return Refusal{u"پيام"_s, u"لطفا کد پايانه را وارد نمائيد"_s, u"ed_code"_s};
    if (!terminal.bankAccount)
        return Refusal{u"پيام"_s, u"لطفا نام حساب بانکي را انتخاب نمائيد"_s, u"cmb_bank_acc"_s};
    if (terminal.name.isEmpty())
        return Refusal{u"پيام"_s, u"لطفا نام پايانه را وارد نمائيد"_s, u"ed_name"_s};

    // Built after the checks, because dereferencing an empty optional is undefined. Both
    // statements below take their values from here.
    const SqlParams columns{{"p01", *terminal.code},     {"p02", *terminal.bankAccount},
                            {"p03", terminal.number},    {"p04", terminal.active},
                            {"p05", terminal.immediate}, {"p06", terminal.name}};
    const NumberSeries terminals = NumberSeries::codes(u"BDevicePos"_s, u"Pos01"_s);
    Refusable refusal;
    saveUnderFreshNumber(m_db, {terminals}, [&](Numbers &numbers) {
        // Cleared at the start of the body, so a refusal from an earlier run cannot outlive a
        // repeat.
        refusal = std::nullopt;
        if (!inserting) {
            // Pos01 picks the row and is not itself changed, so an edit cannot renumber a
            // terminal.
            sqlEditRow(m_db,
                       u"UPDATE BDevicePos SET Pos02 = :p02, Pos03 = :p03, Pos04 = :p04,"
                       " Pos05 = :p05, Pos06 = :p06 WHERE Pos01 = :p01"_s,
                       columns);
            return;
        }
        // Under the register's lock: a code another station saved meanwhile is told
        // in the form's words, not met as the table's key.
        numbers.lock();
        if (!sqlValue(m_db, u"SELECT 1 FROM BDevicePos WHERE Pos01 = :p1"_s,
                      {{"p1", *terminal.code}})
                 .isNull()) {
            refusal = Refusal{u"اخطار"_s, u"کد پايانه تکراري مي باشد"_s, u"ed_code"_s};
            return;
        }
        sqlExec(m_db,
                u"INSERT INTO BDevicePos (Pos01, Pos02, Pos03, Pos04, Pos05, Pos06)"
                " VALUES (:p01, :p02, :p03, :p04, :p05, :p06)"_s,
                columns);
    });
    return refusal;
}

bool PosStore::remove(int code) const
{
    // False when no row had this code.
    return rowsTouched(
               sqlExec(m_db, u"DELETE FROM BDevicePos WHERE Pos01 = :p1"_s, {{"p1", code}})) > 0;
}
