// The money ledger BMali: one row per movement of an amount from a credit account
// to a debit account. An account is a code together with its PartyKind, so every
// index that finds an account's rows carries the kind of the same side.

#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/kinds.h"
#include "treasury/register.h"

#include <QSqlDatabase>

namespace {

// Document numbers are the largest plus one, taken inside the saving transaction;
// this key turns a second station's save of the same number into a unique
// violation that the saver retries with a fresh number. Opening balances carry
// minus their account's code, shared by a cash box, a bank account and a party of
// the same code, so only document numbers are covered.
void createDocumentNumberKey(const QSqlDatabase &db)
{
    sqlExec(db, QStringLiteral("CREATE UNIQUE INDEX UQ_BMali_Mali01 ON BMali (Mali01)"
                               " WHERE Mali01 > 0"));
}

} // namespace

void registerLedgerTable()
{
    TableRegistration(
        TableDef("BMali")
            .identity64("Mali00")
            .real("Mali01")
            .real("Mali02")
            .real("Mali03")
            .fixedText("Mali04", 10)
            .real("Mali05")
            .int16("Mali06")
            .int16("Mali07")
            .wideText("Mali08", 100)
            .fixedText("Mali09", 10)
            .wideText("Mali10", 250)
            .int32("Mali11")
            .wideText("Mali12", 100)
            .wideText("Mali13", 100)
            .real("Mali14")
            .fixedText("Mali15", 10)
            .int64("Mali16")
            .real("Mali17")
            .int16("Mali18")
            .wideText("Mali19", 100)
            .wideText("Mali20", 100)
            .int16("Mali21")
            .boolean("Mali22")
            .int32("Mali23")
            .int32("Mali24")
            .int16("Mali25")
            // Balances sum an account's side up to a date
            // without reading the table.
            .index({"Mali02", "Mali23", "Mali04", "Mali05"})
            .index({"Mali03", "Mali24", "Mali04", "Mali05"})
            // An account's ledger, side by side, in the order it is shown (document
            // number, then row id) without a sort, so a block of it costs a block.
            .index({"Mali23", "Mali02", "Mali01", "Mali00"})
            .index({"Mali24", "Mali03", "Mali01", "Mali00"})
            // Document lists: one kind over a period.
            .index({"Mali21", "Mali04"})
            // An invoice's postings and settlements.
            .index({"Mali16", "Mali18"})
            // Cheques of one movement between two kinds of account by their due date:
            // the received cheques the daily overview shows at start-up.
            .index({"Mali06", "Mali23", "Mali24", "Mali09"})
            // A state's amounts on one side of one kind of account, grouped by the account:
            // the daily overview's collected sums of every bank account, read from these
            // alone and not from a year of card receipts.
            .index({"Mali07", "Mali23", "Mali02", "Mali05"})
            .index({"Mali07", "Mali24", "Mali03", "Mali05"})
            // Documents of one kind in one state over a period: the card receipts the daily
            // overview shows as not yet collected.
            .index({"Mali21", "Mali07", "Mali04"})
            .fill(createDocumentNumberKey)
            .requiresIndex("UQ_BMali_Mali01")
            // Either side names a party or courier, or an account of the side's kind (a cash
            // box, a bank account, an expense heading); a lodged cheque names its bank account
            // and a cheque in hand its cash box in Mali17; a cheque or slip names its bank.
            .refersTo("Mali02", "SP_D_Customer", "Mali23", kindCode(PartyKind::Party))
            .refersTo("Mali03", "SP_D_Customer", "Mali24", kindCode(PartyKind::Party))
            .refersTo("Mali02", "SP_D_Customer", "Mali23", kindCode(PartyKind::Courier))
            .refersTo("Mali03", "SP_D_Customer", "Mali24", kindCode(PartyKind::Courier))
            .refersToOfKind("Mali02", "SP_D_Account", "Mali23")
            .refersToOfKind("Mali03", "SP_D_Account", "Mali24")
            .refersTo("Mali17", "SP_D_Account", "Mali23", kindCode(PartyKind::BankAccount))
            .forKind(kindCode(PartyKind::BankAccount))
            .refersTo("Mali17", "SP_D_Account", "Mali23", kindCode(PartyKind::ReceivedDocuments))
            .forKind(kindCode(PartyKind::CashBox))
            .refersTo("Mali11", "SP_D_Bank")
            .yearlyDocuments());
}
