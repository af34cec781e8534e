#pragma once

#include "catalog/kala_store.h"
#include "core/form_commands.h"
#include "treasury/refusal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlDatabase;

// A menu item as its form holds it (BFoodMenu).
struct FoodRecord {
    qint64 code = 0;
    QString name;
    QVariant group; // FoodG01; null when none is chosen
    double price = 0;
    QByteArray picture; // empty when the item has none
    int status = 0;     // SaleStatus; -1 when none is chosen
    double rawCost = 0;
    double productionCost = 0;
    double otherCost = 0;
    bool kitchen = false;
    QString secondCode;
};

// The shared menu dataset: the items with their group's title and the total cost
// Hazine_kol, in code order.
QString foodMenuSql();

qint64 proposeFoodCode(const QSqlDatabase &db);

// The form's checks, in order: code, name, group, price, status, and (new items only)
// a code or name that is taken.
Refusable checkFood(const QSqlDatabase &db, const FoodRecord &record, FormMode mode,
                    bool codeGiven, bool priceGiven);

// Saves the item and makes its stored recipe equal to the user's recipe rows, in one
// transaction. A new item's code and name are checked again inside it, under the
// menu's lock: refused (nothing written) when another station saved them since.
Refusable saveFood(const QSqlDatabase &db, const FoodRecord &record, int user, FormMode mode);

// Deletes the item and its recipe. Runs inside the caller's transaction.
bool deleteFood(const QSqlDatabase &db, qint64 code);

// One row of a recipe being edited (BTemp1) or stored (BProductFormula).
struct RecipeRow {
    qint64 id = 0; // the scratch row's id
    qint64 material = 0;
    QString name;
    QVariant unit;
    double amount = 1;
    double price = 0;
    bool operator==(const RecipeRow &) const = default;
};

// The recipe one user is editing: his rows of BTemp1. Other users' rows are never
// read or touched.
class RecipeScratch {
public:
    RecipeScratch(const QSqlDatabase &db, int user);

    // The statement of the recipe grid, with the unit's name as `vahed`.
    QString gridSql() const;
    SqlParams gridParams() const;

    QList<RecipeRow> rows() const;
    bool contains(qint64 material) const;
    // Adds the material with amount 1 at its purchase price; returns the row's id.
    // In a transaction of its own.
    qint64 addMaterial(qint64 material);
    void setAmount(qint64 id, double amount);
    void remove(qint64 id);
    void clear();
    // Replaces the rows with the item's stored recipe, in one transaction.
    void loadStored(qint64 item);
    // The raw-material cost of one portion: the sum of amount times price; 0 without
    // rows.
    double rawCost() const;

private:
    QSqlDatabase m_db;
    int m_user;
};

// The menu-item list's statement: every item that meets the conditions of its search
// panel (core/search_panel.h), in code order.
ListQuery foodSearch(const ListQuery &conditions);
