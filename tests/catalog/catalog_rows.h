/*
 * Puts minimal rows into the catalog tables with plain inserts, so no form and none of its checks
 * takes part. Units and groups get their id from the database and hand it back; parties,
 * warehouses, materials and foods take the code the test gives.
 */
#pragma once

// Rows the catalog tests start from, written straight into the tables.

#include "core/db/query.h"
#include "core/kinds.h"

#include <QString>

namespace catalog_rows {

// The new id is read back by title, so a test must not add the same title twice; addGroup works
// the same way.
inline int addUnit(const QString &title)
{
    sqlExec(QStringLiteral("INSERT INTO BVahed (Vahed02) VALUES (:p1)"), {{"p1", title}});
    return sqlValue(QStringLiteral("SELECT Vahed01 FROM BVahed WHERE Vahed02 = :p1"),
                    {{"p1", title}})
        .toInt();
}

inline int addGroup(const QString &title)
{
    sqlExec(QStringLiteral("INSERT INTO BFoodGroup (FoodG02) VALUES (:p1)"), {{"p1", title}});
    return sqlValue(QStringLiteral("SELECT FoodG01 FROM BFoodGroup WHERE FoodG02 = :p1"),
                    {{"p1", title}})
        .toInt();
}

inline void addParty(double code, const QString &name, PartyRole role)
{
    sqlExec(
        QStringLiteral("INSERT INTO BCustomer (Cust01, Cust02, Cust15) VALUES (:p1, :p2, :p3)"),
        {{"p1", code}, {"p2", name}, {"p3", kindCode(role)}});
}

inline void addWarehouse(int code, const QString &name)
{
    sqlExec(QStringLiteral("INSERT INTO BAnbar (Anbar01, Anbar02) VALUES (:p1, :p2)"),
            {{"p1", code}, {"p2", name}});
}

inline void addMaterial(qint64 code, const QString &name, double price, int unit = 0)
{
    // The unit is bound before the price, the reverse of the parameter order.
    sqlExec(QStringLiteral("INSERT INTO BKala (Kala01, Kala02, Kala03, Kala05)"
                           " VALUES (:p1, :p2, :p3, :p4)"),
            {{"p1", code}, {"p2", name}, {"p3", unit}, {"p4", price}});
}

inline void addFood(qint64 code, const QString &name, int group, int status = 0)
{
    // Prices and costs are the same for each food; only code, name, group and status vary.
    sqlExec(QStringLiteral("INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06,"
                           " FoodM07, FoodM08, FoodM09) VALUES (:p1, :p2, :p3, 1000, :p4,"
                           " 100, 20, 3)"),
            {{"p1", code}, {"p2", name}, {"p3", group}, {"p4", status}});
}

// An invoice line of a kind naming an item (a food or a material).
inline void addLine(InvoiceKind kind, qint64 item)
{
    // Document number, date and quantity are fixed, so lines differ only in kind and item.
    sqlExec(QStringLiteral("INSERT INTO BDetailFact (DFact01, DFact02, DFact03, DFact04, DFact06,"
                           " DFact07) VALUES (5, :p1, '1405/01/01', 1, :p2, 1)"),
            {{"p1", kindCode(kind)}, {"p2", item}});
}

// Reads a single value, so the statement should select one, such as COUNT(*).
inline int count(const QString &sql, const SqlParams &params = {})
{
    return sqlValue(sql, params).toInt();
}

} // namespace catalog_rows
