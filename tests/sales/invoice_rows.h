/*
 * Sets up invoice scenes by running plain SQL inserts through sqlExec, so no form has to be driven
 * first. A test adds parties, cash boxes and banks as it needs them, fills a Header for addSale,
 * and may then call addCourierCash, which writes a ledger row and updates the sale. Order matters
 * where one row leans on another: addBank returns the code that addBankAccount takes, and
 * addCourierCash needs its sale already saved. The food helper touches no table; it fills a
 * ScratchLine in memory.
 */
#pragma once

// Rows the invoice tests start from, written straight into the tables as the
// invoice screen, the settings and the treasury registers would leave them.

#include "core/db/query.h"
#include "core/kinds.h"
#include "sales/scratch_lines.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace invoice_rows {

using namespace Qt::StringLiterals;

inline void addParty(double code, const QString &name, const QString &address = {},
                     const QString &phone = {}, const QString &mobile = {})
{
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust09, Cust04, Cust07, Cust15)"
            " VALUES (:p1, :p2, :p3, :p4, :p5, 0)"_s,
            {{"p1", code}, {"p2", name}, {"p3", address}, {"p4", phone}, {"p5", mobile}});
}

// A saved sale: the header with its amounts; what was paid is written by the tests.
struct Header {
    // The amounts are stored as given; nothing here checks the total against the deductions,
    // additions or VAT, so a test must keep them consistent itself.
    qint64 number = 1;
    QString date = u"1405/09/20"_s;
    double party = 1;
    double total = 0;          // SFact05
    double deductions = 0;     // SFact06
    double additions = 0;      // SFact07
    double discount = 0;       // SFact19
    double vat = 0;            // SFact25
    double courierCost = 0;    // SFact23
    double courierSettled = 0; // SFact24
    QString description;
};

inline void addSale(const Header &h)
{
    // Placeholder numbers follow the column numbers, so p19 fills SFact19 and p2 is absent because
    // SFact02 is fixed at 1. SFact09 repeats the date with a fixed time, for example
    // 1405/09/20--12:30:00.
    sqlExec(u"INSERT INTO BSarFact (SFact01, SFact02, SFact03, SFact04, SFact05, SFact06,"
            " SFact07, SFact08, SFact09, SFact10, SFact11, SFact12, SFact19, SFact23, SFact24,"
            " SFact25) VALUES (:p1, 1, :p3, :p4, :p5, :p6, :p7, :p8, :p9, 0, 0, 0, :p19, :p23,"
            " :p24, :p25)"_s,
            {{"p1", h.number},
             {"p3", h.date},
             {"p4", h.party},
             {"p5", h.total},
             {"p6", h.deductions},
             {"p7", h.additions},
             {"p8", h.description},
             {"p9", h.date + u"--12:30:00"_s},
             {"p19", h.discount},
             {"p23", h.courierCost},
             {"p24", h.courierSettled},
             {"p25", h.vat}});
}

inline ScratchLine food(qint64 item, double quantity, double price, const QString &name,
                        bool kitchen)
{
    ScratchLine line;
    line.item = item;
    line.quantity = quantity;
    line.price = price;
    line.name = name;
    line.kitchen = kitchen;
    return line;
}

inline void addPrinter(const QString &printer, int printList, int copies)
{
    sqlExec(u"INSERT INTO BTanzimatPrinter (TanzP02, TanzP03, TanzP04) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", printer}, {"p2", printList}, {"p3", copies}});
}

inline void addCashBox(int code, const QString &name)
{
    // Acct04 = 1 makes the row a cash box; the delete guard tests use 0 in the same table for an
    // expense heading.
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04) VALUES (:p1, :p2, 0, 1)"_s,
            {{"p1", code}, {"p2", name}});
}

inline int addBank(const QString &name)
{
    sqlExec(u"INSERT INTO BBank (Bank02) VALUES (:p1)"_s, {{"p1", name}});
    // The insert leaves Bank01 to the database, so the code is read back by name. Give each bank
    // in a test its own name, or the code of another one may come back.
    return sqlValue(u"SELECT Bank01 FROM BBank WHERE Bank02 = :p1"_s, {{"p1", name}}).toInt();
}

inline void addBankAccount(int code, int bank, const QString &name)
{
    sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc12) VALUES (:p1, :p2, :p3)"_s,
            {{"p1", code}, {"p2", bank}, {"p3", name}});
}

inline void addTerminal(int code, int bankAccount, const QString &name, bool immediate)
{
    sqlExec(u"INSERT INTO BDevicePos (Pos01, Pos02, Pos04, Pos05, Pos06)"
            " VALUES (:p1, :p2, 1, :p3, :p4)"_s,
            {{"p1", code}, {"p2", bankAccount}, {"p3", immediate}, {"p4", name}});
}

// The courier's cash brought back for an invoice, as the courier settlement writes it.
inline void addCourierCash(qint64 invoice, int cashBox, double courier, double amount)
{
    // On an empty ledger MAX is NULL, so COALESCE gives 0 and the first row gets number 1. The
    // cash box stands in Mali02 with kind 1 in Mali23, the courier in Mali03 with kind 16 in
    // Mali24.
    sqlExec(
        u"INSERT INTO BMali (Mali01, Mali02, Mali03, Mali04, Mali05, Mali06, Mali07,"
        " Mali10, Mali16, Mali18, Mali21, Mali23, Mali24) VALUES ((SELECT COALESCE(MAX(Mali01),"
        " 0) + 1 FROM BMali), :p2, :p3, '1405/09/21', :p5, 2, 1, 'peik', :p16, 1, 18, 1,"
        " 16)"_s,
        {{"p2", cashBox}, {"p3", courier}, {"p5", amount}, {"p16", invoice}});
    // SFact10 is replaced, not added to: after calls with 300 and 200 for one invoice the ledger
    // has both rows, but SFact10 is 200.
    sqlExec(u"UPDATE BSarFact SET SFact10 = :p1 WHERE SFact01 = :p2 AND SFact02 = 1"_s,
            {{"p1", amount}, {"p2", invoice}});
}

} // namespace invoice_rows
