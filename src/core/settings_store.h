#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The settings form's side of the one settings row (BTanzimat): what its choices store
// and the save of the whole row. Tfr_dm::setting reads single values for every other form.

// Columns of the settings row with the values to write, in the order they are written.
using SettingValues = QList<std::pair<QString, QVariant>>;

// Writes the columns of the settings row in one transaction on Tfr_dm's connection:
// every value or none. A column the row does not have (or its identity) is refused
// before anything is written. Call it with no transaction open. Throws DbError.
void SaveSettings(const SettingValues &values);

// The colour themes of the settings form: the item's text and the value stored in
// Tanz19.
struct ColourTheme {
    QString text;
    QString value;
};
QList<ColourTheme> colourThemes();

// The title-bar colour written to Tanz20 together with a chosen theme.
QString titleBarColourText();

// How the money a courier brings back is settled (Tanz58).
enum class CourierMode {
    ToCashBox = 0,        // the courier hands it to the cash box
    AllToCourier = 1,     // all of it belongs to the courier
    PercentToCourier = 2, // a percentage (Tanz59) belongs to the courier
};

// The value a number box stores: its number, or a null value (the column left empty)
// when the box is empty.
QVariant numberOrEmpty(const QString &digits);
