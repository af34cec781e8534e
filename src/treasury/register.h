#pragma once

// The treasury folder's tables and forms (see core/register.h); registers the core
// too.
void registerTreasury();

// The folder's units, each registering its own tables or forms.
void registerLedgerTable();
void registerTreasuryDeleteGuards();
void registerTreasuryTables();
// The registers the main menu opens.
void registerBank();
void registerHazine();
void registerListBankAcc();
void registerListDNaghd();
// A cash receipt opened read-only by its number (FormRequest::key).
void registerDnaghdView();
void registerListDCheque();
void registerListDPos();
void registerListDHavale();
void registerPos();
void registerSandogh();
// The payments and the transfers between the business's own accounts.
void registerListPnaghd();
void registerListPCheque();
void registerListBankToBank();
void registerListSandoghToBank();
void registerListBankToSandogh();
// Passing received cheques on.
void registerSpendCheque();
// The forms that take back the last operation made on a cheque.
void registerChequeReversals();
// The cheque operations.
void registerAmaliatChequeDaryafti();
