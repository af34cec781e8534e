#pragma once

#include "core/db/query.h"

#include <QComboBox>

// A drop-down list of names that stands for a code: a party, a food group, a unit.
// The user picks or types a name; the form reads and sets the code. The list is read
// from the data module's connection, its values bound, never pasted into the text.
class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget *parent = nullptr);

    // Fills the list from a query, its values bound by name as sqlExec() does: keyField
    // gives the code of each row, listField the name shown. Throws DbError when the
    // query fails. The choice is cleared.
    void fill(const QString &sql, const QString &keyField, const QString &listField,
              const SqlParams &params = {});

    // The chosen row's code; a null variant when nothing is chosen.
    QVariant code() const;
    // Chooses the row of the code; clears the choice when no row has it.
    void setCode(const QVariant &code);
    // Whether a row is chosen: exactly when code() is not null.
    bool hasChoice() const { return chosenRow() >= 0; }

private:
    // The row whose name the box shows: the current row while its name is shown
    // whole, else the first row of exactly the typed name; -1 when the text names
    // no row (erased, or part of a name typed), which is no choice.
    int chosenRow() const;
};
