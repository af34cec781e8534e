/*
 * Runs the registration of the core and then of each treasury unit, once per program run.
 */
#include "treasury/register.h"

#include "core/register.h"

#include <QtGlobal>

void registerTreasury()
{
    // A static local is initialised on the first call only, so later calls register nothing again.
    // If a registration throws, it stays uninitialised and the next call starts over.
    static const bool registered = [] {
        registerCore();
        registerLedgerTable();
        registerTreasuryTables();
        registerTreasuryDeleteGuards();
        registerBank();
        registerHazine();
        registerListBankAcc();
        registerListDNaghd();
        registerDnaghdView();
        registerListDCheque();
        registerListDPos();
        registerListDHavale();
        registerPos();
        registerSandogh();
        registerListPnaghd();
        registerListPCheque();
        registerListBankToBank();
        registerListSandoghToBank();
        registerListBankToSandogh();
        registerSpendCheque();
        registerChequeReversals();
        registerAmaliatChequeDaryafti();
        return true;
    }();
    Q_UNUSED(registered);
}
