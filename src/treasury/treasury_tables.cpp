// The treasury's registers: cash boxes and expense headings (BAccount), banks,
// bank accounts, cheque books and card terminals.

#include "core/db/schema.h"
#include "core/kinds.h"
#include "treasury/opening_balance.h"
#include "treasury/register.h"

void registerTreasuryTables()
{
    // Cash boxes and expense headings side by side, told apart by Acct04; a cash box
    // and a heading may share a code.
    TableRegistration(TableDef("BAccount")
                          .int32("Acct01")
                          .wideText("Acct02", 150)
                          .real("Acct03")
                          .int16("Acct04")
                          .primaryKey({"Acct01", "Acct04"})
                          .keptAcrossYears(carryCashBoxBalances));
    TableRegistration(
        TableDef("BBank").identity32("Bank01").wideText("Bank02", 100).keptAcrossYears());
    TableRegistration(TableDef("BBankAccount")
                          .identity64("BAcc00")
                          .int32("BAcc01")
                          .int32("BAcc02")
                          .wideText("BAcc03", 50)
                          .int32("BAcc04")
                          .text("BAcc05", 100)
                          .real("BAcc06")
                          .wideText("BAcc07", 100)
                          .text("BAcc08", 15)
                          .text("BAcc09", 15)
                          .wideText("BAcc10", 250)
                          .wideText("BAcc11", 250)
                          .wideText("BAcc12", 250)
                          .int32("BAcc13")
                          .wideText("BAcc14", 500)
                          .unique({"BAcc01"})
                          .refersTo("BAcc02", "SP_D_Bank")
                          .keptAcrossYears(carryBankAccountBalances));
    // A book is a range of cheque numbers of one bank account; numbers are whole and
    // may be longer than 32 bits.
    TableRegistration(TableDef("BChequeSerial")
                          .identity32("ChequeS01")
                          .int32("ChequeS02")
                          .int64("ChequeS03")
                          .int64("ChequeS04")
                          .int16("ChequeS05")
                          .wideText("ChequeS06", 250)
                          .wideText("ChequeS07", 50)
                          .fixedText("ChequeS08", 10)
                          .index({"ChequeS02"})
                          .refersTo("ChequeS02", "SP_D_Account")
                          .forKind(kindCode(PartyKind::BankAccount))
                          .keptAcrossYears());

    // A card terminal pays into one bank account (Pos02) and either settles at once
    // (Pos05) or later; receipts through it are keyed by that account.
    TableRegistration(TableDef("BDevicePos")
                          .int32("Pos01")
                          .int32("Pos02")
                          .wideText("Pos03", 50)
                          .boolean("Pos04")
                          .boolean("Pos05")
                          .wideText("Pos06", 100)
                          .primaryKey({"Pos01"})
                          .refersTo("Pos02", "SP_D_Account")
                          .forKind(kindCode(PartyKind::BankAccount))
                          .keptAcrossYears());
}
